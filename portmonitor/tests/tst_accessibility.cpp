// OvrelMon's windows read by a screen reader: each control that takes the
// focus has a name to read out. namesInProcess asks Qt's accessibility
// interfaces of every window (the main window, the set-up dialog, the log
// window with each of its tabs, help and about); namesOverAtspi asks the
// assistive bus from outside the process, as a screen reader does, and
// skips where the bus or pyatspi is missing. insideTheScreen (on a 1024x600
// Xvfb): no window is larger than the screen's available area.
#include "historico.h"
#include "monitor.h"
#include "taboutbox.h"
#include "tconfiguration.h"
#include "thelp.h"
#include "tprincipal.h"
#include "watchdoubles.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Walk = std::function<QStringList(QWidget *)>;

// Walks depth first and adds a line for each visible, focusable widget whose accessible name is
// blank. An invisible interface ends its branch, so the pages of a tab widget that lie behind are
// not reached from here; everyPage brings them to the front one by one. The depth limit of 64 ends
// the recursion should the tree lead back into itself.
void collect(QAccessibleInterface *i, QStringList &unnamed, int depth = 0)
{
    if (!i || !i->isValid() || depth > 64 || i->state().invisible)
        return;
    auto *w = qobject_cast<QWidget *>(i->object());
    if (w && w->isVisible() && i->state().focusable && i->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("no name: %1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    // Children that are not widgets are passed over together with whatever lies beneath them.
    for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface *child = i->child(c); child && qobject_cast<QWidget *>(child->object()))
            collect(child, unnamed, depth + 1);
}

QStringList inProcess(QWidget *window)
{
    QStringList unnamed;
    collect(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

// Takes the window only to fit Walk: the walker script is handed this process's id instead. A walk
// that hangs or exits with an unexpected code comes back as a line in angle brackets, so check
// reports it like a nameless control.
QStringList overAtspi(QWidget *)
{
    QProcess p;
    // A nested event loop and not waitForFinished: the walker's questions are answered on this
    // thread, and blocking it would leave both sides waiting for each other.
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the function returns
    // does not fire on a loop that is gone.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    p.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(ATSPI_WALKER), QString::number(QCoreApplication::applicationPid()) });
    loop.exec(); // this process answers the walker meanwhile
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return { QStringLiteral("<the AT-SPI walk did not end>") };
    }
    if (p.exitCode() != 0 && p.exitCode() != 1)
        return { QStringLiteral("<AT-SPI walk failed: %1>").arg(QString::fromUtf8(p.readAllStandardError())) };
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // Splitting an empty string would give a list of one empty entry, which check would take for a
    // finding.
    return out.isEmpty() ? QStringList() : out.split(u'\n');
}

/// \a walk over \a window, shown, with each page of its tab widgets in front.
QStringList everyPage(QWidget *window, const Walk &walk)
{
    // The window has to be on screen first, because collect skips what is invisible: a hidden
    // window would pass with nothing looked at.
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return { QStringLiteral("<%1 never shown>").arg(window->objectName()) };
    QStringList unnamed = walk(window);
    for (QTabWidget *t : window->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            unnamed += walk(window);
        }
    window->close();
    // Controls beside the tabs are met by every walk: with three pages, one nameless button next
    // to them would be listed four times.
    unnamed.removeDuplicates();
    return unnamed;
}

} // namespace

// The window names are the data rows of each test, and a test differs only in the walk it passes
// to check. windows and check stand outside the slots section, so Qt Test does not run them as
// tests.
class TestAccessibility : public QObject
{
    Q_OBJECT

    void windows()
    {
        QTest::addColumn<QString>("window");
        // check treats a name it does not know as "about", so a new row here needs a branch there.
        for (const char *w : { "main", "setup", "log", "help", "about" })
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    // A failing QVERIFY returns from check only, not from the test that called it, so the call has
    // to be the last step of a test.
    void check(const Walk &walk)
    {
        QFETCH(QString, window);
        TestFolder dir;
        QVERIFY(seedPort2(dir));
        ManualClock clock(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        FakeProbe probe;
        ScriptedPrompter prompter;
        Monitor monitor(MonitorSetup{.directory = dir.path(), .clock = &clock, .probe = &probe});
        QStringList unnamed;
        // Each window lives inside its branch and is gone before the monitor and prompter it
        // refers to.
        if (window == QLatin1String("main")) {
            TPrincipal w(monitor, prompter);
            unnamed = everyPage(&w, walk);
        } else if (window == QLatin1String("setup")) {
            TConfiguration w(monitor, prompter);
            unnamed = everyPage(&w, walk);
        } else if (window == QLatin1String("log")) {
            THistorico w(monitor);
            unnamed = everyPage(&w, walk);
        } else if (window == QLatin1String("help")) {
            THelp w;
            unnamed = everyPage(&w, walk);
        } else {
            TAboutBox w;
            unnamed = everyPage(&w, walk);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

private Q_SLOTS:
    void namesInProcess_data() { windows(); }
    void namesInProcess() { check(&inProcess); }

    void insideTheScreen_data() { windows(); }
    void insideTheScreen()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real screen: run under xvfb-run at 1024x600");
        // The walk here measures instead of reading names: the size with the window frame must fit
        // in both directions, so 1000x620 on an area of 1024x600 gives a finding because of its
        // height.
        check([](QWidget *w) -> QStringList {
            const QRect area = w->screen()->availableGeometry();
            const QSize outside = w->frameGeometry().size();
            if (outside.width() <= area.width() && outside.height() <= area.height())
                return {};
            return { QStringLiteral("%1 is %2x%3 on %4x%5")
                         .arg(w->objectName())
                         .arg(outside.width())
                         .arg(outside.height())
                         .arg(area.width())
                         .arg(area.height()) };
        });
    }

    void namesOverAtspi_data() { windows(); }
    void namesOverAtspi()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("AT-SPI needs an X display: run under xvfb-run and dbus-run-session");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no D-Bus session bus: run under dbus-run-session");
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral("import pyatspi") });
        // waitForFinished also gives false when python3 could not be started, so that case skips
        // too.
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("python3-pyatspi is not installed (scripts/deps.sh installs it)");
        check(&overAtspi);
    }
};

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which picks its platform plugin when it is built.
    // Offscreen, the two tests that need xcb skip and namesInProcess still runs.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
