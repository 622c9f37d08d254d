/*
 * Tests the desktop entry that starts the program with the session: when the stored setting
 * writes, removes or leaves it, and how the executable's path is quoted in it. The first test
 * seeds a real SQLite store and an optional earlier entry, applies the setting and inspects the
 * file; the second checks the text and then the written file. Both work inside one temporary
 * folder that init empties of their files before each data row.
 */
#include "base/arranquesesion.h"
#include "base/configuracion.h"
#include "platform/sqlitestore.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestArranqueSesion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void valorDelAlmacen_data();
    void valorDelAlmacen();
    void lineaExec_data();
    void lineaExec();

private:
    QTemporaryDir m_dir;
};

void TestArranqueSesion::init()
{
    QVERIFY(m_dir.isValid());
    // Must come before RutaArranqueConSesion is called: the entry's path follows this variable,
    // and without it the tests would touch the real autostart folder of the user.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    // The folder outlives the rows, so an entry or a database left by the previous one would
    // change what the next row starts from.
    QFile::remove(RutaArranqueConSesion());
    QFile::remove(m_dir.filePath(QStringLiteral("telvora.sqlite")));
}

void TestArranqueSesion::valorDelAlmacen_data()
{
    QTest::addColumn<QVariant>("valor"); // an invalid QVariant: not stored
    QTest::addColumn<bool>("habia");     // an entry was there before
    QTest::addColumn<QString>("queda");  // "nuestra", "anterior" or "ninguna"

    QTest::newRow("on writes it") << QVariant(QStringLiteral("-1")) << false << "nuestra";
    QTest::newRow("any non-zero is on, and rewrites it") << QVariant(QStringLiteral(" 1 ")) << true << "nuestra";
    QTest::newRow("off removes it") << QVariant(QStringLiteral("0")) << true << "ninguna";
    QTest::newRow("off without one") << QVariant(QStringLiteral("0")) << false << "ninguna";
    QTest::newRow("missing leaves the user's own") << QVariant() << true << "anterior";
    QTest::newRow("no number leaves it") << QVariant(QStringLiteral("sí")) << true << "anterior";
}

void TestArranqueSesion::valorDelAlmacen()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, habia);
    QFETCH(QString, queda);

    SqliteStore store;
    QVERIFY(store.Abre(m_dir.filePath(QStringLiteral("telvora.sqlite"))));
    KeyValueStore::Key raiz = 0, inicio = 0;
    QVERIFY(store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), raiz));
    QVERIFY(store.AbreClave(raiz, QStringLiteral("Inicio"), inicio));
    // The value is written only when the row has one; an invalid QVariant leaves it absent, which
    // is a different case from "0": absent keeps the file, "0" deletes it.
    if (valor.isValid())
        QVERIFY(store.GrabaTexto(inicio, QStringLiteral("ArrancarConSesion"), valor.toString()));
    store.CierraClave(inicio);

    const QString ruta = RutaArranqueConSesion();
    QCOMPARE(ruta, m_dir.filePath(QStringLiteral("config/autostart/org.telvora.Telvora32.desktop")));
    // Differs from what the program writes, so reading the file back tells an untouched entry from
    // a rewritten one.
    const QByteArray anterior = "[Desktop Entry]\nExec=telvora32 --propia\n";
    if (habia) {
        QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }

    const QString ejecutable = QStringLiteral("/usr/bin/telvora32");
    AplicaArranqueConSesion(store, raiz, ejecutable);
    store.CierraClave(raiz);

    QFile f(ruta);
    if (queda == QLatin1String("ninguna")) {
        QVERIFY(!f.exists());
        return;
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), queda == QLatin1String("anterior") ? anterior : EntradaArranqueConSesion(ejecutable).toUtf8());
}

void TestArranqueSesion::lineaExec_data()
{
    QTest::addColumn<QString>("ejecutable");
    QTest::addColumn<QString>("exec"); // empty: no entry can start it

    QTest::newRow("plain") << "/usr/bin/telvora32" << R"(Exec="/usr/bin/telvora32")";
    QTest::newRow("blank") << "/opt/mi programa/telvora32" << R"(Exec="/opt/mi programa/telvora32")";
    // Two layers of escaping add up. Quoting puts a backslash before the quote, dollar, backquote
    // and backslash, then the desktop file's string rule doubles each backslash: a quote ends up
    // as \\" and one backslash as four. The per cent sign is doubled instead, since a single one
    // would begin a field code.
    QTest::newRow("quote, dollar, backquote, backslash, per cent")
        << R"(/tmp/a"b$c`d\e%f/telvora32)" << R"(Exec="/tmp/a\\"b\\$c\\`d\\\\e%%f/telvora32")";
    QTest::newRow("line break") << "/tmp/a\nb/telvora32" << QString();
}

void TestArranqueSesion::lineaExec()
{
    QFETCH(QString, ejecutable);
    QFETCH(QString, exec);
    const QString entrada = EntradaArranqueConSesion(ejecutable);
    if (exec.isEmpty()) {
        QVERIFY(entrada.isEmpty());
        // A path that yields no entry must make the call fail and leave no file behind.
        QVERIFY(!FijaArranqueConSesion(true, ejecutable));
        QVERIFY(!QFile::exists(RutaArranqueConSesion()));
        return;
    }
    QVERIFY(entrada.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY2(entrada.split(u'\n').contains(exec), qPrintable(entrada));

    // What the desktop's own checker says of the written entry.
    QVERIFY(FijaArranqueConSesion(true, ejecutable));
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate is not installed (./test.sh installs it)");
    QProcess valida;
    valida.setProcessChannelMode(QProcess::MergedChannels);
    valida.start(QStringLiteral("desktop-file-validate"), { RutaArranqueConSesion() });
    QVERIFY(valida.waitForFinished(10000));
    const QByteArray salida = valida.readAll();
    // Any output counts as a failure, so a warning with exit code 0 fails the row too.
    QVERIFY2(valida.exitCode() == 0 && salida.isEmpty(), salida.constData());
}

QTEST_GUILESS_MAIN(TestArranqueSesion)
#include "tst_arranquesesion.moc"
