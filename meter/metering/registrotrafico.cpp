/*
 * Gathers the byte counts of one call at a time and hands them to AnotaTrafico. Inicia resets the
 * record when a call starts; Trafico and Termina may then come in either order, and the flags tell
 * the later one what the earlier left. The record outlives the call, so late figures still find
 * its name and start.
 */
#include "metering/registrotrafico.h"

#include "base/conexion.h"
#include "connections/conexiones.h"
#include "metering/medidor.h"
#include "metering/presupuestos.h"
#include "platform/dialupservice.h"

#include <QFileInfo>

RegistroTrafico::RegistroTrafico(Medidor &medidor, RegistroConexiones &conexiones, DialUpService &ras,
    const Presupuestos *contadores, QObject *parent)
    : QObject(parent)
    , m_medidor(medidor)
    , m_conexiones(conexiones)
    , m_contadores(contadores)
{
    connect(&medidor, &Medidor::llamadaIniciada, this, &RegistroTrafico::Inicia);
    connect(&medidor, &Medidor::llamadaTerminada, this, &RegistroTrafico::Termina);
    connect(&ras, &DialUpService::TraficoFinal, this, &RegistroTrafico::Trafico);
}

void RegistroTrafico::Inicia()
{
    const Conexion &actual = m_conexiones.ConexionActual;
    m_ras = actual.TipoConexion == TipoRAS;
    m_enCurso = true;
    m_dePppd = false;
    // -1 means not known yet; Termina writes nothing while Enviados still holds it.
    m_llamada = { actual.Nombre, m_medidor.InicioLlamada(), -1, -1 };
    const QString log = !actual.FicheroLog.isEmpty() ? actual.FicheroLog : m_conexiones.TotalPeriodo.FicheroLog;
    // Fixed at the start, so a late write does not depend on the connection selected by then; an
    // empty path makes Anota do nothing.
    m_fichero = m_ras && !log.isEmpty() ? FicheroTrafico(QFileInfo(log).absolutePath()) : QString();
}

void RegistroTrafico::Trafico(const QString &entrada, qint64 enviados, qint64 recibidos)
{
    if (!m_ras || m_dePppd || entrada != m_llamada.Conexion)
        return;
    m_dePppd = true;
    m_llamada.Enviados = enviados;
    m_llamada.Recibidos = recibidos;
    if (!m_enCurso) // the call is already over: pppd's figures follow it
        Anota();
}

void RegistroTrafico::Termina()
{
    if (!m_enCurso)
        return;
    // Cleared before writing, so figures arriving from now on are written by Trafico itself.
    m_enCurso = false;
    if (!m_ras)
        return;
    // Figures already received from pppd are kept; the counters only fill the gap.
    if (!m_dePppd && m_contadores && m_contadores->BytesEnviados() >= 0) {
        m_llamada.Enviados = m_contadores->BytesEnviados();
        m_llamada.Recibidos = m_contadores->BytesRecibidos();
    }
    if (m_llamada.Enviados >= 0)
        Anota();
}

void RegistroTrafico::Anota()
{
    if (m_fichero.isEmpty())
        return;
    QString error;
    if (!AnotaTrafico(m_fichero, m_llamada, error))
        Q_EMIT aviso(QStringLiteral("Telvora"),
            QStringLiteral("No se han podido anotar los bytes de la llamada de %1 en %2: %3")
                .arg(m_llamada.Conexion, m_fichero, error));
}
