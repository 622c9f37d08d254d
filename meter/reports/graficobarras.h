#pragma once

#include <QChartView>
#include <QPointer>
#include <QStringList>

class QBarSeries;
class QValueAxis;

/**
 * \brief A chart of the reports window whose bars speak: the pointer over
 * a bar, or the arrow keys (Home, End, Left, Right) while the chart has
 * the focus, show the bar's category and amount.
 */
class GraficoBarras : public QChartView
{
public:
    /// An empty chart named \a nombre (its objectName) with the accessible
    /// name \a accesible.
    GraficoBarras(const char *nombre, const QString &accesible);

    /// Empties the chart (series and axes go) and titles it \a titulo.
    QChart *Limpia(const QString &titulo);
    /// The bars of the chart now, with one text per bar for what they show.
    void Barras(QBarSeries *serie, const QStringList &categorias);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void Muestra(int i, const QPoint &donde);

    QPointer<QBarSeries> m_serie;
    QStringList m_categorias;
    int m_actual = -1;
};

/**
 * A value axis from 0 that ends on a round figure above \a maximo, its
 * labels with as many decimals as its steps need (so no two read alike).
 * With nothing to show, just 0 and 1.
 */
QValueAxis *EjeValores(double maximo, const QString &titulo);
