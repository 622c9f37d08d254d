// The port probe's cost per once-a-second tick over a minute, with the
// machine's own processes and with 1,000 extra idle processes holding files
// open, while other programs make ten calls a minute on the watched
// pseudo-terminal: most open and close it, some fork a child that inherits
// the descriptor and outlives its parent, one duplicates it, one dies by
// SIGKILL holding it. The figures include whatever work those calls cause
// the probe, and the run checks that every call was seen.
//
// BENCH_PROBE_SECONDS shortens the minute for a quick look (one call in
// six seconds either way).

#include "linuxportprobe.h"
#include "../tests/ptyholder.h"

#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <numeric>

namespace {

constexpr double kMeanBudgetUs = 100.0;
constexpr double kMaxBudgetUs = 1000.0;
constexpr int kCallEvery = 6; // seconds: ten calls a minute
constexpr int kCallLength = 3;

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

// What the other program does in second `at` of call number `call`, which
// began in second `from`.
void act(std::unique_ptr<PtyUser> &user, const QString &device, int call, int from, int at)
{
    const int kind = call % 4;
    if (at == from) {
        user = std::make_unique<PtyUser>();
        user->Open(device);
        if (kind == 3)
            user->Dup();
    } else if (at == from + 1 && kind == 1) {
        user->Fork(); // the parent closes its copy first; the child goes on
    } else if (at == from + 1 && kind == 3) {
        user->Close(); // the duplicate still holds the description
    } else if (at == from + kCallLength) {
        if (call == 6)
            user->Kill();
        else
            user->Exit();
        user.reset();
    }
}

bool run(const char *title, const QString &device, int seconds)
{
    LinuxPortProbe probe;
    QElapsedTimer clock;
    clock.start();
    bool busy = probe.ProbePort(u'2'); // sets the watch up: one full search
    const double firstUs = clock.nsecsElapsed() / 1000.0;
    const int searchesAtStart = probe.Searches();

    std::unique_ptr<PtyUser> user;
    QList<double> costs;
    int calls = 0;
    int expected = 0;
    QElapsedTimer wall;
    wall.start();
    for (int t = 0; t < seconds; ++t) {
        const int call = (t - 1) / kCallEvery;
        const int from = call * kCallEvery + 1;
        if (t >= 1 && t - from <= kCallLength && from + kCallLength < seconds) {
            act(user, device, call, from, t);
            expected += t == from;
        }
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
    const double max = costs.last();
    const int searches = probe.Searches() - searchesAtStart;
    const bool allSeen = calls == expected && !busy;
    std::printf("%s (%d processes), %d calls\n", title, countProcesses(), expected);
    std::printf("  probe per tick, mean over %d ticks: %8.1f us   (budget %.0f us)  %s\n", seconds, mean,
        kMeanBudgetUs, mean <= kMeanBudgetUs ? "ok" : "OVER BUDGET");
    std::printf("  probe per tick, max:               %8.1f us   (budget %.0f us)  %s\n", max, kMaxBudgetUs,
        max <= kMaxBudgetUs ? "ok" : "OVER BUDGET");
    std::printf("  median %.1f us; %d searches of /proc after the start\n", costs.at(costs.size() / 2), searches);
    std::printf("  the start, with its one full search of /proc: %.1f us\n", firstUs);
    std::printf("  calls seen: %d of %d %s\n", calls, expected, allSeen ? "ok" : "MISSED");
    return mean <= kMeanBudgetUs && max <= kMaxBudgetUs && allSeen;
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
