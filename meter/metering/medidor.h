#pragma once

#include "base/conexion.h"
#include "base/sistema.h"
#include "connections/llamadaencurso.h"
#include "logs/logs.h"
#include "metering/reloj.h"
#include "platform/dialupservice.h"
#include "tariffs/calculo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <optional>

class CarrierProbe;
class Clock;
class Prompter;
class RegistroConexiones;
class SeleccionTramo;
class SoundPlayer;
struct Configuracion;

/**
 * \brief Which commands can be used now, as the metering engine sees it.
 *
 * Every surface that offers a command (the main window's menus, toolbar and
 * button, the tray menu, the floating bar's menu) enables it from this; a
 * surface may narrow it by what only it knows (the selected row, whether
 * the window a command opens is installed).
 */
struct Disponibilidad {
    /// The start/stop button.
    bool inicio = true;
    /// Its caption; empty while there is no connection to start.
    QString textoInicio;
    /// The commands that must not be used during a call: options, tariffs,
    /// properties, the choice of connection and the mode menus.
    bool comandos = true;
    /// Each detection mode, as the current connection allows it.
    bool modoATR = true;
    bool modoBBS = true;
    bool modoManual = true;
    /// The "Deshabilitar" entry: its caption says what it does now.
    QString textoDeshabilitar;
    /// The tray menu's "Deshabilitar", which is not offered during a call.
    bool deshabilitarBandeja = true;
};

/**
 * \brief What the metering engine must ask of the main window: the few
 * questions whose answer only the window has.
 */
class PreguntasMedidor
{
public:
    virtual ~PreguntasMedidor() = default;
    /// Lets pending window events run (while a long backlog of steps is
    /// charged, and once a dial-up call is connected). The engine never
    /// lets a tick run inside another.
    virtual void ProcesaEventos() { QCoreApplication::processEvents(); }
    /// Finds the list row whose text is \a nombre; when found selects it,
    /// scrolls it into view, selects the name in the connection box and
    /// returns the row's "Tarifa" column.
    virtual std::optional<QString> SeleccionaFila(const QString &nombre) = 0;
    /// Key of the selected row ("" when none): a connection name, "NC",
    /// "Telvora" or "Hoy".
    virtual QString ClaveFilaSeleccionada() const = 0;
};

/**
 * \brief The metering engine: detects calls, charges their steps against
 * the tariff, keeps the three running totals and reports what is to be
 * shown.
 *
 * One instance lives for the whole run, owned by the application object,
 * and works on the state objects it is given (settings, band selection,
 * connections register, call logs). It names no window: it says what it
 * means through its signals (panel texts, the light, the caption text,
 * list cells, the mode, metering on or off, call started or ended, which
 * commands are available), and each surface (the main window, the floating
 * bar, the tray icon) connects what it shows. It draws the call clock on
 * whatever surface is attached to Reloj, and asks the main window only
 * what PreguntasMedidor lists.
 *
 * Driving it from the main window:
 *
 * \code
 *   m_timer.setTimerType(Qt::PreciseTimer);
 *   m_timer.setInterval(500);
 *   connect(&m_timer, &QTimer::timeout, &medidor, &Medidor::Tick);
 *   // metering on and off starts and stops the timer
 *   connect(&medidor, &Medidor::medicionCambiada, this, [this](bool on) { ... });
 *   medidor.FijaSuperficieReloj(&m_superficieLblReloj); // the floating bar attaches its own
 *   medidor.FijaPuerto(config.PuertoCOM);
 *   medidor.HabilitarControlLlamadas(true);       // start-up: metering on
 *   medidor.Modo(config.Modo);                    // then the stored mode
 *   medidor.RecuperaLlamada();                    // a call a killed meter left
 * \endcode
 *
 * The window forwards what the user does: the start button's click to
 * ClickInicio(); a connection chosen in the list, after SeleccionaConexion,
 * to CambiaModo(); the mode commands to Modo(); "Deshabilitar" to
 * ConmutaControlLlamadas(). It keeps FijaRelojVisible() up to date, puts
 * TextoTitulo() in its caption when it is minimised, and calls
 * ReiniciaInformacion() then ActualizaInformacion() when the list was
 * rebuilt or switched to the details view. The voice dialer starts its call
 * with IniciaControlLlamada(); the dialing window names its call with
 * FijaHandleMarcado() and
 * shows light 1 with Semaforo(1) while it dials.
 *
 * What a call costs is not worked out here: the tariff calculator
 * (tariffs/calculo.h) says, for the call's tariff read at its start, how
 * many steps the start charges and when each further step falls due, with
 * the band of each. The engine charges them as the tick count reaches
 * them, adds them to the three totals, writes them, and shows them.
 *
 * Time is always read from the Clock and tick counts are compared by their
 * signed 32-bit difference, so late or missed ticks only delay the display:
 * the next tick charges every step that fell due, each priced by the band in
 * force when it fell due, and metering goes on across the wrap of the tick
 * counter.
 *
 * Ticks hold back while any modal box or dialog of the meter is open
 * (Prompter::ModalAbierto()), and a tick never runs inside another (the
 * engine lets window events run while it charges a long backlog).
 */
