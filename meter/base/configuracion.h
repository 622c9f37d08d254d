#pragma once

#include "platform/keyvaluestore.h"
#include "base/formato.h"

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

class Prompter;

/**
 * \brief Every general setting of the meter, held in memory for the whole
 * run.
 *
 * The members carry the names of the stored values. The record is loaded
 * once at start-up (CargaAjustes), changed in memory by the dialogs and
 * written back once at exit (GrabaConfiguracion, or GrabaSoloNoGuardar when
 * saving at exit is switched off).
 *
 * Stored forms, below the root `HKEY_CURRENT_USER\Software\Arvenor\Telvora\2.0`,
 * every value a string: flags "-1" / "0" (any non-zero number reads as
 * true); numbers and colours (0x00BBGGRR) as plain decimal text; `IVA` and
 * `PrecioPaso` with the locale's decimal separator ("5,7"), read back in
 * either form; `Posicion` and `PosicionBF` joined by ","; `AvisarDespuesDe`
 * as flag ";" milliseconds ";" file. The sound values are kept as the texts
 * they are ("1;/path/to/file.wav"): their own flag is a check-box state.
 *
 * The member initialisers are the defaults of the stored values, so a fresh
 * record is what a store without any settings loads as. The four paths are
 * empty here: their defaults depend on where the program is installed
 * (DirPorDefecto() and friends) and are filled in by the load.
 */
struct Configuracion {
    // --- General ----------------------------------------------------------
    QString Dir; ///< program folder; kept and written back
    QString Editor; ///< program that opens the log files
    QString HelpDir; ///< folder of the help pages, ending in "/"
    QString LogsDir; ///< default folder of new log files, ending in "/"
    bool GuardarConfiguracionAlSalir = true;
    quint8 PuertoCOM = 2; ///< 1 to 4
    quint8 Modo = 1; ///< 0 manual, 1 dial-up networking, 2 modem carrier
    QString SonidoInicio; ///< "1" or "0", ";", wave file
    QString SonidoFin; ///< same form
    QString SonidoAvisoLeve; ///< same form
    // AvisarDespuesDe: the call-length warning
    bool AvisoActivo = false;
    qint32 AvisoMs = 60; ///< threshold in milliseconds
    QString AvisoSonido; ///< wave file played with the warning
    bool ActLogsCadaPaso = false;
    qint16 MarcarPor = 0; ///< dialing method of the voice dialer

    // --- Inicio -----------------------------------------------------------
    quint8 WinEstadoInicial = 1; ///< 0 normal, 1 minimised, 3 tray icon
    bool MostraTip = true;

    // --- Pantalla ---------------------------------------------------------
    quint8 AlConectar = 0; ///< 0 bring the window up, 1 minimised, other: no change
    // Posicion: main window geometry in twips
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 4020;
    qint32 Height = 3300;
    // PosicionBF: floating bar position in twips
    qint32 LeftBF = 0;
    qint32 TopBF = 0;
    bool SiempreVisible = false;
    bool SiempreVisibleBarraFlotante = false;
    bool VerBarraEstado = true;
    bool VerBarraHerramientas = false;
    bool VerConexiones = false;
    bool VerInformacionAlMinimizar = false;
    QString CustomColors;
    bool ColoresRelojSegunTarifa = true;
    quint32 BackColorReloj = 0; ///< 0x00BBGGRR
    quint32 ForeColorReloj = 65280; ///< 0x00BBGGRR, green
    bool BarraFlotanteAlMinimizar = false;
    bool MuestraConexion = false;
    bool MuestraTarifa = false;
    bool MuestraSigPaso = false;
    bool MuestraPasos = false;
    bool MuestraCoste = false;
    bool MuestraTiempo = false;
    bool OcultaConectado = false;
    qint16 ListView = 0; ///< 0 large icons, 3 details

    // --- Tarifas (the key's own values) -----------------------------------
    QString DiasFestivos; ///< holiday day numbers joined by ";"; "" when none
    float IVA = 16.0f; ///< tax rate in per cent
    float PrecioPaso = 5.7f;
    bool AñadirIVA = true;
    qint16 TiempoNegociacion = 15; ///< seconds
    bool ConTiempoDescartar = true;
    qint16 TiempoDescartar = 25; ///< seconds

    /// Derived, never stored: IVA / 100 + 1 when AñadirIVA, else exactly 1.
    float FactorIVA = 16.0f / 100.0f + 1.0f;

