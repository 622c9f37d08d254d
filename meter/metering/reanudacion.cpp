#include "metering/medidor.h"

#include "base/configuracion.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "tariffs/seleccion.h"

// A call a killed meter left in the store: its progress noted as it goes,
// logged or taken up again at the next start.

void Medidor::AnotaProgreso(qint32 relojMs, const QDateTime &momento)
{
    m_enCurso.Pasos = m_pasosLlamada;
    m_enCurso.RelojMs = relojMs;
    m_enCurso.Fin = momento;
    SumaTiempoLlamada(relojMs);
}

void Medidor::SumaTiempoLlamada(qint32 relojMs)
{
    m_segundosLlamada = relojMs / 1000;
    m_conexiones.ConexionActual.TiempoAcumulado = m_tiempoBaseActual + m_segundosLlamada;
    m_conexiones.TotalPeriodo.TiempoAcumulado = m_tiempoBasePeriodo + m_segundosLlamada;
    m_conexiones.TotalHoy.TiempoAcumulado = m_tiempoBaseHoy + m_segundosLlamada;
}

void Medidor::RecuperaLlamada()
{
    QString error;
    const std::optional<LlamadaEnCurso> llamada = m_conexiones.LeeLlamadaEnCurso(error);
    if (!llamada) {
        if (!error.isEmpty())
            Q_EMIT avisoPedido(
                QStringLiteral("No se puede leer la llamada que quedó a medias en el fichero de "
                               "opciones (LlamadaEnCurso, %1): no se anota en los logs y se deja "
                               "como estaba.")
                    .arg(error));
        return;
    }
    if (!ReanudaLlamada(*llamada))
        RegistraLlamadaInterrumpida(*llamada);
}

void Medidor::RegistraLlamadaInterrumpida(const LlamadaEnCurso &llamada)
{
    // Its own logs on the records as stored: the period record counts the
    // call already; the connection's record may be gone, and then only the
    // period log gets the line.
    Conexion conexion;
    if (!m_conexiones.CargaConexion(llamada.Conexion, conexion))
        conexion.Nombre = llamada.Conexion;
    Logs logs(m_conexiones.TotalPeriodo, conexion, m_config, m_prompter, m_clock);
    logs.NombreUsuario = m_logs.NombreUsuario;
    logs.ReabreLogs(llamada.LogPeriodo, llamada.LogConexion, llamada.Datos());
    logs.EscribeLineaLog(true, llamada.Datos());
    logs.CierraLogs();
    if (!m_conexiones.BorraLlamadaEnCurso())
        Q_EMIT avisoPedido(
            QStringLiteral("La llamada que quedó a medias se ha anotado en los logs, pero no se ha "
                           "podido quitar del fichero de opciones%1. En el próximo arranque se "
                           "anotará otra vez en el mismo sitio, no dos veces.")
                .arg(m_conexiones.ErrorAlmacen().isEmpty()
                        ? QString()
                        : QStringLiteral(" (%1)").arg(m_conexiones.ErrorAlmacen())));
}

bool Medidor::ReanudaLlamada(const LlamadaEnCurso &llamada)
{
    if (m_relojEnMarcha || llamada.Terminada || llamada.Modo != ModoATR || llamada.Handle == 0
        || !m_sistema.RASDisponible)
        return false;
    // The link it was metering: the first active connection, connected,
    // with the same handle (pppd's pid) and entry.
    const DialUpService::Handle enlace = ConexionATRActiva();
    if (enlace != llamada.Handle || NombreConexionATR() != llamada.Enlace)
        return false;
    if (!m_conexiones.SeleccionaConexion(llamada.Conexion)
        || m_conexiones.ConexionActual.TipoConexion != TipoRAS)
        return false;

    CambiaModo();
    Semaforo(2);
    SeleccionaItem(llamada.Conexion);
    m_disponibles.textoInicio = TextoRecurso(1002);
    publicaDisponibilidad();
    m_conexiones.TomaRespaldos();
    m_logs.ReabreLogs(llamada.LogPeriodo, llamada.LogConexion, llamada.Datos());
    HabilitaComandos(false);

    m_tickActual = m_clock.tickCount();
    MarcaLlamadaActiva(true);
    m_reanudada = true;
    m_inicioLlamada = llamada.Inicio;
    // The stored totals hold the call's time up to its last write.
    const qint32 segundos = llamada.RelojMs / 1000;
    m_tiempoBaseActual -= segundos;
    m_tiempoBasePeriodo -= segundos;
    m_tiempoBaseHoy -= segundos;
    // The warning and the programs of the connection were due long ago.
    m_avisoMostrado = m_config.AvisoMs < llamada.RelojMs;
    m_ticksConectado = 10;
    m_handleLlamada = enlace;
    if (llamada.Marcada)
        m_handleMarcado = enlace;

    // The call's steps from its true start: those stored, then the ones
    // that fell due while no meter ran.
    m_tarifaLlamada = m_tramos.TarifaParaCalculo();
    m_creditoLlamada = llamada.Negociacion;
    const qint64 real = qBound<qint64>(0, llamada.Inicio.msecsTo(m_clock.now()), qint64(INT32_MAX / 2));
    m_tickInicio = m_tickActual - static_cast<quint32>(real);
    m_reloj.Inicializar(FormatoMilisegundos(real + qint64(SegundosPresetReloj(m_creditoLlamada)) * 1000));
    m_reloj.EnMarcha(true);
    m_reloj.Refresh();
    m_cursor = CursorPasos(m_tarifaLlamada, m_inicioLlamada, m_creditoLlamada);
    for (qint32 n = m_cursor.PasosIniciales();
         n < llamada.Pasos && m_cursor.Vencimiento() != CursorPasos::Nunca; ++n)
        m_cursor.Avanza();
    m_pasosLlamada = llamada.Pasos;

    m_enCurso = llamada;
    m_enCurso.LogPeriodo = m_logs.PosicionPeriodo();
    m_enCurso.LogConexion = m_logs.PosicionConexion();
    ReiniciaInformacion();
    m_pasosMostrados = -1;
    m_textoSigPaso.clear();
    CobraPasosVencidos();
    if (m_relojEnMarcha)
        GrabaTotales();
    ActualizaInformacion();
    Q_EMIT llamadaIniciada();
    return true;
}