class Medidor : public QObject
{
    Q_OBJECT
public:
    enum : quint8 { ModoManual = 0, ModoATR = 1, ModoBBS = 2 };

    /// The subsystems the engine works with. The dial-up service is always
    /// there (a do-nothing one where dial-up networking is not installed).
    struct Entorno {
        /// Read only: a change of mode is reported (modoCambiado) for the
        /// owner of the settings to keep.
        const Configuracion &config;
        SeleccionTramo &tramos;
        RegistroConexiones &conexiones;
        Logs &logs;
        const Clock &clock;
        Prompter &prompter;
        SoundPlayer &sonido;
        CarrierProbe &portadora;
        DialUpService &ras;
        /// The facts probed at start-up: without dial-up networking the
        /// dial-up probes are never called and CambiaModo() never chooses
        /// ModoATR; without the modem lines the carrier mode is left out.
        const InfoSistema &sistema;
        PreguntasMedidor &vista;
    };

    /// Columns of the connection list the engine writes, by position.
    enum class Columna { Gasto = 1, Tiempo = 2, Llamadas = 3, Ultima = 4 };

    explicit Medidor(const Entorno &entorno, QObject *parent = nullptr);
    Medidor(const Medidor &) = delete;
    Medidor &operator=(const Medidor &) = delete;

    // --- The tick -----------------------------------------------------------
    /// One metering tick; the main window calls it every 500 ms while
    /// metering is switched on. Does nothing while metering is off, while a
    /// modal window of the meter is open, or inside another tick.
    void Tick();

    /// Refreshes the minimised caption, the tray tooltip and, in the
    /// details view, the totals cells of the connection list; each only
    /// when its text changed.
    void ActualizaInformacion();
    /// Forgets what ActualizaInformacion() last wrote, so the next refresh
    /// writes everything again (after the list was rebuilt or switched to
    /// the details view, or the window was restored).
    void ReiniciaInformacion();
    /// The minimised caption: the figures chosen in the settings.
    QString TextoTitulo() const;

    // --- Call start and end -----------------------------------------------
    void IniciaControlLlamada();
    void TerminaControlLlamada();
    void MarcaLlamadaActiva(bool activa);
    /// 1 start, 2 end, 3 connection not configured (each when its setting
    /// says so), 4 the call-length warning's sound. Others play nothing.
    void ReproduceSonido(int sonido);
    /// The start button's caption while no call runs, by connection kind and mode.
    QString TextoBotonInicio() const;
    /// Shows light \a luz (0 at rest, 1 dialing, 2 call metered).
    void Semaforo(int luz);
    /// Enables or disables together the commands that must not be used during a call.
    void HabilitaComandos(bool habilitar);
    /// The commands available now.
    const Disponibilidad &Disponibles() const { return m_disponibles; }
    /// Selects the list row of \a nombre and makes it the current connection's row.
    void SeleccionaItem(const QString &nombre);
    /// What the main window does when a call starts (setting AlConectar).
    void AlConectar();

