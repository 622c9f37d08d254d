// The main window and the set-up dialog: their controls, the rights check,
// the close question with the watch running under it, and the reset boxes.
#include "historico.h"
#include "monitor.h"
#include "tconfiguration.h"
#include "tprincipal.h"
#include "watchdoubles.h"
#include "tests/child.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// Drives a real main window and Monitor over a temporary folder; the clock, the port and the
// message boxes are doubles. Every test starts on 21/12/2026 at 10:00:00 from the counters
// seedPort2 writes, so the expected figures are those values plus the seconds ticked. The tests
// call the watch tick themselves through tick(), and the time it sees moves only when the clock is
// advanced by hand.
class TestTPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    FakeProbe m_probe;
    ScriptedPrompter m_prompter;
    // Built with plain pointers to the clock and the probe, so both are declared before it and are
    // destroyed after it.
    std::unique_ptr<Monitor> m;
    std::unique_ptr<TPrincipal> w;

    QByteArray read(const QString &name) const { return m_dir->read(name); }
    // A failed QVERIFY in here records the failure and leaves this helper alone; the calling test
    // runs on.
    void write(const QString &name, const QByteArray &bytes) const { QVERIFY(m_dir->write(name, bytes)); }
    // The clock advances after each tick, and the tick that finds the port busy first only starts
    // the call. tick(4) on a newly busy port from 10:00:00 samples :00 to :03, counts three
    // seconds and leaves the clock at 10:00:04.
    void tick(int n = 1) { runTicks(*m, *m_clock, n); }

