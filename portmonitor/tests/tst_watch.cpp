// The once-a-second watch: calls, counters, the day change, the displays,
// the start and end of the program, and the set-up dialog's operations.
#include "monitor.h"
#include "watchdoubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {
// The same day as in the seeded counters, so a start on it is no day change and Today keeps its
// 600 seconds.
const QDate kDay(2026, 12, 21); // day number 46377
}

// Tests Monitor without widgets: RecorderWindow stands for the main window and keeps what it was
// told. A test calls start() at the time it needs and moves on with ticks(), then compares the
// counters in memory, the bytes of the files and the recorded window calls.
class TestWatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    FakeProbe m_probe;
    RecorderWindow m_window;
    std::unique_ptr<Monitor> m;

    QByteArray read(const QString &name) const { return m_dir->read(name); }
    void write(const QString &name, const QByteArray &bytes) const { QVERIFY(m_dir->write(name, bytes)); }
    // Order of the values: Total, Today, Last, day number, upper view, lower view, top, left,
    // calls, start minimised. The line break after the last value leaves an empty extra entry,
    // which is why callers cut the list with mid().
    QList<QByteArray> counterLines(QChar port) const
    {
        QList<QByteArray> lines = read(MonitorFiles::Counters(port)).split('\n');
        for (QByteArray &l : lines)
            l = l.trimmed();
        return lines;
    }
    // A fresh program over the same folder, started at the given time.
    void start(const QTime &at, QDate day = kDay)
    {
        m_clock = std::make_unique<ManualClock>(QDateTime(day, at));
        m = std::make_unique<Monitor>(MonitorSetup{.directory = m_dir->path(), .clock = m_clock.get(), .probe = &m_probe});
        m->SetWindow(&m_window);
        m->UserName = QStringLiteral("operator");
        m->FormCreate();
    }
    // The port is sampled before the clock moves, so n ticks cover the start time up to n - 1
    // seconds later and leave the clock n seconds on.
    void ticks(int n) { runTicks(*m, *m_clock, n); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // A zone with summer time, for the call across its start.
        qputenv("TZ", "Europe/Madrid");
        // qputenv changes only the environment; tzset makes the C library read the zone from it.
        tzset();
    }

    // Starts no monitor: the tests need different times, and some write a counters file of their
    // own first.
    void init()
    {
        m_dir = std::make_unique<TestFolder>();
        m_probe = FakeProbe();
        m_window = RecorderWindow();
        QVERIFY(seedPort2(*m_dir));
    }

    void oneCall()
    {
        start(QTime(14, 3, 21));
        QCOMPARE(m_window.moves, (QList<QPoint> { QPoint(40, 30) }));
        ticks(1);
        m_probe.busy = true;
        // 109 ticks make 108 seconds: the first, at 14:03:22, only starts the call. 108 seconds
        // are 00:01:48, and Total and Today grow from 1000 and 600 by the same amount.
        ticks(109); // busy from 14:03:22 to 14:05:10
        QVERIFY(m->InUse);
        QCOMPARE(m->Current, 108);
        QCOMPARE(m->Counters.Total, 1108);
        QCOMPARE(m->Counters.Today, 708);
        // The view is still Last (2); its title reads Current while a call runs and Last again
        // once it has ended.
        QCOMPARE(m_window.last.LowerTitle, " [ Current ] ");
        QCOMPARE(m_window.last.LowerCounter, "  00:01:48 ");
        // The start part is written at once and without a line break; the end part is added to the
        // same line when the port is found free.
        QCOMPARE(read(QStringLiteral("Log.txt")), QByteArray("  2     5  14:03:22 "));

        m_probe.busy = false;
        // The end time is that of the tick that finds the port free, one second after the last
        // counted one. The log therefore spans 109 seconds from start to end but gives a duration
        // of 108.
        ticks(1); // found free at 14:05:11
        QVERIFY(!m->InUse);
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  14:03:22  14:05:11  21/12/26  00:01:48  operator\r\n"));
        QCOMPARE(m_window.last.LowerTitle, " [ Last ] ");
        QCOMPARE(m_window.last.LowerCounter, "  00:01:48 ");
        QCOMPARE(counterLines(u'2').mid(0, 10),
            (QList<QByteArray> { "1108", "708", "108", "46377", "1", "2", "30", "40", "5", "0" }));
        QCOMPARE(m->TotalBase, 1108);

        // Busy A at the start, then two seconds of A for each one of B; idle at the end.
        const QList<MonitorIcon> icons = m_window.icons.mid(0, 5);
        // The record has not been cleared since init(), so this also shows that neither the start
        // nor the idle tick set an icon.
        QCOMPARE(icons.first(), MonitorIcon::BusyA);
        QVERIFY(m_window.icons.contains(MonitorIcon::BusyB));
        QCOMPARE(m_window.icons.last(), MonitorIcon::Idle);
        const int b = m_window.icons.count(MonitorIcon::BusyB);
        // One in three of 108 seconds is 36; one more or less is accepted, since the call may
        // begin or end inside a cycle.
        QVERIFY(b >= 108 / 3 - 1 && b <= 108 / 3 + 1);
    }

    // The watch runs while a message box is open, so a call may start and end
    // between any two ticks: each tick must stand on its own.
    void callOfOneTickAndBackToBack()
    {
        // Busy at 10:00:00 and free at :01 is a call of zero seconds, yet it is logged and
        // numbered. The second starts at :02, counts at :03 and :04 and ends at :05, so Total
        // gains two seconds and Calls goes from 4 to 6.
        start(QTime(10, 0, 0));
        m_probe.busy = true;
        ticks(1);
        m_probe.busy = false;
        ticks(1);
        m_probe.busy = true;
        ticks(3);
        m_probe.busy = false;
        ticks(1);
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:01  21/12/26  00:00:00  operator\r\n"
                       "  2     6  10:00:02  10:00:05  21/12/26  00:00:02  operator\r\n"));
        QCOMPARE(m->Counters.Calls, 6);
        QCOMPARE(m->Counters.Total, 1002);
    }

    void callAcrossMidnight()
    {
        start(QTime(23, 59, 0));
        m_probe.busy = true;
        // The 61st tick falls on 00:00:00. It sets Today to zero and moves the day number on,
        // while the call itself goes on.
        ticks(61); // 23:59:00 .. 00:00:00
        QCOMPARE(m->Counters.DayNumber, 46378);
        QCOMPARE(m->Counters.Today, 0);
        ticks(60); // .. 00:01:00
        // The call keeps its full length across the day change: 60 seconds before midnight and 60
        // after, and Total takes both.
        QCOMPARE(m->Current, 120);
        QCOMPARE(m->Counters.Today, 60); // only the seconds after midnight
        QCOMPARE(m->Counters.Total, 1120);
        QCOMPARE(counterLines(u'2').at(3), "46378"); // saved at the change of day
        m_probe.busy = false;
        ticks(1);
        // The date in the line is that of the end of the call, not of its start.
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  23:59:00  00:01:01  22/12/26  00:02:00  operator\r\n"));
    }

    // The clocks go forward an hour at 02:00 during the call: it still lasts
    // the two minutes it ran.
    void callAcrossTheStartOfSummerTime()
    {
        start(QTime(1, 59, 0), QDate(2026, 3, 29));
        m_probe.busy = true;
        // The last tick is 120 real seconds after the first, at 03:01:00. The difference between
        // the wall times would be 01:02:00, so the duration cannot be taken from the two times in
        // the log line.
        ticks(121);
        QCOMPARE(m_clock->Now().time(), QTime(3, 1, 1));
        QCOMPARE(m->Current, 120);
        m_probe.busy = false;
        ticks(1);
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  01:59:00  03:01:01  29/03/26  00:02:00  operator\r\n"));
    }

    void dayChangeWhenIdle()
    {
        // Three days after the seeded day, 46377 + 3 = 46380. Today is cleared without any call or
        // tick, while Total is kept.
        start(QTime(9, 0, 0), kDay.addDays(3));
        m->FormActivate();
        QCOMPARE(m->Counters.Today, 0);
        QCOMPARE(m->Counters.DayNumber, 46380);
        QCOMPARE(counterLines(u'2').at(3), "46377"); // activation does not save
        ticks(1);
        QCOMPARE(m->Counters.Total, 1000);
    }

    // Views run 0 Total, 1 Today, 2 Last, 3 Calls and wrap at both ends. The upper "<" and the
    // lower ">" go forward, so 3 becomes 0; the other two go back, so 0 becomes 3.
    void views_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to");
        QTest::newRow("upper < on Calls") << 3 << "upper <" << 0;
        QTest::newRow("upper > on Total") << 0 << "upper >" << 3;
        QTest::newRow("upper < on Today") << 1 << "upper <" << 2;
        QTest::newRow("lower > on Calls") << 3 << "lower >" << 0;
        QTest::newRow("lower < on Total") << 0 << "lower <" << 3;
        QTest::newRow("lower < on Last") << 2 << "lower <" << 1;
    }
    void views()
    {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        start(QTime(9, 0, 0));
        // Both displays start on the same view, so the last check can tell that the button left
        // the other one alone.
        m->Counters.UpperView = m->Counters.LowerView = from;
        if (button == "upper <")
            m->UpperViewNext();
        else if (button == "upper >")
            m->UpperViewPrevious();
        else if (button == "lower >")
            m->LowerViewNext();
        else
            m->LowerViewPrevious();
        QCOMPARE(button.startsWith("upper") ? m->Counters.UpperView : m->Counters.LowerView, to);
        QCOMPARE(button.startsWith("upper") ? m->Counters.LowerView : m->Counters.UpperView, from);
    }

    void displayTexts_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("applicationTitle");
        QTest::newRow("Total") << 0 << " [ Total ] " << "  05:07:09 " << " Total: 05:07:09";
        QTest::newRow("Today") << 1 << " [ Today ] " << "  00:10:00 " << " Today: 00:10:00";
        QTest::newRow("Last") << 2 << " [ Last ] " << "  00:00:42 " << " Last: 00:00:42";
        QTest::newRow("Calls") << 3 << " [ Calls ] " << "      4" << " Num. Calls: 4";
    }
    void displayTexts()
    {
        QFETCH(int, view);
        QFETCH(QString, title);
        QFETCH(QString, counter);
        QFETCH(QString, applicationTitle);
        start(QTime(9, 0, 0));
        // 18000 + 420 + 9 = 18429 seconds, shown as 05:07:09. Today (600) and Calls (4) come from
        // the seed.
        m->Counters.Total = 5 * 3600 + 7 * 60 + 9;
        m->Counters.Last = 42;
        m->Counters.UpperView = view;
        m->Counters.LowerView = ViewCalls;
        m->RefreshDisplays();
        QCOMPARE(m_window.last.Caption, " Ovrel Port Monitor");
        QCOMPARE(m_window.last.UpperTitle, title);
        QCOMPARE(m_window.last.UpperCounter, counter);
        QCOMPARE(m_window.last.ApplicationTitle, applicationTitle);
        QCOMPARE(m_window.last.LowerCounter, "      4"); // the lower display never sets the title
        QCOMPARE(m_window.last.PortLabel, "[2]");
    }

    void startsMinimisedOnlyOnFirstActivation_data()
    {
        QTest::addColumn<QByteArray>("startMinimised");
        QTest::addColumn<int>("minimised");
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("0") << QByteArray("0") << 0;
        // A reset with the box unticked stores 3, and only 1 of the three values tried here
        // minimises.
        QTest::newRow("3 (after a reset)") << QByteArray("3") << 0;
    }
    void startsMinimisedOnlyOnFirstActivation()
    {
        QFETCH(QByteArray, startMinimised);
        QFETCH(int, minimised);
        // Written before start(), which loads the counters.
        write(QStringLiteral("Tiempo2.txt"), "0\r\n0\r\n0\r\n46377\r\n1\r\n2\r\n30\r\n40\r\n0\r\n" + startMinimised + "\r\n");
        start(QTime(9, 0, 0));
        m->FormActivate();
        // The second activation must not minimise again: the recorder counts the calls, and 1 is
        // expected for the row "1".
        m->FormActivate();
        QCOMPARE(m_window.minimised, minimised);
    }

    // Closing during a call completes its line; the next start counts a new
    // call when the port is still busy.
    void closeDuringCall()
    {
        start(QTime(10, 0, 0));
        m_probe.busy = true;
        ticks(11);
        // Moved after the start, so the saved values have to come from the window at closing. The
        // file takes the top first: 66, then 77.
        m_window.position = QPoint(77, 66);
        m->FormClose();
        m->FormClose(); // a signal after the close question changes nothing
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:11  21/12/26  00:00:10  operator\r\n"));
        QCOMPARE(counterLines(u'2').mid(0, 9),
            (QList<QByteArray> { "1010", "610", "10", "46377", "1", "2", "66", "77", "5" }));

        // The saved count is 5 and the finished line ends with a line break, so the port that is
        // still busy opens call 6 on a line of its own.
        start(QTime(10, 1, 0));
        ticks(1);
        QCOMPARE(m->Counters.Calls, 6);
        QVERIFY(read(QStringLiteral("Log.txt")).endsWith("\r\n  2     6  10:01:00 "));
    }

    void changePort()
    {
        write(QStringLiteral("Tiempo3.txt"), "50\r\n5\r\n1\r\n46377\r\n3\r\n0\r\n200\r\n100\r\n9\r\n1\r\n");
        start(QTime(10, 0, 0));
        m_probe.busy = true;
        ticks(21);
        // The start already recorded a move to (40, 30); clearing it leaves just the moves made by
        // the port changes.
        m_window.moves.clear();

        m->ChangePort(u'2'); // the port already watched: its counters are only rewritten
        QVERIFY(m->InUse);
        QVERIFY(m_window.moves.isEmpty());

        m->ChangePort(u'3');
        // The old port's call is closed before the new counters are loaded: 21 ticks give 20
        // seconds, ending at 10:00:21, the time of the change.
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:21  21/12/26  00:00:20  operator\r\n"));
        QCOMPARE(counterLines(u'2').at(0), "1020"); // the old port keeps the seconds up to the last tick
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("3\r\nAll\r\n"));
        QCOMPARE(m->Port, u'3');
        QVERIFY(!m->InUse);
        QCOMPARE(m->Counters.Total, 50);
        QCOMPARE(m->Counters.UpperView, 3);
        QCOMPARE(m_window.moves, (QList<QPoint> { QPoint(100, 200) }));
        QCOMPARE(m_window.last.PortLabel, "[3]");

        // FakeProbe gives the same answer for every port. The call starts at 10:00:21 as number
        // 10, one after the 9 in the new port's file.
        ticks(1); // the new port is busy too: a call of its own
        QCOMPARE(m->Counters.Calls, 10);
        QVERIFY(read(QStringLiteral("Log.txt")).endsWith("operator\r\n  3    10  10:00:21 "));
    }

    // The untouched values are Total 1000, Today 600, Last 42 and Calls 4. Each box clears its own
    // counter and turns the upper display to it; with several ticked, the later one in the order
    // Last, Today, Calls, Total decides the view. Full Reset clears all four and shows Total.
    void reset_data()
    {
        QTest::addColumn<QList<bool>>("boxes"); // Current/Last, Today, Num. Calls, Total, Full Reset
        QTest::addColumn<QList<int>>("after"); // Total, Today, Last, Calls, UpperView
        QTest::newRow("Current/Last") << QList<bool> { 1, 0, 0, 0, 0 } << QList<int> { 1000, 600, 0, 4, 2 };
        QTest::newRow("Today") << QList<bool> { 0, 1, 0, 0, 0 } << QList<int> { 1000, 0, 42, 4, 1 };
        QTest::newRow("Num. Calls") << QList<bool> { 0, 0, 1, 0, 0 } << QList<int> { 1000, 600, 42, 0, 3 };
        QTest::newRow("Total") << QList<bool> { 0, 0, 0, 1, 0 } << QList<int> { 0, 600, 42, 4, 0 };
        QTest::newRow("Today and Num. Calls: the last one shown")
            << QList<bool> { 0, 1, 1, 0, 0 } << QList<int> { 1000, 0, 42, 0, 3 };
        QTest::newRow("Full Reset") << QList<bool> { 0, 0, 0, 0, 1 } << QList<int> { 0, 0, 0, 0, 0 };
    }
    void reset()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(QList<int>, after);
        start(QTime(10, 0, 0));
        // The seed has Last at 0, so a value is needed to tell a cleared Last from one left alone.
        m->Counters.Last = 42;
        m->Counters.LowerView = ViewCalls;
        m->Reset({ boxes[0], boxes[1], boxes[2], boxes[3], boxes[4] }, false);
        const TPortCounters &c = m->Counters;
        QCOMPARE((QList<int> { c.Total, c.Today, c.Last, c.Calls, c.UpperView }), after);
        // A reset turns the upper display only; the lower one keeps its view.
        QCOMPARE(c.LowerView, int(ViewCalls));
        QCOMPARE(c.StartMinimised, 3); // "Stars Minimized" unticked
        QCOMPARE(counterLines(u'2').at(0), QByteArray::number(after[0]));
        QCOMPARE(m_window.last.UpperTitle, m->Displays().UpperTitle);
    }

    // A reset ends the call in memory; its line is completed first, so no
    // line carries two start parts.
    void resetDuringCall()
    {
        start(QTime(10, 0, 0));
        m_probe.busy = true;
        ticks(6);
        m->Reset({ false, false, false, true, false }, true);
        QCOMPARE(m->Counters.StartMinimised, 1);
        // The port is still busy, so the tick at 10:00:06 starts call 6 and the one at 10:00:07
        // counts one second on the cleared Total. Calls was not ticked, so the numbering goes on
        // from 5.
        ticks(2);
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:06  21/12/26  00:00:05  operator\r\n"
                       "  2     6  10:00:06 "));
        QCOMPARE(m->Counters.Total, 1);
    }

    void setUpRights()
    {
        // The seeded owner "All" gives everybody the rights. Denying stores the current UserName
        // instead, so the user who denies keeps access and other names lose it.
        start(QTime(10, 0, 0));
        QVERIFY(m->HasSetUpRights());
        m->SetDenySetUp(true);
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("2\r\noperator\r\n"));
        QVERIFY(m->HasSetUpRights());
        m->UserName = QStringLiteral("Operator"); // names compare exactly
        QVERIFY(!m->HasSetUpRights());
        m->UserName = QStringLiteral("operator");
        m->SetDenySetUp(false);
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("2\r\nAll\r\n"));
    }

    void periodicSaveKeepsTheWindowPosition()
    {
        start(QTime(10, 0, 0));
        // Set directly, not through MoveWindow, as when the user drags the window: the save has to
        // ask for the position. Top 6 is written before left 5.
        m_window.position = QPoint(5, 6);
        m->Timer2Timer();
        QCOMPARE(counterLines(u'2').mid(6, 2), (QList<QByteArray> { "6", "5" }));
    }
};

// No widget is created here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestWatch)
#include "tst_watch.moc"
