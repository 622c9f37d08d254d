// The files of the monitor: formats, loading with its fallbacks, saving,
// the log's line parts and the start of a new log.
#include "cp1252.h"
#include "monitor.h"
#include "watchdoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The tests are declared from the folder above tests/; the fixtures lie in tests/data/.
const QString kDataDir = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data")) + u'/';

// Checks the monitor's text formats and the files it reads and writes. The file tests put bytes or
// a fixture into a temporary folder, call a Monitor method on that folder, and then compare the
// monitor's fields and the exact bytes left on disk. Qt Test calls init() before each test and
// before each data row, so no row sees the files or state of another. The format and code page
// tests call free functions and need neither folder nor monitor.
class TestMonitorFiles : public QObject
{
    Q_OBJECT

    QByteArray read(const QString &name) const { return m_dir->read(name); }
    // A failed QVERIFY returns only from this helper, not from the test that called it: the test
    // is marked failed but runs on.
    void write(const QString &name, const QByteArray &bytes) const { QVERIFY(m_dir->write(name, bytes)); }
    void copyFixture(const QString &fixture, const QString &name) const
    {
        // QFile::copy refuses to overwrite, so an existing target has to go first. The result is
        // ignored because usually there is nothing to remove.
        QFile::remove(m_dir->filePath(name));
        QVERIFY(QFile::copy(kDataDir + fixture, m_dir->filePath(name)));
    }

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<Monitor> m;

private Q_SLOTS:
    void init()
    {
        // The folder comes first because the monitor is given its path.
        m_dir = std::make_unique<TestFolder>();
        m = std::make_unique<Monitor>(MonitorSetup{.directory = m_dir->path()});
    }

