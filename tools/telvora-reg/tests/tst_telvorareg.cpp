/*
 * Runs the telvora-reg program as a child process and checks its exit code, standard output and
 * standard error against fixture files and expected text. A test usually takes a fresh store path
 * from nuevoAlmacen(), passes it to the program through ejecuta(), and compares the Resultado that
 * comes back. State is carried from one run to the next only by the store file on disk, so the
 * order of runs inside a test matters. Where a test needs a store the program itself would not
 * write, it prepares the file beforehand, through SqliteStore, direct SQL or plain bytes.
 */
#include "platform/sqlitestore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing fixture shows up as a mismatch with
// the exported text, not as an open error.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Renames the one key or value (\a tabla "claves" or "valores") called \a de
// as only an older version could have: the store refuses such names now.
void renombra(const QString &almacen, const QString &tabla, const QString &de, const QString &a)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(almacen).constData(), &db), SQLITE_OK);
    // The folded name has to change together with the visible one; otherwise the row would hold
    // two forms that disagree.
    const QByteArray consulta = "UPDATE " + tabla.toLatin1() + " SET nombre=?1, plegado=?2 WHERE nombre=?3";
    sqlite3_stmt *s = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, consulta.constData(), -1, &s, nullptr), SQLITE_OK);
    const QByteArray textos[] = { a.toUtf8(), SqliteStore::Plegado(a).toUtf8(), de.toUtf8() };
    // SQLite numbers parameters from 1. The explicit byte count carries a NUL inside a name:
    // "a\0b" binds 3 bytes, where a length of -1 would stop after "a". SQLITE_STATIC makes no
    // copy, so textos must outlive the statement.
    for (int i = 0; i < 3; ++i)
        sqlite3_bind_text(s, i + 1, textos[i].constData(), int(textos[i].size()), SQLITE_STATIC);
    // The result and the row count are kept, and checked only after the statement and the
    // connection are closed, because a failing QCOMPARE returns at once.
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    const int cambios = sqlite3_changes(db);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_DONE);
    // Exactly one row must match: 0 would mean the name was not there, and more would mean it was
    // not unique in the table.
    QCOMPARE(cambios, 1);
}

// A codigo of -1 means the program did not start or crashed. The output stays as raw bytes for
// exact comparison with the fixtures, while the errors are decoded from UTF-8 for text searches.
struct Resultado {
    int codigo = -1;
    QByteArray salida;
    QString errores;
};

} // namespace

