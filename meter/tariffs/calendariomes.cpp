/*
 * Works out, paints and hit-tests a calendar of one month, and wraps it in a widget. A
 * CalendarioMes is first filled by one of the two preparation functions, for marking holidays or
 * for picking a day. The column of day 1 then fixes the number of week rows and the day in each
 * cell. Painting and hit-testing both take their rectangles from CalculaGeometria(), so a press
 * lands on the day drawn there as long as both get the same surface size.
 */
#include "tariffs/calendariomes.h"

#include "base/conexion.h"
#include "ui/colores.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

namespace {


// Colours of the classic 16-colour palette and of the three-dimensional edges.
const QColor AzulOscuro(0, 0, 128);
const QColor VerdeClaro(0, 255, 0);
const QColor RojoClaro(255, 0, 0);
const QColor BordeClaro(255, 255, 255);
const QColor BordeOscuro(92, 92, 92);

QColor FondoInformacion()
{
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

// The bottom and right edges are drawn last, so the corners they share with the top and left edges
// take the second colour. The pen is left changed: callers set it again before drawing text.
void Marco3D(QPainter &p, const QRect &r, bool elevado)
{
    const QColor arriba = elevado ? BordeClaro : BordeOscuro;
    const QColor abajo = elevado ? BordeOscuro : BordeClaro;
    p.setPen(arriba);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(abajo);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

QFont Fuente(double puntos, bool negrita = false)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

constexpr int Margen = 4;

} // namespace

// The date is day 1 of the month, so mes must be 1 to 12. Making colorHoy equal to the background
// turns off the highlight of today, and colorMarco can stay invalid because only the picker mode
// paints with it.
void PreparaMes(CalendarioMes &grid, int mes, int anio)
{
    grid.fecha = QDate(anio, mes, 1);
    grid.titulo = CalendarioMes::TituloMesAnio;
    grid.primerDia = Qt::Monday;
    grid.fondo = FondoInformacion();
    grid.colorSabado = BGRAColor(12632319);
    grid.colorDomingo = BGRAColor(255);
    grid.colorHoy = grid.fondo;
    grid.colorMarco = QColor();
    grid.colorFestivo = RojoClaro;
}

// The day of fecha is the selected one. Weekend colours equal to the background make DibujaMes()
// skip the column fills, and colorFestivo can stay invalid because only the holiday mode uses it.
void PreparaSelector(CalendarioMes &grid, const QDate &fecha)
{
    grid.fecha = fecha;
    grid.titulo = CalendarioMes::TituloFechaLarga;
    grid.primerDia = Qt::Monday;
    grid.fondo = FondoInformacion();
    grid.colorSabado = grid.fondo;
    grid.colorDomingo = grid.fondo;
    grid.colorHoy = grid.fondo;
    grid.colorMarco = VerdeClaro;
    grid.colorFestivo = QColor();
}

// Columns count from 1. Adding 7 keeps the remainder from going negative when the week starts
// later than the weekday of day 1. With Monday first, a month starting on a Sunday gives (7 - 1 +
// 7) % 7 + 1 = 7.
int ColumnaDelDiaUno(const CalendarioMes &grid)
{
    const QDate uno(grid.fecha.year(), grid.fecha.month(), 1);
    return (uno.dayOfWeek() - grid.primerDia + 7) % 7 + 1;
}

// Blank cells before day 1 count too, and the division rounds up: 31 days from column 7 make 37
// cells and 6 rows, 28 days from column 1 make 4.
int FilasDelMes(const CalendarioMes &grid)
{
    const int celdas = ColumnaDelDiaUno(grid) - 1 + grid.fecha.daysInMonth();
    return (celdas + 6) / 7;
}

// The result is not limited to the month, so callers must check it. With day 1 in column 7, row 1
// column 1 gives -5 and row 2 column 1 gives 2.
int DiaDeCelda(const CalendarioMes &grid, int fila, int columna)
{
    const int celda = (fila - 1) * 7 + columna;
    return celda - ColumnaDelDiaUno(grid) + 1;
}

namespace {

/// The calendars name days and months in Spanish, as the rest of the
/// program's words, whatever the system language.
QLocale Espanol()
{
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

} // namespace

QString TituloDe(const CalendarioMes &grid)
{
    const QLocale l = Espanol();
    if (grid.titulo == CalendarioMes::TituloFechaLarga)
        return l.toString(grid.fecha, QLocale::LongFormat);
    return l.toString(grid.fecha, QStringLiteral("MMMM yyyy"));
}

QStringList InicialesDias(const CalendarioMes &grid)
{
    const QLocale l = Espanol();
    QStringList iniciales;
    for (int i = 0; i < 7; ++i) {
        // Qt numbers weekdays 1 to 7, hence the shift to base 0 and back. Starting on Sunday (7),
        // the sequence is 7, 1, 2 and so on.
        const int dia = (grid.primerDia - 1 + i) % 7 + 1;
        iniciales << l.dayName(dia, QLocale::ShortFormat).left(1).toUpper();
    }
    return iniciales;
}

QRect GeometriaMes::celda(int fila, int columna) const
{
    return QRect(dias.left() + (columna - 1) * anchoCelda, dias.top() + (fila - 1) * altoCelda, anchoCelda,
                 altoCelda);
}

GeometriaMes CalculaGeometria(const CalendarioMes &grid, QSize superficie)
{
    GeometriaMes g;
    const int altoTexto = QFontMetrics(Fuente(8.25)).height();
    g.titulo = QRect(Margen, Margen, superficie.width() - 2 * Margen, altoTexto + 6);
    g.iniciales = QRect(Margen, g.titulo.bottom() + 3, g.titulo.width(), altoTexto + 2);
    const int filas = FilasDelMes(grid);
    // Whole pixels only: a title 192 wide gives cells of 27 and a grid of 189, leaving 3 pixels
    // unused at the right. The minimum of 1 also keeps DiaEnPunto() from dividing by zero on a
    // tiny surface.
    g.anchoCelda = qMax(1, g.titulo.width() / 7);
    g.altoCelda = qMax(1, (superficie.height() - g.iniciales.bottom() - 1 - Margen) / filas);
    g.dias = QRect(Margen, g.iniciales.bottom() + 1, g.anchoCelda * 7, g.altoCelda * filas);
    return g;
}

void DibujaMes(const CalendarioMes &grid, QPainter &p, QSize superficie, CalendarioMes::Modo modo,
               const QList<int> &festivos, const QDate &hoy)
{
    const GeometriaMes g = CalculaGeometria(grid, superficie);
    p.save();
    p.fillRect(QRect(QPoint(0, 0), superficie), grid.fondo);
    Marco3D(p, QRect(QPoint(0, 0), superficie - QSize(1, 1)), true);

    // Title bar.
    Marco3D(p, g.titulo, true);
    p.setFont(Fuente(8));
    p.setPen(Qt::black);
    p.drawText(g.titulo, Qt::AlignCenter, TituloDe(grid));

    // Weekday initials.
    p.setFont(Fuente(8.25, true));
    p.setPen(AzulOscuro);
    const QStringList iniciales = InicialesDias(grid);
    for (int c = 1; c <= 7; ++c) {
        const QRect r(g.dias.left() + (c - 1) * g.anchoCelda, g.iniciales.top(), g.anchoCelda,
                      g.iniciales.height());
        p.drawText(r, Qt::AlignCenter, iniciales.at(c - 1));
    }

    // Weekend columns, drawn only when they differ from the background.
    const int filas = FilasDelMes(grid);
    for (int c = 1; c <= 7; ++c) {
        const int diaSemana = (grid.primerDia - 1 + c - 1) % 7 + 1;
        const QColor color = diaSemana == Qt::Saturday ? grid.colorSabado
                           : diaSemana == Qt::Sunday   ? grid.colorDomingo
                                                       : grid.fondo;
        // The fill spans every week row, blank cells included, and must come before the day cells,
        // which are painted over it.
        if (color != grid.fondo)
            p.fillRect(QRect(g.celda(1, c).topLeft(), g.celda(filas, c).bottomRight()), color);
    }

    p.setFont(Fuente(8.25));
    const int ultimo = grid.fecha.daysInMonth();
    for (int f = 1; f <= filas; ++f) {
        for (int c = 1; c <= 7; ++c) {
            const int dia = DiaDeCelda(grid, f, c);
            if (dia < 1 || dia > ultimo)
                continue;
            const QDate fecha(grid.fecha.year(), grid.fecha.month(), dia);
            const QRect r = g.celda(f, c).adjusted(1, 1, -1, -1);
            if (fecha == hoy && grid.colorHoy != grid.fondo)
                p.fillRect(r, grid.colorHoy);
            // Painted after today's colour, so a holiday that falls today shows as a holiday. The
            // list holds day numbers as NumeroDia() gives them, not days of the month.
            if (modo == CalendarioMes::ModoFestivos && festivos.contains(NumeroDia(fecha)))
                p.fillRect(r, grid.colorFestivo);
            if (modo == CalendarioMes::ModoSelector && dia == grid.fecha.day()) {
                // A raised frame in the frame colour around the day; the
                // cell itself keeps the background.
                const QRect dentro = r.adjusted(1, 1, -1, -1);
                p.fillRect(dentro, grid.colorMarco);
                p.fillRect(dentro.adjusted(2, 2, -2, -2), grid.fondo);
                Marco3D(p, r, true);
            } else {
                Marco3D(p, r, false);
            }
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, QString::number(dia));
        }
    }
    p.restore();
}

// Returns 0 outside the grid and on blank cells. The bounds test has to come first: integer
// division truncates towards zero, so a point just left of the grid would otherwise count as
// column 1.
int DiaEnPunto(const CalendarioMes &grid, QSize superficie, QPoint punto)
{
    const GeometriaMes g = CalculaGeometria(grid, superficie);
    if (!g.dias.contains(punto))
        return 0;
    const int fila = (punto.y() - g.dias.top()) / g.altoCelda + 1;
    const int columna = (punto.x() - g.dias.left()) / g.anchoCelda + 1;
    const int dia = DiaDeCelda(grid, fila, columna);
    return dia >= 1 && dia <= grid.fecha.daysInMonth() ? dia : 0;
}

// True only when the selected day changed, which tells the caller to repaint. Month and year stay
// as they were.
bool PuntoADia(CalendarioMes &grid, QSize superficie, QPoint punto)
{
    const int dia = DiaEnPunto(grid, superficie, punto);
    if (dia == 0 || dia == grid.fecha.day())
        return false;
    grid.fecha = QDate(grid.fecha.year(), grid.fecha.month(), dia);
    return true;
}

VistaMes::VistaMes(CalendarioMes::Modo modo, QWidget *parent)
    : QWidget(parent), m_modo(modo)
{
    if (modo == CalendarioMes::ModoFestivos)
        PreparaMes(grid, QDate::currentDate().month(), QDate::currentDate().year());
    else
        PreparaSelector(grid, QDate::currentDate());
    setFocusPolicy(Qt::StrongFocus);
}

void VistaMes::setFestivos(const QList<int> &festivos)
{
    m_festivos = festivos;
    update();
}

QSize VistaMes::sizeHint() const
{
    const int alto = QFontMetrics(Fuente(8.25)).height();
    // Wide enough for seven cells and for the title with room on both sides
    // (the picker puts its month scroll bar at the right end of the title).
    const int titulo = QFontMetrics(Fuente(8)).horizontalAdvance(TituloDe(grid)) + 2 * 44;
    // Eight rows are the title, the initials and the six weeks a month can need. The width depends
    // on the current title, so the hint can change with the month.
    return QSize(qMax(7 * (alto + 10), titulo) + 2 * Margen, 8 * (alto + 4) + 2 * Margen);
}

void VistaMes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DibujaMes(grid, p, size(), m_modo, m_festivos);
}

void VistaMes::mousePressEvent(QMouseEvent *e)
{
    const QPoint punto = e->position().toPoint();
    const int dia = DiaEnPunto(grid, size(), punto);
    if (PuntoADia(grid, size(), punto))
        update();
    // Sent on every press, even when the selection stays the same; 0 means the press hit no day.
    Q_EMIT pulsado(dia);
}

// The base class is not called, since its handler would pass the event to mousePressEvent() and
// send pulsado a second time.
void VistaMes::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT dobleClick();
}
