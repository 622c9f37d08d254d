// The real program under Xvfb with openbox, started and ended several times:
// the window opens where it was left, title bar on the screen.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestOvrelMonPosition : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_display;
    QProcess m_xvfb;
    QProcess m_wm;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("OVRELMON_COM1"), QStringLiteral("/dev/null"));
        return e;
    }
    void writeCounters(int top, int left)
    {
        QFile f(m_dir.filePath(QStringLiteral("Tiempo1.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Not minimised at start, so the window is mapped and framed.
        f.write("0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n" + QByteArray::number(top) + "\r\n" + QByteArray::number(left)
            + "\r\n0\r\n0\r\n");
    }
    QPoint savedPosition() const
    {
        QFile f(m_dir.filePath(QStringLiteral("Tiempo1.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return { -9999, -9999 };
        const QList<QByteArray> lines = f.readAll().split('\n');
        return lines.size() > 8 ? QPoint(lines.at(7).trimmed().toInt(), lines.at(6).trimmed().toInt())
                                : QPoint(-9999, -9999);
    }
    // Where the client area of the main window is on the screen.
    QPoint clientPosition() const
    {
        QProcess info;
        info.setProcessEnvironment(environment());
        info.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
        info.waitForFinished();
        const QRegularExpression line(QStringLiteral(R"(" Ovrel Port Monitor".*\s\+(-?\d+)\+(-?\d+)\s*$)"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(info.readAllStandardOutput()));
        return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-9999, -9999);
    }
    // Starts the program, waits until its window's client area is below
    // `corner` (the title bar in place; a loaded machine may take seconds
    // to frame it), ends it by SIGTERM as a logout does; gives where the
    // client area was.
    QPoint round(QPoint corner)
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(m_dir.path());
        program.start(QStringLiteral(TEST_BINARY_DIR "/portmonitor/ovrelmon"), {});
        if (!program.waitForStarted(5000))
            return { -9999, -9999 };
        const auto placed = [&] {
            const QPoint client = clientPosition();
            return client.y() > corner.y() && client.x() >= corner.x();
        };
        // Then a moment more: the window must stay where it was put.
        if (QTest::qWaitFor(placed, 10000))
            QTest::qWait(1500);
        const QPoint client = clientPosition();
        kill(pid_t(program.processId()), SIGTERM);
        program.waitForFinished(10000);
        return client;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : { "Xvfb", "openbox", "xwininfo", "xdpyinfo" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (./test.sh installs it)").arg(QLatin1String(tool))));
        }
        // Xvfb takes a display number nobody uses and says which.
        m_xvfb.start(QStringLiteral("Xvfb"), { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp") });
        QVERIFY(m_xvfb.waitForStarted());
        QVERIFY(QTest::qWaitFor([this] { return m_xvfb.canReadLine(); }, 10000));
        m_display = ':' + m_xvfb.readLine().trimmed();
        QVERIFY(QTest::qWaitFor([this] {
            return QProcess::execute(QStringLiteral("xdpyinfo"), { QStringLiteral("-display"), QString::fromLatin1(m_display) }) == 0;
        }, 10000));
        m_wm.setProcessEnvironment(environment());
        m_wm.start(QStringLiteral("openbox"), {});
        QVERIFY(m_wm.waitForStarted());
        QTest::qWait(500);
        QFile settings(m_dir.filePath(QStringLiteral("Monitor.txt")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("1\r\nAll\r\n");
    }
    void cleanupTestCase()
    {
        for (QProcess *p : { &m_wm, &m_xvfb }) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // Left and Top are the corner of the whole window: it comes back there
    // run after run, its client area below the title bar.
    void staysWhereItWasLeft_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside the screen") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("the first start's corner") << QPoint(10, 10) << QPoint(10, 10);
        QTest::newRow("title bar above the screen") << QPoint(-500, -10) << QPoint(0, 0);
    }
    void staysWhereItWasLeft()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        writeCounters(stored.y(), stored.x());
        for (int i = 0; i < 3; ++i) {
            const QPoint client = round(expected);
            QCOMPARE(savedPosition(), expected);
            QVERIFY2(client.y() > expected.y() && client.x() >= expected.x(),
                qPrintable(QStringLiteral("client area at %1,%2").arg(client.x()).arg(client.y())));
        }
    }
};

QTEST_GUILESS_MAIN(TestOvrelMonPosition)
#include "tst_ovrelmon_position.moc"
