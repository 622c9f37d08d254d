#include "platform/sqlitestore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Resultado {
    int codigo = -1;
    QByteArray salida;
    QString errores;
};

} // namespace

/// Runs the real telvora-reg against stores in a temporary folder.
class TstTelvoraReg : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_n = 0;

    QString nuevoAlmacen() { return m_dir.filePath(QStringLiteral("almacen%1.sqlite").arg(++m_n)); }

    static Resultado ejecuta(const QString &almacen, const QStringList &args, const QByteArray &entrada = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TELVORA_STORE"), almacen);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVORA_REG), args);
        if (!p.waitForStarted())
            return {};
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        Resultado r;
        r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.salida = p.readAllStandardOutput();
        r.errores = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QString fixture(const char *nombre)
    {
        return QStringLiteral(STORE_DATA_DIR "/") + QLatin1String(nombre);
    }

private Q_SLOTS:
    void exportaAlmacenNuevo()
    {
        const QString almacen = nuevoAlmacen();
        const Resultado r = ejecuta(almacen, { QStringLiteral("export") });
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.salida, lee(fixture("nuevo.reg")));
        QVERIFY(QFile::exists(almacen));
    }

    void exportaUnaClave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::newRow("relativa") << "Tarifas";
        QTest::newRow("completa") << "HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Tarifas";
    }

    void exportaUnaClave()
    {
        QFETCH(QString, clave);
        const Resultado r = ejecuta(nuevoAlmacen(), { QStringLiteral("export"), clave });
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida,
            QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Tarifas]\n\n"));
    }

    void exportaClaveQueNoExiste()
    {
        const Resultado r = ejecuta(nuevoAlmacen(), { QStringLiteral("export"), QStringLiteral("NoEstá") });
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.errores.contains(QStringLiteral("NoEstá")), qPrintable(r.errores));
        QCOMPARE(r.salida, QByteArray());
    }

    // Import into an empty store, then export: the same file, byte for byte.
    void importaYExporta()
    {
        const QString almacen = nuevoAlmacen();
        Resultado r = ejecuta(almacen, { QStringLiteral("import"), fixture("muestra.reg") });
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.codigo, 0);
        r = ejecuta(almacen, { QStringLiteral("export") });
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, lee(fixture("muestra.reg")));
        // From standard input too, into a second store.
        const QString otro = nuevoAlmacen();
        QCOMPARE(ejecuta(otro, { QStringLiteral("import"), QStringLiteral("-") }, r.salida).codigo, 0);
        QCOMPARE(ejecuta(otro, { QStringLiteral("export") }).salida, r.salida);
    }

    void importaMalformadoNoAplicaNada()
    {
        const QString almacen = nuevoAlmacen();
        const QByteArray antes = ejecuta(almacen, { QStringLiteral("export") }).salida;
        const QString fichero = m_dir.filePath(QStringLiteral("malo.reg"));
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General]\n\"Dir\"=\"/opt\"\n"
            "\"Modo\"=dword:xyz\n");
        f.close();
        const Resultado r = ejecuta(almacen, { QStringLiteral("import"), fichero });
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.errores.contains(fichero) && r.errores.contains(QStringLiteral("línea 5")),
            qPrintable(r.errores));
        QCOMPARE(ejecuta(almacen, { QStringLiteral("export") }).salida, antes);
    }

    void ficheroQueNoSePuedeLeer()
    {
        const QString falta = m_dir.filePath(QStringLiteral("no-existe.reg"));
        const Resultado r = ejecuta(nuevoAlmacen(), { QStringLiteral("import"), falta });
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.errores.contains(falta), qPrintable(r.errores));
    }

    void almacenQueNoEsAlmacen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export") << QStringList { "export" };
        QTest::newRow("import") << QStringList { "import", fixture("muestra.reg") };
    }

    void almacenQueNoEsAlmacen()
    {
        QFETCH(QStringList, args);
        const QString almacen = nuevoAlmacen();
        const QByteArray basura = "esto no es un almacén de opciones\n";
        {
            QFile f(almacen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(basura);
        }
        const Resultado r = ejecuta(almacen, args);
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.errores.contains(almacen), qPrintable(r.errores));
        QCOMPARE(r.salida, QByteArray());
        QCOMPARE(lee(almacen), basura);
    }

    void opcionStore()
    {
        const QString almacen = nuevoAlmacen();
        const Resultado r
            = ejecuta(QString(), { QStringLiteral("--store"), almacen, QStringLiteral("export") });
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, lee(fixture("nuevo.reg")));
        QVERIFY(QFile::exists(almacen));
    }

    void uso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nada") << QStringList();
        QTest::newRow("orden desconocida") << QStringList { "borra" };
        QTest::newRow("import sin fichero") << QStringList { "import" };
        QTest::newRow("export con dos claves") << QStringList { "export", "a", "b" };
    }

    void uso()
    {
        QFETCH(QStringList, args);
        const Resultado r = ejecuta(nuevoAlmacen(), args);
        QCOMPARE(r.codigo, 2);
        QVERIFY(r.errores.contains(QStringLiteral("uso:")));
    }
};

QTEST_GUILESS_MAIN(TstTelvoraReg)
#include "tst_telvorareg.moc"
