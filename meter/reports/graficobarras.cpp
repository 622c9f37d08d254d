/*
 * Holds what the bar charts share: a bar of the series' first set can be pointed at or reached by
 * keyboard, and a tooltip then gives its text and amount. A caller empties the chart with Limpia,
 * adds series and axes to the QChart it returns, and then hands the bars to Barras, which also
 * resets the keyboard position. Hovering and key presses both end in Muestra, which reads the
 * amount back from the bar set. EjeValores stands apart and builds value axes for the callers.
 */
#include "reports/graficobarras.h"

#include "reports/resumen.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QKeyEvent>
#include <QLegend>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>

GraficoBarras::GraficoBarras(const char *nombre, const QString &accesible)
{
    setObjectName(QLatin1String(nombre));
    setAccessibleName(accesible);
    viewport()->setAccessibleName(accesible);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 260);
    auto *c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignBottom);
    setChart(c);
}

QChart *GraficoBarras::Limpia(const QString &titulo)
{
    QChart *c = chart();
    // Deletes the series as well; m_serie is a QPointer and turns null with it, so keys and focus
    // changes find no bars until Barras is called again.
    c->removeAllSeries();
    // removeAxis gives ownership back to the caller, so without the delete each refresh would leak
    // its axes.
    for (QAbstractAxis *eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
    c->setTitle(titulo);
    c->setLocalizeNumbers(true);
    return c;
}

void GraficoBarras::Barras(QBarSeries *serie, const QStringList &categorias)
{
    m_serie = serie;
    m_categorias = categorias;
    m_actual = -1;
    if (QBarSet *set = serie->barSets().value(0))
        set->setSelectedColor(QColor(0xd6, 0x54, 0x3d));
    // With the series as context, the connection ends when Limpia deletes it, and redrawing does
    // not pile up handlers.
    QObject::connect(serie, &QBarSeries::hovered, serie, [this](bool dentro, int i, QBarSet *) {
        if (dentro)
            Muestra(i, QCursor::pos());
        else
            QToolTip::hideText();
    });
}

void GraficoBarras::keyPressEvent(QKeyEvent *e)
{
    const int n = int(m_categorias.size());
    int i = m_actual;
    switch (e->key()) {
    case Qt::Key_Left:
        // With no bar chosen (-1), Left starts at the last bar and Right at bar 0; after that both
        // stop at the ends instead of wrapping.
        i = i < 0 ? n - 1 : qMax(0, i - 1);
        break;
    case Qt::Key_Right:
        i = qMin(n - 1, i + 1);
        break;
    case Qt::Key_Home:
        i = 0;
        break;
    case Qt::Key_End:
        i = n - 1;
        break;
    default:
        QChartView::keyPressEvent(e);
        return;
    }
    if (!m_serie || n == 0)
        return;
    m_actual = i;
    QBarSet *set = m_serie->barSets().value(0);
    if (!set)
        return;
    set->deselectAllBars();
    set->selectBar(i);
    // The top of the bar goes from series values to chart, scene, view and screen coordinates,
    // where the tooltip is placed.
    const QPointF punto = chart()->mapToPosition(QPointF(i, set->at(i)), m_serie);
    Muestra(i, mapToGlobal(mapFromScene(chart()->mapToScene(punto))));
}

void GraficoBarras::focusOutEvent(QFocusEvent *e)
{
    if (m_serie)
        if (QBarSet *set = m_serie->barSets().value(0))
            set->deselectAllBars();
    m_actual = -1;
    QChartView::focusOutEvent(e);
}

void GraficoBarras::Muestra(int i, const QPoint &donde)
{
    QBarSet *set = m_serie ? m_serie->barSets().value(0) : nullptr;
    if (!set || i < 0 || i >= m_categorias.size())
        return;
    QToolTip::showText(
        donde, m_categorias.at(i) + QStringLiteral(": ") + TextoCentimos(qRound64(set->at(i) * 100)), this);
}

QValueAxis *EjeValores(double maximo, const QString &titulo)
{
    auto *eje = new QValueAxis;
    eje->setTitleText(titulo);
    if (maximo <= 0) {
        eje->setRange(0, 1);
        eje->setTickCount(2);
        eje->setLabelFormat(QStringLiteral("%.0f"));
        return eje;
    }
    eje->setRange(0, maximo * 1.1);
    eje->applyNiceNumbers();
    const double paso = (eje->max() - eje->min()) / qMax(1, eje->tickCount() - 1);
    // A step of 0.5 gives ceil(0.30) = 1 decimal and one of 0.05 gives ceil(1.30) = 2, the most
    // allowed. The 1e-9 keeps a step of 0.1 at one decimal if its logarithm comes out a hair above
    // 1.
    const int decimales = paso >= 1 ? 0 : qBound(1, int(std::ceil(-std::log10(paso) - 1e-9)), 2);
    eje->setLabelFormat(QStringLiteral("%.%1f").arg(decimales));
    return eje;
}