    // --- A call a killed meter left in the store ------------------------------
    /**
     * At start-up, before metering begins: the call that a meter killed
     * mid-way left in the store (LlamadaEnCurso) is taken up, once. A
     * dial-up call whose link is still up goes on (ReanudaLlamada()); any
     * other is written to the logs as far as its last stored step (its
     * totals already count it), and its record cleared. A record that does
     * not read is said and left as it is. Nothing when none was left.
     */
    void RecuperaLlamada();
    /**
     * Goes on with the dial-up call \a llamada when its link is the first
     * active connection, connected, with the stored handle and entry, and
     * its connection loads: the same call, not a new one. Nothing is
     * counted again and no initial step is charged again; the steps that
     * fell due since the last stored one are charged now, by the tariff
     * calculator from the call's true start and credit, and the call ends
     * with one log line showing that start. A resumed call is never
     * discarded as too short: its totals were stored long ago. False, with
     * nothing changed, when the link is not there.
     */
    bool ReanudaLlamada(const LlamadaEnCurso &llamada);
    /// The call in progress as the store keeps it; empty between calls.
    const LlamadaEnCurso &EnCurso() const { return m_enCurso; }

    // --- Detection modes ---------------------------------------------------
    quint8 Modo() const;
    /// Sets the detection mode and shows it in toolbar, menus and start button.
    void Modo(quint8 modo);
    /// Chooses the mode from the kind of the current connection.
    void CambiaModo();
    /// The start/stop button.
    void ClickInicio();
    bool HabilitarControlLlamadas() const { return m_habilitado; }
    /// Switches metering on or off.
    void HabilitarControlLlamadas(bool habilitar);
    /// The "Deshabilitar" menu entries: toggles metering; the start button follows.
    void ConmutaControlLlamadas();
    /// Gives the call clock its colours: the band in force's when the
    /// settings say so, else the settings' own.
    void AplicaColoresReloj();
    /// The serial port of the carrier detection, 1 to 4; anything else is 1.
    void FijaPuerto(int puerto);
    /// The settings changed: takes their port, mode and clock colours.
    void SigueConfiguracion();
    /// The modem of the port holds a carrier.
    bool HayPortadora();
    /// The first active dial-up connection when it is connected, else 0.
    /// The service answers from the state it keeps: cheap on every tick.
    DialUpService::Handle ConexionATRActiva();
    /// Entry name of the first connection of the last enumeration.
    QString NombreConexionATR() const { return m_nombreATR; }
    /// State of that connection as read last.
    quint32 EstadoConexionATR() const { return m_estadoATR; }
    /// Hides the system's "Conectado a " window of a dial-up connection.
    /// Linux's dial-up service opens no such window: nothing to hide.
    void OcultaVentanaConectado(const QString &nombre);

    // --- State, read-only ---------------------------------------------------
    /// The call clock. Surfaces attach the label it draws on with
    /// FijaSuperficieReloj().
    const cReloj &Reloj() const { return m_reloj; }
    /// Draws the call clock on \a superficie (the main window's label, or the
    /// floating bar's while it is shown); null draws nowhere.
    void FijaSuperficieReloj(SuperficieReloj *superficie);
    /// The call clock is on screen (main window shown normally, or the
    /// floating bar shown): only then is it coloured by the band in force.
    bool RelojVisible() const { return m_relojVisible; }
    /// The windows say when the clock comes on or goes off the screen.
    void FijaRelojVisible(bool visible) { m_relojVisible = visible; }
    /// A call is being metered.
    bool RelojEnMarcha() const { return m_relojEnMarcha; }

