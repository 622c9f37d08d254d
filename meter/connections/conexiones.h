#pragma once

#include "base/conexion.h"
#include "connections/llamadaencurso.h"
#include "platform/keyvaluestore.h"

#include <QList>
#include <QObject>
#include <QString>

class AccionesAplicacion;
class Clock;
class Prompter;
class SeleccionTramo;
class Tarifas;
struct Configuracion;

/**
 * Fills \a registro from the open record key \a clave, value by value: a
 * value that is missing or does not convert takes its default (dates:
 * \a ahora) and the others still load. Reads only: no tariff check, nothing
 * written, nothing asked.
 */
/// A stored flag: a number (zero is false) or the words for true and false.
bool LeeBooleano(const QString &texto, bool &valor);

void LeeCamposConexion(KeyValueStore &store, KeyValueStore::Key clave, const QDateTime &ahora, Conexion &registro);

/**
 * Every record below `Conexiones` of the root \a raiz as stored, in the
 * store's enumeration order, read with LeeCamposConexion(): for readers
 * that must not change the store (the reports). A record whose key does
 * not open comes with its name only.
 */
QList<Conexion> LeeConexionesGuardadas(KeyValueStore &store, KeyValueStore::Key raiz, const QDateTime &ahora);

/**
 * \brief The connections register: the stored connection records below the
 * key `Conexiones`, and the records the program works on for the whole run.
 *
 * One subkey per record, named as the record, every value a string:
 * `FicheroLog` (not for "Hoy"), `Gasto` (the locale's decimal separator),
 * `NumeroLlamadas`, `NumeroTelefono` (voice connections; one blank when
 * empty), `TiempoAcumulado`, `TipoConexion`, `Tarifa`, `UltimaConexion` (the
 * locale's general date text), `PeriodoInicio` ("yyyy/mm/dd", or
 * "dd-mmm-yy" as first created), `PeriodoDuracion`, `NumeroPeriodos`. The
 * key's own values are `ConexionUltima` (the record current at the last
 * save) and `GuardarContraseñas` (read only).
 *
 * Keys are opened below the settings' root key (Configuracion::ClaveRaiz)
 * and closed around each operation. A record name is one key name: an
 * empty name, or one holding "\", is refused by every operation. Only
 * CargaConexion() shows messages (the tariff check).
 */
class RegistroConexiones : public QObject
{
    Q_OBJECT
public:
    RegistroConexiones(KeyValueStore &store, const Configuracion &config, Tarifas &tarifas, SeleccionTramo &tramos,
        Prompter &prompter, const Clock &clock, AccionesAplicacion &acciones);
    RegistroConexiones(const RegistroConexiones &) = delete;
    RegistroConexiones &operator=(const RegistroConexiones &) = delete;

    // --- The records of the run ----------------------------------------------

    /// The selected connection; during a call the one metered. An empty
    /// Nombre: no connection is current.
    Conexion ConexionActual;
    /// `Conexiones\Telvora`: every step of every call; its log lists every call.
    Conexion TotalPeriodo;
    /// `Conexiones\Hoy`: every call's time and money; no log.
    Conexion TotalHoy;
    /// The copy the connection dialog edits.
    Conexion ConexionEditada;
    /// Copies of the three records taken at every call start, put back
    /// when a call too short to keep is discarded.
    Conexion RespaldoActual;
    Conexion RespaldoPeriodo;
    Conexion RespaldoHoy;

    /// Initial state of the logon dialog's "save password" box, from
    /// `GuardarContraseñas` (LeeConexionUltima()).
    bool GuardarContraseñas = false;

    /// Copies the three records into their backups (call start).
    void TomaRespaldos();
    /// Copies the backups back (a discarded call).
    void RestauraRespaldos();

    // --- Storage ---------------------------------------------------------------

    /**
     * Fills \a registro from `Conexiones\<nombre>`. Missing values take
     * their defaults (`TipoConexion` 1, dates now, a period of one
     * quarter: unit 1, one unit); the telephone number is read for voice
     * connections only, the tariff for types above 3 only and then
     * checked: a tariff that no longer exists is replaced by the first one
     * (text 5015), or, when there is none, by the sample tariff after text
     * 5016 (Cancel there is reported as salidaPedida(), for the program to
     * end); a replaced tariff is written
     * back. A value that does not convert takes its default as a missing
     * one does, and the others load. False with \a registro untouched when
     * the subkey does not open; false with \a registro restored when the
     * program is ending.
     */
    bool CargaConexion(const QString &nombre, Conexion &registro);

