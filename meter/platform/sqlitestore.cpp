/*
 * Keeps a registry-like tree of keys and typed values in one SQLite file. Abre creates a missing
 * file, checks it and connects; AbreLectura does the same for an existing file without write
 * access. Callers hold numeric handles, which resuelve turns into row ids of the table claves;
 * camino walks paths from there, while grabaFila and leeFila carry single values to and from the
 * table valores. Statements on the open connection come from the cache in prepara and are wrapped
 * in a Sentencia, which resets them after use. Writes join the transaction of an enclosing Lote
 * when there is one. Cierra drops the statements, the handles and an unfinished batch, so handles
 * have to be opened anew after it.
 */
#include "sqlitestore.h"

#include "carpetaprivada.h"
#include "platform/carpetasxdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// PRAGMA application_id of a Telvora store: "TVRG" in ASCII.
constexpr int IdAplicacion = 0x54565247;
constexpr int VersionEsquema = 1;
// Row id of HKEY_CURRENT_USER, the top of the tree.
constexpr qint64 IdSuperior = 1;
// How long a write waits for another process that holds the write lock.
constexpr int EsperaOcupadoMs = 2000;

// plegado holds the name folded by Plegado, and the UNIQUE pairs on it are what make names differ
// by more than letter case. AUTOINCREMENT keeps the id of a deleted key from being given out
// again, so a handle left open on it cannot come to mean another key. A value's id grows with its
// first writing and gives the enumeration order. bytes is the registry's count and can be one more
// than the length of datos, for a terminating NUL that is counted but not stored.
const char *const Esquema = R"sql(
CREATE TABLE claves(
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    padre   INTEGER REFERENCES claves(id) ON DELETE CASCADE,
    nombre  TEXT NOT NULL,
    plegado TEXT NOT NULL,
    UNIQUE(padre, plegado)
);
CREATE TABLE valores(
    id      INTEGER PRIMARY KEY,
    clave   INTEGER NOT NULL REFERENCES claves(id) ON DELETE CASCADE,
    nombre  TEXT NOT NULL,
    plegado TEXT NOT NULL,
    tipo    INTEGER NOT NULL,
    bytes   INTEGER NOT NULL,
    datos   BLOB,
    UNIQUE(clave, plegado)
);
CREATE INDEX valores_orden ON valores(clave);
INSERT INTO claves(id, padre, nombre, plegado) VALUES(1, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
)sql";

QByteArray nativo(const QString &ruta)
{
    return QFile::encodeName(ruta);
}

