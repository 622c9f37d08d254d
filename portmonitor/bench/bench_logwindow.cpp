// Opening the log window on a 10 MB Log.txt: the time from "show" to the
// window painted, and the peak resident memory it takes beyond what the
// program held before, against the file's size.

#include "historico.h"
#include "monitor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kBudgetSeconds = 1.0;
constexpr double kBudgetTimesFile = 4.0;
constexpr qint64 kLogBytes = 10 * 1000 * 1000;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Forgets the peak so far: VmHWM starts again from the present size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // Calls as the monitor writes them, 60 bytes and CR LF each.
    QByteArray log;
    log.reserve(kLogBytes + 100);
    for (int call = 1; log.size() < kLogBytes; ++call) {
        log += "  2  " + QByteArray::number(call % 10000).rightJustified(4, ' ') + "  14:03:22  14:05:10  21/12/97  "
            + (call % 7 ? " 00:01:48" : " 01:12:09") + "  operator\r\n";
    }
    QFile file(dir.filePath(QStringLiteral("Log.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
        return 1;
    file.close();
    const qint64 fileBytes = log.size();
    log = QByteArray();

    Monitor monitor(MonitorSetup{.directory = dir.path()});
    THistorico window(monitor);
    app.processEvents();

    const qint64 before = statusBytes("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    window.show();
    app.processEvents();
    window.repaint();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const qint64 peak = statusBytes("VmHWM");
    const double times = double(peak - before) / double(fileBytes);

    clock.restart();
    monitor.AppendLogPart(QStringLiteral("  2     1  14:03:22 "), false); // a reload, as each call start causes
    const double reload = clock.nsecsElapsed() / 1e9;

    std::printf("log window on a %.1f MB Log.txt (%d lines)\n", fileBytes / 1e6, int(window.MemoLines().size()));
    std::printf("  open:   %6.3f s                 (budget %.1f s)  %s\n", seconds, kBudgetSeconds,
        seconds <= kBudgetSeconds ? "ok" : "OVER BUDGET");
    std::printf("  memory: %6.1f MB peak, %.2f x the file (budget %.0f x)  %s\n", (peak - before) / 1e6, times,
        kBudgetTimesFile, times <= kBudgetTimesFile ? "ok" : "OVER BUDGET");
    std::printf("  reload after a line part: %.3f s\n", reload);
    return seconds <= kBudgetSeconds && times <= kBudgetTimesFile ? 0 : 1;
}
