/*
 * Feeds numbered memo lines to BuildPrintPages and checks the pages that come back. One test walks
 * a table of memo lengths on both sides of each page limit and compares page sizes, line order and
 * page numbers. The other compares complete headers and the summary text line by line. Both take
 * their input from the same line maker and share the constants for the column header, so a change
 * of layout has to be made there and in the size table together.
 */
#include "printpages.h"

#include <QTest>

namespace {

// The numbers make a lost, doubled or misplaced line show up, and the common start "line " lets
// pagination() pick these lines out of a page. With n = 0 the list is empty.
QStringList MemoOf(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

const QString ColumnHeader
    = QStringLiteral("       Port  Call   From       To       Date      Time    User");
const QString ColumnRule = QString(7, u' ') + QString(61, u'-');
const QString SummaryTop = QString(7, u' ') + QString(67, u'*');

} // namespace

class TestPrintPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagination_data();
    void pagination();
    void headersAndSummaryText();
};

void TestPrintPages::pagination_data()
{
    QTest::addColumn<int>("memoLines");
    // One entry for each expected page, so the list fixes the number of pages as well as their
    // lengths.
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addColumn<bool>("summaryOwnPage");

    // First page: 10 header lines; the summary takes 14 and its own page
    // (6 header lines) once more than 45 lines of the page are used.
    QTest::newRow("empty log") << 2 << QList<int>{26} << false;
    // 10 header lines and 35 memo lines use 45, the most that still leaves the summary on the
    // page: 45 + 14 = 59.
    QTest::newRow("45 lines used") << 35 << QList<int>{59} << false;
    // One line more uses 46, so page 1 stops there and the summary gets a page of 6 + 14 = 20
    // lines.
    QTest::newRow("46 lines used") << 36 << QList<int>{46, 20} << true;
    QTest::newRow("50 lines fill page 1") << 50 << QList<int>{60, 20} << true;
    QTest::newRow("51 lines continue") << 51 << QList<int>{60, 22} << false;
    // Continuation pages: 7 header lines.
    QTest::newRow("page 2 at 45 lines") << 88 << QList<int>{60, 59} << false;
    // Page 2 takes the 39 lines left after the first 50, and 7 + 39 = 46 is again one too many for
    // the summary.
    QTest::newRow("page 2 at 46 lines") << 89 << QList<int>{60, 46, 20} << true;
    QTest::newRow("103 lines fill page 2") << 103 << QList<int>{60, 60, 20} << true;
    QTest::newRow("104 lines continue") << 104 << QList<int>{60, 60, 22} << false;
}

void TestPrintPages::pagination()
{
    QFETCH(int, memoLines);
    QFETCH(QList<int>, pageSizes);
    QFETCH(bool, summaryOwnPage);

    const QStringList memo = MemoOf(memoLines);
    const QList<QStringList> pages = BuildPrintPages(memo, TLogStatistics{});
    QList<int> sizes;
    for (const QStringList &page : pages)
        sizes << int(page.size());
    QCOMPARE(sizes, pageSizes);

    // Every memo line is printed once, in order, indented by 7 blanks.
    QStringList printed;
    for (const QStringList &page : pages)
        for (const QString &line : page)
            if (line.startsWith(QStringLiteral("       line ")))
                printed << line.mid(7);
    QCOMPARE(printed, memo);

    // Each page names its number; a summary page has no column header.
    for (int p = 0; p < pages.size(); ++p)
        QVERIFY2(pages[p][2].endsWith(QStringLiteral("Page  %1").arg(p + 1)),
                 qPrintable(pages[p][2]));
    const QStringList &last = pages.last();
    // The summary's 14 lines begin with two blank ones, so its first row of asterisks is 12 from
    // the end, whichever page it is on.
    QCOMPARE(last[last.size() - 12], SummaryTop);
    if (summaryOwnPage) {
        QCOMPARE(last.size(), 20);
        QVERIFY(!last.contains(ColumnHeader));
    }
}

void TestPrintPages::headersAndSummaryText()
{
    // The total is 156 seconds, printed as 00:02:36, and 156 / 3 calls gives the average of 52.
    const TLogStatistics stats{.Calls = 3, .ShortCalls = 2, .LongCalls = 0, .RestCalls = 1,
                               .TotalSeconds = 31 + 125, .AverageSeconds = 52};
    // With 51 lines the second page carries a continuation header, one memo line and the summary,
    // so all three are checked on one page.
    const QList<QStringList> pages = BuildPrintPages(MemoOf(51), stats);
    QCOMPARE(pages.size(), 2);

    const QStringList firstHeader{
        QString(),
        QString(),
        QString(62, u' ') + QStringLiteral("Page  1"),
        QString(21, u' ') + QString(31, u'-'),
        QString(23, u' ') + QStringLiteral("Ovrel Port Monitor Log File"),
        QString(21, u' ') + QString(31, u'-'),
        QString(),
        QString(),
        ColumnHeader,
        ColumnRule,
    };
    QCOMPARE(pages[0].mid(0, 10), firstHeader);
    QCOMPARE(pages[0].last(), QStringLiteral("       line 50"));

    const QStringList continuation{
        QString(),
        QString(),
        QStringLiteral("    Ovrel Port Monitor Log File") + QString(31, u' ')
            + QStringLiteral("Page  2"),
        QString(),
        QString(),
        ColumnHeader,
        ColumnRule,
        QStringLiteral("       line 51"),
    };
    QCOMPARE(pages[1].mid(0, 8), continuation);

    const QStringList summary{
        QString(),
        QString(),
        SummaryTop,
        QStringLiteral("                                 S U M M A R Y"),
        SummaryTop,
        QString(),
        QStringLiteral("       Num. Calls.......:    3"),
        QStringLiteral("       Calls < 2 Min....:    2"),
        QStringLiteral("       Calls > 1 Hour...:    0"),
        QStringLiteral("       Rest of Calls....:    1"),
        QStringLiteral("       Total Time.......: 00:02:36"),
        QStringLiteral("       Average Call.....: 00:00:52"),
        QString(),
        QString(7, u' ') + QString(67, u'='),
    };
    // Taking everything from index 8 to the end also proves that nothing follows the closing rule.
    QCOMPARE(pages[1].mid(8), summary);

    // A summary page of its own: the title line and three blank lines above it.
    const QList<QStringList> own = BuildPrintPages(MemoOf(50), stats);
    QCOMPARE(own[1].mid(0, 6),
             (QStringList{QString(), QString(),
                          QStringLiteral("    Ovrel Port Monitor Log File") + QString(31, u' ')
                              + QStringLiteral("Page  2"),
                          QString(), QString(), QString()}));
}

QTEST_GUILESS_MAIN(TestPrintPages)
#include "tst_printpages.moc"
