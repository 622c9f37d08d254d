#pragma once

#include "monitor.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <sys/types.h>

/**
 * \brief Whether another process holds a serial device, without opening it.
 *
 * The device of COMn is $OVRELMON_COMn when set, else /dev/ttyS(n-1). The
 * port is in use when the device is missing or cannot be examined, when a
 * UUCP lock file names a live process, or when another process has the
 * device open. The last test needs a look through every process's open
 * files in /proc, far too dear once a second; so the device node is watched
 * with inotify (opens and closes, from any process), /proc is searched once
 * when the watch starts and again only after such an event, and each tick
 * reads the cached answer. Lock files are checked on every tick: a missing
 * one costs one failed stat.
 *
 * Without root only the user's own processes can be examined: a port held
 * by another user's program reads free unless that program keeps a lock file.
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

    // How many times /proc has been searched; for the benchmark.
    int Searches() const { return m_searches; }

    // Whether a lock file of the device names a live process.
    bool LockedByLiveProcess(const QString &devicePath) const;

private:
    QList<QByteArray> lockFiles(const QString &devicePath) const;
    static bool anyLiveLock(const QList<QByteArray> &files);
    void dropWatch();
    bool drainEvents(bool *onlyOpens);
    bool searchHolders();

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
    bool m_known = false; // m_held holds a valid answer
    bool m_held = false;
    int m_lastHolder = 0; // pid found last time, checked first
    int m_searches = 0;
};
