#pragma once

// A pseudo-terminal standing in for a serial device, and a child process
// that holds its slave side open until told to let go.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

class Pty
{
public:
    Pty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~Pty()
    {
        if (m_master >= 0)
            close(m_master);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    bool ok() const { return !m_slave.isEmpty(); }
    QString slave() const { return m_slave; }

private:
    int m_master = -1;
    QString m_slave;
};

// Forks a child that opens `path`, reports it holds it, and closes it and
// exits when release() is called (or when this object dies).
class Holder
{
public:
    explicit Holder(const QString &path)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        const QByteArray native = path.toLocal8Bit();
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(native.constData(), O_RDWR | O_NOCTTY);
            const char ok = fd >= 0 ? 1 : 0;
            [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
            char c;
            n = read(release[0], &c, 1);
            if (fd >= 0)
                close(fd);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char ok = 0;
        m_holding = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~Holder() { release(); }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

    bool holding() const { return m_holding; }
    pid_t pid() const { return m_pid; }
    void release()
    {
        if (m_pid <= 0)
            return;
        const char c = 0;
        [[maybe_unused]] ssize_t n = write(m_release, &c, 1);
        close(m_release);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_holding = false;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};