    // --- Run-time facts ---------------------------------------------------
    /// The root key, opened by the load and kept open for the run; 0 when
    /// it could not be opened.
    KeyValueStore::Key ClaveRaiz = 0;
    /// The locale's separators and date order, probed by the load.
    InfoLocale Locale;
};

/// Path of the root key below KeyValueStore::ClaveUsuarioActual.
QString RutaClaveRaiz();

/// `Dir` on a store without it: the executable's folder.
QString DirPorDefecto();
/// `HelpDir` on a store without it: the build tree's "help/" folder when the
/// program runs from its build tree, else the installed help pages in
/// `<prefix>/share/telvora32/help/`, found from the executable's folder.
QString HelpDirPorDefecto();
/// `LogsDir` on a store without it: `$XDG_DATA_HOME/Arvenor/Telvora/Logs/`
/// (`~/.local/share/...` when XDG_DATA_HOME is unset or empty).
QString LogsDirPorDefecto();
/// `Editor` on a store without it: "xdg-open", which opens a log file in
/// the user's chosen text editor.
QString EditorPorDefecto();

/// Recomputes FactorIVA from IVA and AñadirIVA; call after changing either.
void CalculaFactorIVA(Configuracion &c);

/**
 * The way in for a change of the settings in force: it runs the change on
 * them and tells whoever follows them. The application's is
 * Aplicacion::CambiaConfiguracion; the pieces that change a setting (the
 * tariffs, the dialer) are handed it and read the settings through a const
 * reference, so no change goes around it.
 */
using CambioConfiguracion = std::function<void(const std::function<void(Configuracion &)> &cambio)>;

/**
 * The door of a record that nobody follows (a copy of its own, a test's):
 * each change is made on \a config itself, at once. The record must
 * outlive the door.
 */
CambioConfiguracion CambioDirecto(Configuracion &config);

/**
 * Reads a stored real (`IVA`, `PrecioPaso`): every "," becomes "." and the
 * leading decimal number of the text is taken ("7,5%" gives 7.5). False,
 * with \a valor untouched, when the text does not begin with a number or the
 * number does not fit a float.
 */
bool LeeRealAlmacenado(const QString &texto, float &valor);

/// A real in its stored form: the float's general text, seven significant
/// digits with no trailing zeros, with \a separadorDecimal ("5,7" for a
/// Spanish locale).
QString TextoRealAlmacenado(float valor, QChar separadorDecimal);

/**
 * Opens the root into c.ClaveRaiz and loads every setting of the record:
 * the keys General, Inicio, Pantalla and the values of Tarifas, then
 * computes FactorIVA. The tariffs, the connections and the help file load
 * after it, in the order the start-up gives (Aplicacion).
 *
 * \a pantallaTwips is the screen size in twips; the stored window positions
 * are corrected against it so the main window starts inside the screen
 * and at least 4020 by 3300 twips.
 *
 * When the root cannot be opened it shows text 5002 (critical icon, OK,
 * caption "Telvora") through \a prompter and returns false. A missing key
 * loads its values' defaults; a value missing or of the wrong type loads
 * its default; a value whose text does not convert keeps the member's
 * previous value (for IVA and PrecioPaso: 16 and 5.7), and the load goes on.
 */
bool CargaAjustes(Configuracion &c, KeyValueStore &store, Prompter &prompter, const QSize &pantallaTwips);


/**
 * Writers of the values other code keeps in the settings' keys, run by
 * GrabaConfiguracion with the key already open; an empty function is not
 * run. Each answers whether all its writes were taken.
 */
struct GanchosGrabacion {
    /// The tariff-wide tariff data, written into the open `Tarifas` key
    /// before the settings' own values of that key.
    std::function<bool(KeyValueStore::Key tarifas)> DatosTarifas;
    /// `ConexionUltima`, written into the open `Conexiones` key.
    std::function<bool(KeyValueStore::Key conexiones)> ConexionUltima;
};

/**
 * Writes every setting back below c.ClaveRaiz, key by key (General, Inicio,
 * Pantalla, Tarifas, Conexiones). A key that does not open is skipped with
 * all its values and never created. A write that fails does not stop the
 * others; false when any failed (the store's UltimoError() says why).
 */
bool GrabaConfiguracion(const Configuracion &c, KeyValueStore &store, const GanchosGrabacion &ganchos = {});

/// The exit with saving switched off: writes only GuardarConfiguracionAlSalir
/// = "0" into General (nothing when General does not open). False when
/// that write failed.
bool GrabaSoloNoGuardar(const Configuracion &c, KeyValueStore &store);
