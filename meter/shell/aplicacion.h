#pragma once

#include "base/accionesaplicacion.h"
#include "base/configuracion.h"
#include "base/sistema.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CTaskBar;
class ConjuntoOrdenes;
class CarrierProbe;
class Clock;
class Desktop;
class DialUpService;
class HelpEngine;
struct EntornoConexiones;
class KeyValueStore;
class Lanzador;
class Logs;
class Medidor;
class Presupuestos;
class RegistroTrafico;
class ModemPort;
class Prompter;
class RASEngine;
class RegistroConexiones;
class SeleccionTramo;
class SoundPlayer;
class Tarifas;
class frmPrincipal;
class frmSplash;

/// The machine's services the meter runs on; tests hand in their own.
struct PlataformaAplicacion {
    KeyValueStore &store;
    Clock &clock;
    Prompter &prompter;
    SoundPlayer &sonido;
    CarrierProbe &portadora;
    /// The help window, its topics and F1.
    HelpEngine &ayuda;
    /// Dial-up networking (a do-nothing service where none is installed).
    DialUpService &ras;
    /// The modem port the dialer writes to; null: the machine's serial port.
    ModemPort *modem = nullptr;
    /// Starts the programs of a dial-up connection; null: none are started.
    Desktop *escritorio = nullptr;
    /// Probes the platform at start-up.
    std::function<InfoSistema()> sondeo = SondeaSistema;
    /// Shows the start-up picture (off in tests).
    bool conSplash = true;
};

/// Where a close request of the main window comes from.
enum class OrigenCierre {
    CajaCierre, ///< the window's close box
    Menu,       ///< "&Salir"
    Bandeja,    ///< the tray menu's "Cerrar"
    Sesion,     ///< the desktop session ends: nothing is asked
};

/**
 * \brief The meter's application object: owns every state object of the
 * run (settings, tariffs and band in force, connections register, logs,
 * metering engine, windows) and runs the start-up and the exit.
 *
 * Nothing here is global: main() builds one, a test builds a fresh one on a
 * temporary store with its own clock and prompter.
 */
class Aplicacion : public QObject, public AccionesAplicacion
{
    Q_OBJECT
public:
    explicit Aplicacion(const PlataformaAplicacion &p, QObject *parent = nullptr);
    ~Aplicacion() override;

    /// The program's title, as in messages and the window caption.
    /// What a first start says when its wizard ends with no connection.
    static QString TextoSinConexionAlArrancar();
    /// What the exit says when the store refused the settings, with its \a error.
    static QString TextoConfiguracionSinGuardar(const QString &error);
    static QString Titulo() { return QStringLiteral("Telvora"); }

    /**
     * The start-up after the single-instance check: splash, platform probes,
     * settings, main window, view settings, metering, connection list,
     * window state. False when the program must end (settings not found,
     * no user connection, a start-up error already reported).
     */
    bool Inicio();

    /// The exit path has run; the program is ending.
    bool Terminado() const { return m_terminado; }
    /// The exit path is running (windows close without asking).
    bool Saliendo() const { return m_saliendo; }

    // --- State of the run --------------------------------------------------
    /// The facts probed at start-up, read-only for the rest of the run.
    const InfoSistema &Sistema() const { return m_sistema; }
    /// The settings in force. Windows read them here; a window that edits
    /// settings edits a copy and hands it to AplicaConfiguracion().
    const Configuracion &Config() const { return m_config; }

    /**
     * The one door for changed settings: takes \a nueva as the settings in
     * force, recomputes every value derived from them (the tax factor, the
     * serial port's addresses, the band in force with the clock's colours,
     * the help file) and emits configuracionCambiada() for the windows to
     * follow.
     */
    void AplicaConfiguracion(const Configuracion &nueva);
    /// A copy of the settings in force, changed by \a cambio and handed to
    /// AplicaConfiguracion(): the way in for a single setting.
    void CambiaConfiguracion(const std::function<void(Configuracion &)> &cambio);
    KeyValueStore &Store() { return m_store; }
    Prompter &Avisos() { return m_prompter; }
    HelpEngine &Ayuda() { return m_ayuda; }
    const Clock &Reloj() const { return m_clock; }
    Tarifas &TablaTarifas() { return *m_tarifas; }
    SeleccionTramo &Tramos() { return *m_tramos; }
    RegistroConexiones &Conexiones() { return *m_conexiones; }
    Logs &Registros() { return *m_logs; }
    /// Null before the main window is loaded.
    Medidor *Medicion() { return m_medidor.get(); }
    frmPrincipal *Principal() { return m_principal.get(); }
    DialUpService &Ras() { return m_ras; }
    /// The dial-up networking layer over Ras().
    RASEngine &MotorRAS() { return *m_motorRAS; }