    /**
     * Writes \a registro into its existing subkey; never creates one. An
     * empty `NumeroTelefono` becomes one blank, in the record too. False
     * when the subkey does not open or a write fails.
     */
    bool GrabaConexion(Conexion &registro);

    /**
     * Creates `Conexiones\<nombre>` with zero totals, no log, the current
     * date and time as `UltimaConexion`, today as `PeriodoInicio` and a
     * period of one month. An existing record of that name is reset. False
     * when `Conexiones` does not open, the name is refused, or the subkey
     * or a value cannot be written.
     */
    bool CreaConexion(const QString &nombre, quint8 tipo);

    /// Deletes the record's subkey; its log file stays on disk.
    bool BorraConexion(const QString &nombre);
    bool ExisteConexion(const QString &nombre);
    /// Subkeys of `Conexiones`, the two totals records included; 0 when the
    /// key does not open.
    int CuentaConexiones();
    /**
     * Every record, in the store's enumeration order, each loaded with
     * CargaConexion() (so each passes the tariff check). A record that does
     * not load is listed as a fresh record carrying only its name, so that
     * it can still be seen and deleted. When the user ends the program at
     * the tariff check the list stops there.
     */
    QList<Conexion> ListaConexiones();

    /**
     * `ConexionUltima`, when both it and `GuardarContraseñas` are stored;
     * GuardarContraseñas then takes the stored flag. "" when either is
     * missing or does not read.
     */
    QString LeeConexionUltima();
    /// Writes ConexionActual.Nombre as `ConexionUltima`; false when the
    /// key does not open or the store refuses the write.
    bool GrabaConexionUltima();
    /// The same, into the already open key `Conexiones` (the settings save).
    bool GrabaConexionUltima(KeyValueStore::Key conexiones);

    /// Loads \a nombre into ConexionActual and makes its tariff the current
    /// one with today's band; true only when both succeed.
    bool SeleccionaConexion(const QString &nombre);

    /// Writes ConexionActual, TotalPeriodo and TotalHoy, in this order, in
    /// one transaction; true when all three were written and committed. A
    /// record with no name is skipped. With \a enCurso, what the call in
    /// progress is goes into the same transaction: written when it names a
    /// connection, cleared when it names none (its line is in the logs, or
    /// it was discarded), so the totals and the call they count never part.
    bool GrabaTotales(const LlamadaEnCurso *enCurso = nullptr);
    /// The call a meter left in the store (LeeLlamadaEnCurso()).
    std::optional<LlamadaEnCurso> LeeLlamadaEnCurso(QString &error);
    /// Clears it once it is logged.
    bool BorraLlamadaEnCurso();
    /// What the store said of its last failure (the file and the cause).
    QString ErrorAlmacen() const { return m_store.UltimoError(); }

    /**
     * Starts a call on ConexionActual by its kind: a dial-up entry is
     * dialed, a BBS or fax connection is metered at once, a voice
     * connection opens the dialer (each through AccionesAplicacion); other
     * kinds do nothing.
     */
    void ConectaConexion();

    // --- Start-up ----------------------------------------------------------------

    /**
     * The register's part of the settings load: selects the connection of
     * `ConexionUltima` (when LeeConexionUltima() gives one), creates the two
     * totals records when `Conexiones\Telvora` is missing, and loads them
     * into TotalPeriodo and TotalHoy.
     */
    void CargaInicio();

    /// The store the records live in (for values of a record that the
    /// register does not load, such as its budget).
    KeyValueStore &Almacen() const { return m_store; }

Q_SIGNALS:
    /// The user refused the sample tariff while no tariff exists: nothing
    /// can be metered and the program is to end. Loading stops; a record
    /// loaded after this is not loaded.
    void salidaPedida();

private:
    bool AbreConexiones(KeyValueStore::Key &clave);
    bool AbreRegistro(const QString &nombre, KeyValueStore::Key &clave);
    /// The tariff check of a loaded record: sets \a reemplazada when the
    /// tariff was replaced, \a saliendo when the user chose to end the program.
    void ComprobarTarifa(Conexion &registro, bool &reemplazada, bool &saliendo);

    KeyValueStore &m_store;
    const Configuracion &m_config;
    Tarifas &m_tarifas;
    SeleccionTramo &m_tramos;
    Prompter &m_prompter;
    const Clock &m_clock;
    AccionesAplicacion &m_acciones;
    /// Set once the user refused the sample tariff and the program is ending.
    bool m_salidaPedida = false;
};
