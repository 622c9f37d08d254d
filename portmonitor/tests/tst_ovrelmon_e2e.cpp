// The real program in a temporary folder, watching a pseudo-terminal that a
// helper process holds open for a few seconds.
#include "ptyholder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>

// Both tests share one folder, one pseudo-terminal and one process object, so each test must leave
// the program ended and the next one must find the folder empty.
class TestOvrelMonEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Pty m_pty;
    QProcess m_program;

    // A file that is missing or unreadable reads as empty, so a test can poll for Log.txt before
    // the program has created it.
    QByteArray read(const QString &name) const
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The log's user field is compared with this exactly, so the cut to 15 characters and the
    // spelling of the fallback must match what the program writes.
    static QString userName()
    {
        const passwd *pw = getpwuid(geteuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name).left(15) : QStringLiteral("Unkown");
    }
    void startProgram()
    {
        QFile settings(m_dir.filePath(QStringLiteral("Monitor.txt")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("2\r\nAll\r\n");
        // Closing flushes the text to disk before the program starts and reads it.
        settings.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Port 2 of Monitor.txt leads to the pseudo-terminal through this variable.
        env.insert(QStringLiteral("OVRELMON_COM2"), m_pty.slave());
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_dir.path());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(TEST_BINARY_DIR "/portmonitor/ovrelmon"), {});
        QVERIFY(m_program.waitForStarted(5000));
        // The first tick finds the port free and creates no file; give it time to run.
        QTest::qWait(1500);
        QCOMPARE(m_program.state(), QProcess::Running);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Log.txt"))));
    }
    void stopProgram()
    {
        // QProcess::kill() would send SIGKILL, which leaves no chance to complete the line; a
        // normal exit with code 0 shows the signal was handled.
        kill(pid_t(m_program.processId()), SIGTERM);
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }
    void checkOneCall()
    {
        const QByteArray log = read(QStringLiteral("Log.txt"));
        // The pattern spans the whole log, so a second line makes it fail.
        const QRegularExpression line(QStringLiteral(
            R"(^  2     1  (\d\d:\d\d:\d\d)  (\d\d:\d\d:\d\d)  \d\d/\d\d/\d\d  00:00:(\d\d)  (.*)\r\n$)"));
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(log));
        QVERIFY2(match.hasMatch(), log.constData());
        QCOMPARE(match.captured(4), userName());
        // Ticks do not line up with the three seconds of holding, hence the range.
        const int seconds = match.captured(3).toInt();
        QVERIFY2(seconds >= 1 && seconds <= 5, log.constData());

        const QList<QByteArray> counters = read(QStringLiteral("Tiempo2.txt")).split('\n');
        QCOMPARE(counters.size(), 11); // ten lines, each ended
        QCOMPARE(counters.at(0).trimmed().toInt(), seconds); // Total
        QCOMPARE(counters.at(2).trimmed().toInt(), seconds); // Last
        QCOMPARE(counters.at(8).trimmed(), "1"); // Calls
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(QStringLiteral(TEST_BINARY_DIR "/portmonitor/ovrelmon")));
        QVERIFY(m_pty.ok());
    }
    void init()
    {
        // A Log.txt left behind would fail the check in startProgram(), and old counters would
        // make the next call number 2.
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(f));
    }
    void cleanup()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    void callWhileAHelperHoldsThePort()
    {
        startProgram();
        {
            // The inner block destroys the holder before the wait for the line's end.
            Holder holder(m_pty.slave());
            QVERIFY(holder.holding());
            QTest::qWait(3000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(read(QStringLiteral("Log.txt")).endsWith("\r\n"), 5000);
        stopProgram();
        checkOneCall();
    }

    // SIGTERM during a call ends the program as closing it does: the line
    // is completed and the counters saved.
    void terminatedDuringACall()
    {
        startProgram();
        // This holder outlives stopProgram(), so the port is still held when the signal arrives.
        Holder holder(m_pty.slave());
        QVERIFY(holder.holding());
        QTest::qWait(3000);
        QVERIFY(read(QStringLiteral("Log.txt")).startsWith("  2     1  "));
        stopProgram();
        checkOneCall();
    }
};

QTEST_GUILESS_MAIN(TestOvrelMonEndToEnd)
#include "tst_ovrelmon_e2e.moc"
