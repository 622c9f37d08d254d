// The keyring client against a real Secret Service: a private session bus
// with gnome-keyring on it, a secret written, read back and deleted, and
// nothing of it in the clear in the keyring's files.
#include "platform/keychainsecretstore.h"

#include "../../testing/llavero.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    LlaveroPrivado m_llavero;

private Q_SLOTS:
    void initTestCase()
    {
        const QString falta = m_llavero.Arranca(m_dir.path());
        if (!falta.isEmpty())
            QSKIP(qPrintable(falta + QStringLiteral(" (the keyring's callers are tested on a double)")));
        // Before the first use of the session bus in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_llavero.Direccion());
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

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychainsecretstore.moc"
