#include "metering/medidor.h"

#include "connections/conexiones.h"
#include "base/camposconexion.h"
#include "base/periodos.h"
#include "platform/carrierprobe.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/soundplayer.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "tariffs/seleccion.h"

#include <QLocale>

namespace {

// Row keys of the two totals: they address the totals' cells in the list and are refused by
// ClickInicio() as something to call.
const QString ClavePeriodo = NombreTotalPeriodo();
const QString ClaveHoy = NombreTotalHoy();

/// The warning of a store that refused the totals: what failed, and that
/// metering goes on and the write is tried again.
QString TextoTotalesNoGrabados(const QString &causa)
{
    return QStringLiteral(
        "No se han podido guardar los totales de la llamada en el fichero de opciones%1. La "
        "medición continúa y se volverá a intentar en el siguiente paso.")
        .arg(causa.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(causa));
}

/// Raises a flag for the length of a scope, however the scope is left.
class Bandera
{
public:
    explicit Bandera(bool &b)
        : m_b(b)
    {
        m_b = true;
    }
    ~Bandera() { m_b = false; }

private:
    bool &m_b;
};

} // namespace

Medidor::Medidor(const Entorno &e, QObject *parent)
    : QObject(parent)
    , m_config(e.config)
    , m_modo(e.config.Modo)
    , m_tramos(e.tramos)
    , m_conexiones(e.conexiones)
    , m_logs(e.logs)
    , m_clock(e.clock)
    , m_prompter(e.prompter)
    , m_sonido(e.sonido)
    , m_portadora(e.portadora)
    , m_ras(e.ras)
    , m_sistema(e.sistema)
    , m_vista(e.vista)
    , m_reloj(e.clock)
{
    m_disponibles.textoDeshabilitar = TextoRecurso(1008);
}

void Medidor::publicaDisponibilidad()
{
    Q_EMIT disponibilidadCambiada(m_disponibles);
}

qint64 Medidor::Transcurrido() const
{
    return TicksEntre(m_tickInicio, m_tickActual);
}

void Medidor::FijaSuperficieReloj(SuperficieReloj *superficie)
{
    m_reloj.Canvas(superficie);
}

// --- The tick ------------------------------------------------------------------

void Medidor::Tick()
{
    if (!m_habilitado || m_enTick || m_prompter.ModalAbierto())
        return;
    const Bandera enTick(m_enTick);

    if (m_config.ColoresRelojSegunTarifa && m_relojVisible) {
        m_tramos.RefrescaTramoActual();
        AplicaColoresReloj();
    }

    AvisoDuracion();
    Deteccion();
    if (!m_relojEnMarcha) {
        // The totals of a call whose last write failed, once the store takes them.
        if (m_totalesPendientes)
            GrabaTotales();
        return;
    }

    m_tickActual = m_clock.tickCount();
    ActualizaInformacion();
    if (m_pasosLlamada != m_pasosMostrados)
        MuestraPasosYCoste();
    m_reloj.Refresh();

    CobraPasosVencidos();
    if (!m_relojEnMarcha) // the call was ended while window events ran
        return;
    MuestraCuentaAtras();

    SumaTiempoLlamada(m_reloj.HoraActualLong());
    ActualizaInformacion();

    SiguenteAConectado();
    if (m_relojEnMarcha)
        Q_EMIT llamadaMedida();
}

void Medidor::AvisoDuracion()
{
    // Only while a call runs: a threshold lowered after a call must not
    // warn about a call that is over.
    if (!m_config.AvisoActivo || m_avisoMostrado || !m_relojEnMarcha
        || !(m_config.AvisoMs < m_reloj.HoraActualLong()))
        return;
    ReproduceSonido(4);
    m_avisoMostrado = true;
    Prompter::Mensaje m;
    m.texto = TextoRecurso(1010, { QStringLiteral("|1"), double(m_config.AvisoMs) / 60000.0 });
    m.icono = Prompter::IconoExclamacion;
    m.modalSistema = true;
    m_prompter.Pregunta(m);
}