    /// Steps charged to the call so far, the initial ones included.
    qint32 PasosLlamada() const { return m_pasosLlamada; }
    /// Length in ms of the step now running; 0 while none is known.
    qint32 DuracionPaso() const { return m_cursor.DuracionPaso(); }
    /// Tick count at which the next step falls due.
    quint32 TickSigPaso() const
    {
        const qint64 vence = m_cursor.Vencimiento();
        return m_tickInicio + static_cast<quint32>(vence == CursorPasos::Nunca ? 0 : vence);
    }
    /// The countdown to the next step as last shown.
    const QString &TextoSigPaso() const { return m_textoSigPaso; }
    /// Time left to the next step at the last tick, ms.
    qint32 RestanteMs() const { return m_restanteMs; }
    QDateTime InicioLlamada() const { return m_inicioLlamada; }
    QDateTime FinLlamada() const { return m_finLlamada; }
    /// The call clock at the end of the last call, ms.
    qint32 DuracionLlamada() const { return m_duracionLlamada; }
    /// The amount of the last call, set when it ends.
    float ImporteLlamada() const { return m_importeLlamada; }
    /// The call as the log lines show it.
    DatosLlamada Llamada() const;
    /// The tariff the call in progress is charged on, read when it started.
    const TarifaCalculo &TarifaLlamada() const { return m_tarifaLlamada; }
    /// The negotiation credit of the call in progress, seconds.
    qint32 CreditoLlamada() const { return m_creditoLlamada; }
    /// The steps of the call in progress: the next one falls due at its
    /// Vencimiento(), in ms after the start.
    const CursorPasos &CursorLlamada() const { return m_cursor; }
    /// Milliseconds since the call started, by the tick count of the last tick.
    qint64 TranscurridoLlamada() const { return Transcurrido(); }
    /// Ends a dial-up call by hanging up its link (the one the meter dialed,
    /// else the one connected); the tick then ends the call as any other.
    /// A call metered by hand is ended at once too.
    void CuelgaLlamada();

    /// The dial-up call the meter dialed itself; 0 when another program did.
    DialUpService::Handle HandleMarcado() const { return m_handleMarcado; }
    /// The dialing window names the call it dialed (0 for none).
    void FijaHandleMarcado(DialUpService::Handle h) { m_handleMarcado = h; }

    /// The serial port of the carrier detection and its registers.
    int PuertoSerie() const { return m_puertoSerie; }
    quint16 DireccionBase() const { return m_direccionBase; }
    quint16 RegistroEstadoModem() const { return m_registroEstadoModem; }
    quint16 RegistroEstadoLinea() const { return m_registroEstadoLinea; }

Q_SIGNALS:
    /// A dial-up call is up on a connection the meter does not have, and
    /// the user asked to create it: the new-connection wizard is wanted.
    void asistentePedido();
    /// Status panel 1 (time to the next step), 2 (steps), 3 (cost) or 4
    /// (tariff) shows \a texto; the floating bar shows the same figures.
    void panelCambiado(int panel, const QString &texto);
    /// The call-state light: 0 at rest, 1 dialing, 2 call metered.
    void luzCambiada(int luz);
    /// The figures chosen for the minimised caption and the tray's tooltip.
    void tituloCambiado(const QString &texto);
    /// One cell of the connection list's row keyed \a clave (a connection
    /// name, "Telvora" or "Hoy"); a row that is not there is left alone.
    void celdaCambiada(const QString &clave, Medidor::Columna columna, const QString &texto);
    /// The detection mode is now \a modo.
    void modoCambiado(quint8 modo);
    /// Metering was switched on or off: the tick timer runs exactly while on.
    void medicionCambiada(bool habilitada);
    /// The commands available changed.
    void disponibilidadCambiada(const Disponibilidad &disponibles);
    /// A call is metered from now on.
    void llamadaIniciada();
    /// A tick of a call ended, its due steps charged and its figures shown.
    void llamadaMedida();
    /// The call ended and its totals were stored: the list is shown afresh.
    void llamadaTerminada();
    /// A wait the user should see (hanging up) begins or ends.
    void esperaCambiada(bool espera);
    /// A call started and the setting asks to see the window: shown
    /// (leaving the floating bar), or shown and then minimised.
    void ventanaPedida(bool minimizada);
    /// A dial-up call has been up for about five seconds: the programs to
    /// start with a connection start now.
    void conexionEstablecida();
    /// A warning that must not stop metering (the store refused the
    /// totals): shown without waiting for the user.
    void avisoPedido(const QString &texto);

private:
    /// Tells the surfaces the commands available now.
    void publicaDisponibilidad();
    /// Writes the three totals; a store that refuses them is said once
    /// until a write succeeds again, and tried again at the next step (or
    /// tick, once the call is over).
    void GrabaTotales();
    void ComienzaLlamada(qint16 ticksConectado);
    void CobraPasosVencidos();
    void MuestraPasosYCoste();
    void MuestraCuentaAtras();
    void SiguenteAConectado();
    void AvisoDuracion();
    void Deteccion();
    void EscribePanel(int panel, const QString &texto);
    void HabilitaBotonesModo();

