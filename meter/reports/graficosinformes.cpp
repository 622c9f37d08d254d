/*
 * Fills the charts from the history already in memory, along one path: totals in cents, a chart
 * emptied by Limpia, series in euros, axes attached, and last Barras with one text per bar. The
 * monthly and period charts filter m_historial by connection themselves, so the chosen interval
 * moves the first only through its end and the second not at all; the hourly chart works on
 * m_elegidas. MuestraPeriodo also stores m_dias and sets the forecast labels.
 */
#include "reports/frminformes.h"

#include "base/formato.h"
#include "platform/clock.h"
#include "reports/graficobarras.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <cmath>

// The reports window's three charts: cost per month over the last twelve,
// cost per day of the billing period with its forecast, calls and cost by
// the hour of the day.

namespace {

double Euros(qint64 centimos)
{
    return double(centimos) / 100.0;
}

/// Every how many days a chart of \a dias days is labelled, so that the
/// labels never crowd into "…": about sixteen at most.
int CadaCuantosDias(qsizetype dias)
{
    // Rounds up: 16 days give 1, 31 days give 46 / 16 = 2 and so 16 labels, 33 days give 3 and so
    // 11 labels. The lower bound of 1 keeps the result usable as a divisor when there are no days.
    return int(qMax<qsizetype>(1, (dias + 15) / 16));
}

} // namespace

void frmInformes::MuestraMeses()
{
    // An interval that runs past today, such as the current year, is cut at today so that the
    // months shown do not lie in the future.
    const QDate ultimo = qMin(m_intervalo.Hasta, m_entorno.clock.now().date());
    // The date range is wide open on purpose: only the connection filters here, since the twelve
    // months reach back beyond the chosen interval.
    const QList<LlamadaLog> deConexion
        = Filtra(m_historial.Llamadas, { QDate(1900, 1, 1), QDate(9999, 12, 31) }, ConexionElegida());
    // An invalid QDate sorts before every valid one, so qMin passes an invalid today on; the
    // interval's end then takes its place.
    const QList<Mes> meses = PorMes(deConexion, ultimo.isValid() ? ultimo : m_intervalo.Hasta);
    QChart *c = chtMeses->Limpia(QStringLiteral("Importe por mes, últimos doce meses"));
    auto *set = new QBarSet(QStringLiteral("Importe"));
    QStringList categorias;
    double maximo = 0;
    for (const Mes &m : meses) {
        categorias << QLocale().toString(m.Primero, QStringLiteral("MMM yy"));
        *set << Euros(m.Total.Centimos);
        maximo = qMax(maximo, Euros(m.Total.Centimos));
    }
    auto *serie = new QBarSeries;
    serie->append(set);
    // The series has to be in the chart before attachAxis is called, and so does the axis;
    // attaching fails otherwise.
    c->addSeries(serie);
    auto *x = new QBarCategoryAxis;
    x->append(categorias);
    c->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    QValueAxis *y = EjeValores(maximo, QStringLiteral("Importe"));
    c->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
    c->legend()->hide();
    chtMeses->Barras(serie, categorias);
}