void Medidor::Deteccion()
{
    switch (m_modo) {
    case ModoATR: {
        if (!m_sistema.RASDisponible)
            return;
        const bool conectada = ConexionATRActiva() != 0;
        if (m_relojEnMarcha && !conectada)
            TerminaControlLlamada();
        else if (!m_relojEnMarcha && conectada)
            IniciaControlLlamada();
        return;
    }
    case ModoBBS: {
        const bool portadora = HayPortadora();
        if (portadora && !m_relojEnMarcha)
            IniciaControlLlamada();
        else if (!portadora && m_relojEnMarcha)
            TerminaControlLlamada();
        return;
    }
    default:
        return;
    }
}

void Medidor::CobraPasosVencidos()
{
    int ronda = 0;
    while (m_cursor.Vencimiento() < Transcurrido()) {
        if (++ronda % 100 == 0) {
            m_vista.ProcesaEventos();
            if (!m_relojEnMarcha)
                return;
        }
        m_cursor.Avanza();
        CobraPaso();
    }
}

void Medidor::CobraPaso()
{
    ++m_pasosLlamada;
    const float precio = m_tarifaLlamada.Importe(1);
    m_conexiones.ConexionActual.Gasto += precio;
    m_conexiones.TotalPeriodo.Gasto += precio;
    m_conexiones.TotalHoy.Gasto += precio;
    GrabaTotales();
    ActualizaInformacion();
    if (m_config.ActLogsCadaPaso)
        m_logs.EscribeLineaLog(false, Llamada());
}

void Medidor::SiguenteAConectado()
{
    if (m_ticksConectado >= 10 || EstadoConexionATR() != DialUpService::EstadoConectado)
        return;
    if (++m_ticksConectado < 10)
        return;
    // About five seconds after the connection came up.
    AlConectar();
    m_vista.ProcesaEventos();
    if (!m_relojEnMarcha)
        return;
    if (m_handleMarcado != 0 && m_config.OcultaConectado)
        OcultaVentanaConectado(m_conexiones.ConexionActual.Nombre);
    Q_EMIT conexionEstablecida();
}

// --- Call start and end ----------------------------------------------------------

void Medidor::IniciaControlLlamada()
{
    if (m_relojEnMarcha)
        return;
    Conexion &actual = m_conexiones.ConexionActual;

    if (m_modo == ModoATR) {
        const DialUpService::Handle enlace = m_sistema.RASDisponible ? ConexionATRActiva() : 0;
        if (enlace == 0)
            return;
        const QString nombre = NombreConexionATR();
        if (!m_conexiones.ExisteConexion(nombre)) {
            ReproduceSonido(3);
            Prompter::Mensaje m;
            m.texto = TextoRecurso(5012, { QStringLiteral("|1"), nombre });
            m.titulo = QStringLiteral("Conexion no existente");
            m.botones = Prompter::BotonesYesNoCancel;
            m.icono = Prompter::IconoCritico;
            m.modalSistema = true;
            if (m_prompter.Pregunta(m) == Prompter::Yes)
                Q_EMIT asistentePedido();
            else // so that the question is not asked again on every tick
                HabilitarControlLlamadas(false);
            return;
        }
        if (!m_conexiones.SeleccionaConexion(nombre)) {
            Prompter::Mensaje m;
            m.texto = QStringLiteral("error en IniciaControlLlamada ") + nombre;
            m_prompter.Pregunta(m);
            return;
        }
        Semaforo(2);
        SeleccionaItem(nombre);
        m_disponibles.textoInicio = TextoRecurso(1002);
        publicaDisponibilidad();
        m_handleLlamada = enlace;
        ComienzaLlamada(0);
        return;
    }

    // A call is always metered on a stored connection: with none current
    // there is nothing to charge.
    if (actual.Nombre.isEmpty())
        return;
    Semaforo(2);
    m_disponibles.textoInicio = TextoRecurso(1004);
    publicaDisponibilidad();
    SeleccionaItem(actual.Nombre);
    m_handleLlamada = 0;
    ComienzaLlamada(99);
}

