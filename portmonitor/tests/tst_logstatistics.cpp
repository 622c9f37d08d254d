#include "logstatistics.h"
#include "logtext.h"
#include "monitor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A finished log line as the monitor writes it, with \a length in the
// length column (positions 41-49).
QString LogLine(const QString &length)
{
    return QStringLiteral("  2     5  14:03:22  14:05:10  21/12/97 ") + length
           + QStringLiteral("  operator");
}

// The tests are declared from the folder above tests/, so TEST_DATA_DIR names
// its data/; the fixtures lie in tests/data/.
const QString DataDir = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data")) + u'/';

} // namespace

class TestLogStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classifiesByLength_data();
    void classifiesByLength();
    void skipsLinesThatDoNotReadCleanly_data();
    void skipsLinesThatDoNotReadCleanly();
    void totalAndAverage();
    void loadsTheLogAsTheViewShowsIt();
    void splitsLinesAndAddsAfterThem_data();
    void splitsLinesAndAddsAfterThem();
    void createsAMissingLogEmpty();
};

void TestLogStatistics::classifiesByLength_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("shortCalls");
    QTest::addColumn<int>("longCalls");
    QTest::addColumn<int>("seconds");

    QTest::newRow("0 s is short") << " 00:00:00" << 1 << 0 << 0;
    QTest::newRow("00:01:59 is short") << " 00:01:59" << 1 << 0 << 119;
    QTest::newRow("00:02:00 is not short") << " 00:02:00" << 0 << 0 << 120;
    QTest::newRow("01:00:00 is not long") << " 01:00:00" << 0 << 0 << 3600;
    QTest::newRow("01:00:01 is long") << " 01:00:01" << 0 << 1 << 3601;
    // At 100 hours and more the length column's first position holds a digit.
    QTest::newRow("123 hours count in full") << "123:00:05" << 0 << 1 << 123 * 3600 + 5;
}

void TestLogStatistics::classifiesByLength()
{
    QFETCH(QString, length);
    QFETCH(int, shortCalls);
    QFETCH(int, longCalls);
    QFETCH(int, seconds);

    const TLogStatistics s = ComputeLogStatistics({LogLine(length)});
    QCOMPARE(s.Calls, 1);
    QCOMPARE(s.ShortCalls, shortCalls);
    QCOMPARE(s.LongCalls, longCalls);
    QCOMPARE(s.RestCalls, 1 - shortCalls - longCalls);
    QCOMPARE(s.TotalSeconds, seconds);
    QCOMPARE(s.AverageSeconds, seconds);
}

void TestLogStatistics::skipsLinesThatDoNotReadCleanly_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("unfinished start part") << QStringLiteral("  1     4  10:00:00 ");
    QTest::newRow("letter in the minutes") << LogLine(" 00:x5:00");
    QTest::newRow("digit then letter") << LogLine(" 00:00:5x");
    QTest::newRow("negative minutes") << LogLine(" 00:-5:00");
    QTest::newRow("blank field") << LogLine(" 00:  :10");
    QTest::newRow("trailing blank") << LogLine(" 1 :00:10");
    QTest::newRow("four-digit year moves the colons")
        << QStringLiteral("  1     3  09:30:00  09:31:00  21/12/1997  00:01:00  operator");
    QTest::newRow("48 characters") << LogLine(" 00:00:10").left(48);
    QTest::newRow("column header")
        << QStringLiteral("Port Call   From       To       Date      Time    User");
}

void TestLogStatistics::skipsLinesThatDoNotReadCleanly()
{
    QFETCH(QString, line);

    // Next to one clean short call, a skipped line must change no figure:
    // in particular it must not count as short with no call to match.
    const TLogStatistics s = ComputeLogStatistics({LogLine(" 00:00:30"), line});
    const TLogStatistics one{.Calls = 1, .ShortCalls = 1, .LongCalls = 0, .RestCalls = 0,
                             .TotalSeconds = 30, .AverageSeconds = 30};
    QCOMPARE(s, one);
}

void TestLogStatistics::totalAndAverage()
{
    const TLogStatistics s
        = ComputeLogStatistics({LogLine(" 00:00:10"), LogLine(" 00:00:21")});
    QCOMPARE(s.Calls, 2);
    QCOMPARE(s.TotalSeconds, 31);
    QCOMPARE(s.AverageSeconds, 15); // truncated, not rounded
    QCOMPARE(FormatDuration(s.TotalSeconds), QStringLiteral(" 00:00:31"));
    QCOMPARE(FormatDuration(s.AverageSeconds), QStringLiteral(" 00:00:15"));

    QCOMPARE(ComputeLogStatistics({}), TLogStatistics{});
}

void TestLogStatistics::loadsTheLogAsTheViewShowsIt()
{
    // CR LF lines, a damaged length, a four-digit year and, last, the open
    // start part of a call in progress, with no line end.
    const QStringList lines = LoadLogLines(DataDir + QStringLiteral("log_mixed.txt"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.last(), QStringLiteral("  1     4  10:00:00 "));
    for (const QString &line : lines)
        QVERIFY(!line.contains(u'\r'));

    const TLogStatistics s = ComputeLogStatistics(lines);
    QCOMPARE(s.Calls, 1);
    QCOMPARE(s.ShortCalls, 1);
    QCOMPARE(s.TotalSeconds, 119);

    // Windows-1252 bytes come out as the letters they stand for.
    const QStringList two = LoadLogLines(DataDir + QStringLiteral("log_two_calls.txt"));
    QCOMPARE(two.size(), 2);
    QVERIFY2(two[1].endsWith(QStringLiteral("  Jos\u00e9")), qPrintable(two[1]));
}

// Line ends of every kind, and the window's closing lines added after a
// last line with or without its end.
void TestLogStatistics::splitsLinesAndAddsAfterThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QStringList closing { QStringLiteral(" "), QStringLiteral(" <EOF>") };
    QTest::newRow("empty") << QByteArray() << closing;
    QTest::newRow("CR LF, LF and CR") << QByteArray("a\r\nb\nc\rd\r\n")
                                      << QStringList { "a", "b", "c", "d" } + closing;
    QTest::newRow("blank lines") << QByteArray("\r\n\n\r") << QStringList { "", "", "" } + closing;
    QTest::newRow("unterminated last line") << QByteArray("a\r\n  1     4  10:00:00 ")
                                            << QStringList { "a", "  1     4  10:00:00 " } + closing;
    QTest::newRow("ends in a bare CR") << QByteArray("a\r") << QStringList { "a" } + closing;
    QTest::newRow("Windows-1252") << QByteArray("Jos\xe9 \x80\r\n") << QStringList { "Jos\u00e9 \u20ac" } + closing;
}

void TestLogStatistics::splitsLinesAndAddsAfterThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Log.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    LogText text;
    text.Load(file.fileName());
    text.AddLine(QStringLiteral(" "));
    text.AddLine(QStringLiteral(" <EOF>"));
    QStringList got;
    for (qsizetype i = 0; i < text.LineCount(); ++i)
        got << text.Line(i);
    QCOMPARE(got, lines);
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = qMax(longest, line.size());
    QCOMPARE(text.LongestLine(), longest);
}

void TestLogStatistics::createsAMissingLogEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Log.txt"));
    QCOMPARE(LoadLogLines(path), QStringList());
    QFile created(path);
    QVERIFY(created.exists());
    QCOMPARE(created.size(), 0);
}

QTEST_GUILESS_MAIN(TestLogStatistics)
#include "tst_logstatistics.moc"
