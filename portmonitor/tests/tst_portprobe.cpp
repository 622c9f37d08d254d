// The Linux port probe against real pseudo-terminals, lock files and a
// missing device.
#include "linuxportprobe.h"
#include "ptyholder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <map>
#include <sys/inotify.h>

// A probe whose event queue can be made to overflow on demand, where the
// machine's queue is too long to fill: the events queued are lost and the
// overflow is reported in their place, as the kernel does.
class OverflowingProbe : public LinuxPortProbe
{
public:
    using LinuxPortProbe::LinuxPortProbe;
    bool overflowNext = false;

protected:
    ssize_t ReadEvents(int fd, char *buf, size_t size) override
    {
        if (!overflowNext)
            return LinuxPortProbe::ReadEvents(fd, buf, size);
        overflowNext = false;
        while (LinuxPortProbe::ReadEvents(fd, buf, size) > 0) { }
        inotify_event overflow {};
        overflow.wd = -1;
        overflow.mask = IN_Q_OVERFLOW;
        std::memcpy(buf, &overflow, sizeof overflow);
        return ssize_t(sizeof overflow);
    }
};

class TestPortProbe : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_locks;

    std::unique_ptr<OverflowingProbe> probe()
    {
        LinuxPortProbe::Options o;
        o.LockDirs = { m_locks->path() };
        return std::make_unique<OverflowingProbe>(o);
    }
    void lock(const QString &name, const QByteArray &content)
    {
        QFile f(m_locks->filePath(QStringLiteral("LCK..") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private Q_SLOTS:
    void init()
    {
        m_locks = std::make_unique<QTemporaryDir>();
        qunsetenv("OVRELMON_COM3");
    }

    void devicePaths()
    {
        QCOMPARE(LinuxPortProbe::DevicePath(u'1'), "/dev/ttyS0");
        QCOMPARE(LinuxPortProbe::DevicePath(u'4'), "/dev/ttyS3");
        qputenv("OVRELMON_COM3", "/dev/ttyUSB0");
        QCOMPARE(LinuxPortProbe::DevicePath(u'3'), "/dev/ttyUSB0");
    }

    // Other programs open, duplicate, fork, close and die; after each step
    // the probe gives the right answer ('1' in use, '0' free, '.' not asked:
    // the probe's first look comes later), from its count of open
    // descriptions, searching /proc after its first look only as often as
    // the last column says.
    void openDescriptions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("searchesAfterStart");
        const auto steps = [](const char *s) { return QString::fromLatin1(s).split(u' '); };
        QTest::newRow("one process opens and closes") << steps("a+ a- a+ ax") << "1010" << 0;
        QTest::newRow("two processes overlap") << steps("a+ b+ a- b-") << "1110" << 1;
        QTest::newRow("a fork inherits it, the parent closes first") << steps("a+ af ax") << "110" << 0;
        QTest::newRow("dup, the original closed first") << steps("a+ a= a- a-") << "1110" << 0;
        QTest::newRow("killed holding it") << steps("a+ ak") << "10" << 0;
        QTest::newRow("held at start, shared and not") << steps("a+ a= b+ b- a- a-") << "..1110" << 1;
        QTest::newRow("two descriptions closed at once") << steps("a+ a+ ax") << "110" << 1;
        // The old node lives on while a holds it, so the new one has
        // another name; unheld, its name and inode number are used again.
        QTest::newRow("node deleted while held, another made") << steps("a+ new b+ b-") << "1010" << 1;
        QTest::newRow("node deleted, another made in its place") << steps("a+ ax new b+ b-") << "10010" << 1;
        // b's open is lost in the overflow.
        QTest::newRow("event queue overflows") << steps("look b~ b+ b-") << "0.10" << 1;
    }
    void openDescriptions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, answers);
        QFETCH(int, searchesAfterStart);
        auto pty = std::make_unique<Pty>();
        QVERIFY(pty->ok());
        qputenv("OVRELMON_COM3", pty->slave().toLocal8Bit());
        auto p = probe();
        std::map<QChar, std::unique_ptr<PtyUser>> users;
        int searchesAtStart = -1;
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step == QLatin1String("look")) {
                // nothing happens: the probe just looks
            } else if (step == QLatin1String("new")) {
                // The master goes, and with it the node; a new pair takes over COM3.
                pty.reset();
                pty = std::make_unique<Pty>();
                QVERIFY(pty->ok());
                qputenv("OVRELMON_COM3", pty->slave().toLocal8Bit());
            } else {
                std::unique_ptr<PtyUser> &user = users[step.at(0)];
                if (!user)
                    user = std::make_unique<PtyUser>();
                bool done = false;
                switch (step.at(1).toLatin1()) {
                case '+': done = user->Open(pty->slave()); break;
                case '=': done = user->Dup(); break;
                case '-': done = user->Close(); break;
                case 'f': done = user->Fork(); break;
                case 'x': done = user->Exit(); break;
                case 'k': done = user->Kill(); break;
                case '~': {
                    // More opens and closes than the queue holds; where it
                    // is too long to fill, the probe's queue overflows.
                    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
                    const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
                    const bool fill = queued > 0 && queued <= 200000;
                    p->overflowNext = !fill;
                    done = user->OpenAndClose(pty->slave(), fill ? queued / 2 + 10 : 10);
                    break;
                }
                }
                QVERIFY2(done, qPrintable(step));
            }
            if (answers.at(i) == u'.')
                continue;
            QCOMPARE(p->ProbePort(u'3') ? u'1' : u'0', answers.at(i));
            if (searchesAtStart < 0)
                searchesAtStart = p->Searches();
        }
        QCOMPARE(p->Searches() - searchesAtStart, searchesAfterStart);
    }

    void lockFiles_data()
    {
        QTest::addColumn<QString>("pidKind");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("live pid") << "live" << true;
        QTest::newRow("dead pid") << "dead" << false;
        QTest::newRow("no pid") << "garbage" << false;
    }
    void lockFiles()
    {
        QFETCH(QString, pidKind);
        QFETCH(bool, inUse);
        Pty pty;
        QVERIFY(pty.ok());
        qputenv("OVRELMON_COM3", pty.slave().toLocal8Bit());
        pid_t pid = getpid();
        if (pidKind == "dead") {
            pid = fork();
            if (pid == 0)
                _exit(0);
            waitpid(pid, nullptr, 0);
        }
        const QByteArray content
            = pidKind == "garbage" ? QByteArray("not a pid\n") : QByteArray::number(pid).rightJustified(10) + '\n';
        // The device's own name, as most programs write it, and the path below /dev.
        const QString name = pty.slave().mid(5).replace(u'/', u'_');
        lock(name, content);
        auto p = probe();
        QCOMPARE(p->ProbePort(u'3'), inUse);
        QVERIFY(QFile::remove(m_locks->filePath(QStringLiteral("LCK..") + name)));
        lock(pty.slave().section(u'/', -1), content);
        QCOMPARE(p->ProbePort(u'3'), inUse);
    }

    void missingDevice()
    {
        qputenv("OVRELMON_COM3", QFile::encodeName(m_locks->filePath(QStringLiteral("ttyNone"))));
        auto p = probe();
        QVERIFY(p->ProbePort(u'3'));
    }

    // The node of a pseudo-terminal goes away with its master and a new one
    // takes its place: the probe follows.
    void deviceComesBack()
    {
        auto p = probe();
        QString path;
        {
            Pty pty;
            QVERIFY(pty.ok());
            path = pty.slave();
            qputenv("OVRELMON_COM3", path.toLocal8Bit());
            QVERIFY(!p->ProbePort(u'3'));
        }
        QVERIFY(p->ProbePort(u'3')); // gone: in use
        Pty again;
        QVERIFY(again.ok());
        qputenv("OVRELMON_COM3", again.slave().toLocal8Bit());
        QVERIFY(!p->ProbePort(u'3'));
        Holder holder(again.slave());
        QVERIFY(p->ProbePort(u'3'));
    }
};

QTEST_GUILESS_MAIN(TestPortProbe)
#include "tst_portprobe.moc"
