#pragma once

#include "base/conexion.h"
#include "logs/logs.h"
#include "metering/reloj.h"
#include "metering/vistamedidor.h"
#include "platform/dialupservice.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class CarrierProbe;
class Clock;
class Prompter;
class RegistroConexiones;
class SeleccionTramo;
class SoundPlayer;
struct Configuracion;

/**
 * \brief The metering engine: detects calls, charges their steps against
 * the tariff, keeps the three running totals and shows the figures.
 *
 * One instance lives for the whole run, owned by the application object,
 * and works on the state objects it is given (settings, band selection,
 * connections register, call logs). It reaches the main window only through
 * VistaMedidor and draws the call clock on whatever surface is attached to
 * Reloj.
 *
 * Driving it from the main window (which implements VistaMedidor):
 *
 * \code
 *   m_timer.setTimerType(Qt::PreciseTimer);
 *   m_timer.setInterval(500);
 *   connect(&m_timer, &QTimer::timeout, this, [this] { m_medidor.Tick(); });
 *   // The view's TemporizadorMedicion(bool) starts and stops m_timer; the
 *   // engine calls it from HabilitarControlLlamadas().
 *   m_medidor.Reloj.Canvas(&m_superficieLblReloj); // the floating bar attaches its own
 *   m_medidor.RASDisponible = ...; m_medidor.FijaPuerto(config.PuertoCOM);
 *   m_medidor.HabilitarControlLlamadas(true);       // start-up: metering on
 *   m_medidor.Modo(config.Modo);                    // then the stored mode
 * \endcode
 *
 * The window forwards what the user does: cmdInicio's click to
 * ClickInicio(); a connection chosen in the list, after SeleccionaConexion,
 * to CambiaModo(); the mode buttons and menu entries to Modo(); the
 * "Deshabilitar" entries to ConmutaControlLlamadas(). It keeps RelojVisible
 * up to date, puts TextoTitulo() in its caption when it is minimised, and
 * calls ReiniciaInformacion() then ActualizaInformacion() when the list was
 * rebuilt or switched to the details view. The voice dialer starts its call
 * with IniciaControlLlamada(); the dialing window sets HandleMarcado and
 * shows light 1 with Semaforo(1) while it dials.
 *
 * Time is always read from the Clock and tick counts are compared by their
 * signed 32-bit difference, so late or missed ticks only delay the display:
 * the next tick charges every step that fell due, and metering goes on
 * across the wrap of the tick counter.
 *
 * Ticks hold back while any modal box or dialog of the meter is open
 * (Prompter::ModalAbierto()), and a tick never runs inside another (the
 * engine lets window events run while it charges a long backlog).
 */
class Medidor
{
public:
    enum : quint8 { ModoManual = 0, ModoATR = 1, ModoBBS = 2 };

    /// The subsystems the engine works with. The dial-up service is always
    /// there (a do-nothing one where dial-up networking is not installed).
    struct Entorno {
        Configuracion &config;
        SeleccionTramo &tramos;
        RegistroConexiones &conexiones;
        Logs &logs;
        const Clock &clock;
        Prompter &prompter;
        SoundPlayer &sonido;
        CarrierProbe &portadora;
        DialUpService &ras;
        VistaMedidor &vista;
    };

    explicit Medidor(const Entorno &entorno);
    Medidor(const Medidor &) = delete;
    Medidor &operator=(const Medidor &) = delete;

    // --- Facts probed at start-up -------------------------------------------
    /// Dial-up networking is installed; without it the dial-up probes are
    /// never called and CambiaModo() never chooses ModoATR.
    bool RASDisponible = false;
    /// The modem lines of the serial port can be read.
    bool LecturaPuertoDisponible = true;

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
    /// Selects the list row of \a nombre and makes it the current connection's row.
    void SeleccionaItem(const QString &nombre);
    /// What the main window does when a call starts (setting AlConectar).
    void AlConectar();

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
    /// The serial port of the carrier detection, 1 to 4; anything else is 1.
    void FijaPuerto(int puerto);
    /// The modem of the port holds a carrier.
    bool HayPortadora();
    /// The first active dial-up connection when it is connected, else 0.
    /// The service answers from the state it keeps: cheap on every tick.
    DialUpService::Handle ConexionATRActiva();
    /// Entry name of the first connection of the last enumeration.
    QString NombreConexionATR() const { return m_nombreATR; }
    /// State of that connection as read last.
    quint32 EstadoConexionATR() const { return EstadoATR; }
    /// Hides the system's "Conectado a " window of a dial-up connection.
    /// Linux's dial-up service opens no such window: nothing to hide.
    void OcultaVentanaConectado(const QString &nombre);

    // --- State -------------------------------------------------------------
    cReloj Reloj;
    /// The call clock is on screen (main window shown normally, or the
    /// floating bar shown); kept up to date by the windows.
    bool RelojVisible = true;
    bool RelojEnMarcha = false;

    qint32 PasosLlamada = 0;
    qint32 PasosMostrados = 0;
    float PrecioPasoIVA = 0;
    qint32 DuracionPaso = 0;
    quint32 TickActual = 0;
    quint32 TickSigPaso = 0;
    qint32 TiempoBaseActual = 0;
    qint32 TiempoBasePeriodo = 0;
    qint32 TiempoBaseHoy = 0;
    bool AvisoMostrado = false;
    qint16 TicksConectado = 99;
    QString TextoSigPaso;
    qint32 RestanteMs = 0;
    qint32 SegundosLlamada = 0;

    QDateTime InicioLlamada;
    QDateTime FinLlamada;
    qint32 DuracionLlamada = 0;
    float ImporteLlamada = 0;
    /// The call as the log lines show it.
    DatosLlamada Llamada() const;

    /// The dial-up call the meter dialed itself; 0 when another program did.
    DialUpService::Handle HandleMarcado = 0;

    int PuertoSerie = 1;
    quint16 DireccionBase = 0x3F8;
    quint16 RegistroEstadoModem = 0x3FE;
    quint16 RegistroEstadoLinea = 0x3FD;
    quint32 EstadoATR = 0;

private:
    void ComienzaLlamada(qint16 ticksConectado, bool creditoNegociacion);
    void CobraPasosVencidos();
    void MuestraPasosYCoste();
    void MuestraCuentaAtras();
    void SiguenteAConectado();
    void AvisoDuracion();
    void Deteccion();
    void EscribePanel(int panel, const QString &texto);
    void HabilitaBotonesModo();
    float PrecioConIVA() const;
    float ImportePasos(qint32 pasos) const;

    Configuracion &m_config;
    SeleccionTramo &m_tramos;
    RegistroConexiones &m_conexiones;
    Logs &m_logs;
    const Clock &m_clock;
    Prompter &m_prompter;
    SoundPlayer &m_sonido;
    CarrierProbe &m_portadora;
    DialUpService &m_ras;
    VistaMedidor &m_vista;

    bool m_habilitado = false;
    bool m_enTick = false;
    QString m_nombreATR;

    /// The last step length above 0 of this call; 0 while none is known,
    /// and then no further step is charged until a band gives one.
    qint32 m_duracionConocida = 0;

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
