/*
 * Prints pages of text lines in a fixed-pitch font, with one scale for the whole job so that its
 * pages match. PrintLog sets the title and runs PrintPagesJob once per copy on the same printer,
 * stopping at the first failure.
 */
#include "logprinter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QFont LogFont(qreal pointSize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    // QFontInfo describes the font really matched, so a proportional substitute is caught here.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(pointSize);
    }
    return font;
}

bool PrintPagesJob(QPrinter &printer, const QList<QStringList> &pages)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const QFont font(LogFont(12), &printer);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);

    // Six lines to the inch, the pitch of 12-point text on a line printer.
    const qreal pitch = printer.resolution() / 6.0;
    // Starting at 1 keeps the width divisor above zero when there are no pages or only blank
    // lines.
    qsizetype widest = 1;
    int tallest = 1;
    for (const QStringList &page : pages) {
        tallest = std::max(tallest, int(page.size()));
        for (const QString &line : page)
            widest = std::max(widest, line.size());
    }
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal needWidth = widest * metrics.horizontalAdvance(u'M');
    // The last line needs its full height, not a pitch: 60 lines take 59 pitches plus one height.
    const qreal needHeight = (tallest - 1) * pitch + metrics.height();
    const qreal scale = std::min({1.0, area.width() / needWidth, area.height() / needHeight});
    painter.scale(scale, scale);

    for (qsizetype p = 0; p < pages.size(); ++p) {
        // begin() has already opened the first page.
        if (p > 0)
            printer.newPage();
        const QStringList &page = pages[p];
        for (qsizetype l = 0; l < page.size(); ++l) {
            if (!page[l].isEmpty())
                painter.drawText(QPointF(0, l * pitch + metrics.ascent()), page[l]);
        }
    }
    return painter.end();
}

int PrintLog(QPrinter &printer, const QList<QStringList> &pages, const QString &title)
{
    const int copies = printer.copyCount();
    printer.setDocName(title);
    // Each copy is a job of its own, so the printer must not multiply them again.
    printer.setCopyCount(1);
    int printed = 0;
    while (printed < copies && PrintPagesJob(printer, pages))
        ++printed;
    // Puts the caller's count back; zero or less becomes 1.
    printer.setCopyCount(std::max(copies, 1));
    return printed;
}
