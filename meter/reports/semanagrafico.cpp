/*
 * Draws a week of call prices as a grid of seven days by twenty-four hours that cannot be edited.
 * The constructor fixes everything that does not depend on the prices: the hour headings, the
 * smaller type and the row height worked out from it. Muestra then fills every cell and day
 * heading from the SemanaTarifa it is given, and can be called again for another week. The scroll
 * bars are off, so sizeHint has to ask for the height of all seven rows.
 */
#include "reports/semanagrafico.h"

#include "reports/resumen.h"

#include <QHeaderView>
#include <QLocale>

namespace {

/// From green at the cheapest to red at the dearest, light enough to read on.
QColor ColorPrecio(qint64 centimos, qint64 minimo, qint64 maximo)
{
    // When every price is the same there is no range to divide by, and all cells take the green
    // end.
    const double t = maximo > minimo ? double(centimos - minimo) / double(maximo - minimo) : 0.0;
    // Hue 120 is green and 0 red; a price halfway between gives 60, yellow.
    return QColor::fromHsv(int(120 * (1.0 - t)), 90, 250);
}

} // namespace

SemanaGrafico::SemanaGrafico(QWidget *parent)
    : QTableWidget(7, 24, parent)
{
    setObjectName(QStringLiteral("grdSemana"));
    setAccessibleName(QStringLiteral("Semana"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QString::number(h);
    setHorizontalHeaderLabels(horas);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Twenty-four amounts side by side: a smaller type and no padding, so
    // that "12,34" fits an hour's column on a 1024-pixel screen.
    QFont letra = font();
    letra.setPointSizeF(letra.pointSizeF() * 0.85);
    setFont(letra);
    horizontalHeader()->setFont(letra);
    verticalHeader()->setFont(letra);
    setStyleSheet(QStringLiteral("QTableView::item { padding: 0px; }"));
    // Measured with the reduced type, so it has to come after the font is set.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(letra).height() + 6);
}

void SemanaGrafico::Muestra(const SemanaTarifa &s)
{
    const QLocale l;
    for (int d = 0; d < 7; ++d) {
        const QDate dia = s.Dia(d);
        const bool festivo = s.Festivos.contains(dia);
        QString nombre = QStringLiteral("%1 %2").arg(
            l.dayName(dia.dayOfWeek(), QLocale::ShortFormat), dia.toString(QStringLiteral("d/M")));
        if (festivo)
            nombre += QStringLiteral(" (festivo)");
        // The table owns its heading and cell items and deletes the ones they replace, so showing
        // another week leaks nothing.
        setVerticalHeaderItem(d, new QTableWidgetItem(nombre));
        for (int h = 0; h < 24; ++h) {
            const qint64 c = s.Centimos[d][h];
            auto *celda = new QTableWidgetItem;
            celda->setTextAlignment(Qt::AlignCenter);
            // A negative amount marks an hour without a price, so it must not reach the colour
            // scale.
            if (c < 0) {
                celda->setText(QStringLiteral("–"));
                celda->setToolTip(QStringLiteral("%1 a las %2:00: sin tramo").arg(nombre).arg(h));
            } else {
                celda->setText(TextoCentimos(c));
                // The cheapest hours in deep green: bold type would not fit.
                celda->setBackground(
                    s.MasBarata(d, h) ? QColor(0, 110, 40) : ColorPrecio(c, s.Minimo, s.Maximo));
                celda->setForeground(s.MasBarata(d, h) ? QColor(Qt::white) : QColor(Qt::black));
                celda->setToolTip(
                    QStringLiteral("%1 a las %2:00: %3 (%4 pasos)%5")
                        .arg(nombre)
                        .arg(h)
                        .arg(TextoCentimos(c))
                        .arg(s.Pasos[d][h])
                        .arg(s.MasBarata(d, h) ? QStringLiteral(", de lo más barato") : QString()));
            }
            setItem(d, h, celda);
        }
    }
}

QSize SemanaGrafico::sizeHint() const
{
    // Headings, seven rows and the frame above and below: anything less would hide the last days
    // with no way to scroll to them.
    const int alto = horizontalHeader()->sizeHint().height() + 7 * verticalHeader()->defaultSectionSize()
        + 2 * frameWidth();
    return { QTableWidget::sizeHint().width(), alto };
}
