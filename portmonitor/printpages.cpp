/*
 * Builds the whole printout in memory as lists of text lines, with no printer involved. Memo lines
 * fill the current page until it is full, newPage stores it and moves the page number on, and the
 * summary goes last, after the remaining room has been checked. An empty memo still gives one page
 * of 24 lines: the 10-line header and the 14-line summary.
 */
#include "printpages.h"

#include "monitor.h"

namespace {

QString Blanks(int n)
{
    return QString(n, u' ');
}

QString Rule(int indent, int n, QChar c)
{
    return Blanks(indent) + QString(n, c);
}

QString Title(int page)
{
    return Blanks(4) + QStringLiteral("Ovrel Port Monitor Log File") + Blanks(31)
           + QStringLiteral("Page  ") + QString::number(page);
}

// Pads to four characters but never cuts: 7 becomes "   7", while 12345 keeps its five digits and
// sticks out of the column.
QString Count(qint32 n)
{
    return QString::number(n).rightJustified(4, u' ');
}

const QString ColumnHeader =
    QStringLiteral("       Port  Call   From       To       Date      Time    User");

} // namespace

QList<QStringList> BuildPrintPages(const QStringList &memoLines,
                                   const TLogStatistics &statistics)
{
    QList<QStringList> pages;
    QStringList page;
    int p = 1;

    // Must run before the next header is built, because Title(p) has to see the raised number.
    auto newPage = [&] {
        pages << page;
        page.clear();
        ++p;
    };

    // First page header, 10 lines.
    page << QString() << QString()
         << Blanks(62) + QStringLiteral("Page  ") + QString::number(p)
         << Rule(21, 31, u'-') << Blanks(23) + QStringLiteral("Ovrel Port Monitor Log File")
         << Rule(21, 31, u'-') << QString() << QString() << ColumnHeader << Rule(7, 61, u'-');

    for (qsizetype i = 0; i < memoLines.size(); ++i) {
        page << Blanks(7) + memoLines[i];
        // The first page takes 50 memo lines after its 10-line header, later ones 53 after 7. The
        // second test avoids a page with only a header when the last memo line exactly fills one.
        if (page.size() >= LinesPerPage && i + 1 < memoLines.size()) {
            newPage();
            page << QString() << QString() << Title(p) << QString() << QString() << ColumnHeader
                 << Rule(7, 61, u'-');
        }
    }

    // The summary needs 14 lines: with more than 45 used it gets a page of its own.
    if (page.size() > 45) {
        newPage();
        page << QString() << QString() << Title(p) << QString() << QString() << QString();
    }

    page << QString() << QString() << Rule(7, 67, u'*')
         << Blanks(7) + Blanks(26) + QStringLiteral("S U M M A R Y") << Rule(7, 67, u'*')
         << QString()
         << Blanks(7) + QStringLiteral("Num. Calls.......: ") + Count(statistics.Calls)
         << Blanks(7) + QStringLiteral("Calls < 2 Min....: ") + Count(statistics.ShortCalls)
         << Blanks(7) + QStringLiteral("Calls > 1 Hour...: ") + Count(statistics.LongCalls)
         << Blanks(7) + QStringLiteral("Rest of Calls....: ") + Count(statistics.RestCalls)
         << Blanks(7) + QStringLiteral("Total Time.......:")
                + FormatDuration(statistics.TotalSeconds)
         << Blanks(7) + QStringLiteral("Average Call.....:")
                + FormatDuration(statistics.AverageSeconds)
         << QString() << Rule(7, 67, u'=');
    pages << page;
    return pages;
}
