#pragma once

// A pseudo-terminal standing in for a serial device, a child process that
// holds its slave side open until told to let go, and a child that opens,
// duplicates, closes and forks on command.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cerrno>
#include <csignal>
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

// A child process that uses a device as programs do, one command at a time;
// each call returns once the child has done it, so the kernel has already
// queued whatever the step causes.
class PtyUser
{
public:
    PtyUser()
    {
        int commands[2], answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(commands[1]);
            close(answers[0]);
            serve(commands[0], answers[1]);
        }
        close(commands[0]);
        close(answers[1]);
        m_commands = commands[1];
        m_answers = answers[0];
        m_direct = true;
    }
    ~PtyUser() { Exit(); }
    PtyUser(const PtyUser &) = delete;
    PtyUser &operator=(const PtyUser &) = delete;

    // A new open file description of path.
    bool Open(const QString &path) { return ask('o' + path.toLocal8Bit()); }
    // A second descriptor for the newest description (dup).
    bool Dup() { return ask("d"); }
    // Closes the oldest descriptor still open.
    bool Close() { return ask("c"); }
    // Opens path and closes it again, count times in a row.
    bool OpenAndClose(const QString &path, int count)
    {
        return ask('r' + QByteArray::number(count) + ' ' + path.toLocal8Bit());
    }
    // Forks; the child inherits every descriptor and takes over the
    // commands, the parent closes its own copies and exits.
    bool Fork() { return ask("f"); }
    // Closes everything and exits.
    bool Exit()
    {
        if (m_pid <= 0)
            return false;
        const bool ok = ask("x");
        finish();
        return ok;
    }
    // Dies by SIGKILL, holding whatever it holds.
    bool Kill()
    {
        if (m_pid <= 0)
            return false;
        kill(m_pid, SIGKILL);
        if (!m_direct) {
            // Not our child: its end shows as the answer pipe closing.
            char c;
            while (read(m_answers, &c, 1) > 0) { }
        }
        finish();
        return true;
    }
    pid_t pid() const { return m_pid; }

private:
    [[noreturn]] static void serve(int in, int out)
    {
        // Nothing of the parent's is held here: its pseudo-terminal masters
        // above all, which would keep their nodes alive.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != in && fd != out)
                close(fd);
        }
        QList<int> fds;
        char line[4096];
        for (;;) {
            quint32 size = 0;
            if (read(in, &size, sizeof size) != ssize_t(sizeof size) || size >= sizeof line
                || read(in, line, size) != ssize_t(size))
                _exit(1);
            line[size] = 0;
            bool ok = true;
            switch (line[0]) {
            case 'o': {
                const int fd = open(line + 1, O_RDWR | O_NOCTTY);
                ok = fd >= 0;
                if (ok)
                    fds.append(fd);
                break;
            }
            case 'd':
                ok = !fds.isEmpty() && (fds.append(dup(fds.last())), fds.last() >= 0);
                break;
            case 'c':
                ok = !fds.isEmpty() && close(fds.takeFirst()) == 0;
                break;
            case 'r': {
                char *path = nullptr;
                const long count = std::strtol(line + 1, &path, 10);
                for (long i = 0; ok && i < count; ++i) {
                    const int fd = open(path + 1, O_RDWR | O_NOCTTY);
                    ok = fd >= 0 && close(fd) == 0;
                }
                break;
            }
            case 'f': {
                const pid_t child = fork();
                if (child == 0)
                    continue; // the parent answers for both
                if (child < 0) {
                    ok = false;
                    break;
                }
                for (int fd : fds)
                    close(fd);
                [[maybe_unused]] ssize_t n = write(out, &child, sizeof child);
                _exit(0);
            }
            case 'x':
                for (int fd : fds)
                    close(fd);
                fds.clear();
                break;
            }
            const pid_t answer = ok ? getpid() : -1;
            [[maybe_unused]] ssize_t n = write(out, &answer, sizeof answer);
            if (line[0] == 'x')
                _exit(0);
        }
    }

    bool ask(const QByteArray &command)
    {
        if (m_pid <= 0)
            return false;
        const quint32 size = quint32(command.size());
        if (write(m_commands, &size, sizeof size) != ssize_t(sizeof size)
            || write(m_commands, command.constData(), size) != ssize_t(size))
            return false;
        pid_t answer = -1;
        if (read(m_answers, &answer, sizeof answer) != ssize_t(sizeof answer))
            return false;
        if (command == "f") {
            // The parent has closed its copies and is gone; the child that
            // now holds them answers from here on.
            waitpid(m_pid, nullptr, 0);
            m_pid = answer;
            m_direct = false;
            return answer > 0;
        }
        return answer > 0;
    }

    void finish()
    {
        if (m_direct)
            waitpid(m_pid, nullptr, 0);
        close(m_commands);
        close(m_answers);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
    bool m_direct = false;
};
