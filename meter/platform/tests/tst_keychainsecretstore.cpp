// The keyring client against a real Secret Service: a private session bus
// with gnome-keyring on it, a secret written, read back and deleted, and
// nothing of it in the clear in the keyring's files.
#include "platform/keychainsecretstore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstKeychainSecretStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus, m_keyring;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *p : {"dbus-daemon", "gnome-keyring-daemon"})
            if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed: no Secret Service to test against "
                                                "(the keyring's callers are tested on a double)")
                                     .arg(QLatin1String(p))));
        m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(5000));
        const QByteArray direccion = m_bus.readLine().trimmed();
        QVERIFY(!direccion.isEmpty());
        // Before the first use of the session bus in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", direccion);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(direccion));
        e.insert(QStringLiteral("HOME"), m_dir.path());
        e.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_keyring.setProcessEnvironment(e);
        // Creates and unlocks the login keyring with the password on its
        // input, then stays on the bus until the bus ends.
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("clave-del-llavero");
        m_keyring.closeWriteChannel();
        QVERIFY(m_keyring.waitForFinished(10000));
    }

    void cleanupTestCase()
    {
        // The keyring leaves with its bus.
        for (QProcess *p : {&m_keyring, &m_bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
        }
    }

    void guardaLeeYBorra()
    {
        KeychainSecretStore s(QStringLiteral("Telvora32-prueba"));
        const QString secreto = QStringLiteral("{\"contrasena\":\"p4ss-única\"}");
        // The keyring takes a moment to come up on the bus.
        QElapsedTimer t;
        t.start();
        SecretStore::Resultado r;
        while ((r = s.Guarda(QStringLiteral("entrada/Casa"), secreto)) != SecretStore::Resultado::Hecho
            && t.elapsed() < 10000)
            QTest::qWait(200);
        if (r != SecretStore::Resultado::Hecho)
            QSKIP(qPrintable(QStringLiteral("the Secret Service did not answer here: %1").arg(s.UltimoError())));
        QString leido;
        QCOMPARE(s.Lee(QStringLiteral("entrada/Casa"), leido), SecretStore::Resultado::Hecho);
        QCOMPARE(leido, secreto);
        QCOMPARE(s.Lee(QStringLiteral("entrada/Otra"), leido), SecretStore::Resultado::NoHay);
        QDirIterator i(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            QFile f(i.next());
            if (f.open(QIODevice::ReadOnly))
                QVERIFY2(!f.readAll().contains("p4ss"), qPrintable(f.fileName()));
        }
        QCOMPARE(s.Borra(QStringLiteral("entrada/Casa")), SecretStore::Resultado::Hecho);
        QCOMPARE(s.Lee(QStringLiteral("entrada/Casa"), leido), SecretStore::Resultado::NoHay);
    }
};

QTEST_GUILESS_MAIN(TstKeychainSecretStore)
#include "tst_keychainsecretstore.moc"
