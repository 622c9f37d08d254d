#include "linuxportprobe.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPid(const char *name)
{
    if (!*name)
        return false;
    for (const char *p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return true;
}

// The pid a lock file names: ten ASCII digits (HDB UUCP style), or the
// binary int of the oldest UUCP locks. 0 when it names none.
long lockPid(const QByteArray &content)
{
    if (content.size() == 4) {
        bool text = true;
        for (char c : content)
            text = text && ((c >= '0' && c <= '9') || c == ' ' || c == '\n');
        if (!text) {
            qint32 pid = 0;
            std::memcpy(&pid, content.constData(), 4);
            return pid;
        }
    }
    bool ok = false;
    const long pid = content.trimmed().toLong(&ok);
    return ok ? pid : 0;
}

} // namespace

LinuxPortProbe::LinuxPortProbe()
    : LinuxPortProbe(Options())
{
}

LinuxPortProbe::LinuxPortProbe(Options options)
    : m_options(std::move(options))
{
    for (const QString &d : m_options.LockDirs) {
        const QString canonical = QFileInfo(d).canonicalFilePath();
        if (!canonical.isEmpty() && !m_lockDirs.contains(canonical))
            m_lockDirs.append(canonical);
    }
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

LinuxPortProbe::~LinuxPortProbe()
{
    if (m_inotify >= 0)
        close(m_inotify);
}

QString LinuxPortProbe::DevicePath(QChar port)
{
    const QByteArray name = "OVRELMON_COM" + QByteArray(1, char(port.toLatin1()));
    const QByteArray set = qgetenv(name.constData());
    if (!set.isEmpty())
        return QString::fromLocal8Bit(set);
    return QStringLiteral("/dev/ttyS") + QString::number(port.digitValue() - 1);
}

QList<QByteArray> LinuxPortProbe::lockFiles(const QString &devicePath) const
{
    // Lock files name the device by its last component ("LCK..ttyS0"); some
    // tools use the path below /dev with "/" turned into "_" ("LCK..pts_3").
    QStringList names { QFileInfo(devicePath).fileName() };
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    for (const QString &p : { devicePath, target }) {
        if (p.startsWith(QLatin1String("/dev/"))) {
            QString below = p.mid(5);
            below.replace(u'/', u'_');
            if (!names.contains(below))
                names.append(below);
        }
    }
    if (!target.isEmpty() && !names.contains(QFileInfo(target).fileName()))
        names.append(QFileInfo(target).fileName());

    QList<QByteArray> files;
    for (const QString &dir : m_lockDirs) {
        for (const QString &name : names)
            files.append(QFile::encodeName(dir + QStringLiteral("/LCK..") + name));
    }
    return files;
}

bool LinuxPortProbe::anyLiveLock(const QList<QByteArray> &files)
{
    for (const QByteArray &lock : files) {
        const int fd = open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        char buf[64];
        const ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        const long pid = n > 0 ? lockPid(QByteArray(buf, int(n))) : 0;
        if (pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return true;
    }
    return false;
}

bool LinuxPortProbe::LockedByLiveProcess(const QString &devicePath) const
{
    return anyLiveLock(lockFiles(devicePath));
}

void LinuxPortProbe::dropWatch()
{
    if (m_watch >= 0 && m_inotify >= 0)
        inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
    m_path.clear();
    m_lockFiles.clear();
    m_known = false;
    m_lastHolder = 0;
}

bool LinuxPortProbe::drainEvents(bool *onlyOpens)
{
    alignas(inotify_event) char buf[4096];
    bool any = false;
    *onlyOpens = true;
    for (;;) {
        const ssize_t n = read(m_inotify, buf, sizeof buf);
        if (n <= 0)
            break;
        any = true;
        for (ssize_t i = 0; i < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                m_watch = -1; // the node went away: set up again on the next tick
            if (e->mask != IN_OPEN)
                *onlyOpens = false;
            i += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
    return any;
}

bool LinuxPortProbe::searchHolders()
{
    ++m_searches;
    const auto holds = [this](int fdDir) {
        DIR *d = fdopendir(fdDir);
        if (!d) {
            close(fdDir);
            return false;
        }
        bool found = false;
        while (const dirent *e = readdir(d)) {
            struct stat st;
            if (e->d_name[0] == '.' || fstatat(dirfd(d), e->d_name, &st, 0) != 0)
                continue;
            if ((m_isCharDevice && S_ISCHR(st.st_mode) && st.st_rdev == m_rdev)
                || (st.st_dev == m_dev && st.st_ino == m_ino)) {
                found = true;
                break;
            }
        }
        closedir(d);
        return found;
    };
    const QByteArray proc = QFile::encodeName(m_options.ProcDir);
    const int self = getpid();
    const auto check = [&](int pid) {
        const QByteArray fdPath = proc + '/' + QByteArray::number(pid) + "/fd";
        const int fd = open(fdPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 && holds(fd);
    };

    // The process that held it last time usually still does.
    if (m_lastHolder > 0 && m_lastHolder != self && check(m_lastHolder))
        return true;
    m_lastHolder = 0;

    DIR *d = opendir(proc.constData());
    if (!d)
        return false;
    bool found = false;
    while (const dirent *e = readdir(d)) {
        if (!isPid(e->d_name))
            continue;
        const int pid = std::atoi(e->d_name);
        if (pid == self)
            continue; // this program never opens the device
        if (check(pid)) {
            m_lastHolder = pid;
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

bool LinuxPortProbe::ProbePort(QChar port)
{
    const QString path = DevicePath(port);
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (stat(native.constData(), &st) != 0) {
        dropWatch();
        return true; // a missing device, or one that cannot be examined
    }

    // A new device, or the node was replaced: watch it afresh.
    if (m_watch < 0 || path != m_path || st.st_dev != m_dev || st.st_ino != m_ino) {
        dropWatch();
        m_path = path;
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        m_rdev = st.st_rdev;
        m_isCharDevice = S_ISCHR(st.st_mode);
        m_lockFiles = lockFiles(path);
        if (m_inotify >= 0) {
            m_watch = inotify_add_watch(m_inotify, native.constData(),
                IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_DELETE_SELF | IN_MOVE_SELF);
        }
    }

    bool onlyOpens = false;
    if (m_watch >= 0 && drainEvents(&onlyOpens) && m_known) {
        // Only opens since the last look: somebody else holds it now, for
        // this program never opens it. Any close calls for a search.
        if (onlyOpens && m_known)
            m_held = true;
        else
            m_known = false;
    }

    if (anyLiveLock(m_lockFiles))
        return true;

    // Without a watch (no inotify, or no read right on the node) nothing
    // tells when to look again, so look every time.
    if (m_watch < 0 || !m_known) {
        m_held = searchHolders();
        m_known = m_watch >= 0;
    }
    return m_held;
}