void frmInformes::MuestraPeriodo()
{
    const QDate hoy = m_entorno.clock.now().date();
    const Intervalo periodo = PeriodoActual(m_registros, ConexionElegida(), hoy);
    const QList<Intervalo> anteriores = PeriodosAnteriores(m_registros, ConexionElegida(), periodo);
    // One filter covers the current period and the earlier ones that PorDia needs for the
    // forecast. It starts at the last entry of anteriores, so that list has to run from the newest
    // period to the oldest.
    const Intervalo desde { anteriores.isEmpty() ? periodo.Desde : anteriores.last().Desde, periodo.Hasta };
    m_dias = PorDia(Filtra(m_historial.Llamadas, desde, ConexionElegida()), periodo, hoy, anteriores);
    lblPrevision->setText(TextoCentimos(m_dias.Prevision));
    lblModoPrevision->setText(QStringLiteral("(%1)").arg(TextoModoPrevision(m_dias)));
    lblPrevision->setToolTip(m_dias.Modo == ModoPrevision::Anteriores
            ? QStringLiteral("Lo gastado hasta hoy y, por cada día que queda hasta el %1, la media diaria de los "
                             "periodos anteriores: con tan pocos días, el ritmo del periodo aún no dice nada")
                  .arg(TextoFecha(periodo.Hasta))
            : QStringLiteral("El gasto de cada día transcurrido del periodo (%1 a %2), a ese ritmo hasta el %3")
                  .arg(TextoFecha(periodo.Desde), TextoFecha(hoy), TextoFecha(periodo.Hasta)));
    lblModoPrevision->setToolTip(lblPrevision->toolTip());

    QChart *c = chtPeriodo->Limpia(
        QStringLiteral("Periodo del %1 al %2: gastado %3, previsión al cierre %4")
            .arg(TextoFecha(periodo.Desde), TextoFecha(periodo.Hasta), TextoCentimos(m_dias.Gastado),
                TextoCentimos(m_dias.Prevision)));
    auto *set = new QBarSet(QStringLiteral("Importe del día"));
    auto *acumulado = new QLineSeries;
    acumulado->setName(QStringLiteral("Acumulado"));
    auto *prevision = new QLineSeries;
    prevision->setName(QStringLiteral("Previsión"));
    prevision->setObjectName(QStringLiteral("Prevision"));
    QPen discontinua(QColor(0xd6, 0x54, 0x3d));
    discontinua.setStyle(Qt::DashLine);
    discontinua.setWidth(2);
    prevision->setPen(discontinua);
    // The days on a value axis labelled every few days: a label per day
    // would not fit and would read "…".
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Bar i is centred on x = i, so half a unit is left at both ends: 30 days run from -0.5 to
    // 29.5 and the first and last bars are not cut.
    x->setRange(-0.5, double(m_dias.Centimos.size()) - 0.5);
    x->setGridLineVisible(false);
    const int cada = CadaCuantosDias(m_dias.Centimos.size());
    qint64 suma = 0;
    double maximoDia = 0;
    for (qsizetype i = 0; i < m_dias.Centimos.size(); ++i) {
        const QDate d = periodo.Desde.addDays(i);
        if (i % cada == 0)
            x->append(QString::number(d.day()), double(i));
        *set << Euros(m_dias.Centimos.at(i));
        maximoDia = qMax(maximoDia, Euros(m_dias.Centimos.at(i)));
        // Days still to come get a bar, which keeps bar positions in step with the dates, but the
        // running total stops at the last elapsed day. It is summed in whole cents and converted
        // per point, so no rounding error builds up.
        if (i < m_dias.DiasTranscurridos) {
            suma += m_dias.Centimos.at(i);
            acumulado->append(double(i), Euros(suma));
        }
    }
    // From today's total to the figure the pace gives at the period's end.
    if (m_dias.DiasTranscurridos > 0 && m_dias.DiasTranscurridos < m_dias.Centimos.size()) {
        // With 10 of 30 days elapsed the dashed line goes from x = 9 to x = 29. Before the first
        // day or once the last has been counted there is nothing to join, and the series stays
        // empty.
        prevision->append(double(m_dias.DiasTranscurridos - 1), Euros(m_dias.Gastado));
        prevision->append(double(m_dias.Centimos.size() - 1), Euros(m_dias.Prevision));
    }
    auto *barras = new QBarSeries;
    barras->append(set);
    c->addSeries(barras);
    c->addSeries(acumulado);
    c->addSeries(prevision);
    c->addAxis(x, Qt::AlignBottom);
    for (QAbstractSeries *s : c->series())
        s->attachAxis(x);
    // Bars and lines have separate scales: on the axis of the running total, single days would be
    // too low to read.
    QValueAxis *yDia = EjeValores(maximoDia, QStringLiteral("Por día"));
    c->addAxis(yDia, Qt::AlignLeft);
    barras->attachAxis(yDia);
    // The larger of the two sums sets the top, so neither the running total nor the forecast
    // leaves the chart.
    QValueAxis *yTotal
        = EjeValores(Euros(qMax(m_dias.Prevision, m_dias.Gastado)), QStringLiteral("Acumulado"));
    c->addAxis(yTotal, Qt::AlignRight);
    acumulado->attachAxis(yTotal);
    prevision->attachAxis(yTotal);
    c->legend()->show();
    // The axis names only some of the days, but Barras needs a text for each bar, so full dates
    // are built separately.
    QStringList fechas;
    for (qsizetype i = 0; i < m_dias.Centimos.size(); ++i)
        fechas << TextoFecha(periodo.Desde.addDays(i));
    chtPeriodo->Barras(barras, fechas);
}

void frmInformes::MuestraHoras()
{
    const Horas h = PorHora(m_elegidas);
    QChart *c = chtHoras->Limpia(QStringLiteral("Llamadas e importe según la hora de comienzo"));
    auto *set = new QBarSet(QStringLiteral("Importe"));
    auto *llamadas = new QLineSeries;
    llamadas->setName(QStringLiteral("Llamadas"));
    llamadas->setPointsVisible(true);
    QStringList categorias;
    double maxImporte = 0;
    double maxLlamadas = 0;
    for (int i = 0; i < 24; ++i) {
        categorias << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        *set << Euros(h.Centimos[size_t(i)]);
        // On a category axis the category at index i is centred on x = i, which puts each point of
        // the line over its hour's bar.
        llamadas->append(i, double(h.Llamadas[size_t(i)]));
        maxImporte = qMax(maxImporte, Euros(h.Centimos[size_t(i)]));
        maxLlamadas = qMax(maxLlamadas, double(h.Llamadas[size_t(i)]));
    }
    auto *barras = new QBarSeries;
    barras->append(set);
    c->addSeries(barras);
    c->addSeries(llamadas);
    auto *x = new QBarCategoryAxis;
    x->append(categorias);
    x->setTitleText(QStringLiteral("Hora"));
    c->addAxis(x, Qt::AlignBottom);
    barras->attachAxis(x);
    llamadas->attachAxis(x);
    // Cost and number of calls are different units, so each gets its own axis, left for the bars
    // and right for the line.
    QValueAxis *y = EjeValores(maxImporte, QStringLiteral("Importe"));
    c->addAxis(y, Qt::AlignLeft);
    barras->attachAxis(y);
    QValueAxis *y2 = EjeValores(maxLlamadas, QStringLiteral("Llamadas"));
    c->addAxis(y2, Qt::AlignRight);
    llamadas->attachAxis(y2);
    // These texts replace the bare hours in the tooltip, which can then tell the calls as well.
    // The first arg fills both %1: hour 9 with 3 calls reads "De 09:00 a 09:59 (3 llamadas)", and
    // Muestra adds the cost.
    QStringList horas;
    for (int i = 0; i < 24; ++i)
        horas << QStringLiteral("De %1:00 a %1:59 (%2 llamadas)")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(h.Llamadas[size_t(i)]);
    chtHoras->Barras(barras, horas);
}
