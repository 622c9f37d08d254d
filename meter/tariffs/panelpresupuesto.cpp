/*
 * Quotes a few call lengths for the clock's present moment and paints the result as a small framed
 * table with notes beneath. Muestra() stores the tariff and credit and runs Actualiza(), which
 * computes the quote, turns it into cell texts, picks a note, has Mide() fit the widths and total
 * size, and restarts the timer that will run it again. MuestraPromedio() changes its own note
 * alone and goes straight to Mide(). paintEvent() prices nothing and relies on the column widths
 * and notes that the last Mide() left.
 */
#include "tariffs/panelpresupuesto.h"

#include "base/formato.h"
#include "platform/clock.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace {

constexpr int UnMinutoMs = 60 * 1000;
constexpr int Separacion = 10; ///< pixels between columns
constexpr int Borde = 6; ///< pixels inside the frame

// The last title is empty because the fourth column holds the price that belongs to the moment
// named in the third. Mide() and paintEvent() index four cells in every row, so this list and the
// rows built in Actualiza() must both keep four entries.
QStringList Cabecera()
{
    return { QStringLiteral("Llamada"), QStringLiteral("Ahora"), QStringLiteral("Más barata"), QString() };
}

} // namespace

// The clock is held by reference and must outlive the panel. The timer is not started here: it
// first runs once Muestra() has supplied a tariff.
PanelPresupuesto::PanelPresupuesto(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_reloj(new QTimer(this))
{
    setObjectName(QStringLiteral("fraPresupuesto"));
    setAccessibleName(QStringLiteral("Presupuesto"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Single shot, since each Actualiza() works out a new delay and starts the timer again itself.
    m_reloj->setSingleShot(true);
    connect(m_reloj, &QTimer::timeout, this, &PanelPresupuesto::Actualiza);
    m_celdas = { Cabecera() };
}

// Keeps its own copy of the tariff, which the timer's later recalculations use; a tariff edited
// elsewhere shows up only after another call to this method.
void PanelPresupuesto::Muestra(const TarifaCalculo &tarifa, qint32 creditoS)
{
    m_tarifa = tarifa;
    m_credito = creditoS;
    Actualiza();
}

void PanelPresupuesto::Actualiza()
{
    // The clock is read once, so that the quote, the "mañana" wording and the timer's delay all
    // refer to the same instant.
    const QDateTime ahora = m_clock.now();
    m_presupuesto = CalculaPresupuesto(m_tarifa, ahora, m_credito);
    m_celdas = { Cabecera() };
    // Becomes true as soon as one length can be priced now; it decides below whether the note
    // about today's bands is needed.
    bool tarifable = false;
    for (const Cotizacion &q : m_presupuesto.Filas) {
        tarifable = tarifable || q.Ahora.Tarifable;
        m_celdas.append(
            { TextoDuracion(q.Segundos), TextoImporteCentimos(q.Ahora.Centimos()), TextoDesde(q, ahora),
                q.Desde.isValid() ? TextoImporteCentimos(q.Entonces.Centimos()) : QString() });
    }
    m_nota.clear();
    const bool sinTramos = std::all_of(
        m_tarifa.Dias.cbegin(), m_tarifa.Dias.cend(), [](const TablaTramos &t) { return t.isEmpty(); });
    // The order matters: an unnamed tariff comes first, then one whose day tables are all empty,
    // and only then one that has bands but none that prices a call now. The later texts name the
    // tariff, so they need the first case out of the way.
    if (m_tarifa.Nombre.isEmpty())
        m_nota = QStringLiteral("Sin tarifa no hay presupuesto.");
    else if (sinTramos)
        m_nota = QStringLiteral("La tarifa %1 no existe o no tiene tramos.").arg(m_tarifa.Nombre);
    else if (!tarifable)
        m_nota = QStringLiteral("La tarifa %1 no tiene tramos para hoy.").arg(m_tarifa.Nombre);
    Mide();

    // Again when the band changes, and each minute meanwhile.
    qint64 espera = UnMinutoMs - ahora.time().msecsSinceStartOfDay() % UnMinutoMs;
    // The nearer of the next full minute and the next band change wins. At 10:15:20.500 the minute
    // gives 39500 ms; a change at 10:15:30 shortens that to 9500 ms.
    if (m_presupuesto.ProximoCambio.isValid())
        espera = std::min(espera, ahora.msecsTo(m_presupuesto.ProximoCambio));
    // A delay of at least 1 ms keeps the timer from firing again at once in a tight loop.
    m_reloj->start(int(std::max<qint64>(espera, 1)));
}

void PanelPresupuesto::MuestraPromedio(const PromedioLlamadas &p)
{
    // With no calls there is no average to give, so only the starting date is shown. Otherwise the
    // text contains a line break, which Mide() splits into two separate notes.
    if (p.Llamadas == 0)
        m_promedio = QStringLiteral("Sin llamadas desde el %1.").arg(FormatoFechaCorta(p.Desde));
    else
        m_promedio
            = QStringLiteral("Desde el %1, %2 llamadas:\nde media %3 y %4.")
                  .arg(FormatoFechaCorta(p.Desde))
                  .arg(p.Llamadas)
                  .arg(TextoDuracion(qint32(p.SegundosMedios)), TextoImporteCentimos(p.CentimosMedios));
    Mide();
}

QStringList PanelPresupuesto::Lineas() const
{
    QStringList lineas;
    for (const Cotizacion &q : m_presupuesto.Filas)
        lineas << TextoCotizacion(q, m_presupuesto.Inicio);
    return lineas;
}

// Rebuilds m_notas, m_anchos and m_tamano from the current cells and notes. It has to run after
// any change to those or to the font, because painting uses the stored widths as they are.
void PanelPresupuesto::Mide()
{
    m_notas.clear();
    for (const QString &n : { m_nota, m_promedio })
        if (!n.isEmpty())
            m_notas << n.split(u'\n');

    // Before the first quote every panel of a font has the same size: it is
    // measured once, as it is asked for while its window opens.
    static QHash<QString, std::pair<QList<int>, QSize>> vacios;
    // Only the header row and no notes: nothing in the size then depends on a tariff, so the
    // font's key alone can identify the stored result.
    const bool vacio = m_celdas.size() == 1 && m_notas.isEmpty();
    if (vacio) {
        const auto it = vacios.constFind(font().key());
        if (it != vacios.cend()) {
            std::tie(m_anchos, m_tamano) = *it;
            return;
        }
    }

    QFont negrita = font();
    negrita.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics fn(negrita);
    // The widest texts a quote usually holds: the panel keeps its size as
    // the quote changes, and has it before the first quote is worked out.
    const QString muestras[4] = { QStringLiteral("60 min"), QStringLiteral("0.000,00"),
        QStringLiteral("desde mañana a las 00:00:00"), QStringLiteral("0.000,00") };
    m_anchos = QList<int>(4, 0);
    for (int c = 0; c < 4; ++c)
        m_anchos[c] = fm.horizontalAdvance(muestras[c]);
    // Real texts can only widen a column beyond its sample. The header row is measured in bold
    // because it is painted in bold.
    for (int fila = 0; fila < m_celdas.size(); ++fila)
        for (int c = 0; c < 4; ++c)
            m_anchos[c] = std::max(m_anchos[c], (fila == 0 ? fn : fm).horizontalAdvance(m_celdas[fila][c]));
    int ancho = 0;
    for (int a : m_anchos)
        ancho += a;
    // Four columns have three gaps between them; a note longer than the table widens the whole
    // panel.
    ancho += 3 * Separacion;
    for (const QString &n : m_notas)
        ancho = std::max(ancho, fm.horizontalAdvance(n));
    // One line for the frame's title, one per quoted length, one for the header, then the notes.
    // With no notes and a line spacing of 16 that is 6 * 16 + 2 * 6 + 8 = 116 pixels.
    const int filas = 1 + int(DuracionesPresupuesto.size()) + 1 + int(m_notas.size());
    m_tamano = QSize(ancho + 2 * Borde, filas * fm.lineSpacing() + 2 * Borde + fm.lineSpacing() / 2);
    if (vacio) {
        vacios.insert(font().key(), { m_anchos, m_tamano });
        return;
    }

    const QString todo = (Lineas() + m_notas).join(u'\n');
    setToolTip(todo);
    setAccessibleDescription(todo);
    // The layout has to ask for the size hint again before the new text can get its room; update()
    // then repaints even if the size stayed the same.
    updateGeometry();
    update();
}

QSize PanelPresupuesto::sizeHint() const
{
    // A default QSize is invalid, which marks a panel not measured yet. The first request measures
    // it, and the cast is needed because that fills in members from a const method.
    if (!m_tamano.isValid())
        const_cast<PanelPresupuesto *>(this)->Mide();
    return m_tamano;
}

void PanelPresupuesto::changeEvent(QEvent *evento)
{
    // The stored widths belong to the old font, so they are measured again before the base class
    // handles the event.
    if (evento->type() == QEvent::FontChange)
        Mide();
    QWidget::changeEvent(evento);
}

void PanelPresupuesto::paintEvent(QPaintEvent *)
{
    // Until the first quote is in, there is nothing to show.
    if (m_presupuesto.Filas.isEmpty() && m_notas.isEmpty())
        return;
    QPainter p(this);
    const QFontMetrics fm(font());
    const int alto = fm.lineSpacing();
    QFont negrita = font();
    negrita.setBold(true);

    // A titled frame, as a group box draws one.
    const int y0 = alto / 2;
    p.setPen(palette().color(QPalette::Mid));
    // The top edge starts half a line down, so that it runs through the middle of the title. The
    // filled box drawn next hides the edge behind the text, with 3 pixels to spare on either side.
    p.drawRect(rect().adjusted(0, y0, -1, -1));
    p.setFont(negrita);
    const QString titulo = QStringLiteral("Presupuesto");
    const QRect caja(Borde, 0, QFontMetrics(negrita).horizontalAdvance(titulo) + 6, alto);
    p.fillRect(caja, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caja.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, titulo);

    // Rows start below the title line and advance by one line spacing each, the same step Mide()
    // used for the height. The notes carry on from where the table ends.
    int y = alto + Borde / 2;
    for (int fila = 0; fila < m_celdas.size(); ++fila) {
        p.setFont(fila == 0 ? negrita : font());
        int x = Borde;
        for (int c = 0; c < 4; ++c) {
            // Amounts to the right, so their decimals line up.
            const Qt::Alignment a = (c == 1 || c == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            p.drawText(QRect(x, y, m_anchos[c], alto), a, m_celdas[fila][c]);
            x += m_anchos[c] + Separacion;
        }
        y += alto;
    }
    p.setFont(font());
    for (const QString &n : m_notas) {
        p.drawText(QRect(Borde, y, width() - 2 * Borde, alto), Qt::AlignLeft | Qt::AlignVCenter, n);
        y += alto;
    }
}