// Makes a directory entry (a new file's link) durable.
void sincronizaCarpeta(const QString &carpeta)
{
    const int fd = ::open(nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Opens \a ruta read-only into \a db and reads it once, so that a file
/// that cannot be read fails here. A store in a folder where SQLite cannot
/// make its shared-memory file (a read-only file system) and with no
/// journal pending is read as an unchanging file.
int AbreSoloLectura(const QString &ruta, sqlite3 *&db)
{
    db = nullptr;
    // sqlite3_open_v2 puts off reading the file, hence the small query, which makes a bad file
    // show itself here.
    const auto prueba = [&](const QByteArray &nombre, int banderas) {
        int rc = sqlite3_open_v2(
            nombre.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | banderas, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        return rc;
    };
    int rc = prueba(nativo(ruta), 0);
    const QFileInfo wal(ruta + QStringLiteral("-wal"));
    // The mask reduces an extended result code to its primary one. The retry is limited to a
    // missing or empty WAL because an immutable file is read without its WAL, and commits still
    // waiting there would go unseen.
    if ((rc & 0xff) == SQLITE_CANTOPEN && (!wal.exists() || wal.size() == 0)) {
        sqlite3_close(db);
        // Percent-encoding keeps characters of the path from being read as URI syntax: a file
        // named a?b.sqlite becomes a%3Fb.sqlite, and its question mark does not start the
        // parameters.
        const QByteArray uri
            = "file:" + QUrl::toPercentEncoding(QFileInfo(ruta).absoluteFilePath(), "/") + "?immutable=1";
        rc = prueba(uri, SQLITE_OPEN_URI);
    }
    // The caller must close db after a failure too; it is left open so that the error message can
    // still be read from it.
    return rc;
}

} // namespace

/// A cached prepared statement, reset and unbound when it goes out of scope.
class SqliteStore::Sentencia
{
public:
    // Borrows the statement; the cache goes on owning it. Two Sentencia objects for the same SQL
    // must not be alive at once, since they would share one statement, its bindings and its
    // position.
    explicit Sentencia(sqlite3_stmt *s)
        : m_s(s)
    {
    }
    ~Sentencia()
    {
        // A SELECT that was stepped to a row stays active until its reset: it would hold its read
        // transaction open, and the next user of the cached statement could not bind to it.
        if (m_s) {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }
    }
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;

    explicit operator bool() const { return m_s != nullptr; }
    sqlite3_stmt *get() const { return m_s; }

    void entero(int i, qint64 v) { sqlite3_bind_int64(m_s, i, v); }
    void texto(int i, const QByteArray &utf8)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the QString
        // overload passes a temporary that is gone before the statement runs.
        sqlite3_bind_text(m_s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void texto(int i, const QString &s) { texto(i, s.toUtf8()); }
    void blob(int i, const QByteArray &b)
    {
        // An empty QByteArray must still bind a zero-length blob, not NULL.
        sqlite3_bind_blob(m_s, i, b.constData() ? b.constData() : "", int(b.size()), SQLITE_TRANSIENT);
    }
    int paso() { return sqlite3_step(m_s); }

    qint64 colEntero(int i) const { return sqlite3_column_int64(m_s, i); }
    QByteArray colBytes(int i) const
    {
        const void *p = sqlite3_column_blob(m_s, i);
        const int n = sqlite3_column_bytes(m_s, i);
        // SQLite gives a null pointer for a zero-length blob; the result is then an empty array
        // that is not null. The length comes from the column, so NUL bytes inside the data are
        // kept.
        return p ? QByteArray(static_cast<const char *>(p), n) : QByteArray("");
    }
    QString colTexto(int i) const { return QString::fromUtf8(colBytes(i)); }
    /// The data column \a i of a value of type \a tipo as its registry bytes
    /// (a number as its 4 bytes, little endian), without a text's counted NUL.
    QByteArray colDatos(int i, KeyValueStore::Tipo tipo) const
    {
        if (tipo != KeyValueStore::TipoNumero)
            return colBytes(i);
        QByteArray b(4, '\0');
        // The row holds a number as a plain integer; 42 comes back as the bytes 2a 00 00 00, the
        // form grabaFila was given.
        qToLittleEndian<quint32>(quint32(colEntero(i)), b.data());
        return b;
    }

private:
    sqlite3_stmt *m_s;
};

SqliteStore::SqliteStore() = default;

SqliteStore::~SqliteStore()
{
    Cierra();
}

QString SqliteStore::RutaPorDefecto()
{
    // A non-empty TELVORA_STORE replaces the whole path, file name included.
    const QString explicita = qEnvironmentVariable("TELVORA_STORE");
    if (!explicita.isEmpty())
        return explicita;
    return CarpetaXdg("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Arvenor/Telvora-2.0.sqlite");
}

// creaArchivo makes these keys below the root path in every new store. GrabaValoresDeInstalacion
// opens Conexiones and does nothing without it.
QStringList SqliteStore::ClavesDeInstalacion()
{
    return { QStringLiteral("General"), QStringLiteral("Inicio"), QStringLiteral("Pantalla"),
        QStringLiteral("Tarifas"), QStringLiteral("Conexiones"), QStringLiteral("Programas") };
}

// Called by Abre once, right after it has created the file and connected, because it works through
// the ordinary key and value calls. An existing store does not pass here, so the user's own choice
// is not overwritten.
void SqliteStore::GrabaValoresDeInstalacion()
{
    // The logon dialog's password choice starts unticked. The meter reads it
    // and never writes it, and without it the connection used last is not
    // selected again at start-up.
    Key k = 0;
    if (AbreClave(ClaveUsuarioActual, RutaRaiz() + QStringLiteral("\\Conexiones"), k)) {
        GrabaTexto(k, QStringLiteral("GuardarContraseñas"), QStringLiteral("0"));
        CierraClave(k);
    }
}

// The result is what lookups compare and what is stored in plegado: both "señal" and "Señal" give
// "SEÑAL". A change to this function would leave the names already on disk under their old
// folding, where lookups would miss them. Working on UCS-4 lets a letter outside the basic plane
// be folded as one unit instead of as two surrogates.
QString SqliteStore::Plegado(const QString &name)
{
    // Per code point, as the registry compares: simple case folding (so that
    // final sigma, long s, Kelvin sign... meet their letters), then upper
    // case, which also gives the registry's enumeration order.
    QList<uint> puntos = name.toUcs4();
    for (uint &c : puntos)
        c = QChar::toUpper(QChar::toCaseFolded(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(puntos.constData()), puntos.size());
}

// Checked where names are written, in CreaClave and grabaFila. Opening, reading and deleting do
// not ask, so a name that breaks the rule can still be reached and removed. An empty string
// passes.
bool SqliteStore::CabeEnUnaLinea(const QString &s)
{
    for (QChar c : s)
        if (c == QChar(0) || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    return true;
}

// ---------------------------------------------------------------- opening

bool SqliteStore::falla(const QString &texto)
{
    // Returns false so that a failing function can record its reason and leave in a single
    // statement.
    m_error = texto;
    return false;
}

bool SqliteStore::fallaNombre(const char *donde)
{
    return falla(QStringLiteral("%1: un nombre no puede llevar el carácter nulo ni saltos de línea")
                     .arg(QLatin1String(donde)));
}

bool SqliteStore::fallaSql(const char *donde)
{
    // sqlite3_errmsg describes the most recent call on the connection, so this has to run straight
    // after the failing one, before another statement is used.
    m_error = QStringLiteral("%1: %2 (%3)")
                  .arg(QString::fromLatin1(donde),
                      QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "sin base"), m_ruta);
    return false;
}

// Closes whatever was open first, so a failed call leaves no store open at all. The same checks
// run on a file just created as on one found, since creaArchivo also succeeds when another process
// put its own file there in the meantime.
bool SqliteStore::Abre(const QString &ruta, QString *error)
{
    Cierra();
    m_error.clear();
    bool ok = false;
    const QFileInfo info(ruta);
    if (ruta.isEmpty()) {
        // exists() follows links, so a symbolic link with a missing target looks absent. It is
        // sent to compruebaArchivo, which refuses it as unreadable, rather than having a store
        // created in its place.
        falla(QStringLiteral("No se ha indicado el fichero de opciones."));
    } else if (!info.exists() && !info.isSymLink()) {
        ok = creaArchivo(ruta) && compruebaArchivo(ruta) && conecta(ruta);
        if (ok)
            GrabaValoresDeInstalacion();
    } else {
        ok = compruebaArchivo(ruta) && conecta(ruta);
    }
    if (!ok) {
        // Cierra leaves m_error alone, so the reason can still be handed to the caller below.
        Cierra();
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

// Works in stages: private folder, temporary file, schema and keys in one transaction, close, link
// into place. An SQL failure removes the temporary file with its side files and leaves the target
// untouched.
bool SqliteStore::creaArchivo(const QString &ruta)
{
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    if (!CreaCarpetaPrivada(carpeta))
        return falla(
            QStringLiteral("No se puede crear la carpeta %1 del fichero de opciones %2.").arg(carpeta, ruta));

    // Build the new store under a private name and link it into place: the
    // target is either absent or complete, and a file that appeared meanwhile
    // is never replaced.
    const QString temporal = QStringLiteral("%1.nuevo-%2").arg(info.absoluteFilePath()).arg(::getpid());
    // A file left by an earlier process with the same number would make the exclusive creation
    // below fail.
    QFile::remove(temporal);
    // Created here, for its owner only: SQLite would make it readable by
    // all, and its journal files take the store's mode.
    const int fd = ::open(nativo(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return falla(QStringLiteral("No se puede crear el fichero de opciones %1: %2.")
                         .arg(ruta, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(nativo(temporal).constData(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString fallo;
    if (rc == SQLITE_OK) {
        // The transaction begun here is committed further down, after the rows, so identifiers,
        // tables and first keys land together.
        const QByteArray sql = "BEGIN; PRAGMA application_id=" + QByteArray::number(IdAplicacion)
            + "; PRAGMA user_version=" + QByteArray::number(VersionEsquema) + ";" + Esquema;
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // The root path and the six installation keys below it.
        sqlite3_stmt *inserta = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(
                db, "INSERT INTO claves(padre, nombre, plegado) VALUES(?1, ?2, ?3)", -1, &inserta, nullptr);
        // Inserts one key and returns its id; the outcome goes into rc, which both loops below
        // test so that nothing more is inserted after a failure.
        auto fila = [&](qint64 padre, const QString &nombre) {
            const QByteArray n = nombre.toUtf8(), p = Plegado(nombre).toUtf8();
            sqlite3_bind_int64(inserta, 1, padre);
            sqlite3_bind_text(inserta, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(inserta, 3, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(inserta) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            sqlite3_reset(inserta);
            return sqlite3_last_insert_rowid(db);
        };
        // Each part of the root path becomes the child of the one before: for a path A\B, A goes
        // under the top key and B under A. After the loop padre is the root key, where the
        // installation keys belong.
        qint64 padre = IdSuperior;
        for (const QString &n : RutaRaiz().split(QLatin1Char('\\')))
            if (rc == SQLITE_OK)
                padre = fila(padre, n);
        for (const QString &n : ClavesDeInstalacion())
            if (rc == SQLITE_OK)
                fila(padre, n);
        sqlite3_finalize(inserta);
        // The order counts, as SQLite does not switch to WAL inside a transaction. The mode is
        // recorded in the file, so later connections find it set.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT; PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fallo = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        fallo = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    // Closing the last connection moves the WAL into the main file and removes the side files. The
    // link below carries that one file alone, so the close has to come first.
    if (sqlite3_close(db) != SQLITE_OK && fallo.isEmpty())
        fallo = QStringLiteral("no se pudo cerrar");
    if (!fallo.isEmpty()) {
        for (const char *lado : { "", "-journal", "-wal", "-shm" })
            QFile::remove(temporal + QLatin1String(lado));
        return falla(QStringLiteral("No se puede crear el fichero de opciones %1: %2.").arg(ruta, fallo));
    }

    // link() fails with EEXIST instead of replacing a file. That case counts as success: the file
    // that got there first stays, and Abre goes on to check it.
    if (::link(nativo(temporal).constData(), nativo(ruta).constData()) != 0) {
        // Saved because the calls that follow can change errno before the message is put together.
        const int e = errno;
        if (e != EEXIST) {
            // File systems without hard links: rename, having looked first.
            if (QFileInfo::exists(ruta)
                || ::rename(nativo(temporal).constData(), nativo(ruta).constData()) != 0) {
                QFile::remove(temporal);
                if (QFileInfo::exists(ruta))
                    return true; // someone else created it; it is checked next
                return falla(QStringLiteral("No se puede crear el fichero de opciones %1: %2.")
                                 .arg(ruta, QString::fromLocal8Bit(std::strerror(e))));
            }
        }
    }
    // After a link this drops the second name and the store stays under the first; after a rename
    // there is nothing left to remove.
    QFile::remove(temporal);
    sincronizaCarpeta(carpeta);
    return true;
}

// Goes from cheap to costly: kind of file and permission, the raw header, then queries on a
// read-only connection. motivo takes the first reason found, and a reason at the header stage
// returns before SQLite has opened the file.
bool SqliteStore::compruebaArchivo(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir())
        return falla(QStringLiteral("El fichero de opciones %1 es una carpeta.").arg(ruta));
    if (!info.isReadable())
        return falla(QStringLiteral("No se puede leer el fichero de opciones %1.").arg(ruta));

    // First the header, read as plain bytes, so that SQLite never opens a
    // file that is not ours (it would leave -wal and -shm files beside it).
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return falla(
            QStringLiteral("No se puede leer el fichero de opciones %1: %2.").arg(ruta, f.errorString()));
    // 100 bytes is the whole SQLite header. be32 does not check its offset, so a shorter read has
    // to be caught by the first condition below before the others look further in.
    const QByteArray cabecera = f.read(100);
    const qint64 tamano = f.size();
    f.close();
    auto be32 = [&](int at) { return qFromBigEndian<quint32>(cabecera.constData() + at); };
    QString motivo;
    if (cabecera.size() < 100 || !cabecera.startsWith(QByteArray("SQLite format 3\0", 16))) {
        motivo = QStringLiteral("no es un almacén de opciones de Telvora");
    } else if (be32(68) != quint32(IdAplicacion)) {
        motivo = QStringLiteral("es una base de datos SQLite de otro programa");
    } else {
        // A store without pending WAL frames holds at least the pages its
        // header counts: shorter means truncated.
        quint32 pagina = qFromBigEndian<quint16>(cabecera.constData() + 16);
        // The header field has 16 bits, too few for the largest page size, and SQLite stores 1
        // there to mean 65536.
        if (pagina == 1)
            pagina = 65536;
        // The page count at offset 28 can be relied on only when the change counter at 24 equals
        // the copy at 92; otherwise the length test is skipped. With a valid count of 10 pages of
        // 4096 bytes, a file shorter than 40960 bytes is reported as incomplete.
        const bool tamanoValido = be32(24) == be32(92) && be32(28) != 0;
        const QFileInfo wal(ruta + QStringLiteral("-wal"));
        if (pagina < 512 || (pagina & (pagina - 1)) != 0)
            motivo = QStringLiteral("la cabecera está dañada");
        else if (tamanoValido && (!wal.exists() || wal.size() == 0) && tamano < qint64(be32(28)) * pagina)
            motivo = QStringLiteral("el fichero está incompleto (%1 bytes, se esperaban %2)")
                         .arg(tamano)
                         .arg(qint64(be32(28)) * pagina);
    }
    if (!motivo.isEmpty())
        return falla(QStringLiteral("El fichero de opciones %1 no es válido: %2. No se ha modificado.")
                         .arg(ruta, motivo));

    // Then the contents, through a read-only connection, which never changes
    // the file. Side files it makes for a store it then refuses are removed.
    const QString lado[2] = { ruta + QStringLiteral("-wal"), ruta + QStringLiteral("-shm") };
    // Noted before SQLite opens the file, so that side files which were already there, perhaps
    // another process's, are told apart from those this check creates.
    const bool habia[2] = { QFileInfo::exists(lado[0]), QFileInfo::exists(lado[1]) };
    sqlite3 *db = nullptr;
    const int rc = AbreSoloLectura(ruta, db);
    // Fetches the first column of the first row as text, or an empty one when there is no row. It
    // returns false just for an SQL error and has by then put the reason in motivo.
    auto uno = [&](const char *sql, QByteArray &out) {
        sqlite3_stmt *s = nullptr;
        int r = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(s);
            if (r == SQLITE_ROW) {
                // Copied at once, because SQLite's text is gone when the statement is finalized.
                out = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
                r = SQLITE_OK;
            } else if (r == SQLITE_DONE) {
                out.clear();
                r = SQLITE_OK;
            }
        }
        if (r != SQLITE_OK && motivo.isEmpty())
            motivo = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(s);
        return r == SQLITE_OK;
    };
    if (rc != SQLITE_OK) {
        motivo = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else {
        QByteArray v;
        // The empty branches are deliberate steps of the chain: uno has failed and set motivo, and
        // taking the branch stops the later checks. Identity and version come before the tables
        // are queried, and quick_check is last because it goes through the whole database.
        if (!uno("PRAGMA application_id", v)) {
        } else if (v.toInt() != IdAplicacion) {
            motivo = QStringLiteral("no es un almacén de opciones de Telvora");
        } else if (!uno("PRAGMA user_version", v)) {
        } else if (v.toInt() != VersionEsquema) {
            motivo = QStringLiteral("versión %1 del almacén, se esperaba la %2")
                         .arg(QString::fromLatin1(v))
                         .arg(VersionEsquema);
        } else if (!uno("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name IN "
                        "('claves','valores')",
                       v)) {
        } else if (v.toInt() != 2) {
            motivo = QStringLiteral("faltan las tablas del almacén");
        } else if (!uno("SELECT nombre FROM claves WHERE id=1 AND padre IS NULL", v)) {
        } else if (v != "HKEY_CURRENT_USER") {
            motivo = QStringLiteral("falta la clave HKEY_CURRENT_USER");
        } else if (!uno("PRAGMA quick_check", v)) {
        } else if (v != "ok") {
            // quick_check answers with the single row "ok" or with a list of problems, of which
            // the first is shown.
            motivo = QStringLiteral("el fichero está dañado (%1)").arg(QString::fromUtf8(v));
        }
    }
    sqlite3_close(db);
    if (!motivo.isEmpty()) {
        // A WAL that holds data is kept even if it appeared during the check, since it may carry
        // another process's commits. The shared-memory file goes only when no WAL remains beside
        // it.
        if (!habia[0] && QFileInfo(lado[0]).size() == 0)
            QFile::remove(lado[0]);
        if (!habia[1] && !QFileInfo::exists(lado[0]))
            QFile::remove(lado[1]);
    }
    if (!motivo.isEmpty())
        return falla(QStringLiteral("El fichero de opciones %1 no es válido: %2. No se ha modificado.")
                         .arg(ruta, motivo));
    return true;
}

// Returns an empty string when writing looks possible. The file is really opened for writing,
// without changing it, so the system's own reason can be given.
QString SqliteStore::MotivoSinEscritura(const QString &ruta)
{
    const int fd = ::open(nativo(ruta).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    // The journal files live beside the store.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    // Creating a file in a folder needs both write and search permission.
    if (::access(nativo(carpeta).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("la carpeta %1: %2").arg(carpeta, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// Unlike Abre it does not create a missing file and connects read-only, so SQLite refuses later
// writes.
bool SqliteStore::AbreLectura(const QString &ruta, QString *error)
{
    Cierra();
    m_error.clear();
    bool ok = false;
    if (ruta.isEmpty())
        falla(QStringLiteral("No se ha indicado el fichero de opciones."));
    else if (!QFileInfo::exists(ruta))
        falla(QStringLiteral("El fichero de opciones %1 no existe.").arg(ruta));
    else
        ok = compruebaArchivo(ruta) && conecta(ruta, true);
    if (!ok) {
        Cierra();
        if (error)
            *error = m_error;
    }
    return ok;
}

// Sets m_db and m_ruta. The write branch also prepares the connection: foreign_keys holds for one
// connection and is off by default in SQLite, yet BorraClave relies on it for the cascade and
// grabaFila for refusing values of a deleted key. If those settings fail, m_db stays open and the
// caller closes it with Cierra.
bool SqliteStore::conecta(const QString &ruta, bool soloLectura)
{
    if (soloLectura) {
        const int rc = AbreSoloLectura(ruta, m_db);
        if (rc != SQLITE_OK) {
            // The message belongs to the connection and must be copied before the close. SQLite
            // can hand back a handle even when opening failed, which is why it is closed here as
            // well.
            const QString motivo = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
            sqlite3_close(m_db);
            m_db = nullptr;
            return falla(QStringLiteral("No se puede leer el fichero de opciones %1: %2.").arg(ruta, motivo));
        }
        m_ruta = ruta;
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, EsperaOcupadoMs);
        return true;
    }
    // Said here, in the system's words, rather than as SQLite's "unable to
    // open database file" at the first write.
    if (const QString motivo = MotivoSinEscritura(ruta); !motivo.isEmpty())
        return falla(QStringLiteral("No se puede abrir el fichero de opciones %1 para escribir: %2.")
                         .arg(ruta, motivo));
    int rc = sqlite3_open_v2(
        nativo(ruta).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString motivo = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        return falla(QStringLiteral("No se puede abrir el fichero de opciones %1 para escribir: %2.")
                         .arg(ruta, motivo));
    }
    m_ruta = ruta;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, EsperaOcupadoMs);
    // WAL, and FULL so that the WAL is synced at every commit: a write that
    // returned true survives a crash of the process and of the machine.
    if (!ejecuta("PRAGMA journal_mode=WAL") || !ejecuta("PRAGMA synchronous=FULL")
        || !ejecuta("PRAGMA foreign_keys=ON")) {
        const QString motivo = m_error;
        return falla(QStringLiteral("No se puede preparar el fichero de opciones %1: %2").arg(ruta, motivo));
    }
    return true;
}

// Can be called with nothing open. The statements are finalized first because sqlite3_close
// refuses a connection that still has some. Called inside a Lote, it rolls the batch back and sets
// the depth to 0; the batch then notices the null m_db and reports failure.
void SqliteStore::Cierra()
{
    for (auto &[sql, s] : m_sentencias)
        sqlite3_finalize(s);
    m_sentencias.clear();
    if (m_db) {
        if (m_profundidadLote > 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    m_profundidadLote = 0;
    // resuelve no longer finds the old handles, so a call with one of them fails even after
    // another store is opened.
    m_handles.clear();
    m_ruta.clear();
}

sqlite3_stmt *SqliteStore::prepara(const char *sql)
{
    // A closed store gives null without touching m_error. Callers put the result in a Sentencia
    // and test it before binding.
    if (!m_db)
        return nullptr;
    auto it = m_sentencias.find(sql);
    if (it != m_sentencias.end())
        return it->second;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        fallaSql("prepara");
        sqlite3_finalize(s);
        return nullptr;
    }
    // From here on the cache owns the statement until Cierra finalizes it.
    m_sentencias.emplace(sql, s);
    return s;
}

bool SqliteStore::ejecuta(const char *sql)
{
    Sentencia s(prepara(sql));
    if (!s)
        return false;
    int rc;
    while ((rc = s.paso()) == SQLITE_ROW) { }
    return rc == SQLITE_DONE || fallaSql(sql);
}

// ---------------------------------------------------------------- transactions

bool SqliteStore::atomico(const std::function<bool()> &paso)
{
    // Outside a batch the step gets its own transaction; inside one it gets a savepoint, so its
    // failure undoes just the step. The depth is not raised here, so paso must not call atomico or
    // Lote: outside a batch that would try a second BEGIN, which SQLite refuses.
    const bool propia = m_profundidadLote == 0;
    // IMMEDIATE takes the write lock at the start, so the wait for another process happens before
    // any work is done and not halfway, at the first write.
    if (!ejecuta(propia ? "BEGIN IMMEDIATE" : "SAVEPOINT paso"))
        return false;
    bool ok = paso();
    if (propia) {
        if (ok && !ejecuta("COMMIT"))
            ok = false;
        // Run directly and not through ejecuta, so that a failing ROLLBACK does not replace the
        // reason already in m_error.
        if (!ok)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (ok) {
        ok = ejecuta("RELEASE paso");
    } else {
        // ROLLBACK TO undoes the writes but leaves the savepoint standing; the RELEASE takes it
        // away.
        ejecuta("ROLLBACK TO paso");
        ejecuta("RELEASE paso");
    }
    return ok;
}

bool SqliteStore::Lote(const std::function<bool()> &trabajo)
{
    if (!m_db)
        return false;
    // Only the outermost batch commits. If an inner batch returns false and the outer one then
    // returns true, the inner writes are undone and the rest are committed. Nested savepoints may
    // share a name, as SQLite picks the most recent one.
    const bool propia = m_profundidadLote == 0;
    if (!ejecuta(propia ? "BEGIN IMMEDIATE" : "SAVEPOINT lote"))
        return false;
    // While the depth is above 0, atomico and nested batches use savepoints instead of beginning a
    // transaction.
    ++m_profundidadLote;
    bool ok = false;
    // Ends the batch from a destructor, so an exception thrown by trabajo also restores the depth
    // and, ok still being false, rolls the writes back. ok is a reference because a failed COMMIT
    // has to turn the result into false.
    struct Salida {
        SqliteStore *s;
        bool propia;
        bool &ok;
        ~Salida()
        {
            if (!s->m_db) {
                ok = false; // closed from inside the batch: already rolled back
                return;
            }
            --s->m_profundidadLote;
            if (propia) {
                if (ok && !s->ejecuta("COMMIT"))
                    ok = false;
                if (!ok)
                    sqlite3_exec(s->m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            } else if (ok) {
                ok = s->ejecuta("RELEASE lote");
            } else {
                s->ejecuta("ROLLBACK TO lote");
                s->ejecuta("RELEASE lote");
            }
        }
    };
    {
        // The inner block matters: salida must be destroyed, and the COMMIT tried, before ok is
        // returned below.
        Salida salida { this, propia, ok };
        ok = trabajo();
    }
    return ok;
}

// ---------------------------------------------------------------- keys

bool SqliteStore::resuelve(Key key, qint64 &id) const
{
    // Looks only in memory: a handle whose key has since been deleted still resolves. Callers that
    // must tell use existe, or let the query or the foreign key fail.
    if (!m_db)
        return false;
    if (key == ClaveUsuarioActual) {
        id = IdSuperior;
        return true;
    }
    auto it = m_handles.constFind(key);
    if (it == m_handles.constEnd())
        return false;
    id = it.value();
    return true;
}

bool SqliteStore::existe(qint64 id)
{
    Sentencia s(prepara("SELECT 1 FROM claves WHERE id=?1"));
    if (!s)
        return false;
    s.entero(1, id);
    return s.paso() == SQLITE_ROW;
}

// Compares folded names, so "general" finds "General"; the UNIQUE pair in the schema allows one
// match at most.
bool SqliteStore::hijo(qint64 padre, const QString &nombre, qint64 &id)
{
    Sentencia s(prepara("SELECT id FROM claves WHERE padre=?1 AND plegado=?2"));
    if (!s)
        return false;
    s.entero(1, padre);
    s.texto(2, Plegado(nombre));
    if (s.paso() != SQLITE_ROW)
        return false;
    id = s.colEntero(0);
    return true;
}

// Follows the path part by part, so A\B looks up A below desde and then B below A. With crear,
// missing parts are inserted on the way, and the call belongs inside atomico so that a failure at
// B also takes back a new A. id is written only when the whole path was found or made.
bool SqliteStore::camino(qint64 desde, const QString &ruta, bool crear, qint64 &id)
{
    qint64 actual = desde;
    const QStringList partes = ruta.split(QLatin1Char('\\'));
    for (const QString &parte : partes) {
        // An empty part comes from a leading, trailing or doubled backslash and makes the path
        // fail.
        if (parte.isEmpty())
            return false;
        qint64 siguiente;
        if (!hijo(actual, parte, siguiente)) {
            if (!crear)
                return false;
            Sentencia s(prepara("INSERT INTO claves(padre, nombre, plegado) VALUES(?1, ?2, ?3)"));
            if (!s)
                return false;
            s.entero(1, actual);
            s.texto(2, parte);
            s.texto(3, Plegado(parte));
            if (s.paso() != SQLITE_DONE)
                return fallaSql("CreaClave");
            siguiente = sqlite3_last_insert_rowid(m_db);
        }
        actual = siguiente;
    }
    id = actual;
    return true;
}

// Counts upward and starts again at 1 after 0x7fffffff, passing over numbers still in use. Opening
// the same key twice gives two handles, and each stays in the table until CierraClave or Cierra
// removes it.
KeyValueStore::Key SqliteStore::nuevoHandle(qint64 id)
{
    Key h;
    do {
        h = m_siguiente++;
        if (m_siguiente == 0 || (m_siguiente & 0x80000000u))
            m_siguiente = 1; // the predefined handles live at 0x80000000 and up
    } while (h == 0 || m_handles.contains(h));
    m_handles.insert(h, id);
    return h;
}

bool SqliteStore::AbreClave(Key parent, const QString &name, Key &key)
{
    qint64 padre, id;
    if (!resuelve(parent, padre))
        return false;
    // An empty name gives a second handle to the parent itself, provided that key is still there.
    if (name.isEmpty()) {
        if (!existe(padre))
            return false;
        id = padre;
    } else if (!camino(padre, name, false, id)) {
        return false;
    }
    key = nuevoHandle(id);
    return true;
}

bool SqliteStore::CreaClave(Key parent, const QString &name, Key &key)
{
    qint64 padre, id = 0;
    if (name.isEmpty() || !resuelve(parent, padre))
        return false;
    if (!CabeEnUnaLinea(name))
        return fallaNombre("CreaClave");
    // Looking up and inserting run under one write lock, so another process cannot create the same
    // key in between. An existing path is simply opened. The handle is made after the commit, so a
    // failed creation leaves none behind.
    if (!atomico([&] { return existe(padre) && camino(padre, name, true, id); }))
        return false;
    key = nuevoHandle(id);
    return true;
}

// The predefined top key is not in the table and closes with success each time; a number that is
// unknown or already closed gives false.
bool SqliteStore::CierraClave(Key key)
{
    if (!m_db)
        return false;
    if (key == ClaveUsuarioActual)
        return true;
    return m_handles.remove(key) > 0;
}

bool SqliteStore::BorraClave(Key parent, const QString &name)
{
    qint64 padre, id;
    // Refusing an empty name means the key behind parent cannot be deleted through its own handle,
    // the top of the tree included.
    if (name.isEmpty() || !resuelve(parent, padre))
        return false;
    if (!camino(padre, name, false, id))
        return false;
    // One statement: the foreign keys cascade to the whole subtree and its
    // values, inside the statement's own transaction.
    Sentencia s(prepara("DELETE FROM claves WHERE id=?1"));
    if (!s)
        return false;
    s.entero(1, id);
    if (s.paso() != SQLITE_DONE)
        return fallaSql("BorraClave");
    // Counts the named key but not the rows removed by the cascade. It is 0 when another process
    // deleted the key after camino had found it.
    return sqlite3_changes(m_db) > 0;
}

bool SqliteStore::RutaClave(Key key, QString &ruta)
{
    qint64 id;
    if (!resuelve(key, id))
        return false;
    QStringList partes;
    // Climbs from the key to the top, putting each name in front. The limit on levels keeps a
    // damaged chain of parents from going round for ever.
    for (int nivel = 0; id && nivel < 1000; ++nivel) {
        Sentencia s(prepara("SELECT nombre, padre FROM claves WHERE id=?1"));
        if (!s)
            return false;
        s.entero(1, id);
        if (s.paso() != SQLITE_ROW)
            return false;
        partes.prepend(s.colTexto(0));
        id = s.colEntero(1); // NULL, hence 0, above HKEY_CURRENT_USER
    }
    ruta = partes.join(QLatin1Char('\\'));
    return true;
}

bool SqliteStore::EnumeraClave(Key key, int index, QString &name)
{
    qint64 id;
    if (index < 0 || !resuelve(key, id))
        return false;
    // Past the last subkey there is no row and the call returns false, which is how a caller's
    // loop ends. The index is a position at this moment: once subkey 0 is deleted, the former
    // number 1 answers as 0, so a loop that deletes while counting up would skip keys.
    Sentencia s(prepara("SELECT nombre FROM claves WHERE padre=?1 ORDER BY plegado LIMIT 1 OFFSET ?2"));
    if (!s)
        return false;
    s.entero(1, id);
    s.entero(2, index);
    if (s.paso() != SQLITE_ROW)
        return false;
    name = s.colTexto(0);
    return true;
}

bool SqliteStore::InfoClave(Key key, int &subclaves, int &valores)
{
    qint64 id;
    // Without existe, a deleted key would report 0 subkeys and 0 values and look like an empty
    // one.
    if (!resuelve(key, id) || !existe(id))
        return false;
    Sentencia s(prepara("SELECT (SELECT count(*) FROM claves WHERE padre=?1),"
                        " (SELECT count(*) FROM valores WHERE clave=?1)"));
    if (!s)
        return false;
    s.entero(1, id);
    if (s.paso() != SQLITE_ROW)
        return false;
    subclaves = int(s.colEntero(0));
    valores = int(s.colEntero(1));
    return true;
}

// ---------------------------------------------------------------- values

bool SqliteStore::grabaFila(Key key, const QString &name, Tipo tipo, quint32 bytes, const QByteArray &datos)
{
    if (!CabeEnUnaLinea(name))
        return fallaNombre("GrabaValor");
    // Rewriting keeps the row, hence the value's place and its name's case.
    Sentencia s(preparaValor(key, name,
        "INSERT INTO valores(clave, plegado, nombre, tipo, bytes, datos) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
        " ON CONFLICT(clave, plegado) DO UPDATE SET"
        " tipo=excluded.tipo, bytes=excluded.bytes, datos=excluded.datos"));
    if (!s)
        return false;
    // Parameters 1 and 2, the key's id and the folded name, were already bound by preparaValor.
    s.texto(3, name);
    s.entero(4, tipo);
    s.entero(5, bytes);
    // Text is stored as TEXT, a number as an integer and the rest as a blob; Sentencia::colDatos
    // turns them back into bytes. A number must arrive as exactly 4 bytes, which GrabaValor and
    // GrabaBruto see to.
    if (tipo == TipoTexto)
        s.texto(6, datos);
    else if (tipo == TipoNumero)
        s.entero(6, qFromLittleEndian<quint32>(datos.constData()));
    else
        s.blob(6, datos);
    // A key deleted under an open handle fails here, on its foreign key.
    if (s.paso() != SQLITE_DONE)
        return fallaSql("GrabaValor");
    return true;
}

bool SqliteStore::GrabaTexto(Key key, const QString &name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // "año" takes 4 bytes in UTF-8 and is recorded with a count of 5; the NUL itself is not
    // stored.
    return grabaFila(key, name, TipoTexto, quint32(utf8.size()) + 1, utf8);
}

bool SqliteStore::GrabaValor(Key key, const QString &name, const QVariant &value, Tipo tipo)
{
    switch (tipo) {
    case TipoTexto: {
        if (!value.canConvert<QString>())
            return false;
        const QByteArray utf8 = value.toString().toUtf8();
        return grabaFila(key, name, TipoTexto, quint32(utf8.size()), utf8);
    }
    case TipoNumero: {
        bool ok = false;
        qint64 v = value.toLongLong(&ok);
        if (!ok) {
            const quint64 u = value.toULongLong(&ok);
            v = qint64(u);
            if (!ok || u > 0xFFFFFFFFull)
                return false;
        }
        // Signed and unsigned 32-bit numbers are both accepted: -1 is stored as 0xffffffff, the
        // same as 4294967295, and is read back as that unsigned number. 4294967296 is refused.
        if (v < -0x80000000ll || v > 0xFFFFFFFFll)
            return false;
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(quint32(v), b.data());
        return grabaFila(key, name, TipoNumero, 4, b);
    }
    case TipoBinario: {
        // Asks for the exact type, so that a string is not quietly turned into bytes.
        if (value.metaType().id() != QMetaType::QByteArray)
            return false;
        const QByteArray b = value.toByteArray();
        return grabaFila(key, name, TipoBinario, quint32(b.size()), b);
    }
    }
    return false;
}

// Takes a value in its registry bytes and is the counterpart of LeeBruto. For text, one final NUL
// is taken off and survives only in the count: "hi" with its NUL is stored as 2 bytes with count
// 3, without it as 2 bytes with count 2. Types outside Tipo are kept as plain bytes.
bool SqliteStore::GrabaBruto(Key key, const QString &name, const QByteArray &datos, Tipo tipo)
{
    if (tipo == TipoTexto) {
        const bool conNul = datos.endsWith('\0');
        return grabaFila(
            key, name, TipoTexto, quint32(datos.size()), conNul ? datos.left(datos.size() - 1) : datos);
    }
    if (tipo == TipoNumero && datos.size() != 4)
        return false;
    return grabaFila(key, name, tipo, quint32(datos.size()), datos);
}

// The SQL given here must use ?1 for the key and ?2 for the folded name. The statement comes back
// already bound, so the caller has to hold it in a Sentencia for the bindings to be cleared. An
// unknown handle gives null.
sqlite3_stmt *SqliteStore::preparaValor(Key key, const QString &name, const char *sql)
{
    qint64 id;
    sqlite3_stmt *s = resuelve(key, id) ? prepara(sql) : nullptr;
    if (s) {
        sqlite3_bind_int64(s, 1, id);
        const QByteArray plegado = Plegado(name).toUtf8();
        sqlite3_bind_text(s, 2, plegado.constData(), int(plegado.size()), SQLITE_TRANSIENT);
    }
    return s;
}

bool SqliteStore::leeFila(Key key, const QString &name, Fila &fila)
{
    Sentencia s(preparaValor(
        key, name, "SELECT tipo, bytes, datos, nombre FROM valores WHERE clave=?1 AND plegado=?2"));
    if (!s || s.paso() != SQLITE_ROW)
        return false;
    fila.tipo = Tipo(quint32(s.colEntero(0)));
    fila.bytes = quint32(s.colEntero(1));
    fila.datos = s.colDatos(2, fila.tipo);
    // The name as first written, which can differ in case from the one asked for.
    fila.nombre = s.colTexto(3);
    return true;
}

namespace {

QString textoHastaNul(const QByteArray &utf8)
{
    // "ab", NUL, "cd" reads as "ab". The bytes after the NUL stay in the store, and LeeBruto still
    // returns them.
    QString t = QString::fromUtf8(utf8);
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    return t;
}

// The variant LeeValor hands out; false for types the layer does not read.
bool comoVariante(KeyValueStore::Tipo tipo, const QByteArray &datos, QVariant &value)
{
    // value is left untouched for an unknown type, and the callers then choose: LeeValor gives the
    // default, EnumeraValor the raw bytes.
    switch (tipo) {
    case KeyValueStore::TipoTexto:
        value = textoHastaNul(datos);
        return true;
    case KeyValueStore::TipoNumero:
        value = QVariant::fromValue<quint32>(qFromLittleEndian<quint32>(datos.constData()));
        return true;
    case KeyValueStore::TipoBinario:
        value = datos;
        return true;
    }
    return false;
}

} // namespace

bool SqliteStore::LeeTexto(Key key, const QString &name, QString &text, const QString &defecto)
{
    Fila f;
    // A value of another type counts as missing here, so a number is not converted to text.
    if (!leeFila(key, name, f) || f.tipo != TipoTexto) {
        text = defecto;
        return false;
    }
    text = textoHastaNul(f.datos);
    return true;
}

bool SqliteStore::LeeValor(Key key, const QString &name, QVariant &value, const QVariant &defecto)
{
    Fila f;
    if (!leeFila(key, name, f) || !comoVariante(f.tipo, f.datos, value)) {
        value = defecto;
        return false;
    }
    return true;
}

bool SqliteStore::TamanoValor(Key key, const QString &name, quint32 &bytes, Tipo &tipo)
{
    Fila f;
    if (!leeFila(key, name, f))
        return false;
    // The recorded count, not the length of the data: "hola" gives 5 when GrabaTexto wrote it and
    // 4 when GrabaValor did.
    bytes = f.bytes;
    tipo = f.tipo;
    return true;
}

bool SqliteStore::LeeBruto(Key key, const QString &name, QByteArray &datos, Tipo &tipo)
{
    Fila f;
    if (!leeFila(key, name, f))
        return false;
    datos = f.datos;
    // A count above the stored length means the text was written with its NUL, which is put back
    // so that GrabaBruto would record the same count again.
    if (f.tipo == TipoTexto && f.bytes > quint32(datos.size()))
        datos.append('\0');
    tipo = f.tipo;
    return true;
}

bool SqliteStore::BorraValor(Key key, const QString &name)
{
    Sentencia s(preparaValor(key, name, "DELETE FROM valores WHERE clave=?1 AND plegado=?2"));
    if (!s)
        return false;
    if (s.paso() != SQLITE_DONE)
        return fallaSql("BorraValor");
    // Deleting a value that is not there returns false, though no SQL error occurred and m_error
    // is left as it was.
    return sqlite3_changes(m_db) > 0;
}

bool SqliteStore::EnumeraValor(Key key, int index, QString &name, QVariant &value, Tipo &tipo)
{
    qint64 id;
    // Positions follow the row id, so a rewritten value keeps its place, while one deleted and
    // written again goes to the end. As with subkeys, a deletion moves the later positions down by
    // one.
    if (index < 0 || !resuelve(key, id))
        return false;
    Sentencia s(
        prepara("SELECT nombre, tipo, datos FROM valores WHERE clave=?1 ORDER BY id LIMIT 1 OFFSET ?2"));
    if (!s)
        return false;
    s.entero(1, id);
    s.entero(2, index);
    if (s.paso() != SQLITE_ROW)
        return false;
    name = s.colTexto(0);
    tipo = Tipo(quint32(s.colEntero(1)));
    const QByteArray datos = s.colDatos(2, tipo);
    if (!comoVariante(tipo, datos, value))
        value = datos; // a type the layer does not read: its bytes
    return true;
}
