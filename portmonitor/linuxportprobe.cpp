#include "linuxportprobe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/kcmp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// Whether /proc/PID/fdinfo/FD shows an O_PATH descriptor: it names the node
// without opening the device, and the kernel reports no events for it.
bool isPathOnly(int fdinfoDir, const char *fd)
{
    const int info = openat(fdinfoDir, fd, O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return false;
    char buf[256];
    const ssize_t n = read(info, buf, sizeof buf - 1);
    close(info);
    if (n <= 0)
        return false;
    buf[n] = 0;
    const char *flags = std::strstr(buf, "flags:");
    return flags && (std::strtoul(flags + 6, nullptr, 8) & O_PATH) != 0;
}

constexpr uint32_t kWatchMask = IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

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
    // Events read as they come are seldom merged with the next one; the
    // tick reads whatever is left either way.
    if (m_inotify >= 0 && QCoreApplication::instance()) {
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { drainEvents(); });
    }
}

LinuxPortProbe::~LinuxPortProbe()
{
    delete m_notifier;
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
    m_stale = true;
    m_lastHolder = 0;
}

void LinuxPortProbe::watch(const QString &path, const struct stat &st)
{
    dropWatch();
    m_path = path;
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    m_rdev = st.st_rdev;
    m_isCharDevice = S_ISCHR(st.st_mode);
    m_lockFiles = lockFiles(path);
    if (m_inotify < 0)
        return;
    // Whatever is still queued belongs to the node watched before.
    drainEvents();
    m_watch = inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), kWatchMask);
    m_stale = true;
}

ssize_t LinuxPortProbe::ReadEvents(int fd, char *buf, size_t size)
{
    return read(fd, buf, size);
}

bool LinuxPortProbe::drainEvents()
{
    if (m_inotify < 0)
        return false;
    alignas(inotify_event) char buf[4096];
    bool any = false;
    for (;;) {
        const ssize_t n = ReadEvents(m_inotify, buf, sizeof buf);
        if (n <= 0)
            break;
        any = true;
        applyEvents(buf, n);
    }
    return any;
}

void LinuxPortProbe::applyEvents(const char *buf, ssize_t size)
{
    for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= size;) {
        const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
        i += ssize_t(sizeof(inotify_event)) + e->len;
        if (e->mask & IN_Q_OVERFLOW) {
            m_stale = true; // events were dropped: the count means nothing now
            continue;
        }
        if (m_watch < 0 || e->wd != m_watch)
            continue; // a watch dropped earlier
        if (e->mask & kLost) {
            // The node went away, or another took its place: the next tick
            // watches whatever the path names then. A moved node keeps its
            // watch unless it is taken off.
            if (!(e->mask & IN_IGNORED))
                inotify_rm_watch(m_inotify, m_watch);
            m_watch = -1;
            m_stale = true;
            continue;
        }
        if (m_stale)
            continue; // the search to come sees the outcome of this event
        if (m_searchEachEvent) {
            m_stale = true;
            continue;
        }
        if (e->mask & IN_OPEN)
            ++m_count;
        if (e->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
            // One close seen may be several merged: with two or more
            // counted, only a search tells how many are left.
            if (m_count >= 2 || --m_count < 0)
                m_stale = true;
        }
    }
}

void LinuxPortProbe::recount()
{
    // An event that comes during the search may or may not be in what the
    // search saw; search again until none comes.
    for (int attempt = 0;; ++attempt) {
        const Holders found = searchHolders(true);
        m_count = found.Descriptions;
        m_searchEachEvent = !found.Exact;
        m_searchEachTick = found.OtherNode;
        m_stale = false;
        const int watch = m_watch;
        if (!drainEvents() || attempt == 3)
            break;
        if (m_watch != watch)
            break; // lost meanwhile: the next tick starts afresh
        m_stale = false;
    }
}

LinuxPortProbe::Holders LinuxPortProbe::searchHolders(bool countAll)
{
    ++m_searches;
    Holders result;
    struct Found {
        int pid;
        int fd;
    };
    QList<Found> found;
    const QByteArray proc = QFile::encodeName(m_options.ProcDir);

    // Looks through one process's descriptors; false when it holds none.
    const auto check = [&](int pid) {
        const QByteArray base = proc + '/' + QByteArray::number(pid);
        const int fdDir = open((base + "/fd").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdDir < 0)
            return false;
        DIR *d = fdopendir(fdDir);
        if (!d) {
            close(fdDir);
            return false;
        }
        int infoDir = -1;
        bool holds = false;
        while (const dirent *e = readdir(d)) {
            struct stat st;
            // stat, never open: this program does not touch the device.
            if (e->d_name[0] == '.' || fstatat(dirfd(d), e->d_name, &st, 0) != 0)
                continue;
            const bool sameNode = st.st_dev == m_dev && st.st_ino == m_ino;
            if (!sameNode && !(m_isCharDevice && S_ISCHR(st.st_mode) && st.st_rdev == m_rdev))
                continue;
            if (infoDir < 0)
                infoDir = open((base + "/fdinfo").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (infoDir >= 0 && isPathOnly(infoDir, e->d_name))
                continue;
            holds = true;
            if (!sameNode)
                result.OtherNode = true;
            else
                found.append({ pid, std::atoi(e->d_name) });
            if (!countAll)
                break;
        }
        if (infoDir >= 0)
            close(infoDir);
        closedir(d);
        return holds;
    };

    // Searching on every tick, the process that held it last time usually
    // still does.
    if (!countAll && m_lastHolder > 0 && check(m_lastHolder)) {
        result.Descriptions = 1;
        return result;
    }
    m_lastHolder = 0;

    DIR *d = opendir(proc.constData());
    if (!d)
        return result;
    bool any = false;
    while (const dirent *e = readdir(d)) {
        if (!isPid(e->d_name))
            continue;
        const int pid = std::atoi(e->d_name);
        if (check(pid)) {
            any = true;
            m_lastHolder = pid;
            if (!countAll)
                break;
        }
    }
    closedir(d);
    if (!countAll) {
        result.Descriptions = any ? 1 : 0;
        return result;
    }

    // Descriptors shared by a fork or a dup are one description: the
    // kernel reports a single close for all of them.
    QList<Found> distinct;
    for (const Found &f : found) {
        bool seen = false;
        for (const Found &g : distinct) {
            const long same = syscall(SYS_kcmp, pid_t(f.pid), pid_t(g.pid), KCMP_FILE, f.fd, g.fd);
            if (same < 0) {
                result.Exact = false; // gone meanwhile, or not allowed to compare
                continue;
            }
            if (same == 0) {
                seen = true;
                break;
            }
        }
        if (!seen)
            distinct.append(f);
    }
    result.Descriptions = int(distinct.size()) + (result.OtherNode ? 1 : 0);
    return result;
}

bool LinuxPortProbe::ProbePort(QChar port)
{
    const QString path = DevicePath(port);
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0) {
        dropWatch();
        return true; // a missing device, or one that cannot be examined
    }

    const bool sameNode = path == m_path && st.st_dev == m_dev && st.st_ino == m_ino;
    if (sameNode && m_watch >= 0)
        drainEvents();
    // A new device, a lost watch, or another node in its place: watch afresh.
    if (!sameNode || m_watch < 0)
        watch(path, st);

    if (anyLiveLock(m_lockFiles))
        return true;

    if (m_watch < 0 || m_searchEachTick) {
        // Nothing tells when to look again, so look every time.
        if (m_searchEachTick) {
            recount();
            return m_count > 0;
        }
        return searchHolders(false).Descriptions > 0;
    }
    if (m_stale)
        recount();
    return m_count > 0;
}
