#pragma once

#include "keyvaluestore.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

/**
 * \brief The meter's registry: a KeyValueStore kept in one SQLite file.
 *
 * The file holds the whole tree from HKEY_CURRENT_USER down, so the root
 * `HKEY_CURRENT_USER\Software\Arvenor\Telvora\2.0` is an ordinary path in it
 * and the predefined handle ClaveUsuarioActual is the top of the tree.
 *
 * Opening (Abre):
 * - a missing file is created, folders included, with the installation
 *   defaults: the root and its keys General, Inicio, Pantalla, Tarifas,
 *   Conexiones and Programas, without values. The new file is built beside
 *   the target and linked into place, so a crash never leaves half a store;
 * - an existing file that is a store but lacks the root is opened as it is
 *   (the start-up's "options not found" case);
 * - a file that is not a store (other bytes, truncated or damaged, an SQLite
 *   file of another program) is refused and never written: Abre() returns
 *   false with a text naming the file, and every operation returns false.
 *
 * Names: key and value names compare without regard to case for every
 * letter (Unicode simple case mapping, accented letters included) and keep
 * the case they were created with. Subkeys enumerate in the registry's
 * order (names compared upper-cased), values in the order they were first
 * written; rewriting a value keeps its place and its name's case. A name
 * holding NUL, CR or LF is refused by every writer (CreaClave and the value
 * writes), so that every name fits on one line of an exported file.
 *
 * Durability: WAL journal with synchronous=FULL. Every write is its own
 * transaction, committed and synced before the call returns; a write that
 * touches several rows (CreaClave of a path, BorraClave of a subtree) is
 * atomic. Lote() groups several writes into one transaction.
 *
 * Byte counts, as the registry keeps them: GrabaTexto stores the UTF-8 bytes
 * of the text plus the terminating NUL; GrabaValor with TipoTexto the bytes
 * without the NUL; a number 4 bytes; binary its length (see TamanoValor).
 *
 * Single-threaded, like the meter: one SqliteStore per thread. Several
 * processes may open the same file (WAL readers never block the writer;
 * a writer waits up to two seconds for another).
 */
class SqliteStore : public KeyValueStore
{
public:
    SqliteStore();
    ~SqliteStore() override;
    SqliteStore(const SqliteStore &) = delete;
    SqliteStore &operator=(const SqliteStore &) = delete;

    /// `$TELVORA_STORE` when set, else `$XDG_CONFIG_HOME/Arvenor/Telvora-2.0.sqlite`
    /// (`~/.config/...` when XDG_CONFIG_HOME is unset or empty).
    static QString RutaPorDefecto();

    /// The root of the meter's settings, below HKEY_CURRENT_USER.
    static QString RutaRaiz() { return QStringLiteral("Software\\Arvenor\\Telvora\\2.0"); }
    /// The six keys a new store gets below the root.
    static QStringList ClavesDeInstalacion();
    /// Writes the values a new store starts with: Conexiones\GuardarContraseñas = "0".
    void GrabaValoresDeInstalacion();

    /// Opens \a ruta, creating it with the installation defaults when it does
    /// not exist. False, with a text naming the file in \a error and in
    /// ultimoError(), when it cannot be opened or is not a store.
    bool Abre(const QString &ruta, QString *error = nullptr);
    /// Opens the existing store \a ruta for reading only, as an export does:
    /// it never writes, so it also reads a store on a read-only file system
    /// or in a folder that is not the user's to write. Every write fails.
    bool AbreLectura(const QString &ruta, QString *error = nullptr);
    /// Why the store \a ruta could not be written (the file, or its folder
    /// where the journal lives), in the system's words; empty when it can.
    static QString MotivoSinEscritura(const QString &ruta);
    /// Closes the file; every handle becomes invalid.
    void Cierra();
    bool estaAbierto() const { return m_db != nullptr; }
    QString ruta() const { return m_ruta; }
    /// What went wrong last (opening, or the last failed operation), in Spanish.
    QString ultimoError() const { return m_error; }
    QString UltimoError() const override { return m_error; }

