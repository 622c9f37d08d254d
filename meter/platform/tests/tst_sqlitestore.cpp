/*
 * Checks the key and value store kept in a SQLite file: where the file lives, what a new one
 * holds, which files are refused, and how keys, values, handles and batches behave. Most tests
 * take a new path from nuevaRuta(), open a store on it and work from a handle to its root key.
 * Several also look at the file through sql(), a separate SQLite connection, and so see only what
 * the store has committed. The last test starts a separate writer process and kills it, for which
 * the build must supply the STORE_WRITER path.
 */
#include "platform/sqlitestore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

using Key = KeyValueStore::Key;
// A predefined handle that needs no AbreClave, though it works only while the store is open.
constexpr Key HKCU = KeyValueStore::ClaveUsuarioActual;

Q_DECLARE_METATYPE(KeyValueStore::Tipo)

namespace {

QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    // An unreadable file gives empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    // Truncating matters when a valid store is written back shorter, as in the "mitad" case: none
    // of its old tail may remain.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Runs SQL on a file directly, for building foreign files and looking inside.
QString sql(const QString &ruta, const QString &consulta)
{
    sqlite3 *db = nullptr;
    // SQLite creates the file when it is missing, which the cases that build foreign databases
    // rely on. It does not create the folder.
    sqlite3_open(QFile::encodeName(ruta).constData(), &db);
    QString resultado;
    sqlite3_exec(
        db, consulta.toUtf8().constData(),
        [](void *r, int n, char **v, char **) {
            // Runs once for each result row and joins the columns with a bar: a row of 1 and NULL
            // becomes "1|NULL" and a line break. Returning 0 lets the query go on; another value
            // would abort it.
            auto *s = static_cast<QString *>(r);
            for (int i = 0; i < n; ++i)
                s->append(QString::fromUtf8(v[i] ? v[i] : "NULL"))
                    .append(QLatin1Char(i + 1 < n ? '|' : '\n'));
            return 0;
        },
        &resultado, nullptr);
    sqlite3_close(db);
    // Dropping the last line break lets a single value be compared directly, as with "wal". A
    // query without rows gives an empty string, which the foreign key check relies on.
    return resultado.trimmed();
}

QStringList subclaves(SqliteStore &s, Key k)
{
    QStringList out;
    QString n;
    // Indexes run from 0 until the store says there is no such subkey, so a key without subkeys
    // gives an empty list.
    for (int i = 0; s.EnumeraClave(k, i, n); ++i)
        out << n;
    return out;
}

QStringList valores(SqliteStore &s, Key k)
{
    QStringList out;
    QString n;
    QVariant v;
    KeyValueStore::Tipo t;
    // The value and its type are only needed to make the call; the list holds the names, in the
    // order the store enumerates them.
    for (int i = 0; s.EnumeraValor(k, i, n, v, t); ++i)
        out << n;
    return out;
}

} // namespace