void Medidor::GrabaTotales()
{
    if (m_relojEnMarcha)
        AnotaProgreso(m_reloj.HoraActualLong(), m_clock.now());
    m_totalesPendientes = !m_conexiones.GrabaTotales(&m_enCurso);
    if (!m_totalesPendientes) {
        m_avisoGrabacionDado = false;
        return;
    }
    if (m_avisoGrabacionDado)
        return;
    m_avisoGrabacionDado = true;
    Q_EMIT avisoPedido(TextoTotalesNoGrabados(m_conexiones.ErrorAlmacen()));
}

void Medidor::ComienzaLlamada(qint16 ticksConectado)
{
    Conexion &actual = m_conexiones.ConexionActual;
    Conexion &periodo = m_conexiones.TotalPeriodo;
    Conexion &hoy = m_conexiones.TotalHoy;

    m_conexiones.TomaRespaldos();
    m_avisoMostrado = false;

    QDate fecha;
    CambioPeriodo(actual, fecha, m_clock);
    CambioPeriodo(periodo, fecha, m_clock);
    CambioPeriodo(hoy, fecha, m_clock);
    m_logs.AbreLogs();
    HabilitaComandos(false);

    const struct {
        Conexion &registro;
        QString clave;
    } filas[3] = { { actual, m_filaActual }, { periodo, ClavePeriodo }, { hoy, ClaveHoy } };
    for (const auto &f : filas) {
        f.registro.NumeroLlamadas += 1;
        f.registro.UltimaConexion = QDateTime(fecha, QTime(0, 0));
        if (f.clave.isEmpty())
            continue;
        Q_EMIT celdaCambiada(
            f.clave, Columna::Llamadas, FormatoNumero(f.registro.NumeroLlamadas, QStringLiteral("###,###0")));
        Q_EMIT celdaCambiada(f.clave, Columna::Ultima, TextoFechaGeneral(f.registro.UltimaConexion));
    }

    m_tickActual = m_clock.tickCount();
    MarcaLlamadaActiva(true);
    m_ticksConectado = ticksConectado;

    // Dial-up calls are credited the negotiation time, carrier-detected data
    // calls too; calls started by hand never.
    const qint32 negociacion = CreditoNegociacion(m_modo, actual.TipoConexion, m_config.TiempoNegociacion);
    m_reloj.bSegundosTranscurridos(static_cast<quint8>(SegundosPresetReloj(negociacion)));
    m_reloj.EnMarcha(true);
    m_reloj.Refresh();

    // The call is charged on its tariff as it stands now: the bands read
    // afresh (an edit made since the connection was chosen counts), the
    // band in force at this moment.
    m_tarifaLlamada = m_tramos.TarifaParaCalculo();
    m_creditoLlamada = negociacion;
    m_tickInicio = m_tickActual;
    m_reanudada = false;
    m_cursor = CursorPasos(m_tarifaLlamada, m_inicioLlamada, negociacion);
    m_pasosLlamada = m_cursor.PasosIniciales();
    const float inicial
        = m_tarifaLlamada.Importe(m_pasosLlamada);
    actual.Gasto += inicial;
    periodo.Gasto += inicial;
    hoy.Gasto += inicial;
    // The call, its count and its initial steps are on disk from now on, as
    // every step after them, with the call they belong to: a kill before the
    // first further step loses nothing, and the next start logs the call.
    m_enCurso = LlamadaEnCurso {};
    m_enCurso.Conexion = actual.Nombre;
    m_enCurso.Inicio = m_inicioLlamada;
    m_enCurso.Modo = m_modo;
    m_enCurso.Negociacion = negociacion;
    if (m_handleLlamada != 0) {
        m_enCurso.Enlace = m_nombreATR;
        m_enCurso.Handle = m_handleLlamada;
        m_enCurso.Marcada = m_handleMarcado != 0;
    }
    m_enCurso.LogPeriodo = m_logs.PosicionPeriodo();
    m_enCurso.LogConexion = m_logs.PosicionConexion();
    GrabaTotales();

    ReiniciaInformacion();
    m_pasosMostrados = -1;
    m_textoSigPaso.clear();
    ActualizaInformacion();
    if (m_config.ActLogsCadaPaso)
        m_logs.EscribeLineaLog(false, Llamada());
    ReproduceSonido(1);
    Q_EMIT llamadaIniciada();
}