    /**
     * Runs \a trabajo inside one transaction: every write it makes is
     * committed together when it returns true, and none of them when it
     * returns false (or when the commit fails). Returns true only when the
     * writes were committed. Inside, each write still reports its own
     * success, and a failed multi-row write leaves nothing of itself behind.
     * A nested Lote is a savepoint: when it returns false only its own
     * writes are undone and the outer one goes on. The totals writer wraps
     * its three records in one Lote; telvora-reg imports a file in one.
     */
    bool Lote(const std::function<bool()> &trabajo) override;

    /// Type and stored byte count of a value (the registry's data size).
    bool TamanoValor(Key key, const QString &name, quint32 &bytes, Tipo &tipo);

    /**
     * The value exactly as stored, as the registry would hand it out: for
     * text its UTF-8 bytes followed by a NUL when the byte count includes
     * one; for a number its 4 bytes, little endian; binary as is.
     */
    bool LeeBruto(Key key, const QString &name, QByteArray &datos, Tipo &tipo);
    /// Writes a value from its registry bytes (the inverse of LeeBruto): a
    /// text whose bytes end in NUL gets the NUL counted; a number needs 4 bytes.
    bool GrabaBruto(Key key, const QString &name, const QByteArray &datos, Tipo tipo);

    /// The full path of an open key, from HKEY_CURRENT_USER, with every name
    /// as it was created.
    bool RutaClave(Key key, QString &ruta);

    /// The name a key or value is compared and ordered by.
    static QString Plegado(const QString &name);
    /// Whether \a s holds no NUL, CR or LF: what every key and value name needs.
    static bool CabeEnUnaLinea(const QString &s);

    // KeyValueStore
    bool AbreClave(Key parent, const QString &name, Key &key) override;
    bool CreaClave(Key parent, const QString &name, Key &key) override;
    bool CierraClave(Key key) override;
    bool BorraClave(Key parent, const QString &name) override;
    bool GrabaTexto(Key key, const QString &name, const QString &text) override;
    bool GrabaValor(Key key, const QString &name, const QVariant &value, Tipo tipo) override;
    bool LeeTexto(Key key, const QString &name, QString &text, const QString &defecto) override;
    bool LeeValor(Key key, const QString &name, QVariant &value, const QVariant &defecto) override;
    bool BorraValor(Key key, const QString &name) override;
    bool EnumeraClave(Key key, int index, QString &name) override;
    bool EnumeraValor(Key key, int index, QString &name, QVariant &value, Tipo &tipo) override;
    bool InfoClave(Key key, int &subclaves, int &valores) override;

private:
    class Sentencia;
    struct Fila {
        Tipo tipo = TipoTexto;
        quint32 bytes = 0;
        QByteArray datos; // text without the counted NUL, number as LE bytes, binary
        QString nombre;
    };

    bool creaArchivo(const QString &ruta);
    bool compruebaArchivo(const QString &ruta);
    bool conecta(const QString &ruta, bool soloLectura = false);
    bool falla(const QString &texto);
    bool fallaSql(const char *donde);
    bool fallaNombre(const char *donde);
    sqlite3_stmt *prepara(const char *sql);
    bool ejecuta(const char *sql);

    bool resuelve(Key key, qint64 &id) const;
    bool existe(qint64 id);
    bool hijo(qint64 padre, const QString &nombre, qint64 &id);
    bool camino(qint64 desde, const QString &ruta, bool crear, qint64 &id);
    Key nuevoHandle(qint64 id);
    /// \a sql, a statement on one value, with ?1 bound to the key behind \a key
    /// and ?2 to the folded \a name; null when the handle is not open.
    sqlite3_stmt *preparaValor(Key key, const QString &name, const char *sql);
    bool leeFila(Key key, const QString &name, Fila &fila);
    bool grabaFila(Key key, const QString &name, Tipo tipo, quint32 bytes, const QByteArray &datos);
    /// Runs \a paso as one atomic unit (a savepoint, or a transaction of its own).
    bool atomico(const std::function<bool()> &paso);

    sqlite3 *m_db = nullptr;
    QString m_ruta;
    QString m_error;
    std::unordered_map<std::string, sqlite3_stmt *> m_sentencias;
    QHash<Key, qint64> m_handles;
    Key m_siguiente = 1;
    int m_profundidadLote = 0;
};