    void formatDuration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << " 00:00:00";
        QTest::newRow("5:07:09") << 5 * 3600 + 7 * 60 + 9 << " 05:07:09";
        QTest::newRow("59:59:59") << 59 * 3600 + 59 * 60 + 59 << " 59:59:59";
        // From 100 hours a digit takes the place of the leading blank, so the text is still nine
        // characters wide. At 1234 hours it grows to ten rather than losing a digit.
        QTest::newRow("123 h") << 123 * 3600 << "123:00:00";
        QTest::newRow("1234 h") << 1234 * 3600 << "1234:00:00";
    }
    void formatDuration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatDuration(seconds), text);
    }

    // Each group of digits is padded to two and longer groups are kept whole, so 1/2/1997 becomes
    // 01/02/1997. Whatever follows the last group is dropped.
    void clockGroups_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("9:05:07") << "9:05:07" << ":" << "09:05:07";
        QTest::newRow("21/12/97") << "21/12/97" << "/" << "21/12/97";
        QTest::newRow("1/2/1997") << "1/2/1997" << "/" << "01/02/1997";
        QTest::newRow("AM/PM marker dropped") << "9:05:07 PM" << ":" << "09:05:07";
        // A group with no digits becomes a single 0, not 00, but the groups after it keep their
        // places.
        QTest::newRow("empty group") << "9::07" << ":" << "09:0:07";
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("٩:٠٥:٠٧") << ":" << "09:05:07";
    }
    void clockGroups()
    {
        QFETCH(QString, platform);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QCOMPARE(ClockGroups(platform, separator.at(0)), text);
    }

    // The locale gives the order of the fields; the texts keep two digits
    // each so the log's columns hold.
    void formatClockTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << QTime(9, 5, 7) << "09:05:07 "
                                 << "21/12/97";
        QTest::newRow("British, four-digit year in the locale")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << QTime(14, 3, 22) << "14:03:22 " << "21/12/97";
        // The hour stays as the locale writes it: 21:05:07 gives 09:05:07, the same text as five
        // past nine in the morning.
        QTest::newRow("US, 12-hour clock loses its marker")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QTime(21, 5, 7) << "09:05:07 " << "12/21/97";
        QTest::newRow("C, month names in the locale") << QLocale::c() << QTime(23, 59, 59) << "23:59:59 "
                                                      << "21/12/97";
    }
    void formatClockTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, timeText);
        QFETCH(QString, dateText);
        // Day 21 cannot be a month, so a swapped order of day and month shows in the text.
        const ClockTexts t = FormatClockTexts(QDateTime(QDate(1997, 12, 21), time), locale);
        QCOMPARE(t.Time, timeText);
        QCOMPARE(t.Date, dateText);
    }

    void loadCounters_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QList<int>>("fields");
        QTest::newRow("ten lines") << "tiempo-full.txt" << QList<int> { 3725, 600, 108, 46377, 0, 3, 120, 240, 17, 0 };
        // A file that ends early differs from one that is missing: the absent fields become 0, not
        // their defaults, so the views are 0 and 0 here but 1 and 2 without a file.
        QTest::newRow("four lines: the rest 0")
            << "tiempo-four-lines.txt" << QList<int> { 100, 50, 7, 46377, 0, 0, 0, 0, 0, 0 };
        QTest::newRow("empty file: every field 0")
            << "tiempo-empty.txt" << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        // One unreadable line discards the whole file, including the good lines before it.
        QTest::newRow("x on line five: every default")
            << "tiempo-x-line5.txt" << QList<int> { 0, 0, 0, 0, 1, 2, 10, 10, 0, 1 };
        // Views are limited to 0..3 one by one, and the other fields keep their values from the
        // file.
        QTest::newRow("views 7 and -2 shown as 3 and 0")
            << "tiempo-views.txt" << QList<int> { 100, 50, 7, 46377, 3, 0, 30, 40, 5, 0 };
        QTest::newRow("no file: every default") << "" << QList<int> { 0, 0, 0, 0, 1, 2, 10, 10, 0, 1 };
    }
    void loadCounters()
    {
        QFETCH(QString, fixture);
        QFETCH(QList<int>, fields);
        // LoadCounters takes the port from Monitor.txt itself, as nothing else here reads the
        // settings. Port 3 makes Tiempo3.txt the file to load.
        write(QStringLiteral("Monitor.txt"), "3\r\nAll\r\n");
        if (!fixture.isEmpty())
            copyFixture(fixture, QStringLiteral("Tiempo3.txt"));
        // Values a new load must clear; without them the checks for false and 0 below could pass
        // on untouched fields.
        m->InUse = true;
        m->Current = 9;
        m->LoadCounters();
        const TPortCounters &c = m->Counters;
        // The order here is the order of the numbers in each data row. The outer parentheses keep
        // the commas inside the braces from splitting the macro's arguments.
        QCOMPARE((QList<int> { c.Total, c.Today, c.Last, c.DayNumber, c.UpperView, c.LowerView, c.Top, c.Left,
                     c.Calls, c.StartMinimised }),
            fields);
        QCOMPARE(m->InUse, false);
        QCOMPARE(m->Current, 0);
        QCOMPARE(m->TotalBase, c.Total);
    }

    void saveCountersIsByteExact()
    {
        // With no Monitor.txt the port falls back to 1, hence Tiempo1.txt. Loading also writes
        // Monitor.txt with its defaults, which is the second of the two files counted at the end.
        copyFixture(QStringLiteral("tiempo-full.txt"), QStringLiteral("Tiempo1.txt"));
        m->LoadCounters();
        // Removed so that the comparison can only pass on bytes that SaveCounters wrote from
        // memory.
        QFile::remove(m_dir->filePath(QStringLiteral("Tiempo1.txt")));
        m->SaveCounters();
        QFile fixture(kDataDir + QStringLiteral("tiempo-full.txt"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(read(QStringLiteral("Tiempo1.txt")), fixture.readAll());
        // Written through a file beside it and renamed: nothing else is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
    }

    void monitorSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QByteArray>("afterwards");
        QTest::newRow("port 3, owner") << QByteArray("3\r\noperator\r\n") << "3" << "operator"
                                       << QByteArray("3\r\noperator\r\n");
        // A port that is not accepted resets both lines, so the owner "operator" is lost as well.
        QTest::newRow("5: defaults written") << QByteArray("5\r\noperator\r\n") << "1" << "All"
                                             << QByteArray("1\r\nAll\r\n");
        QTest::newRow("empty: defaults written") << QByteArray() << "1" << "All" << QByteArray("1\r\nAll\r\n");
        QTest::newRow("missing file: defaults written") << QByteArray("<none>") << "1" << "All"
                                                        << QByteArray("1\r\nAll\r\n");
        // An owner line that is missing would lock every user out of set-up.
        QTest::newRow("no owner line: All") << QByteArray("2\r\n") << "2" << "All" << QByteArray("2\r\n");
    }
    void monitorSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, port);
        QFETCH(QString, owner);
        QFETCH(QByteArray, afterwards);
        // The marker keeps a missing file apart from an empty one, which is a row of its own.
        if (content != "<none>")
            write(QStringLiteral("Monitor.txt"), content);
        m->LoadMonitorSettings();
        QCOMPARE(QString(m->Port), port);
        QCOMPARE(m->Owner, owner);
        QCOMPARE(read(QStringLiteral("Monitor.txt")), afterwards);
    }

    void appendLogParts()
    {
        m->UserName = QStringLiteral("Jos\u00e9MariaGonzalez1234"); // 20 characters
        m->LineOpen = true;
        // A start part is written without a user name or line end; the end part then continues the
        // same line, adds the name and CR LF, and clears LineOpen.
        m->AppendLogPart(QStringLiteral("  1     1  14:03:22 "), false);
        m->AppendLogPart(QStringLiteral(" 14:05:10  21/12/97   00:01:48"), true);
        QCOMPARE(m->LineOpen, false);
        // No start part in the file: the end part keeps its columns.
        m->AppendLogPart(QStringLiteral(" 14:06:00  21/12/97   00:00:09"), true);
        // The name is cut to 15 characters and é is one byte, 0xE9. The 20 blanks are exactly the
        // width of the start part "  1     1  14:03:22 ", so the later columns line up.
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  1     1  14:03:22  14:05:10  21/12/97   00:01:48  Jos\xe9MariaGonzal\r\n")
                + QByteArray(20, ' ') + " 14:06:00  21/12/97   00:00:09  Jos\xe9MariaGonzal\r\n");
    }

    void startNewLog()
    {
        write(QStringLiteral("Log.txt"), "  1     1  10:00:00 ");
        write(QStringLiteral("Old.txt"), "older\r\n");
        m->LineOpen = true;
        QVERIFY(m->StartNewLog());
        // The previous Old.txt is replaced, not added to, and the unfinished line moves over
        // unchanged. LineOpen must then be false, because the new log holds no start part to
        // continue.
        QCOMPARE(read(QStringLiteral("Old.txt")), QByteArray("  1     1  10:00:00 "));
        QCOMPARE(read(QStringLiteral("Log.txt")), QByteArray());
        QCOMPARE(m->LineOpen, false);
    }

    // A log that cannot be kept as Old.txt is not thrown away.
    void startNewLogKeepsALogItCannotRename()
    {
        write(QStringLiteral("Log.txt"), "  1     1  10:00:00  10:00:05  21/12/97   00:00:05  op\r\n");
        // A folder with something in it stands where Old.txt should go; it can be neither replaced
        // by a rename nor removed as a file, so the move fails.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Old.txt/full")));
        m->LineOpen = true;
        QVERIFY(!m->StartNewLog());
        QCOMPARE(read(QStringLiteral("Log.txt")), QByteArray("  1     1  10:00:00  10:00:05  21/12/97   00:00:05  op\r\n"));
        // The start part is still in Log.txt, so the state must go on saying that a line is open.
        QCOMPARE(m->LineOpen, true);
    }

    // A start part left by a program killed during a call is closed when the
    // program starts, so the next call does not share its line.
    void danglingStartPartClosedAtStart()
    {
        copyFixture(QStringLiteral("log-open-line.txt"), QStringLiteral("Log.txt"));
        m->FormCreate();
        QCOMPARE(read(QStringLiteral("Log.txt")), QByteArray("  1     1  10:00:00 \r\n  1     2  11:00:00 \r\n"));
        // A second start finds the last line already ended and must add nothing, or each start
        // would leave another blank line.
        m->FormCreate();
        QCOMPARE(read(QStringLiteral("Log.txt")), QByteArray("  1     1  10:00:00 \r\n  1     2  11:00:00 \r\n"));
    }

    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << "All" << QByteArray("All");
        QTest::newRow("Latin-1 range") << QString::fromUtf8("Jos\u00e9 \u00d1") << QByteArray("Jos\xe9 \xd1");
        // In this range Windows-1252 and Latin-1 differ: the euro sign is byte 0x80 here, so a
        // plain Latin-1 conversion would fail this row.
        QTest::newRow("0x80..0x9F") << QString::fromUtf8("\u20ac\u2019\u0178") << QByteArray("\x80\x92\x9f");
    }
    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
        QCOMPARE(Cp1252::decode(bytes), text);
    }

    void codePageOutsideBecomesOneQuestionMark()
    {
        // U+1F600 takes two UTF-16 units in a QString but must give one question mark, so the five
        // units of this text become four bytes.
        QCOMPARE(Cp1252::encode(QString::fromUtf8("a\u4e2d\U0001F600b")), QByteArray("a??b"));
    }
};

QTEST_GUILESS_MAIN(TestMonitorFiles)
#include "tst_monitorfiles.moc"