void Medidor::TerminaControlLlamada()
{
    if (!m_relojEnMarcha)
        return;
    MarcaLlamadaActiva(false);
    m_reloj.Refresh();
    m_reloj.EnMarcha(false);
    Semaforo(0);
    m_duracionLlamada = m_reloj.HoraActualLong();
    ReproduceSonido(2);
    m_disponibles.textoInicio = TextoBotonInicio();
    publicaDisponibilidad();

    // A call taken up at start-up was stored long before: it stays.
    const bool descartada = !m_reanudada
        && LlamadaDescartada({ m_config.ConTiempoDescartar, m_config.TiempoDescartar }, m_duracionLlamada,
            m_modo, m_conexiones.ConexionActual.TipoConexion);
    // The totals go to the store before the logs: a log box that waits for
    // the user (or a program that is ending) must not hold them back. Until
    // its line is in the logs the call stays in the store, ended, so that a
    // kill meanwhile still gets it logged at the next start.
    if (descartada) {
        m_conexiones.RestauraRespaldos();
        m_enCurso = LlamadaEnCurso {};
    } else {
        m_importeLlamada = m_tarifaLlamada.Importe(m_pasosLlamada);
        AnotaProgreso(m_duracionLlamada, m_finLlamada);
        m_enCurso.Terminada = true;
    }
    GrabaTotales();
    if (!descartada)
        m_logs.EscribeLineaLog(true, Llamada());
    m_logs.CierraLogs();
    if (!descartada) {
        m_enCurso = LlamadaEnCurso {};
        GrabaTotales();
    }
    HabilitaComandos(true);
    m_handleMarcado = 0;
    Q_EMIT llamadaTerminada();
}

void Medidor::MarcaLlamadaActiva(bool activa)
{
    m_relojEnMarcha = activa;
    if (!activa) {
        m_finLlamada = m_clock.now();
        return;
    }
    m_duracionLlamada = 0;
    m_inicioLlamada = m_clock.now();
    m_importeLlamada = 0;
    m_pasosLlamada = 0;
    m_tiempoBaseActual = m_conexiones.ConexionActual.TiempoAcumulado;
    m_tiempoBasePeriodo = m_conexiones.TotalPeriodo.TiempoAcumulado;
    m_tiempoBaseHoy = m_conexiones.TotalHoy.TiempoAcumulado;
}

void Medidor::ReproduceSonido(int sonido)
{
    QString ajuste;
    // Sounds 1 to 3 have a setting with an on/off flag; sound 4, the duration warning, has a plain
    // file name and plays when that is not empty.
    switch (sonido) {
    case 1:
        ajuste = m_config.SonidoInicio;
        break;
    case 2:
        ajuste = m_config.SonidoFin;
        break;
    case 3:
        ajuste = m_config.SonidoAvisoLeve;
        break;
    case 4:
        if (!m_config.AvisoSonido.isEmpty())
            m_sonido.Reproduce(m_config.AvisoSonido);
        return;
    default:
        return;
    }
    // "flag;file": the flag is a check-box state, the file may hold ";".
    const int separador = ajuste.indexOf(QLatin1Char(';'));
    // Splitting at the first ";" turns "1;a;b.wav" into flag 1 and file "a;b.wav". A setting
    // without ";", with a flag that is not a number or with flag 0 stays silent.
    if (separador < 0)
        return;
    bool ok = false;
    const int marca = ajuste.left(separador).trimmed().toInt(&ok);
    const QString fichero = ajuste.mid(separador + 1);
    if (ok && marca != 0 && !fichero.isEmpty())
        m_sonido.Reproduce(fichero);
}

