#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QRect>
#include <QWidget>

class QPainter;

/**
 * \brief One month grid: the month shown, the selected day and how the grid
 * is drawn. The same grid serves the twelve holiday grids of the tariff
 * editor and the date picker; only the configuration differs.
 */
struct CalendarioMes {
    enum Modo { ModoFestivos, ModoSelector };
    enum FormatoTitulo { TituloMesAnio, TituloFechaLarga };

    QDate fecha;                    ///< month and year shown; its day is the selected day
    FormatoTitulo titulo = TituloMesAnio;
    Qt::DayOfWeek primerDia = Qt::Monday;
    QColor fondo;
    QColor colorSabado;
    QColor colorDomingo;
    QColor colorHoy;
    QColor colorMarco;              ///< raised frame round the selected day (picker)
    QColor colorFestivo;            ///< fill of holiday cells (holiday grids)
};

/// Holiday configuration, showing the 1st of \a mes of \a anio.
void PreparaMes(CalendarioMes &grid, int mes, int anio);
/// Date picker configuration, showing \a fecha.
void PreparaSelector(CalendarioMes &grid, const QDate &fecha);

/// Column (1 to 7, from the grid's first weekday) of the 1st of the shown month.
int ColumnaDelDiaUno(const CalendarioMes &grid);
/// Week rows the shown month needs: four to six.
int FilasDelMes(const CalendarioMes &grid);
/// The day at week row \a fila and column \a columna (both from 1); may lie
/// outside 1..days of the month for cells before the 1st or after the last day.
int DiaDeCelda(const CalendarioMes &grid, int fila, int columna);
/// The title line: "mmmm yyyy" for holiday grids, the long date for the picker.
QString TituloDe(const CalendarioMes &grid);
/// Initials of the seven columns, from the grid's first weekday.
QStringList InicialesDias(const CalendarioMes &grid);

/// Where each part of a grid lies on a surface of the given size.
struct GeometriaMes {
    QRect titulo;
    QRect iniciales;
    QRect dias;         ///< the day area, every week row included
    int anchoCelda = 0;
    int altoCelda = 0;
    QRect celda(int fila, int columna) const;
};
GeometriaMes CalculaGeometria(const CalendarioMes &grid, QSize superficie);

/**
 * Draws the grid. In holiday mode the cells of every day number in
 * \a festivos (days since 30 December 1899) that falls in the shown month are
 * filled; in picker mode the selected day gets its frame instead.
 */
void DibujaMes(const CalendarioMes &grid, QPainter &p, QSize superficie, CalendarioMes::Modo modo,
               const QList<int> &festivos = {}, const QDate &hoy = QDate::currentDate());

/// The day of the shown month under \a punto, or 0 when the point is outside
/// the day area or on an empty cell.
int DiaEnPunto(const CalendarioMes &grid, QSize superficie, QPoint punto);

/**
 * Maps a point to a day of the shown month. When it is a day other than the
 * selected one, that day becomes the grid's date and true is returned (the
 * caller redraws); a point outside the days, on an empty cell or on the
 * selected day changes nothing.
 */
bool PuntoADia(CalendarioMes &grid, QSize superficie, QPoint punto);

/// A widget showing one month grid, for the picker and the holiday page.
class VistaMes : public QWidget
{
    Q_OBJECT
public:
    explicit VistaMes(CalendarioMes::Modo modo, QWidget *parent = nullptr);

    CalendarioMes grid;
    /// Holiday day numbers drawn in holiday mode; read at every paint.
    void setFestivos(const QList<int> &festivos);
    CalendarioMes::Modo modo() const { return m_modo; }
    QSize sizeHint() const override;

Q_SIGNALS:
    /// A press on the grid, after the mapping: \a dia is the day pressed, or
    /// 0 when the press fell outside the days (the holiday page then toggles
    /// nothing).
    void pulsado(int dia);
    void dobleClick();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    CalendarioMes::Modo m_modo;
    QList<int> m_festivos;
};
