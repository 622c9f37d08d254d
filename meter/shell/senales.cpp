/*
 * Turns termination signals into an ordinary callback: the handler only writes a byte to a socket
 * pair, and a notifier in the event loop reads it and makes the call.
 */
#include "shell/senales.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_senal[2] = { -1, -1 };

extern "C" void AlRecibirSenal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_senal[0], &c, 1);
}

} // namespace

bool CapturaSenales(QObject *contexto, const std::function<void()> &alRecibir)
{
    if (g_senal[0] >= 0)
        return false; // one catcher per process
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_senal) != 0)
        return false;
    auto *aviso = new QSocketNotifier(g_senal[1], QSocketNotifier::Read, contexto);
    QObject::connect(aviso, &QSocketNotifier::activated, contexto, [alRecibir] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_senal[1], &c, 1);
        alRecibir();
    });
    // The handlers are installed last, once the sockets and the notifier exist, so a signal
    // arriving early does not write to descriptor -1.
    struct sigaction sa = {};
    sa.sa_handler = AlRecibirSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : { SIGTERM, SIGINT, SIGHUP })
        sigaction(s, &sa, nullptr);
    return true;
}