    // --- Commands ----------------------------------------------------------------
    /**
     * The meter's one set of commands (ui/idsordenes.h). The commands that
     * open the meter's other windows are installed here as the application
     * is made, so they run from code before the main window exists (the
     * wizard at a first start) and each runs with the tick held back. The
     * results: for OrdNuevaConexion, a connection was created; for
     * MnuPropiedades, the connection was changed; otherwise whether it ran.
     */
    ConjuntoOrdenes &Ordenes() { return *m_ordenes; }
    /// The new-connection wizard, which has the list rebuilt. True when a
    /// connection was created.
    bool AbreAsistente();
    /// The names of the dial-up phonebook entries; empty without a dial-up service.
    QStringList EntradasTelefonicas() const;

    // --- Exit -----------------------------------------------------------------
    /**
     * The close request of the main window from \a origen. From the close
     * box with the tray icon shown, the window only hides. During a call the
     * user is asked (text 1009) unless the desktop session is ending; then
     * the call is ended and logged, the geometry stored, every window closed
     * and the settings written. False when the request is cancelled.
     */
    bool PeticionCierre(OrigenCierre origen);
    /// The end of the desktop session (the session manager, or a terminating
    /// signal): the close request without any question, from inside any box
    /// or dialog. The open one is cancelled and no further box is shown; a
    /// call is ended with its totals stored before its logs.
    void FinSesion();
    /// Closes every window but the main one, most recent first, then hides
    /// the main window.
    void CierraVentanas();
    /// Closes the windows, writes the settings (or only the "do not save"
    /// flag) and ends the program.
    void SalidaPrograma();

    /// How the program ends; by default the event loop quits with the code.
    std::function<void(int)> AlTerminar;
    /// Makes the tray icon; by default the desktop's (tests hand in their own).
    std::function<std::unique_ptr<CTaskBar>()> FabricaBandeja;

Q_SIGNALS:
    /// The settings in force changed through AplicaConfiguracion().
    void configuracionCambiada();
public:

    // --- AccionesAplicacion -------------------------------------------------------
    void MarcaConexionRAS() override;
    void IniciaControlLlamada() override;
    void AbreMarcador() override;

private:
    void Arranque();
    void ErrorArranque(int numero, const QString &descripcion);
    bool ConexionDeUsuario();
    void EstadoVentanaInicial();
    void Termina(int codigo);
    /// The commands whose windows are part of the program, one subsystem
    /// at a time.
    void InstalaVentanas();
    /// The new-connection wizard and the connection dialog.
    void InstalaOrdenesConexiones();
    void InstalaOrdenesOpciones();
    void InstalaOrdenesTarifas();
    /// Help, the tip of the day and the about box.
    void InstalaOrdenesAyuda();
    /// The phone dialer on the current voice connection.
    void InstalaOrdenesMarcador();
    /// Dialing a dial-up connection and its information window.
    void InstalaOrdenesRAS();

    KeyValueStore &m_store;
    Clock &m_clock;
    Prompter &m_prompter;
    SoundPlayer &m_sonido;
    CarrierProbe &m_portadora;
    HelpEngine &m_ayuda;
    DialUpService &m_ras;
    std::unique_ptr<RASEngine> m_motorRAS;
    std::unique_ptr<ModemPort> m_modemPropio;
    ModemPort &m_modem;
    Desktop *m_escritorio;
    std::function<InfoSistema()> m_sondeo;
    bool m_conSplash;
    InfoSistema m_sistema;

    Configuracion m_config;
    std::unique_ptr<Tarifas> m_tarifas;
    std::unique_ptr<SeleccionTramo> m_tramos;
    std::unique_ptr<RegistroConexiones> m_conexiones;
    std::unique_ptr<Logs> m_logs;
    std::unique_ptr<frmSplash> m_splash;
    std::unique_ptr<frmPrincipal> m_principal;
    std::unique_ptr<Medidor> m_medidor;
    std::unique_ptr<Presupuestos> m_presupuestos;
    std::unique_ptr<RegistroTrafico> m_trafico;
    std::unique_ptr<Lanzador> m_lanzador;
    std::unique_ptr<EntornoConexiones> m_entornoConexiones;
    std::unique_ptr<struct EntornoRAS> m_entornoRAS;
    ConjuntoOrdenes *m_ordenes;
    int m_intentosFinSesion = 0;

    bool m_arrancado = false;
    /// This start opened the new-connection wizard: the window shows, whatever
    /// the start-up state says, so the user sees the program they set up.
    bool m_asistenteAlArrancar = false;
    bool m_saliendo = false;
    bool m_terminado = false;
    bool m_errorArranque = false;
};