class TestSqliteStore : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test, and it is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    int m_n = 0;
    // Each call names a file in another subfolder, s1, s2 and so on, which is not created here.
    // The store makes it when it opens; a test that puts a file there itself has to call mkpath
    // first.
    QString nuevaRuta() { return m_dir.filePath(QStringLiteral("s%1/Telvora-2.0.sqlite").arg(++m_n)); }

    // A fresh store and a handle to its root.
    static int modo(const QString &ruta)
    {
        struct stat st = {};
        // Keeps only the nine permission bits. A file that cannot be examined gives -1, which
        // equals no mode.
        return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // Without a path it opens a new store; with one it can reopen a file from an earlier step. The
    // handle in raiz belongs to s and ends with it.
    void abreRaiz(SqliteStore &s, Key &raiz, const QString &ruta = {})
    {
        QString error;
        QVERIFY2(s.Abre(ruta.isEmpty() ? nuevaRuta() : ruta, &error), qPrintable(error));
        QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz(), raiz));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void rutaPorDefecto()
    {
        const QByteArray store = qgetenv("TELVORA_STORE"), xdg = qgetenv("XDG_CONFIG_HOME");
        // The three sources are tried by rank: TELVORA_STORE is the whole file path,
        // XDG_CONFIG_HOME only the folder above Arvenor, and ~/.config is the last resort. Each
        // variable is unset in turn to let the next source show.
        qputenv("TELVORA_STORE", "/tmp/x.sqlite");
        QCOMPARE(SqliteStore::RutaPorDefecto(), QStringLiteral("/tmp/x.sqlite"));
        qunsetenv("TELVORA_STORE");
        qputenv("XDG_CONFIG_HOME", "/algun/sitio");
        QCOMPARE(SqliteStore::RutaPorDefecto(), QStringLiteral("/algun/sitio/Arvenor/Telvora-2.0.sqlite"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(SqliteStore::RutaPorDefecto(),
            QDir::homePath() + QStringLiteral("/.config/Arvenor/Telvora-2.0.sqlite"));
        qputenv("TELVORA_STORE", store);
        qputenv("XDG_CONFIG_HOME", xdg);
        if (store.isEmpty())
            qunsetenv("TELVORA_STORE");
    }

    void archivoNuevo()
    {
        const QString ruta = nuevaRuta(); // its folder does not exist yet
        QVERIFY(!QFileInfo::exists(QFileInfo(ruta).path()));
        SqliteStore s;
        Key raiz;
        abreRaiz(s, raiz, ruta);
        QVERIFY(QFileInfo::exists(ruta));
        QCOMPARE(subclaves(s, HKCU), QStringList { QStringLiteral("Software") });
        QCOMPARE(subclaves(s, raiz),
            (QStringList { "Conexiones", "General", "Inicio", "Pantalla", "Programas", "Tarifas" }));
        // Neither count can be -1, so the checks below prove that InfoClave filled them in.
        int nk = -1, nv = -1;
        QVERIFY(s.InfoClave(raiz, nk, nv));
        QCOMPARE(nk, 6);
        QCOMPARE(nv, 0);
        for (const QString &n : SqliteStore::ClavesDeInstalacion()) {
            Key k;
            QVERIFY(s.AbreClave(raiz, n, k));
            QVERIFY(s.InfoClave(k, nk, nv));
            QCOMPARE(nk, 0);
            // Only the logon dialog's password choice comes with the installation.
            QCOMPARE(nv, n == QLatin1String("Conexiones") ? 1 : 0);
            QVERIFY(s.CierraClave(k));
        }
        Key conexiones;
        QString guardar;
        QVERIFY(s.AbreClave(raiz, QStringLiteral("Conexiones"), conexiones));
        // The stored name is GuardarContraseñas; asking in capitals also shows that ñ and Ñ match.
        QVERIFY(s.LeeTexto(conexiones, QStringLiteral("GUARDARCONTRASEÑAS"), guardar, QString()));
        QCOMPARE(guardar, QStringLiteral("0"));
        // The journal mode is recorded in the file, so this separate connection reports what the
        // store chose.
        QCOMPARE(sql(ruta, "PRAGMA journal_mode"), QStringLiteral("wal"));
        // Nothing left beside it of its making.
        const QStringList junto = QDir(QFileInfo(ruta).path()).entryList(QDir::Files);
        // The store is still open, so its -wal and -shm files may be here too; they begin with the
        // same name and pass.
        for (const QString &f : junto)
            QVERIFY2(f.startsWith(QLatin1String("Telvora-2.0.sqlite")) && !f.contains(QLatin1String("nuevo")),
                qPrintable(f));
    }

    void modosPrivados()
    {
        // Phone numbers and call totals: for their owner's eyes only, whatever
        // the umask; a store that exists keeps the mode it was given.
        const mode_t antes = ::umask(022);
        // Two folder levels are missing, and both must be made private. Under umask 022 a plain
        // creation would give 0644 for files and 0755 for folders, so the expected modes cannot
        // come from the umask.
        const QString carpeta = m_dir.filePath(QStringLiteral("privado/Arvenor"));
        const QString ruta = carpeta + QStringLiteral("/Telvora-2.0.sqlite");
        {
            SqliteStore s;
            Key raiz;
            abreRaiz(s, raiz, ruta);
            QVERIFY(s.GrabaTexto(raiz, QStringLiteral("Valor"), QStringLiteral("x")));
            // The -wal and -shm files are there while the store is open and has written, so they
            // are examined before the block closes it.
            for (const QString &f : { ruta, ruta + QStringLiteral("-wal"), ruta + QStringLiteral("-shm") })
                QCOMPARE(modo(f), 0600);
            for (const QString &c : { carpeta, QFileInfo(carpeta).path() })
                QCOMPARE(modo(c), 0700);
        }
        // The first store is closed by now; its owner opens up the file by hand, and the next open
        // and write must not set it back to 0600.
        QVERIFY(::chmod(QFile::encodeName(ruta).constData(), 0644) == 0);
        {
            SqliteStore s;
            Key raiz;
            abreRaiz(s, raiz, ruta);
            QVERIFY(s.GrabaTexto(raiz, QStringLiteral("Valor"), QStringLiteral("y")));
        }
        QCOMPARE(modo(ruta), 0644);
        ::umask(antes);
    }

    void sinRaizSeQuedaSinRaiz()
    {
        const QString ruta = nuevaRuta();
        {
            SqliteStore s;
            QVERIFY(s.Abre(ruta));
            // Deletes only the last key of the path, so the Telvora key above it remains, as the
            // end of the test checks.
            QVERIFY(s.BorraClave(HKCU, SqliteStore::RutaRaiz()));
        }
        SqliteStore s;
        QVERIFY(s.Abre(ruta));
        Key k;
        // The installation's keys belong to a new file only. Opening an existing one must not
        // bring back a root that was deleted.
        QVERIFY(!s.AbreClave(HKCU, SqliteStore::RutaRaiz(), k));
        QVERIFY(s.AbreClave(HKCU, QStringLiteral("Software\\Arvenor\\Telvora"), k));
        QCOMPARE(subclaves(s, k), QStringList());
    }

    void archivosNoValidos_data()
    {
        // Each word selects the branch of archivosNoValidos that builds the file; the row names
        // are only for the log.
        QTest::addColumn<QString>("tipo");
        QTest::newRow("basura") << "basura";
        QTest::newRow("vacío") << "vacio";
        QTest::newRow("texto") << "texto";
        QTest::newRow("cabecera SQLite sola") << "cabecera";
        QTest::newRow("truncado a la mitad") << "mitad";
        QTest::newRow("truncado a una página") << "pagina";
        QTest::newRow("página dañada") << "danado";
        QTest::newRow("SQLite de otro programa") << "ajeno";
        QTest::newRow("SQLite de otro programa en WAL") << "ajenowal";
        QTest::newRow("nuestro id sin tablas") << "sintablas";
        QTest::newRow("otra versión") << "version";
    }

    void archivosNoValidos()
    {
        QFETCH(QString, tipo);
        const QString ruta = nuevaRuta();
        QDir().mkpath(QFileInfo(ruta).path());
        // Builds a real store at ruta and closes it on return, so that the caller can cut or patch
        // a finished file. The 400 values of 200 characters come to 80000 characters, well above
        // the eight pages of 4096 bytes, 32768 in all, that the size check asks for.
        auto almacenValido = [&] {
            SqliteStore s;
            Key raiz, k;
            QVERIFY(s.Abre(ruta));
            QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz(), raiz));
            QVERIFY(s.CreaClave(raiz, QStringLiteral("Conexiones\\Mucho"), k));
            // One batch makes the 400 writes a single transaction, so none of them waits for a
            // commit of its own.
            QVERIFY(s.Lote([&] {
                for (int i = 0; i < 400; ++i)
                    if (!s.GrabaTexto(k, QStringLiteral("Valor%1").arg(i), QString(200, QLatin1Char('x'))))
                        return false;
                return true;
            }));
        };
        if (tipo == "basura") {
            QByteArray b;
            // A fixed pattern, the same on every run. It begins with 0D FC, which is not how a
            // SQLite file starts.
            for (int i = 0; i < 5000; ++i)
                b.append(char((i * 7919 + 13) & 0xff));
            escribe(ruta, b);
        } else if (tipo == "vacio") {
            // SQLite itself takes a file of zero bytes for an empty database, so the store has to
            // refuse this one on its own account.
            escribe(ruta, {});
        } else if (tipo == "texto") {
            escribe(ruta, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n");
        } else if (tipo == "cabecera" || tipo == "mitad" || tipo == "pagina" || tipo == "danado") {
            almacenValido();
            QByteArray b = contenido(ruta);
            QVERIFY(b.size() > 8 * 4096);
            // Closing the store has moved its log into the main file. The bytes in b are therefore
            // the whole store, and no log is left from which SQLite could repair the damaged copy.
            QVERIFY(!QFileInfo::exists(ruta + "-wal"));
            // The SQLite file header is 100 bytes long, so the first cut leaves nothing else. The
            // cut at 4096 leaves one page. The last case keeps the size and overwrites 12 bytes at
            // 5 * 4096 = 20480, the start of the sixth page, so the header still looks right.
            if (tipo == "cabecera")
                b.truncate(100);
            else if (tipo == "mitad")
                b.truncate(b.size() / 2);
            else if (tipo == "pagina")
                b.truncate(4096);
            else
                b.replace(5 * 4096, 12, QByteArray(12, '\xff')); // a b-tree page header
            escribe(ruta, b);
        } else if (tipo == "ajeno") {
            sql(ruta, "CREATE TABLE clientes(nombre TEXT); INSERT INTO clientes VALUES('Ana');");
        } else if (tipo == "ajenowal") {
            sql(ruta, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);");
        } else if (tipo == "sintablas") {
            // The numbers in the header are set, but the file holds only a table t: the numbers
            // alone must not make it pass for a store.
            sql(ruta, "PRAGMA application_id=1414943303; PRAGMA user_version=1; CREATE TABLE t(x);");
        } else if (tipo == "version") {
            almacenValido();
            // All but the version number is that of a valid store, so the refusal can only come
            // from the version.
            sql(ruta, "PRAGMA user_version=99");
        }
        const QByteArray antes = contenido(ruta);
        // Opening a database in WAL mode can create -wal and -shm files next to it. The folder's
        // list of files is kept as well as the bytes, so that such traces show.
        const QStringList ficherosAntes = QDir(QFileInfo(ruta).path()).entryList(QDir::Files);

        SqliteStore s;
        QString error;
        QVERIFY(!s.Abre(ruta, &error));
        // The message must name the file, and ultimoError() must keep the same text for callers
        // that passed no pointer.
        QVERIFY2(error.contains(ruta), qPrintable(error));
        QCOMPARE(s.ultimoError(), error);
        QVERIFY(!s.estaAbierto());
        Key k;
        // After a refused open the object behaves as a closed store: calls fail even on HKCU,
        // which needs no opening otherwise, and a batch fails although its function returns true.
        QVERIFY(!s.AbreClave(HKCU, SqliteStore::RutaRaiz(), k));
        QVERIFY(!s.AbreClave(HKCU, QString(), k));
        QVERIFY(!s.CreaClave(HKCU, QStringLiteral("Software"), k));
        QVERIFY(!s.GrabaTexto(HKCU, QStringLiteral("x"), QStringLiteral("y")));
        QVERIFY(!s.Lote([] { return true; }));
        QVERIFY(!s.CierraClave(HKCU));

        // A refused file may be somebody else's data, so it must be left byte for byte as it was.
        QCOMPARE(contenido(ruta), antes);
        QCOMPARE(QDir(QFileInfo(ruta).path()).entryList(QDir::Files), ficherosAntes);
    }

    void carpetaNoEsFichero()
    {
        const QString ruta = nuevaRuta();
        // Makes a folder at the very path where the store's file should be.
        QDir().mkpath(ruta);
        SqliteStore s;
        QString error;
        QVERIFY(!s.Abre(ruta, &error));
        QVERIFY(error.contains(ruta));
    }

    void sinAbrirTodoFalla()
    {
        SqliteStore s;
        Key k;
        QString t;
        QVariant v;
        int a, b;
        QVERIFY(!s.AbreClave(HKCU, QString(), k));
        QVERIFY(!s.CreaClave(HKCU, QStringLiteral("x"), k));
        QVERIFY(!s.GrabaTexto(HKCU, QStringLiteral("x"), QStringLiteral("y")));
        // A read that fails returns false and still fills the output with the caller's default.
        QVERIFY(!s.LeeTexto(HKCU, QStringLiteral("x"), t, QStringLiteral("d")));
        QCOMPARE(t, QStringLiteral("d"));
        QVERIFY(!s.LeeValor(HKCU, QStringLiteral("x"), v, 7));
        QCOMPARE(v, QVariant(7));
        QVERIFY(!s.InfoClave(HKCU, a, b));
        QVERIFY(!s.EnumeraClave(HKCU, 0, t));
    }

    void mayusculas_data()
    {
        QTest::addColumn<QString>("creado");
        QTest::addColumn<QString>("buscado");
        QTest::addColumn<bool>("igual");
        QTest::newRow("ASCII") << "CASA"
                               << "casa" << true;
        QTest::newRow("mixto") << "GuardarConfiguracionAlSalir"
                               << "guardarconfiguracionalsalir" << true;
        QTest::newRow("Á") << "ÁRBOL"
                           << "árbol" << true;
        QTest::newRow("Ñ y Ú") << "Ñandú"
                               << "ÑANDÚ" << true;
        QTest::newRow("ñ en medio") << "AñadirIVA"
                                    << "AÑADIRIVA" << true;
        QTest::newRow("Ç") << "ça"
                           << "ÇA" << true;
        QTest::newRow("griego") << "Ωμέγα"
                                << "ΩΜΈΓΑ" << true;
        // Both small sigmas, σ and ς, become Σ in capitals, so comparing in capitals finds a
        // match. Turning each Σ into σ would not, as the word searched for ends in ς.
        QTest::newRow("sigma final") << "ΛΟΓΟΣ"
                                     << "λογος" << true;
        QTest::newRow("cirílico") << "Привет"
                                  << "ПРИВЕТ" << true;
        // Only case is ignored; a letter with an accent is a different letter.
        QTest::newRow("acento distinto") << "árbol"
                                         << "arbol" << false;
        QTest::newRow("más largo") << "casa"
                                   << "casas" << false;
    }

    void mayusculas()
    {
        QFETCH(QString, creado);
        QFETCH(QString, buscado);
        QFETCH(bool, igual);
        SqliteStore s;
        Key raiz, k, k2;
        abreRaiz(s, raiz);
        QVERIFY(s.CreaClave(raiz, creado, k));
        QCOMPARE(s.AbreClave(raiz, buscado, k2), igual);
        // When the names match this opens the key made above, otherwise it makes a second one. So
        // k and k2 lead to the same key exactly when igual is true, and the value written through
        // k2 is visible through k only then.
        QVERIFY(s.CreaClave(raiz, buscado, k2));
        QVERIFY(s.GrabaTexto(k2, QStringLiteral("x"), QStringLiteral("uno")));
        QString t;
        QCOMPARE(s.LeeTexto(k, QStringLiteral("x"), t, {}), igual);
        const QStringList claves = subclaves(s, raiz);
        // The key keeps the spelling it was created with, even after being asked for in another
        // case.
        QCOMPARE(claves.contains(creado), true);
        QCOMPARE(claves.contains(buscado), !igual);
        // Six keys come with the installation, plus one when the names match and two when they do
        // not.
        QCOMPARE(claves.size(), igual ? 7 : 8);

        // Values: the name keeps its first case; a rewrite is the same value.
        Key v;
        QVERIFY(s.CreaClave(raiz, QStringLiteral("Valores"), v));
        QVERIFY(s.GrabaTexto(v, creado, QStringLiteral("1")));
        QVERIFY(s.GrabaTexto(v, buscado, QStringLiteral("2")));
        QCOMPARE(valores(s, v), (igual ? QStringList { creado } : QStringList { creado, buscado }));
        QVERIFY(s.LeeTexto(v, creado, t, {}));
        // With matching names the second write replaced the first value; otherwise each name holds
        // its own.
        QCOMPARE(t, igual ? QStringLiteral("2") : QStringLiteral("1"));
        // Deleting goes by the same comparison: it removes the only value when the names match,
        // and just the second one when they do not.
        QCOMPARE(s.BorraValor(v, buscado), true);
        QCOMPARE(valores(s, v), igual ? QStringList() : QStringList { creado });
    }

    void ordenSubclaves_data()
    {
        QTest::addColumn<QStringList>("creadas");
        QTest::addColumn<QStringList>("enumeradas");
        QTest::newRow("mayúsculas mezcladas") << QStringList { "beta", "Alfa", "gamma", "Delta" }
                                              << QStringList { "Alfa", "beta", "Delta", "gamma" };
        // The underscore is 5F, after the capital letters (41 to 5A) and before the small ones (61
        // to 7A). It comes last only if names are compared in capitals; in small letters it would
        // come first.
        QTest::newRow("como el registro: en mayúsculas")
            << QStringList { "_x", "zeta", "Alfa" } << QStringList { "Alfa", "zeta", "_x" };
        // Á is U+00C1, beyond Z at U+005A. The order is that of the character codes, not of a
        // Spanish dictionary.
        QTest::newRow("acentos tras las letras sin acento")
            << QStringList { "Árbol", "zona", "arco" } << QStringList { "arco", "zona", "Árbol" };
        // Names are compared character by character and not as numbers, so "10" comes before "2".
        QTest::newRow("números") << QStringList { "Telvora", "Hoy", "10", "2" }
                                 << QStringList { "10", "2", "Hoy", "Telvora" };
    }

    void ordenSubclaves()
    {
        QFETCH(QStringList, creadas);
        QFETCH(QStringList, enumeradas);
        SqliteStore s;
        Key raiz, c, k;
        abreRaiz(s, raiz);
        // The installation has already made this key, without subkeys, so the call opens it and
        // the list below holds only the row's names.
        QVERIFY(s.CreaClave(raiz, QStringLiteral("Conexiones"), c));
        for (const QString &n : creadas) {
            QVERIFY(s.CreaClave(c, n, k));
            QVERIFY(s.CierraClave(k));
        }
        QCOMPARE(subclaves(s, c), enumeradas);
        QString n;
        // The last valid index is one less than the number of subkeys; that number itself and -1
        // must both fail.
        QVERIFY(!s.EnumeraClave(c, int(creadas.size()), n));
        QVERIFY(!s.EnumeraClave(c, -1, n));
    }

    void ordenValores()
    {
        SqliteStore s;
        Key raiz, k;
        abreRaiz(s, raiz);
        QVERIFY(s.AbreClave(raiz, QStringLiteral("General"), k));
        for (const char *n : { "Modo", "Dir", "Zeta", "Editor" })
            QVERIFY(s.GrabaTexto(k, QString::fromLatin1(n), QStringLiteral("1")));
        // Values come in the order they were first written, unlike subkeys, which come sorted by
        // name.
        QCOMPARE(valores(s, k), (QStringList { "Modo", "Dir", "Zeta", "Editor" }));
        // Rewriting keeps the place, in another type and another case too.
        QVERIFY(s.GrabaTexto(k, QStringLiteral("DIR"), QStringLiteral("2")));
        QVERIFY(s.GrabaValor(k, QStringLiteral("modo"), 7u, KeyValueStore::TipoNumero));
        QCOMPARE(valores(s, k), (QStringList { "Modo", "Dir", "Zeta", "Editor" }));
        // Deleted and written again: last.
        QVERIFY(s.BorraValor(k, QStringLiteral("Modo")));
        QVERIFY(!s.BorraValor(k, QStringLiteral("Modo")));
        QVERIFY(s.GrabaTexto(k, QStringLiteral("Modo"), QStringLiteral("1")));
        QCOMPARE(valores(s, k), (QStringList { "Dir", "Zeta", "Editor", "Modo" }));
        QString n;
        QVariant v;
        KeyValueStore::Tipo t;
        QVERIFY(s.EnumeraValor(k, 0, n, v, t));
        // Place 0 is now Dir. The "2" was written under the name DIR, so this also shows that the
        // rewrite reached the same value.
        QCOMPARE(v, QVariant(QStringLiteral("2")));
        QCOMPARE(t, KeyValueStore::TipoTexto);
        QVERIFY(!s.EnumeraValor(k, 4, n, v, t));
        QVERIFY(!s.EnumeraValor(k, -1, n, v, t));
        int nk, nv;
        QVERIFY(s.InfoClave(k, nk, nv));
        QCOMPARE(nk, 0);
        QCOMPARE(nv, 4);
    }

    void bytes_data()
    {
        // Each row writes valor with the call named in via and expects three things: the type, the
        // stored byte count, and in leido what LeeValor gives back.
        QTest::addColumn<QString>("via");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<uint>("tipo");
        QTest::addColumn<uint>("bytes");
        QTest::addColumn<QVariant>("leido");
        const auto T = uint(KeyValueStore::TipoTexto);
        // GrabaTexto counts a closing NUL besides the UTF-8 bytes: 0 + 1 = 1 for the empty text, 3
        // + 1 = 4 for "abc" and 4 + 1 = 5 for "año", whose ñ takes two bytes.
        QTest::newRow("GrabaTexto vacío")
            << "GrabaTexto" << QVariant(QString()) << T << 1u << QVariant(QString());
        QTest::newRow("GrabaTexto abc") << "GrabaTexto" << QVariant("abc") << T << 4u << QVariant("abc");
        QTest::newRow("GrabaTexto año (UTF-8)")
            << "GrabaTexto" << QVariant("año") << T << 5u << QVariant("año");
        // The NUL inside does not shorten what is stored, 5 + 1 = 6 bytes, but reading as text
        // stops at it and gives "ab".
        QTest::newRow("GrabaTexto con NUL")
            << "GrabaTexto" << QVariant(QString::fromUtf8("ab\0cd", 5)) << T << 6u << QVariant("ab");
        QTest::newRow("GrabaTexto NUL al principio")
            << "GrabaTexto" << QVariant(QString::fromUtf8("\0x", 2)) << T << 3u << QVariant(QString());
        // GrabaValor counts only the bytes of the text and adds no NUL, so the same empty text is
        // 0 bytes here.
        QTest::newRow("GrabaValor vacío")
            << "GrabaValor" << QVariant(QString()) << T << 0u << QVariant(QString());
        QTest::newRow("GrabaValor abc") << "GrabaValor" << QVariant("abc") << T << 3u << QVariant("abc");
        QTest::newRow("GrabaValor año") << "GrabaValor" << QVariant("año") << T << 4u << QVariant("año");
        QTest::newRow("GrabaValor con NUL")
            << "GrabaValor" << QVariant(QString::fromUtf8("ab\0cd", 5)) << T << 5u << QVariant("ab");
        QTest::newRow("GrabaValor número") << "GrabaValor" << QVariant(42) << uint(KeyValueStore::TipoNumero)
                                           << 4u << QVariant::fromValue(42u);
        // Numbers are 32 bits wide and read back unsigned, so -1 returns as 0xFFFFFFFF.
        QTest::newRow("GrabaValor número -1")
            << "GrabaValor" << QVariant(-1) << uint(KeyValueStore::TipoNumero) << 4u
            << QVariant::fromValue(0xFFFFFFFFu);
        QTest::newRow("GrabaValor número máximo")
            << "GrabaValor" << QVariant(0xFFFFFFFFu) << uint(KeyValueStore::TipoNumero) << 4u
            << QVariant::fromValue(0xFFFFFFFFu);
        QTest::newRow("GrabaValor binario")
            << "GrabaValor" << QVariant(QByteArray("\x01\x00\xff", 3)) << uint(KeyValueStore::TipoBinario)
            << 3u << QVariant(QByteArray("\x01\x00\xff", 3));
        QTest::newRow("GrabaValor binario vacío")
            << "GrabaValor" << QVariant(QByteArray()) << uint(KeyValueStore::TipoBinario) << 0u
            << QVariant(QByteArray(""));
    }

    void bytes()
    {
        QFETCH(QString, via);
        QFETCH(QVariant, valor);
        QFETCH(uint, tipo);
        QFETCH(uint, bytes);
        QFETCH(QVariant, leido);
        const QString ruta = nuevaRuta();
        for (int vuelta = 0; vuelta < 2; ++vuelta) { // written, then after reopening
            SqliteStore s;
            Key raiz;
            abreRaiz(s, raiz, ruta);
            // Only the first pass writes. The second opens the same file again with a new store,
            // so its identical checks run on what was saved.
            if (vuelta == 0) {
                if (via == "GrabaTexto")
                    QVERIFY(s.GrabaTexto(raiz, QStringLiteral("v"), valor.toString()));
                else
                    QVERIFY(s.GrabaValor(raiz, QStringLiteral("v"), valor, KeyValueStore::Tipo(tipo)));
            }
            quint32 n = 0;
            KeyValueStore::Tipo t;
            QVERIFY(s.TamanoValor(raiz, QStringLiteral("v"), n, t));
            QCOMPARE(n, bytes);
            QCOMPARE(uint(t), tipo);
            QVariant v;
            QVERIFY(s.LeeValor(raiz, QStringLiteral("v"), v, QVariant()));
            // QVariant can find an int equal to an unsigned int of the same value, so the types
            // are compared apart from the values.
            QCOMPARE(v.metaType(), leido.metaType());
            QCOMPARE(v, leido);
            QString texto;
            // LeeTexto accepts text values only; for a number or binary it returns false and gives
            // the default.
            QCOMPARE(s.LeeTexto(raiz, QStringLiteral("v"), texto, QStringLiteral("def")),
                tipo == KeyValueStore::TipoTexto);
            QCOMPARE(texto, tipo == KeyValueStore::TipoTexto ? leido.toString() : QStringLiteral("def"));
            QByteArray bruto;
            QVERIFY(s.LeeBruto(raiz, QStringLiteral("v"), bruto, t));
            // The raw bytes must agree with the size that TamanoValor reported, a closing NUL
            // included where one was counted.
            QCOMPARE(quint32(bruto.size()), bytes);
        }
    }

    void tiposRechazados()
    {
        SqliteStore s;
        Key raiz;
        abreRaiz(s, raiz);
        // GrabaValor refuses type 2, although GrabaBruto further down stores it.
        QVERIFY(!s.GrabaValor(raiz, QStringLiteral("v"), QStringLiteral("abc"), KeyValueStore::Tipo(2)));
        QVERIFY(!s.GrabaValor(raiz, QStringLiteral("v"), QStringLiteral("abc"), KeyValueStore::TipoBinario));
        QVERIFY(!s.GrabaValor(raiz, QStringLiteral("v"), QStringLiteral("abc"), KeyValueStore::TipoNumero));
        // 1 << 32 is 4294967296, one more than 32 unsigned bits can hold.
        QVERIFY(!s.GrabaValor(raiz, QStringLiteral("v"), qint64(1) << 32, KeyValueStore::TipoNumero));
        // This is -2147483649, one below the smallest 32-bit signed number. Together with the row
        // above it marks both ends of the range.
        QVERIFY(
            !s.GrabaValor(raiz, QStringLiteral("v"), qint64(-1) - 0x80000000ll, KeyValueStore::TipoNumero));
        int nk, nv;
        QVERIFY(s.InfoClave(raiz, nk, nv));
        // All the refused writes used the name v, and none may have left a value behind, not even
        // an empty one.
        QCOMPARE(nv, 0);
        QString t;
        QVariant v;
        QVERIFY(!s.LeeTexto(raiz, QStringLiteral("falta"), t, QStringLiteral("def")));
        QCOMPARE(t, QStringLiteral("def"));
        QVERIFY(!s.LeeValor(raiz, QStringLiteral("falta"), v, QStringLiteral("def")));
        QCOMPARE(v, QVariant(QStringLiteral("def")));
        // A type the layer keeps but does not read (REG_EXPAND_SZ).
        QVERIFY(
            s.GrabaBruto(raiz, QStringLiteral("expand"), QByteArray("%PATH%\0", 7), KeyValueStore::Tipo(2)));
        // The value exists, yet both reads treat a type they cannot convert like a missing one:
        // false, and the default in the output.
        QVERIFY(!s.LeeValor(raiz, QStringLiteral("expand"), v, 5));
        QCOMPARE(v, QVariant(5));
        QVERIFY(!s.LeeTexto(raiz, QStringLiteral("expand"), t, QStringLiteral("def")));
        QCOMPARE(t, QStringLiteral("def"));
    }

    void brutoIdaYVuelta_data()
    {
        QTest::addColumn<uint>("tipo");
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<uint>("bytes");
        // GrabaBruto stores the bytes as given and neither adds nor removes a NUL. Text with one
        // NUL, none or two therefore makes three different values, of 4, 3 and 3 bytes.
        QTest::newRow("texto con NUL final") << 1u << QByteArray("abc\0", 4) << 4u;
        QTest::newRow("texto sin NUL") << 1u << QByteArray("abc") << 3u;
        QTest::newRow("texto con dos NUL") << 1u << QByteArray("a\0\0", 3) << 3u;
        // Numbers are stored low byte first: 2A 00 00 00 is 42.
        QTest::newRow("número") << 4u << QByteArray("\x2a\0\0\0", 4) << 4u;
        QTest::newRow("binario") << 3u << QByteArray("\0\1\2", 3) << 3u;
        QTest::newRow("multi_sz") << 7u << QByteArray("a\0b\0\0", 5) << 5u;
    }

    void brutoIdaYVuelta()
    {
        QFETCH(uint, tipo);
        QFETCH(QByteArray, datos);
        QFETCH(uint, bytes);
        SqliteStore s;
        Key raiz;
        abreRaiz(s, raiz);
        QVERIFY(s.GrabaBruto(raiz, QStringLiteral("v"), datos, KeyValueStore::Tipo(tipo)));
        QByteArray leidos;
        KeyValueStore::Tipo t;
        QVERIFY(s.LeeBruto(raiz, QStringLiteral("v"), leidos, t));
        // Bytes, type and size are checked one by one, as a changed NUL or type would not show
        // when the value is read as text.
        QCOMPARE(leidos, datos);
        QCOMPARE(uint(t), tipo);
        quint32 n;
        QVERIFY(s.TamanoValor(raiz, QStringLiteral("v"), n, t));
        QCOMPARE(n, bytes);
    }

    void persistencia()
    {
        const QString ruta = nuevaRuta();
        {
            SqliteStore s;
            Key raiz, k;
            abreRaiz(s, raiz, ruta);
            QVERIFY(s.CreaClave(raiz, QStringLiteral("Conexiones\\Mi Proveedor"), k));
            QVERIFY(s.GrabaTexto(k, QStringLiteral("Gasto"), QStringLiteral("12,5")));
            // Quotes and a backslash are ordinary characters inside a value; the backslash
            // separates keys only in key paths.
            QVERIFY(s.GrabaTexto(k, QStringLiteral("Teléfono"), QStringLiteral("\"908\" \\ 1")));
            QVERIFY(s.GrabaValor(k, QStringLiteral("N"), 3, KeyValueStore::TipoNumero));
            QVERIFY(s.GrabaValor(k, QStringLiteral("B"), QByteArray("\0\1", 2), KeyValueStore::TipoBinario));
        }
        SqliteStore s;
        Key raiz, k;
        // Handles do not outlive their store, so the root is opened anew on the same file.
        abreRaiz(s, raiz, ruta);
        // After reopening, key paths and value names are still found in any case, accented letters
        // included.
        QVERIFY(s.AbreClave(raiz, QStringLiteral("CONEXIONES\\mi proveedor"), k));
        QCOMPARE(valores(s, k), (QStringList { "Gasto", "Teléfono", "N", "B" }));
        QString t;
        QVERIFY(s.LeeTexto(k, QStringLiteral("gasto"), t, {}));
        QCOMPARE(t, QStringLiteral("12,5"));
        QVERIFY(s.LeeTexto(k, QStringLiteral("TELÉFONO"), t, {}));
        QCOMPARE(t, QStringLiteral("\"908\" \\ 1"));
        QVariant v;
        QVERIFY(s.LeeValor(k, QStringLiteral("N"), v, {}));
        QCOMPARE(v, QVariant::fromValue(3u));
        QVERIFY(s.LeeValor(k, QStringLiteral("B"), v, {}));
        QCOMPARE(v, QVariant(QByteArray("\0\1", 2)));
    }

    void caminos()
    {
        SqliteStore s;
        Key raiz, k, k2;
        abreRaiz(s, raiz);
        QVERIFY(s.CreaClave(raiz, QStringLiteral("Tarifas\\Normal\\LAV"), k));
        QVERIFY(s.GrabaTexto(k, QStringLiteral("Tramo1"), QStringLiteral("x")));
        // The absolute path from HKCU must arrive at the same key as the relative path from the
        // root, which the value read through k2 proves.
        QVERIFY(
            s.AbreClave(HKCU, QStringLiteral("software\\ARVENOR\\telvora\\2.0\\tarifas\\normal\\lav"), k2));
        QString t;
        QVERIFY(s.LeeTexto(k2, QStringLiteral("tramo1"), t, {}));
        // An empty name opens the same key again, under a handle of its own.
        Key mismo;
        QVERIFY(s.AbreClave(k2, QString(), mismo));
        QVERIFY(mismo != k2);
        QVERIFY(s.LeeTexto(mismo, QStringLiteral("Tramo1"), t, {}));
        QVERIFY(s.CierraClave(k2));
        // Closing k2 leaves the other handle to the same key working, as each handle is closed on
        // its own.
        QVERIFY(s.LeeTexto(mismo, QStringLiteral("Tramo1"), t, {}));
        // Creating an existing path opens it.
        QVERIFY(s.CreaClave(raiz, QStringLiteral("TARIFAS\\normal"), k2));
        // LAV is still there, so opening through CreaClave did not empty the existing key.
        QCOMPARE(subclaves(s, k2), QStringList { "LAV" });
        int nk, nv;
        QVERIFY(s.InfoClave(raiz, nk, nv));
        // Still the six keys of the installation: Tarifas was already among them, and the new keys
        // were made below it.
        QCOMPARE(nk, 6);
    }

    void nombresNoValidos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("vacío") << "";
        QTest::newRow("barra inicial") << "\\Nueva";
        QTest::newRow("barra final") << "Nueva\\";
        QTest::newRow("dos barras") << "Nueva\\\\Otra";
        QTest::newRow("sólo barra") << "\\";
        // Names that would not fit on one line of an exported file.
        QTest::newRow("CR") << "Nueva\r";
        // Only the second part of the path is bad. The first must not be created either, so the
        // names have to be checked before anything is written.
        QTest::newRow("LF en la segunda") << "Nueva\\Ot\nra";
        QTest::newRow("NUL") << QString::fromUtf8("Nue\0va\\Otra", 12);
    }

    void nombresNoValidos()
    {
        QFETCH(QString, nombre);
        const QString ruta = nuevaRuta();
        SqliteStore s;
        Key raiz, k = 0;
        abreRaiz(s, raiz, ruta);
        // The whole contents of both tables, taken as text, so that a stray row of any kind shows
        // in the comparison below.
        const QString antes = sql(ruta, "SELECT * FROM claves; SELECT * FROM valores;");
        QVERIFY(!s.CreaClave(raiz, nombre, k));
        // The refused call must not hand out a handle: k keeps the 0 it started with, and 0 is
        // never a valid one.
        QCOMPARE(k, Key(0));
        QVERIFY(!s.BorraClave(raiz, nombre));
        QCOMPARE(sql(ruta, "SELECT * FROM claves; SELECT * FROM valores;"), antes);
        // Opening accepts one name that creating and deleting refuse: the empty one, which gives
        // another handle to the key itself.
        QCOMPARE(s.AbreClave(raiz, nombre, k), nombre.isEmpty());
    }

    void nombresDeValorNoValidos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("CR") << "Gasto\r";
        QTest::newRow("LF") << "Gas\nto";
        QTest::newRow("NUL") << QString::fromUtf8("Gas\0to", 6);
    }

    // Every writer refuses the name and leaves the store as it was.
    void nombresDeValorNoValidos()
    {
        QFETCH(QString, nombre);
        const QString ruta = nuevaRuta();
        SqliteStore s;
        Key raiz;
        abreRaiz(s, raiz, ruta);
        const QString antes = sql(ruta, "SELECT * FROM claves; SELECT * FROM valores;");
        QVERIFY(!s.GrabaTexto(raiz, nombre, QStringLiteral("1")));
        QVERIFY(!s.GrabaValor(raiz, nombre, QStringLiteral("1"), KeyValueStore::TipoTexto));
        QVERIFY(!s.GrabaValor(raiz, nombre, 1, KeyValueStore::TipoNumero));
        QVERIFY(!s.GrabaBruto(raiz, nombre, QByteArray("\1", 1), KeyValueStore::TipoBinario));
        // A refusal has to leave a reason for the caller to show.
        QVERIFY(!s.ultimoError().isEmpty());
        QCOMPARE(sql(ruta, "SELECT * FROM claves; SELECT * FROM valores;"), antes);
        // The store goes on working after the refusals, and the same name without the bad
        // character is accepted.
        QVERIFY(s.GrabaTexto(raiz, QStringLiteral("Gasto"), QStringLiteral("1")));
    }

    void handles()
    {
        SqliteStore s;
        Key raiz, k;
        abreRaiz(s, raiz);
        QVERIFY(!s.CierraClave(12345));
        QVERIFY(!s.CierraClave(0));
        QVERIFY(s.CierraClave(HKCU)); // predefined: always open
        QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz(), k));
        QVERIFY(s.AbreClave(raiz, QStringLiteral("General"), k));
        QVERIFY(s.CierraClave(k));
        // A handle can be closed once; the second time it is unknown, like the invented number
        // above.
        QVERIFY(!s.CierraClave(k));
        QString t;
        QVariant v;
        int a, b;
        Key otra;
        // From here on each call uses the closed handle and must fail. None may fall back on the
        // key it once stood for.
        QVERIFY(!s.GrabaTexto(k, QStringLiteral("x"), QStringLiteral("y")));
        QVERIFY(!s.GrabaValor(k, QStringLiteral("x"), 1, KeyValueStore::TipoNumero));
        QVERIFY(!s.LeeTexto(k, QStringLiteral("x"), t, {}));
        QVERIFY(!s.LeeValor(k, QStringLiteral("x"), v, {}));
        QVERIFY(!s.AbreClave(k, QString(), otra));
        QVERIFY(!s.CreaClave(k, QStringLiteral("x"), otra));
        QVERIFY(!s.BorraValor(k, QStringLiteral("x")));
        QVERIFY(!s.InfoClave(k, a, b));
        QVERIFY(!s.EnumeraClave(0, 0, t));
        // Closing the store invalidates every handle.
        s.Cierra();
        // raiz was never closed by itself, so only the closing of the store can have ended it.
        QVERIFY(!s.InfoClave(raiz, a, b));
    }

    void borraClaveConSubarbol()
    {
        const QString ruta = nuevaRuta();
        SqliteStore s;
        Key raiz, a, c, d;
        abreRaiz(s, raiz, ruta);
        // Creates the three missing levels in one call. With Cuatro below, the branch under Uno
        // comes to four keys, three of which get a value.
        QVERIFY(s.CreaClave(raiz, QStringLiteral("Conexiones\\Uno\\Dos\\Tres"), c));
        QVERIFY(s.CreaClave(raiz, QStringLiteral("Conexiones\\Uno\\Cuatro"), d));
        QVERIFY(s.AbreClave(raiz, QStringLiteral("Conexiones\\Uno"), a));
        for (Key k : { a, c, d })
            QVERIFY(s.GrabaTexto(k, QStringLiteral("Gasto"), QStringLiteral("1")));
        Key conexiones;
        QVERIFY(s.AbreClave(raiz, QStringLiteral("Conexiones"), conexiones));
        QVERIFY(s.GrabaTexto(conexiones, QStringLiteral("ConexionUltima"), QStringLiteral("Uno")));
        const QString claves = sql(ruta, "SELECT count(*) FROM claves");
        QVERIFY(s.BorraClave(conexiones, QStringLiteral("UNO")));
        // Uno, Dos, Tres and Cuatro are gone: the deletion takes the whole branch and finds it
        // although the name is given in capitals.
        QCOMPARE(sql(ruta, "SELECT count(*) FROM claves").toInt(), claves.toInt() - 4);
        // ConexionUltima and the installation's GuardarContraseñas stay.
        QCOMPARE(sql(ruta, "SELECT count(*) FROM valores"), QStringLiteral("2"));
        Key k;
        QVERIFY(!s.AbreClave(raiz, QStringLiteral("Conexiones\\Uno"), k));
        QVERIFY(!s.AbreClave(raiz, QStringLiteral("Conexiones\\Uno\\Dos\\Tres"), k));
        // Deleting a key that is no longer there fails, so a caller can tell the two cases apart.
        QVERIFY(!s.BorraClave(conexiones, QStringLiteral("Uno")));
        QCOMPARE(subclaves(s, conexiones), QStringList());
        QCOMPARE(valores(s, conexiones), (QStringList { "GuardarContraseñas", "ConexionUltima" }));

        // Handles left open on the deleted keys fail cleanly, even after a
        // key of the same name comes back.
        QVERIFY(s.CreaClave(conexiones, QStringLiteral("Uno\\Dos\\Tres"), k));
        // A handle stands for the key it was opened on, not for its path. The new Uno\Dos\Tres has
        // the old names, but the old handles must not reach it; otherwise a stale handle could
        // write into somebody else's key.
        for (Key viejo : { a, c, d }) {
            QString t;
            QVariant v;
            int n1, n2;
            Key otra;
            QVERIFY(!s.GrabaTexto(viejo, QStringLiteral("Gasto"), QStringLiteral("2")));
            QVERIFY(!s.GrabaValor(viejo, QStringLiteral("Gasto"), 2, KeyValueStore::TipoNumero));
            QVERIFY(!s.LeeTexto(viejo, QStringLiteral("Gasto"), t, {}));
            QVERIFY(!s.LeeValor(viejo, QStringLiteral("Gasto"), v, {}));
            QVERIFY(!s.InfoClave(viejo, n1, n2));
            QVERIFY(!s.EnumeraClave(viejo, 0, t));
            QVERIFY(!s.AbreClave(viejo, QString(), otra));
            QVERIFY(!s.AbreClave(viejo, QStringLiteral("Dos"), otra));
            QVERIFY(!s.CreaClave(viejo, QStringLiteral("Cinco\\Seis"), otra));
            QVERIFY(!s.BorraValor(viejo, QStringLiteral("Gasto")));
            // Closing is the one thing that still works on such a handle, so its holder can let go
            // of it in the usual way.
            QVERIFY(s.CierraClave(viejo));
        }
        // Still the same two values, so no write through an old handle reached the recreated keys.
        QCOMPARE(sql(ruta, "SELECT count(*) FROM valores"), QStringLiteral("2"));
        // This check gives one row for each broken reference; an empty result means the deletion
        // left no row pointing at a missing one.
        QCOMPARE(sql(ruta, "PRAGMA foreign_key_check"), QString());
    }

    void lote()
    {
        const QString ruta = nuevaRuta();
        SqliteStore s;
        Key raiz, k;
        abreRaiz(s, raiz, ruta);
        QVERIFY(s.AbreClave(raiz, QStringLiteral("General"), k));
        Key x;
        // Abandoned: nothing of it stays.
        QVERIFY(!s.Lote([&] {
            // Both writes succeed and only then does the function return false, so the store has
            // real changes to undo, a new key among them.
            return s.GrabaTexto(k, QStringLiteral("a"), QStringLiteral("1"))
                && s.CreaClave(raiz, QStringLiteral("Nueva\\Mas"), x) && false;
        }));
        QCOMPARE(valores(s, k), QStringList());
        QVERIFY(!s.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\Nueva"), x));
        // Committed, with a nested batch that gives up on its own part only.
        QVERIFY(s.Lote([&] {
            bool ok = s.GrabaTexto(k, QStringLiteral("a"), QStringLiteral("1"));
            // The inner batch returns false and is meant to, hence the negation; its b is undone
            // while the a written before it stays.
            ok = ok && !s.Lote([&] {
                return s.GrabaTexto(k, QStringLiteral("b"), QStringLiteral("2")) && false;
            });
            ok = ok && s.Lote([&] { return s.GrabaTexto(k, QStringLiteral("c"), QStringLiteral("3")); });
            // A failed write inside the batch leaves the rest alone.
            ok = ok && !s.GrabaTexto(12345, QStringLiteral("d"), QStringLiteral("4"));
            // Only this result decides the outer batch. What failed inside does not count unless
            // the function passes it on.
            return ok;
        }));
        // The a of the outer batch and the c of the second inner one are kept; b went with its own
        // batch and d was never written.
        QCOMPARE(valores(s, k), (QStringList { "a", "c" }));
        // Seen by another connection, so committed.
        SqliteStore otro;
        Key k2;
        QVERIFY(otro.Abre(ruta));
        QVERIFY(otro.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), k2));
        QCOMPARE(valores(otro, k2), (QStringList { "a", "c" }));
    }

    void dosProcesosVen()
    {
        const QString ruta = nuevaRuta();
        // Two stores open on one file, each with its own handles, as two running programs would
        // have.
        SqliteStore a, b;
        Key ka, kb;
        QVERIFY(a.Abre(ruta));
        QVERIFY(b.Abre(ruta));
        QVERIFY(a.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), ka));
        QVERIFY(b.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), kb));
        QVERIFY(a.GrabaTexto(ka, QStringLiteral("Dir"), QStringLiteral("/opt")));
        QString t;
        // b was opened before the write and still sees it without reopening, so it may not answer
        // from what it read earlier.
        QVERIFY(b.LeeTexto(kb, QStringLiteral("dir"), t, {}));
        QCOMPARE(t, QStringLiteral("/opt"));
        QVERIFY(b.BorraClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General")));
        // The key was deleted through the other store. The handle in a must notice and fail, and
        // not write a value without a key.
        QVERIFY(!a.GrabaTexto(ka, QStringLiteral("Dir"), QStringLiteral("/srv")));
    }

    void escritorMatadoNoPierdeNada()
    {
        const QString ruta = nuevaRuta();
        QDir().mkpath(QFileInfo(ruta).path());
        QProcess p;
        // STORE_WRITER is a string literal from the build with the path of the helper program,
        // which has to be built before this test runs.
        p.setProgram(QStringLiteral(STORE_WRITER));
        p.setArguments({ ruta });
        p.start();
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        QByteArray salida;
        // Waits for 300 printed names, which takes in about a hundred batches, since every third
        // round is one. The check on the state ends the loop if the writer stops by itself.
        while (salida.count('\n') < 300 && p.state() == QProcess::Running) {
            p.waitForReadyRead(5000);
            salida += p.readAllStandardOutput();
        }
        // The writer leaves its loop only when a write fails, so finding it still running means
        // that all its writes so far succeeded.
        QCOMPARE(p.state(), QProcess::Running);
        p.kill(); // SIGKILL, in the middle of a write most likely
        QVERIFY(p.waitForFinished());
        // Names may still be in the pipe after the kill. They were printed after their writes
        // returned, so they have to be checked too.
        salida += p.readAllStandardOutput();
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        QList<QByteArray> nombres = salida.split('\n');
        // Output that ends in a line break leaves an empty last part, otherwise a name cut short;
        // neither can be looked up.
        nombres.removeLast(); // the part after the last complete line
        QVERIFY(nombres.size() >= 300);
        SqliteStore s;
        QString error;
        QVERIFY2(s.Abre(ruta, &error), qPrintable(error));
        Key k;
        QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\Escritor"), k));
        // The store may hold more than was printed, because the kill can fall between a write and
        // its printing. Only the printed names are promised, so only those are looked up.
        for (const QByteArray &n : nombres) {
            QByteArray numero = n.mid(1);
            // Names of a batch carry a b or c at the end that is not part of the number: "v5b"
            // gives 5, as "v5" and "v5c" do.
            while (numero.endsWith('b') || numero.endsWith('c'))
                numero.chop(1);
            const int i = numero.toInt();
            QString t;
            QVERIFY2(s.LeeTexto(k, QString::fromLatin1(n), t, {}), n.constData());
            // Builds the text again with the writer's own formula, so the two must change
            // together. For i = 5 it is "valor número 5 " repeated 1 + 5 % 7 = 6 times. The
            // varying length would also reveal a value that was cut short.
            QCOMPARE(t, QStringLiteral("valor número %1 ").arg(i).repeated(1 + i % 7));
        }
        // SQLite answers with the single word ok when the structure of the file is whole;
        // otherwise it lists the problems.
        QCOMPARE(sql(ruta, "PRAGMA integrity_check"), QStringLiteral("ok"));
    }
};

// No window or display is needed, so the tests run on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestSqliteStore)
#include "tst_sqlitestore.moc"
