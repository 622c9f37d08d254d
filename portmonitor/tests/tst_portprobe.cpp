// The Linux port probe against real pseudo-terminals, lock files and a
// missing device.
#include "linuxportprobe.h"
#include "ptyholder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestPortProbe : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_locks;

    std::unique_ptr<LinuxPortProbe> probe()
    {
        LinuxPortProbe::Options o;
        o.LockDirs = { m_locks->path() };
        return std::make_unique<LinuxPortProbe>(o);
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

    void heldByAnotherProcess()
    {
        Pty pty;
        QVERIFY(pty.ok());
        qputenv("OVRELMON_COM3", pty.slave().toLocal8Bit());
        auto p = probe();
        QVERIFY(!p->ProbePort(u'3'));
        const int afterFirst = p->Searches();
        // Nothing happened to the device: the answer comes from the cache.
        QVERIFY(!p->ProbePort(u'3'));
        QVERIFY(!p->ProbePort(u'3'));
        QCOMPARE(p->Searches(), afterFirst);

        Holder holder(pty.slave());
        QVERIFY(holder.holding());
        QVERIFY(p->ProbePort(u'3'));
        QVERIFY(p->ProbePort(u'3'));
        holder.release();
        QVERIFY(!p->ProbePort(u'3'));
        QVERIFY(p->Searches() <= afterFirst + 2);
    }

    // Another holder opening while the first still has it, then the first
    // letting go: still in use until the second does too.
    void twoHolders()
    {
        Pty pty;
        QVERIFY(pty.ok());
        qputenv("OVRELMON_COM3", pty.slave().toLocal8Bit());
        auto p = probe();
        Holder first(pty.slave());
        QVERIFY(p->ProbePort(u'3'));
        Holder second(pty.slave());
        first.release();
        QVERIFY(p->ProbePort(u'3'));
        second.release();
        QVERIFY(!p->ProbePort(u'3'));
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
