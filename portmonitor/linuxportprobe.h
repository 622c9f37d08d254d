#pragma once

#include "monitor.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

class QSocketNotifier;

/**
 * \brief Whether another process holds a serial device, without opening it.
 *
 * The device of COMn is $OVRELMON_COMn when set, else /dev/ttyS(n-1). The
 * port is in use when the device is missing or cannot be examined, when a
 * UUCP lock file names a live process, or when another process has the
 * device open. Lock files are checked on every tick: a missing one costs
 * one failed stat.
 *
 * Who has the device open would take a look through every process's open
 * files in /proc, which costs tens of milliseconds per thousand processes.
 * So the node is watched with inotify and the probe counts its open file
 * descriptions: each open adds one, each close takes one away. The kernel
 * reports a close only when the last descriptor of a description goes, so
 * a fork or a dup that shares a description changes nothing, and a process
 * that dies holding the device closes it as it goes. This program never
 * opens the device (looking through /proc only stats it), so its own probe
 * adds no events and the count is other programs' alone.
 *
 * /proc is searched only where the count cannot be trusted: when the watch
 * starts, after the event queue overflowed, after the watch was lost (the
 * node deleted or replaced), when the count would go below zero, and when a
 * close arrives while two or more descriptions are counted (the kernel
 * merges identical events still unread, so one close seen may stand for
 * several). Two opens merged the same way would make the count one short
 * until the last close drives it below zero; reading the events as they
 * come, whenever an event loop runs, keeps that window short. Without a
 * watch (no inotify, no read right on the node) and while a holder uses the
 * device through another node, whose use the watch cannot see, /proc is
 * searched on every tick.
 *
 * Without root only the user's own processes can be examined: a port held
 * by another user's program at start reads free unless that program keeps
 * a lock file (its later opens and closes are counted).
 */
class LinuxPortProbe : public PortProbe
{
public:
    struct Options {
        QStringList LockDirs { QStringLiteral("/var/lock"), QStringLiteral("/run/lock") };
        QString ProcDir = QStringLiteral("/proc");
    };

    LinuxPortProbe();
    explicit LinuxPortProbe(Options options);
    ~LinuxPortProbe() override;
    LinuxPortProbe(const LinuxPortProbe &) = delete;
    LinuxPortProbe &operator=(const LinuxPortProbe &) = delete;

    bool ProbePort(QChar port) override;

    // The device that stands for COM1..COM4 ('1'..'4').
    static QString DevicePath(QChar port);

    // How many times /proc has been searched; for tests and the benchmark.
    int Searches() const { return m_searches; }

    // Whether a lock file of the device names a live process.
    bool LockedByLiveProcess(const QString &devicePath) const;

protected:
    // Reads pending inotify events into buf, as read(2) on the descriptor
    // does; tests put events of their own in.
    virtual ssize_t ReadEvents(int fd, char *buf, size_t size);

private:
    // What a look through /proc found.
    struct Holders {
        int Descriptions = 0; // distinct open file descriptions of the node
        bool Exact = true; // false when descriptions could not be told apart
        bool OtherNode = false; // some holder opened the device by another node
    };

    QList<QByteArray> lockFiles(const QString &devicePath) const;
    static bool anyLiveLock(const QList<QByteArray> &files);
    void watch(const QString &path, const struct stat &st);
    void dropWatch();
    bool drainEvents(); // true when any event was read
    void applyEvents(const char *buf, ssize_t size);
    void recount();
    Holders searchHolders(bool countAll);

    Options m_options;
    QStringList m_lockDirs; // canonical, without repeats
    QString m_path;
    QList<QByteArray> m_lockFiles; // of m_path
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    dev_t m_rdev = 0;
    bool m_isCharDevice = false;
    int m_inotify = -1;
    int m_watch = -1;
    QSocketNotifier *m_notifier = nullptr;
    int m_count = 0; // open descriptions of the watched node
    bool m_stale = true; // m_count needs a search
    bool m_searchEachTick = false; // the watch cannot see every holder
    bool m_searchEachEvent = false; // descriptions could not be counted
    int m_lastHolder = 0; // pid found last time, checked first when searching each tick
    int m_searches = 0;
};