    /// Steps charged at the call's start and after each step that fell due.
    void CobraPaso();
    /// The call so far into the record kept with the totals: its steps, the
    /// call clock at \a relojMs and the moment, and the three records'
    /// time from the same clock, so the totals and the call's line agree.
    void AnotaProgreso(qint32 relojMs, const QDateTime &momento);
    /// The call clock at \a relojMs into the three records' time.
    void SumaTiempoLlamada(qint32 relojMs);
    /// Writes \a llamada, a call no meter ended, into the logs; clears it.
    void RegistraLlamadaInterrumpida(const LlamadaEnCurso &llamada);
    /// Milliseconds since the call started, by the tick count.
    qint64 Transcurrido() const;

    const Configuracion &m_config;
    /// The detection mode, from the settings and then as switched.
    quint8 m_modo;
    SeleccionTramo &m_tramos;
    RegistroConexiones &m_conexiones;
    Logs &m_logs;
    const Clock &m_clock;
    Prompter &m_prompter;
    SoundPlayer &m_sonido;
    CarrierProbe &m_portadora;
    DialUpService &m_ras;
    const InfoSistema &m_sistema;
    PreguntasMedidor &m_vista;
    Disponibilidad m_disponibles;

    bool m_habilitado = false;
    bool m_enTick = false;
    bool m_totalesPendientes = false;
    bool m_avisoGrabacionDado = false;
    QString m_nombreATR;

    cReloj m_reloj;
    bool m_relojVisible = true;
    bool m_relojEnMarcha = false;

    // The call in progress: its tariff, as read when it started, and its
    // steps as the tariff calculator gives them.
    TarifaCalculo m_tarifaLlamada;
    qint32 m_creditoLlamada = 0;
    CursorPasos m_cursor;
    quint32 m_tickInicio = 0;
    // What the store keeps of it, and whether it was taken up at start-up.
    LlamadaEnCurso m_enCurso;
    bool m_reanudada = false;
    DialUpService::Handle m_handleLlamada = 0;

    qint32 m_pasosLlamada = 0;
    qint32 m_pasosMostrados = 0;
    quint32 m_tickActual = 0;
    qint32 m_tiempoBaseActual = 0;
    qint32 m_tiempoBasePeriodo = 0;
    qint32 m_tiempoBaseHoy = 0;
    bool m_avisoMostrado = false;
    qint16 m_ticksConectado = 99;
    QString m_textoSigPaso;
    qint32 m_restanteMs = 0;
    qint32 m_segundosLlamada = 0;
    QDateTime m_inicioLlamada;
    QDateTime m_finLlamada;
    qint32 m_duracionLlamada = 0;
    float m_importeLlamada = 0;
    DialUpService::Handle m_handleMarcado = 0;
    int m_puertoSerie = 1;
    quint16 m_direccionBase = 0x3F8;
    quint16 m_registroEstadoModem = 0x3FE;
    quint16 m_registroEstadoLinea = 0x3FD;
    quint32 m_estadoATR = 0;

    // Mode buttons as the current connection allows them.
    bool m_permiteATR = true;
    bool m_permiteBBS = true;

    // What was last shown, so that only changes are written.
    QString m_paneles[4];
    QString m_titulo;
    bool m_tituloValido = false;
    QString m_filaActual;
    struct CeldasFila {
        qint32 tiempo = 0;
        float gasto = 0;
        bool validas = false;
    };
    CeldasFila m_celdas[3];
    QString m_celdasClaveActual;
};