/// Runs the real telvora-reg against stores in a temporary folder.
class TestTelvoraReg : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the first store is almacen1.sqlite and no two calls share a file.
    int m_n = 0;

    // Gives only a path and creates nothing: telvora-reg itself creates a missing store.
    QString nuevoAlmacen() { return m_dir.filePath(QStringLiteral("almacen%1.sqlite").arg(++m_n)); }

    static Resultado ejecuta(const QString &almacen, const QStringList &args, const QByteArray &entrada = {},
        const QString &idioma = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TELVORA_STORE"), almacen);
        // LC_ALL outranks LANG and the other LC_ variables, so this one entry sets the child's
        // locale.
        if (!idioma.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), idioma);
        return ejecuta(QStringLiteral(TELVORA_REG), args, entrada, env);
    }

    /// Runs \a programa to its end with \a entrada on its standard input.
    static Resultado ejecuta(const QString &programa, const QStringList &args, const QByteArray &entrada,
        const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa, args);
        if (!p.waitForStarted())
            return {};
        p.write(entrada);
        // Sends end of file. Without it "import -", which reads its input to the end, would go on
        // waiting.
        p.closeWriteChannel();
        p.waitForFinished(30000);
        Resultado r;
        // After a crash exitCode() is not meaningful, so -1 takes its place and cannot be confused
        // with a status of the program.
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
        // Export opens an existing store for reading only, but a missing one takes the creating
        // path, so the file is there afterwards.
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
        // The heading carries the full path even when the key was asked for by its relative name.
        // A key without values gives just its heading and a blank line.
        QCOMPARE(r.salida,
            QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Tarifas]\n\n"));
    }

    void exportaClaveQueNoExiste()
    {
        const Resultado r = ejecuta(nuevoAlmacen(), { QStringLiteral("export"), QStringLiteral("NoEstá") });
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.errores.contains(QStringLiteral("NoEstá")), qPrintable(r.errores));
        // The program writes to standard output only once the whole export has succeeded, so a
        // failure leaves it empty.
        QCOMPARE(r.salida, QByteArray());
    }

    // Import into an empty store, then export: the same file, byte for byte.
    void importaYExporta()
    {
        const QString almacen = nuevoAlmacen();
        Resultado r = ejecuta(almacen, { QStringLiteral("import"), fixture("muestra.reg") });
        // Compared before the exit code, so that a failed import shows its message in the test
        // log.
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

    void importaMalformadoNoAplicaNada_data()
    {
        QTest::addColumn<QByteArray>("lineas");
        QTest::addColumn<int>("linea");
        QTest::newRow("dword malo") << QByteArray("\"Modo\"=dword:xyz\n") << 5;
        // QByteArrayLiteral keeps the bytes after the NUL; a QByteArray built from a plain char
        // pointer would end at "Mo. The good line after the bad one must not shift the number
        // reported.
        QTest::newRow("NUL en un nombre") << QByteArrayLiteral("\"Mo\0do\"=\"1\"\n\"Otro\"=\"2\"\n") << 5;
    }

    void importaMalformadoNoAplicaNada()
    {
        QFETCH(QByteArray, lineas);
        QFETCH(int, linea);
        const QString almacen = nuevoAlmacen();
        // This first export also creates the store, so the defaults are already in place when the
        // import runs.
        const QByteArray antes = ejecuta(almacen, { QStringLiteral("export") }).salida;
        const QString fichero = m_dir.filePath(QStringLiteral("malo.reg"));
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General]\n\"Dir\"=\"/opt\"\n"
            + lineas);
        // Closing flushes the buffered text, which the child process is about to read.
        f.close();
        const Resultado r = ejecuta(almacen, { QStringLiteral("import"), fichero });
        QVERIFY(r.codigo != 0);
        // The message reaches its end.
        QVERIFY2(r.errores.contains(fichero) && r.errores.contains(QStringLiteral("línea %1").arg(linea))
                && r.errores.endsWith(QStringLiteral("no se ha importado nada.\n")),
            qPrintable(r.errores));
        QCOMPARE(ejecuta(almacen, { QStringLiteral("export") }).salida, antes);
    }

    // A store written before names were checked may hold a name that no line
    // of the file can carry: the export leaves it out, says so, ends with 3,
    // and the file holds the rest. A file that deletes the name repairs it.
    void exportaAlmacenConNombreQueNoCabe_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("visto");
        QTest::addColumn<QByteArray>("arreglo");
        const QByteArray general = "[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General]\n";
        // The length 3 keeps the NUL in the name. The arreglo column is the body of a file that
        // deletes the name: "name"=- removes a value, and [-path] removes a key.
        QTest::newRow("NUL en un valor") << "valores" << QString::fromUtf8("a\0b", 3) << "\"a<NUL>b\""
                                         << general + QByteArrayLiteral("\"a\0b\"=-\n");
        QTest::newRow("CR en un valor") << "valores"
                                        << "a\rb"
                                        << "\"a<CR>b\"" << general + "\"a\rb\"=-\n";
        QTest::newRow("NUL en una clave")
            << "claves" << QString::fromUtf8("a\0b", 3) << "General\\a<NUL>b y lo que cuelga de ella"
            << QByteArrayLiteral("[-HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General\\a\0b]\n");
    }

    void exportaAlmacenConNombreQueNoCabe()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, nombre);
        QFETCH(QString, visto);
        QFETCH(QByteArray, arreglo);
        const QString almacen = nuevoAlmacen();
        {
            // The inner scope closes this connection before renombra() opens the same file with
            // its own.
            SqliteStore s;
            QVERIFY(s.Abre(almacen));
            KeyValueStore::Key k, sub;
            QVERIFY(s.AbreClave(
                KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), k));
            QVERIFY(s.GrabaTexto(k, QStringLiteral("Antes"), QStringLiteral("1")));
            // aXb is a lawful placeholder, used for a value here and for a key below. Later
            // renombra() changes it in one table only, and the other stays as a control.
            QVERIFY(s.GrabaTexto(k, QStringLiteral("aXb"), QStringLiteral("2")));
            QVERIFY(s.GrabaTexto(k, QStringLiteral("Después"), QStringLiteral("3")));
            QVERIFY(s.CreaClave(k, QStringLiteral("aXb\\Dentro"), sub));
            QVERIFY(s.GrabaTexto(sub, QStringLiteral("x"), QStringLiteral("4")));
        }
        renombra(almacen, tabla, QStringLiteral("aXb"), nombre);

        const Resultado r = ejecuta(almacen, { QStringLiteral("export") });
        QCOMPARE(r.codigo, 3);
        QVERIFY2(r.errores.contains(visto) && r.errores.endsWith(QStringLiteral("REGEDIT4.\n")),
            qPrintable(r.errores));
        // With the value renamed, the key aXb and its "x" are still exported. With the key
        // renamed, the value aXb stays and "x" is lost along with its parent key.
        const bool esValor = tabla == QLatin1String("valores");
        QVERIFY(r.salida.contains(esValor ? "\"Antes\"=\"1\"\n\"Después\"=\"3\"\n"
                                          : "\"Antes\"=\"1\"\n\"aXb\"=\"2\"\n\"Después\"=\"3\"\n"));
        QCOMPARE(r.salida.contains("\"x\"=\"4\""), esValor);

        const Resultado arreglado
            = ejecuta(almacen, { QStringLiteral("import"), QStringLiteral("-") }, "REGEDIT4\n\n" + arreglo);
        QVERIFY2(arreglado.codigo == 0, qPrintable(arreglado.errores));
        const Resultado despues = ejecuta(almacen, { QStringLiteral("export") });
        QCOMPARE(despues.codigo, 0);
        QCOMPARE(despues.errores, QString());
        // Deleting the bad name changes nothing in the output, since the first export had already
        // left it out.
        QCOMPARE(despues.salida, r.salida);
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

    void almacenEnSistemaDeSoloLectura()
    {
        // A store on a file system mounted read-only (a backup, a rescue
        // disk): export reads it; import names the real cause.
        QTemporaryDir carpeta;
        // The store gets a folder of its own because the whole folder is mounted read-only below.
        const QString almacen = carpeta.filePath(QStringLiteral("Telvora-2.0.sqlite"));
        // Filled while the folder can still be written; the export that follows is the reference
        // for the read-only one.
        QCOMPARE(ejecuta(almacen, { QStringLiteral("import"), fixture("muestra.reg") }).codigo, 0);
        const Resultado antes = ejecuta(almacen, { QStringLiteral("export") });
        QCOMPARE(antes.codigo, 0);
        const auto enSoloLectura = [&](const QString &orden) {
            // A private mount namespace, where the folder is bound over itself read-only.
            const QString guion
                = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" "
                                 "\"$1\" || exit 99; shift; exec \"$@\"");
            // With -m the mounts live in a new namespace and vanish with it. An ordinary user also
            // needs -r, which maps them to root in a new user namespace where mounting is allowed.
            QStringList args { QStringLiteral("-m") };
            if (::geteuid() != 0)
                args.prepend(QStringLiteral("-r"));
            // After the script, "sh" fills $0 and the folder is $1. The shift drops the folder, so
            // exec runs telvora-reg with the remaining arguments and its exit code comes back
            // unchanged.
            args << QStringLiteral("sh") << QStringLiteral("-c") << guion << QStringLiteral("sh")
                 << carpeta.path() << QStringLiteral(TELVORA_REG) << QStringLiteral("--store") << almacen
                 << orden;
            if (orden == QLatin1String("import"))
                args << fixture("muestra.reg");
            return ejecuta(QStringLiteral("unshare"), args, {}, QProcessEnvironment::systemEnvironment());
        };
        const Resultado exportado = enSoloLectura(QStringLiteral("export"));
        // 99 is the script's own code for a failed mount, and -1 means unshare did not start. When
        // unshare itself refuses, its code could be mistaken for a failure of telvora-reg, so its
        // message is checked too.
        if (exportado.codigo == 99 || exportado.codigo == -1
            || exportado.errores.startsWith(QLatin1String("unshare")))
            QSKIP("no private mount namespace here to mount a folder read-only");
        QCOMPARE(exportado.errores, QString());
        QCOMPARE(exportado.codigo, 0);
        QCOMPARE(exportado.salida, antes.salida);

        const Resultado importado = enSoloLectura(QStringLiteral("import"));
        QCOMPARE(importado.codigo, 1);
        QVERIFY2(importado.errores.contains(almacen)
                && importado.errores.contains(QString::fromLocal8Bit(std::strerror(EROFS))),
            qPrintable(importado.errores));
    }

    void opcionStore()
    {
        const QString almacen = nuevoAlmacen();
        // The path reaches the program through --store alone, not through TELVORA_STORE.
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
        // Export takes at most one key, so with the command word these three arguments are one too
        // many.
        QTest::newRow("export con dos claves") << QStringList { "export", "a", "b" };
    }

    void uso()
    {
        QFETCH(QStringList, args);
        const Resultado r = ejecuta(nuevoAlmacen(), args);
        QCOMPARE(r.codigo, 2);
        QVERIFY(r.errores.contains(QStringLiteral("uso:")));
    }

    void ayudaEnCastellano_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << "C";
        QTest::newRow("inglés") << "en_US.UTF-8";
    }

    void ayudaEnCastellano()
    {
        // Qt's own part of "--help" speaks Spanish too, whatever the system's language.
        QFETCH(QString, idioma);
        const Resultado r = ejecuta(nuevoAlmacen(), { QStringLiteral("--help") }, {}, idioma);
        QCOMPARE(r.codigo, 0);
        const QString texto = QString::fromUtf8(r.salida);
        QVERIFY2(texto.startsWith(QStringLiteral("Uso: ")), qPrintable(texto.left(80)));
        QVERIFY(!texto.contains(QStringLiteral("Usage:")) && !texto.contains(QStringLiteral("Options:")));
        QVERIFY2(!texto.contains(QStringLiteral("Displays help")), qPrintable(texto));
    }
};

// Builds a main() with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTelvoraReg)
#include "tst_telvorareg.moc"