DatosLlamada Medidor::Llamada() const
{
    DatosLlamada d;
    d.InicioLlamada = m_inicioLlamada;
    d.FinLlamada = m_finLlamada;
    d.DuracionLlamada = m_duracionLlamada;
    d.PasosLlamada = m_pasosLlamada;
    return d;
}

QString Medidor::TextoBotonInicio() const
{
    switch (m_conexiones.ConexionActual.TipoConexion) {
    case TipoRAS:
        return TextoRecurso(m_modo == ModoManual ? 1003 : 1001);
    case TipoBBS:
    case TipoFax:
        return TextoRecurso(1003);
    case TipoVoz:
        return TextoRecurso(1005);
    default:
        return QString();
    }
}

void Medidor::Semaforo(int luz)
{
    Q_EMIT luzCambiada(luz);
}

void Medidor::HabilitaComandos(bool h)
{
    // Called with false for the length of a call, so that these commands cannot change the
    // connection or mode under it. The start command is left out because the same button ends the
    // call.
    m_disponibles.comandos = h;
    m_disponibles.deshabilitarBandeja = h;
    m_disponibles.modoManual = h;
    // The mode commands come back as the current connection allows them.
    m_disponibles.modoATR = h && m_permiteATR;
    m_disponibles.modoBBS = h && m_permiteBBS && m_sistema.LecturaPuertoDisponible;
    publicaDisponibilidad();
}

void Medidor::SeleccionaItem(const QString &nombre)
{
    const std::optional<QString> tarifa = m_vista.SeleccionaFila(nombre);
    // If the view has no such row, the current row key and panel 4 stay as they were.
    if (!tarifa)
        return;
    m_filaActual = nombre;
    Q_EMIT panelCambiado(4, *tarifa);
}

void Medidor::AlConectar()
{
    // Settings other than 0 and 1 leave the window as it is.
    switch (m_config.AlConectar) {
    case 0:
        Q_EMIT ventanaPedida(false);
        return;
    case 1:
        Q_EMIT ventanaPedida(true);
        return;
    default:
        return;
    }
}

// --- Detection modes -------------------------------------------------------------

quint8 Medidor::Modo() const
{
    return m_modo;
}

void Medidor::Modo(quint8 modo)
{
    // A stored value that names no mode detects nothing: take it as manual.
    if (modo > ModoBBS)
        modo = ModoManual;
    m_modo = modo;
    Q_EMIT modoCambiado(modo);
    // The carrier alone starts and ends calls in ModoBBS.
    m_disponibles.inicio = modo != ModoBBS && m_habilitado;
    m_disponibles.textoInicio = TextoBotonInicio();
    publicaDisponibilidad();
}

void Medidor::CambiaModo()
{
    const quint8 tipo = m_conexiones.ConexionActual.TipoConexion;
    // The connection type picks the mode: BBS connections watch the carrier and the other types
    // outside dial-up are metered by hand. Only TipoRAS may switch between all the modes, and only
    // where dial-up networking exists.
    if (tipo != TipoRAS) {
        Modo(tipo == TipoBBS ? ModoBBS : ModoManual);
        m_permiteATR = false;
        m_permiteBBS = tipo == TipoBBS;
    } else if (m_sistema.RASDisponible) {
        Modo(ModoATR);
        m_permiteATR = true;
        m_permiteBBS = true;
    } else {
        Modo(ModoManual);
    }
    // Comes last because Modo() publishes before the permissions above are settled; this publishes
    // them.
    HabilitaBotonesModo();
}

void Medidor::HabilitaBotonesModo()
{
    m_disponibles.modoATR = m_permiteATR;
    m_disponibles.modoBBS = m_permiteBBS && m_sistema.LecturaPuertoDisponible;
    publicaDisponibilidad();
}

