// The port probe's cost per once-a-second tick, averaged over a minute, with
// the machine's own processes and with 1,000 extra idle processes holding
// files open. A helper holds the watched pseudo-terminal for part of the
// minute, so the figures include the searches of /proc that its open and
// close cause, and the run checks that its call was seen.
//
// BENCH_PROBE_SECONDS shortens the minute for a quick look.

#include "linuxportprobe.h"
#include "../tests/ptyholder.h"

#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <numeric>

namespace {

constexpr double kBudgetUs = 1000.0;

QList<pid_t> spawnIdleProcesses(int count)
{
    QList<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Each holds a few files open, as real programs do.
            open("/dev/null", O_RDONLY);
            open("/dev/zero", O_RDONLY);
            open("/proc/self/stat", O_RDONLY);
            pause();
            _exit(0);
        }
        if (pid > 0)
            pids.append(pid);
    }
    return pids;
}

void stop(const QList<pid_t> &pids)
{
    for (pid_t p : pids)
        kill(p, SIGKILL);
    for (pid_t p : pids)
        waitpid(p, nullptr, 0);
}

int countProcesses()
{
    int n = 0;
    if (DIR *d = opendir("/proc")) {
        while (const dirent *e = readdir(d))
            n += e->d_name[0] >= '1' && e->d_name[0] <= '9';
        closedir(d);
    }
    return n;
}

bool run(const char *title, const QString &device, int seconds)
{
    LinuxPortProbe probe;
    QElapsedTimer clock;
    clock.start();
    const bool firstBusy = probe.ProbePort(u'2'); // sets the watch up: one full search
    const double firstUs = clock.nsecsElapsed() / 1000.0;

    const int holdFrom = seconds / 6, holdTo = seconds * 2 / 3;
    std::unique_ptr<Holder> holder;
    QList<double> costs;
    int calls = 0;
    bool busy = firstBusy;
    QElapsedTimer wall;
    wall.start();
    for (int t = 0; t < seconds; ++t) {
        if (t == holdFrom)
            holder = std::make_unique<Holder>(device);
        if (t == holdTo)
            holder.reset();
        clock.restart();
        const bool now = probe.ProbePort(u'2');
        costs.append(clock.nsecsElapsed() / 1000.0);
        if (now && !busy)
            ++calls;
        busy = now;
        // Tick once a second, as the program does.
        const qint64 next = qint64(t + 1) * 1000;
        QThread::msleep(quint64(std::max<qint64>(0, next - wall.elapsed())));
    }
    std::sort(costs.begin(), costs.end());
    const double mean = std::accumulate(costs.begin(), costs.end(), 0.0) / costs.size();
    std::printf("%s (%d processes)\n", title, countProcesses());
    std::printf("  probe per tick, mean over %d ticks: %8.1f us   (budget %.0f us)  %s\n", seconds, mean, kBudgetUs,
        mean <= kBudgetUs ? "ok" : "OVER BUDGET");
    std::printf("  median %.1f us, max %.1f us, %d searches of /proc\n", costs.at(costs.size() / 2), costs.last(),
        probe.Searches());
    std::printf("  one full search of /proc (what a plain scan would cost each tick): %.1f us\n", firstUs);
    std::printf("  calls seen: %d of 1 %s\n", calls, calls == 1 && !busy ? "ok" : "MISSED");
    return mean <= kBudgetUs && calls == 1 && !busy;
}

} // namespace

int main()
{
    const int seconds = qEnvironmentVariableIntValue("BENCH_PROBE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("BENCH_PROBE_SECONDS")
        : 60;
    Pty pty;
    if (!pty.ok()) {
        std::printf("no pseudo-terminal available\n");
        return 1;
    }
    qputenv("OVRELMON_COM2", pty.slave().toLocal8Bit());

    bool ok = run("the machine's own processes", pty.slave(), seconds);
    const QList<pid_t> idle = spawnIdleProcesses(1000);
    QThread::msleep(500);
    ok = run("with 1,000 extra idle processes holding files open", pty.slave(), seconds) && ok;
    stop(idle);
    return ok ? 0 : 1;
}
