// OvrelMon: times how long other programs hold a serial port open.
#include "program.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the program as closing it does, without the
// question: the counters are saved and a call's line is completed.
void watchSignals(TPrincipal &window)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const ssize_t n = read(signalPipe[0], &byte, 1);
        window.CloseWithoutAsking();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : { SIGTERM, SIGINT, SIGHUP })
        sigaction(s, &sa, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application name is the window class (X11), which the menu entry
    // names as its StartupWMClass; the entry's own name ties the windows to
    // it on Wayland.
    QApplication::setApplicationName(QStringLiteral("OvrelMon"));
    QApplication::setDesktopFileName(QStringLiteral("org.telvora.OvrelMon"));
    // The main window ends the program itself, after its question.
    QApplication::setQuitOnLastWindowClosed(false);

    Program program;
    TPrincipal &window = program.window;
    watchSignals(window);
    // The end of the desktop session ends the program as a signal does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window] { window.CloseWithoutAsking(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&program] { program.monitor.FormClose(); });
    window.show();
    return app.exec();
}