private Q_SLOTS:
    // Set before any monitor exists, so that texts formatted with the default locale do not depend
    // on the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // The prompter and the probe are emptied in place because the window and the monitor are given
    // their addresses. A whileOpen left over from an earlier test would tick the watch inside the
    // next test's question. Unlike TestWatch::start, nothing here calls FormCreate: the tests
    // expect the displays to be filled once the window is constructed.
    void init()
    {
        m_dir = std::make_unique<TestFolder>();
        QVERIFY(seedPort2(*m_dir));
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        m_probe = FakeProbe();
        m_prompter.asked.clear();
        m_prompter.kinds.clear();
        m_prompter.answers.clear();
        m_prompter.whileOpen = nullptr;
        m = std::make_unique<Monitor>(MonitorSetup{.directory = m_dir->path(), .clock = m_clock.get(), .probe = &m_probe});
        m->UserName = QStringLiteral("operator");
        w = std::make_unique<TPrincipal>(*m, m_prompter);
    }
    void cleanup()
    {
        // The window goes first because it holds a reference to the monitor.
        w.reset();
        m.reset();
    }

    // Read without showing the window. The seed stores the top (30) before the left (40), hence
    // QPoint(40, 30), and Today's 600 seconds read 00:10:00.
    void controls()
    {
        QCOMPARE(w->windowTitle(), " Ovrel Port Monitor");
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        const QList<QPair<const char *, QString>> buttons {
            { "Button1", "&?" }, { "Button2", "&About" }, { "Button3", "&Set Up" }, { "Button4", "<" },
            { "Button5", ">" }, { "Button6", "&Log" }, { "Button7", ">" }, { "Button8", "<" },
        };
        for (const auto &[name, text] : buttons)
            QCOMPARE(Child<QPushButton>(w.get(), name)->text(), text);
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox1")->title(), " [ Today ] ");
        QCOMPARE(Child<QLabel>(w.get(), "Label1")->text(), "  00:10:00 ");
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox2")->title(), " [ Last ] ");
        QCOMPARE(Child<QLabel>(w.get(), "Label2")->text(), "[2]");
        QCOMPARE(w->pos(), QPoint(40, 30));
    }

    void viewButtons()
    {
        // The two rows of arrows mirror each other: "<" moves the upper display forward and ">"
        // the lower one. The seed shows Today (1) over Last (2), so one step each gives Last (2)
        // and Calls (3).
        Child<QPushButton>(w.get(), "Button4")->click(); // upper "<": next view
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox1")->title(), " [ Last ] ");
        Child<QPushButton>(w.get(), "Button7")->click(); // lower ">": next view
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox2")->title(), " [ Calls ] ");
        QCOMPARE(Child<QLabel>(w.get(), "Label3")->text(), "      4");
    }

    void minimisedTitleShowsTheCounter()
    {
        w->show();
        w->showMinimized();
        QTRY_VERIFY(w->isMinimized());
        QCOMPARE(w->windowTitle(), " Today: 00:10:00");
        // Set after the wait above, which runs the event loop: a timer tick during that wait must
        // find the port free, or the call would start early. Of the four ticks below the first
        // starts the call and three count, so Today goes from 600 to 603 seconds.
        m_probe.busy = true;
        tick(4);
        QCOMPARE(w->windowTitle(), " Today: 00:10:03");
        w->showNormal();
        QTRY_VERIFY(!w->isMinimized());
        QCOMPARE(w->windowTitle(), " Ovrel Port Monitor");
    }

    void windowsFromTheButtons()
    {
        Child<QPushButton>(w.get(), "Button6")->click();
        QVERIFY(m->LogViewOpen);
        QVERIFY(w->Historico()->isVisible());
        Child<QPushButton>(w.get(), "Button3")->click();
        QVERIFY(w->Configuration()->isVisible());
        // The seeded owner is "All", so the rights check lets the operator through without a
        // message.
        QVERIFY(m_prompter.asked.isEmpty());
    }

    void setUpDeniedToOthers()
    {
        // Any owner other than "All" has to match UserName, which init() set to "operator".
        m->Owner = QStringLiteral("someoneelse");
        Child<QPushButton>(w.get(), "Button3")->click();
        QCOMPARE(m_prompter.asked, QStringList { " You are not Allowed to Set Up Options   " });
        QCOMPARE(m_prompter.kinds.first(), Prompter::Error);
        QVERIFY(!w->Configuration()->isVisible());
    }

    // The close question is a message box: the watch goes on under it. A
    // call that starts and ends while it is open is logged, and "No" keeps
    // the program running.
    void closeQuestionWithTheWatchRunning()
    {
        m_prompter.answers = { Prompter::No };
        // Runs inside Ask, before the answer is returned. Six busy ticks start the call at
        // 10:00:00 and count five seconds; the seventh, at 10:00:06, finds the port free and ends
        // it, so the line is already complete when "No" comes back.
        m_prompter.whileOpen = [this] {
            m_probe.busy = true;
            tick(6);
            m_probe.busy = false;
            tick(1);
        };
        // close() returns false when the close event was ignored, which is how "No" shows here.
        QVERIFY(!w->close());
        QCOMPARE(m_prompter.asked, QStringList { " Are you sure to Close Ovrel Port Monitor?   " });
        QCOMPARE(m_prompter.kinds.first(), Prompter::Warning);
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:06  21/12/26  00:00:05  operator\r\n"));
        QCOMPARE(m->Counters.Calls, 5);
    }

    // "Yes" with a call that started while the question was open: its line
    // is completed and the counters saved.
    void closeDuringCall()
    {
        m_prompter.answers = { Prompter::Yes };
        // The call is still open when "Yes" comes back. The clock then stands at 10:00:04 with
        // three seconds counted, so closing has to write that end time and save 1000 + 3, 600 + 3
        // and a last call of 3.
        m_prompter.whileOpen = [this] {
            m_probe.busy = true;
            tick(4);
        };
        QVERIFY(w->close());
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:04  21/12/26  00:00:03  operator\r\n"));
        QVERIFY(read(QStringLiteral("Tiempo2.txt")).startsWith("1003\r\n603\r\n3\r\n"));
    }

    // Same completion of the open line as after "Yes", but the prompter must stay unused: three
    // ticks give two counted seconds and an end at 10:00:03.
    void closeWithoutAsking()
    {
        m_probe.busy = true;
        tick(3);
        w->CloseWithoutAsking();
        QVERIFY(m_prompter.asked.isEmpty());
        QCOMPARE(read(QStringLiteral("Log.txt")),
            QByteArray("  2     5  10:00:00  10:00:03  21/12/26  00:00:02  operator\r\n"));
    }

    void setUpResetBoxes()
    {
        TConfiguration *c = w->Configuration();
        c->show();
        auto *total = Child<QCheckBox>(c, "CheckBox6");
        auto *go = Child<QPushButton>(c, "Button3");
        auto *starts = Child<QCheckBox>(c, "CheckBox5");

        go->click(); // nothing ticked: nothing asked
        QVERIFY(m_prompter.asked.isEmpty());

        total->click(); // shows Total in both displays at once
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox1")->title(), " [ Total ] ");
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox2")->title(), " [ Total ] ");
        // Used up by the next question, so the second reset below needs an answer of its own.
        m_prompter.answers = { Prompter::Cancel };
        go->click();
        QCOMPARE(m_prompter.asked, QStringList { "Are you sure to Reset Port 2?" });
        QCOMPARE(m_prompter.kinds.first(), Prompter::Confirmation);
        QVERIFY(!total->isChecked());
        QCOMPARE(m->Counters.Total, 1000);
        QCOMPARE(m->Counters.LowerView, int(ViewTotal)); // the views keep what the tick chose

        starts->click(); // "Stars Minimized" ticked
        QCOMPARE(m->Counters.StartMinimised, 1);
        Child<QCheckBox>(c, "CheckBox2")->click(); // Today
        // The cancelled reset unticked this box, so this click ticks it again.
        total->click();
        m_prompter.answers = { Prompter::Yes };
        go->click();
        QCOMPARE(m->Counters.Total, 0);
        QCOMPARE(m->Counters.Today, 0);
        // With Today and Total both reset, the upper display ends on Total, the later of the two
        // in the order of TestWatch::reset_data.
        QCOMPARE(Child<QGroupBox>(w.get(), "GroupBox1")->title(), " [ Total ] ");
        QCOMPARE(Child<QLabel>(w.get(), "Label1")->text(), "  00:00:00 ");
        QVERIFY(starts->isChecked());
        // The reset stores the state of the "start minimised" box: ticked gives 1, unticked gives
        // 3, as TestWatch::reset shows.
        QCOMPARE(m->Counters.StartMinimised, 1);
        QCOMPARE(c->windowTitle(), " Ovrel Port Monitor");

        Child<QCheckBox>(c, "CheckBox1")->click();
        Child<QPushButton>(c, "Button2")->click(); // "C&ancel" unticks
        QVERIFY(!Child<QCheckBox>(c, "CheckBox1")->isChecked());
    }

    // Each activation shows the monitor's state again, whatever was clicked before.
    void setUpActivationRetics()
    {
        m->Owner = QStringLiteral("operator");
        TConfiguration *c = w->Configuration();
        c->show();
        // setChecked does not emit clicked, unlike the click() calls elsewhere. The boxes now
        // disagree with the monitor while its port stays '2', and activation has to bring them
        // back.
        Child<QCheckBox>(c, "CheckBox4")->setChecked(true);
        Child<QRadioButton>(c, "RadioButton1")->setChecked(true);
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c));
        QVERIFY(Child<QRadioButton>(c, "RadioButton2")->isChecked());
        QVERIFY(!Child<QRadioButton>(c, "RadioButton1")->isChecked());
        QVERIFY(!Child<QCheckBox>(c, "CheckBox4")->isChecked());
        QVERIFY(!Child<QCheckBox>(c, "CheckBox5")->isChecked());
        QVERIFY(Child<QCheckBox>(c, "CheckBox7")->isChecked());
        QCOMPARE(m->Port, u'2');
        // The seed wrote "All" and the owner was changed in memory only, so this content shows
        // that the file was written again during the test.
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("2\r\noperator\r\n"));
    }

    // The button of the port already watched rewrites its counters file and
    // leaves the dialog's boxes as the user ticked them.
    void setUpSamePortKeepsTheBoxes()
    {
        TConfiguration *c = w->Configuration();
        c->show();
        c->activateWindow();
        // Activation sets the boxes from the monitor, so it has to be over before the box is
        // ticked, or it would untick it.
        QVERIFY(QTest::qWaitForWindowActive(c));
        auto *today = Child<QCheckBox>(c, "CheckBox2");
        today->click();
        // With the file gone, finding it again below proves that the click wrote it. Today is
        // still 600: ticking the box resets nothing until the reset button is pressed.
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("Tiempo2.txt"))));
        Child<QRadioButton>(c, "RadioButton2")->click();
        QVERIFY(today->isChecked());
        QCOMPARE(m->Port, u'2');
        QVERIFY(read(QStringLiteral("Tiempo2.txt")).startsWith("1000\r\n600\r\n"));
    }

    void setUpPortAndOwner()
    {
        // Has to be there before the port is chosen, since the change loads it. Top 200 and left
        // 100 become QPoint(100, 200), and the final 1 is what ticks CheckBox5.
        write(QStringLiteral("Tiempo3.txt"), "50\r\n5\r\n1\r\n46377\r\n3\r\n0\r\n200\r\n100\r\n9\r\n1\r\n");
        TConfiguration *c = w->Configuration();
        c->show();
        QCOMPARE(Child<QRadioButton>(c, "RadioButton3")->text(), "Com 3");
        Child<QRadioButton>(c, "RadioButton3")->click();
        QCOMPARE(Child<QLabel>(w.get(), "Label2")->text(), "[3]");
        QCOMPARE(w->pos(), QPoint(100, 200));
        QVERIFY(Child<QCheckBox>(c, "CheckBox5")->isChecked());

        auto *deny = Child<QCheckBox>(c, "CheckBox7");
        QCOMPARE(deny->text(), "Deny Set Up Options to All Other Users");
        // Ticking stores the current user as owner and unticking stores "All". Both writes carry
        // port 3, so the port chosen above is kept.
        deny->click();
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("3\r\noperator\r\n"));
        deny->click();
        QCOMPARE(read(QStringLiteral("Monitor.txt")), QByteArray("3\r\nAll\r\n"));
    }
};

QTEST_MAIN(TestTPrincipal)
#include "tst_tprincipal.moc"