void Medidor::ClickInicio()
{
    const quint8 tipo = m_conexiones.ConexionActual.TipoConexion;
    if (m_relojEnMarcha) {
        if (m_modo == ModoManual) {
            TerminaControlLlamada();
            return;
        }
        switch (tipo) {
        case TipoRAS:
            CuelgaLlamada();
            return;
        case TipoBBS:
            // Manual mode first, or the carrier would start the call again at once.
            if (HayPortadora())
                Modo(ModoManual);
            TerminaControlLlamada();
            return;
        case TipoVoz:
        case TipoFax:
            TerminaControlLlamada();
            return;
        default:
            return;
        }
    }

    const QString clave = m_vista.ClaveFilaSeleccionada();
    if (clave.isEmpty() || clave == QLatin1String("NC") || clave == ClavePeriodo || clave == ClaveHoy)
        return;
    if (m_modo != ModoManual || tipo == TipoVoz) {
        m_conexiones.ConectaConexion(); // dials, opens the dialer, or meters at once
    } else {
        AlConectar();
        IniciaControlLlamada();
    }
}

void Medidor::CuelgaLlamada()
{
    if (!m_relojEnMarcha)
        return;
    // The tick sees the connection gone and ends the call.
    Q_EMIT esperaCambiada(true);
    // Without dial-up networking there is no connection to ask about.
    DialUpService::Handle h = m_handleMarcado;
    if (h == 0 && m_sistema.RASDisponible)
        h = ConexionATRActiva();
    if (h != 0)
        m_ras.HangUp(h);
    Q_EMIT esperaCambiada(false);
    m_disponibles.inicio = m_habilitado;
    publicaDisponibilidad();
    // Started by hand, nothing else would see the link go.
    if (m_modo == ModoManual)
        TerminaControlLlamada();
}

void Medidor::HabilitarControlLlamadas(bool habilitar)
{
    m_habilitado = habilitar;
    if (habilitar)
        Semaforo(0);
    Q_EMIT medicionCambiada(habilitar);
    m_disponibles.textoDeshabilitar = TextoRecurso(habilitar ? 1008 : 1007);
    m_disponibles.deshabilitarBandeja = !m_relojEnMarcha;
    publicaDisponibilidad();
}

void Medidor::ConmutaControlLlamadas()
{
    HabilitarControlLlamadas(!m_habilitado);
    // HabilitarControlLlamadas() leaves the start command alone, so the toggle updates it and
    // publishes a second time.
    m_disponibles.inicio = m_habilitado;
    publicaDisponibilidad();
}

void Medidor::SigueConfiguracion()
{
    FijaPuerto(m_config.PuertoCOM);
    m_modo = m_config.Modo;
    AplicaColoresReloj();
}

void Medidor::FijaPuerto(int puerto)
{
    static constexpr quint16 direcciones[] = { 0x3F8, 0x2F8, 0x3E8, 0x2E8 };
    if (puerto < 1 || puerto > 4)
        puerto = 1;
    m_puertoSerie = puerto;
    m_direccionBase = direcciones[puerto - 1];
    m_registroEstadoModem = m_direccionBase + 6;
    m_registroEstadoLinea = m_direccionBase + 5;
}

bool Medidor::HayPortadora()
{
    if (!m_sistema.LecturaPuertoDisponible)
        return false;
    return (m_portadora.Inpw(m_registroEstadoModem) & CarrierProbe::BitPortadora) != 0;
}

DialUpService::Handle Medidor::ConexionATRActiva()
{
    const QList<DialUpService::Conexion> activas = m_ras.EnumConnections();
    if (activas.isEmpty()) {
        m_nombreATR.clear();
        m_estadoATR = 0;
        return 0;
    }
    // Only the first connection of the enumeration counts.
    const DialUpService::Conexion &primera = activas.first();
    m_nombreATR = HastaNulo(primera.nombre);
    DialUpService::EstadoConexion estado;
    if (m_ras.GetConnectStatus(primera.handle, estado) != 0) {
        m_estadoATR = 0;
        return 0;
    }
    m_estadoATR = estado.estado;
    return estado.estado == DialUpService::EstadoConectado ? primera.handle : 0;
}

void Medidor::OcultaVentanaConectado(const QString &nombre)
{
    Q_UNUSED(nombre);
}
