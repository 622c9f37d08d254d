/*
 * Guards two budgets while a call is metered, the current connection's and the period total's, and
 * can hang the call up. The engine's signals drive it: the start of a call loads the limits, each
 * measured tick checks budgets, remaining text, idle line and countdown in that order, and the end
 * withdraws what was shown. A hang-up comes either from a countdown that runs out or from a quiet
 * line shortly before the next step. Both set m_colgada, which stops further idle checks for that
 * call.
 */
#include "metering/presupuestos.h"

#include "base/camposconexion.h"
#include "base/conexion.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "metering/medidor.h"
#include "platform/clock.h"
#include "platform/soundplayer.h"
#include "tariffs/calculo.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

/// Money compared as the logs show it: in cents.
qint64 Centimos(double importe)
{
    // Rounding to whole cents lets a sum a hair under a limit count as reaching it: 4.996 gives
    // 500, the same as 5.00.
    return qint64(std::llround(importe * 100.0));
}

/// A counter of the kernel's statistics folder; -1 when it does not read.
qint64 LeeContador(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 n = f.readAll().trimmed().toLongLong(&ok);
    // Unreadable text and negative numbers both become -1, so callers need a single test for below
    // zero.
    return ok && n >= 0 ? n : -1;
}

} // namespace

Presupuestos::Presupuestos(const Entorno &e, QObject *parent)
    : QObject(parent)
    , m_medidor(e.medidor)
    , m_conexiones(e.conexiones)
    , m_store(e.store)
    , m_config(e.config)
    , m_clock(e.clock)
    , m_sonido(e.sonido)
    , m_ras(e.ras)
{
    connect(&m_medidor, &Medidor::llamadaIniciada, this, &Presupuestos::Inicia);
    // This signal follows the charging of the tick's due steps, so the totals read in Revisa
    // already include them.
    connect(&m_medidor, &Medidor::llamadaMedida, this, &Presupuestos::Revisa);
    connect(&m_medidor, &Medidor::llamadaTerminada, this, &Presupuestos::Termina);
}

void Presupuestos::Inicia()
{
    const Conexion &actual = m_conexiones.ConexionActual;
    // Replacing whole entries also drops the warning flags of the previous call. The registers are
    // held by pointer, so later checks see the totals as the engine updates them.
    m_vigilados[0] = { actual.Nombre, {}, &actual };
    m_vigilados[1] = { TextoRecurso(5040), {}, &m_conexiones.TotalPeriodo };
    // A budget that cannot be read guards nothing: the call is metered all
    // the same. A value that does not read is said, and takes its default.
    const QString nombres[2] = { actual.Nombre, NombreTotalPeriodo() };
    for (int i = 0; i < 2; ++i) {
        QStringList malos;
        if (!LeeLimitesConexion(m_store, m_config.ClaveRaiz, nombres[i], m_vigilados[i].p, &malos))
            m_vigilados[i].p = LimitesConexion();
        if (!malos.isEmpty())
            Q_EMIT aviso(QStringLiteral("Presupuesto de %1").arg(m_vigilados[i].rotulo),
                QStringLiteral("No se pueden leer estos valores del presupuesto, que se toman por defecto: %1.")
                    .arg(malos.join(QStringLiteral(", "))));
    }
    // The idle-line rules come from the connection's own limits; those of the period total play no
    // part in them.
    m_propio = m_vigilados[0].p;
    m_enLlamada = true;
    m_cuentaAtras = false;
    m_colgada = false;
    m_interfaz.clear();
    // No valid reading equals -1, so the first one counts as traffic and starts the quiet time
    // afresh.
    m_enviados = m_recibidos = -1;
    m_tickMovido = m_clock.tickCount();
    // Must follow the resets above, because a budget already spent can start a countdown here; its
    // seconds are first shown at the next measured tick.
    RevisaPresupuestos();
    Restante();
}

void Presupuestos::Revisa()
{
    if (!m_enLlamada || !m_medidor.RelojEnMarcha())
        return;
    // Budgets are checked before the countdown, so one started on this tick shows its first figure
    // on the same tick.
    RevisaPresupuestos();
    Restante();
    RevisaInactividad();
    RevisaCuentaAtras();
}

void Presupuestos::Termina()
{
    m_enLlamada = false;
    if (m_cuentaAtras) {
        m_cuentaAtras = false;
        Q_EMIT cuentaAtrasTerminada();
    }
    if (!m_restante.isEmpty()) {
        m_restante.clear();
        Q_EMIT restanteCambiado(m_restante);
    }
}

bool Presupuestos::EsLlamadaRAS() const
{
    return m_conexiones.ConexionActual.TipoConexion == TipoRAS;
}

void Presupuestos::RevisaPresupuestos()
{
    // What the call adds if it goes on SegundosAnticipo seconds: only a step
    // due within that time changes it, so the calculator is asked only then.
    const CursorPasos &cursor = m_medidor.CursorLlamada();
    const TarifaCalculo &tarifa = m_medidor.TarifaLlamada();
    const qint64 transcurrido = m_medidor.TranscurridoLlamada();
    const qint64 hasta = transcurrido + qint64(SegundosAnticipo) * 1000;
    // When this is false, adicional stays 0 without effect: any budget still examined below has no
    // spending limit.
    const bool porGasto = std::any_of(m_vigilados.cbegin(), m_vigilados.cend(),
        [](const Vigilado &v) { return v.p.LimiteGasto > 0 && !v.avisoLimite; });
    double adicional = 0;
    if (porGasto && cursor.Vencimiento() != CursorPasos::Nunca && cursor.Vencimiento() < hasta) {
        const CosteLlamada futuro
            = CalculaLlamada(tarifa, m_medidor.InicioLlamada(), hasta, m_medidor.CreditoLlamada());
        // The registers already hold the charged steps, so only the difference is added: 0.35 up
        // to hasta against 0.30 charged gives 0.05.
        adicional = double(futuro.Importe)
            - double(tarifa.Importe(m_medidor.PasosLlamada()));
    }

    for (Vigilado &v : m_vigilados) {
        if (!v.p.ConLimite() || (v.avisoParte && v.avisoLimite))
            continue;
        const double gasto = double(v.registro->Gasto) + adicional;
        const qint64 tiempo = qint64(v.registro->TiempoAcumulado) + SegundosAnticipo;
        // Either limit is enough. With a spending limit of 10.00 and a share of 0.8 the test
        // passes from 8.00; with a time limit of 3600 s it passes at 2880 s, the look-ahead
        // included.
        const auto alcanza = [&](double parte) {
            return (v.p.LimiteGasto > 0 && Centimos(gasto) >= Centimos(double(v.p.LimiteGasto) * parte))
                || (v.p.LimiteTiempo > 0 && double(tiempo) >= double(v.p.LimiteTiempo) * parte);
        };
        // Worded only when a warning is given: this runs on every tick.
        const auto cifras = [&] {
            QStringList c;
            if (v.p.LimiteGasto > 0)
                c << QStringLiteral("gasto %1 de %2").arg(TextoGasto(gasto), TextoGasto(v.p.LimiteGasto));
            if (v.p.LimiteTiempo > 0)
                c << QStringLiteral("tiempo %1 de %2").arg(FormatoTiempo(tiempo), FormatoTiempo(v.p.LimiteTiempo));
            return c.join(QStringLiteral(", "));
        };
        if (!v.avisoLimite && alcanza(1.0)) {
            // The limit says everything the share would have said.
            v.avisoParte = v.avisoLimite = true;
            // A countdown already running is left alone, so a second budget reaching its limit
            // neither restarts it nor changes its text.
            const bool colgar = v.p.ColgarAlLimite && EsLlamadaRAS() && !m_cuentaAtras;
            Avisa(v,
                QStringLiteral("La llamada está a punto de agotar el presupuesto de %1 (%2).").arg(v.rotulo, cifras())
                    + (colgar ? QStringLiteral(" Se colgará dentro de %1 s.").arg(SegundosCuentaAtras) : QString()));
            if (colgar) {
                m_cuentaAtras = true;
                m_tickFinCuenta = m_clock.tickCount() + quint32(SegundosCuentaAtras) * 1000u;
                // No displayed second is -1, so the first check announces the countdown.
                m_segundosMostrados = -1;
                m_textoCuenta = QStringLiteral("Presupuesto de %1 agotado.").arg(v.rotulo);
            }
        } else if (!v.avisoParte && alcanza(v.p.AvisoPorcentaje / 100.0)) {
            v.avisoParte = true;
            Avisa(v,
                QStringLiteral("La llamada está a punto de llegar al %1 % del presupuesto de %2 (%3).")
                    .arg(v.p.AvisoPorcentaje)
                    .arg(v.rotulo, cifras()));
        }
    }
}

void Presupuestos::Avisa(const Vigilado &v, const QString &texto)
{
    if (!v.p.Sonido.isEmpty())
        m_sonido.Reproduce(v.p.Sonido);
    Q_EMIT aviso(QStringLiteral("Presupuesto de %1").arg(v.rotulo), texto);
}

void Presupuestos::RevisaCuentaAtras()
{
    if (!m_cuentaAtras)
        return;
    const qint32 restanteMs = TicksEntre(m_clock.tickCount(), m_tickFinCuenta);
    if (restanteMs > 0) {
        // Rounded up, so 9500 ms left shows 10 and 1 ms shows 1. Further ticks within the same
        // second emit nothing.
        const int segundos = int((restanteMs + 999) / 1000);
        if (segundos != m_segundosMostrados) {
            m_segundosMostrados = segundos;
            Q_EMIT cuentaAtras(segundos, m_textoCuenta);
        }
        return;
    }
    // Cleared before hanging up, so that Termina does not announce the end of the countdown a
    // second time.
    m_cuentaAtras = false;
    Q_EMIT cuentaAtrasTerminada();
    Q_EMIT aviso(QStringLiteral("Telvora"),
        QStringLiteral("Se ha colgado la conexión %1: %2").arg(m_conexiones.ConexionActual.Nombre, m_textoCuenta));
    m_colgada = true;
    m_medidor.CuelgaLlamada();
}

void Presupuestos::CancelaCuentaAtras()
{
    if (!m_cuentaAtras)
        return;
    // The budget's avisoLimite stays set, so it starts no other countdown in this call; the other
    // budget still can if it reaches its limit later.
    m_cuentaAtras = false;
    Q_EMIT cuentaAtrasTerminada();
}

void Presupuestos::Restante()
{
    // The tightest of the budgets set, as the totals stand now.
    bool conGasto = false, conTiempo = false;
    double gasto = 0;
    qint64 tiempo = 0;
    for (const Vigilado &v : m_vigilados) {
        if (v.p.LimiteGasto > 0) {
            const double queda = double(v.p.LimiteGasto) - double(v.registro->Gasto);
            // The first budget sets the figure and the next can only lower it: 2.50 left in one
            // and 1.00 in the other gives 1.00. Time is reduced separately, so the two figures may
            // come from different budgets.
            gasto = conGasto ? qMin(gasto, queda) : queda;
            conGasto = true;
        }
        if (v.p.LimiteTiempo > 0) {
            const qint64 queda = qint64(v.p.LimiteTiempo) - v.registro->TiempoAcumulado;
            tiempo = conTiempo ? qMin(tiempo, queda) : queda;
            conTiempo = true;
        }
    }
    QString texto;
    // One exhausted limit outweighs whatever the others have left. Less than half a cent, such as
    // 0.004, rounds to 0 and counts as spent.
    if ((conGasto && Centimos(gasto) <= 0) || (conTiempo && tiempo <= 0)) {
        texto = QStringLiteral("Presupuesto agotado");
    } else if (conGasto || conTiempo) {
        QStringList partes;
        if (conGasto)
            partes << TextoGasto(gasto);
        if (conTiempo)
            partes << FormatoTiempo(tiempo);
        texto = QStringLiteral("Quedan ") + partes.join(QStringLiteral(" y "));
    }
    if (texto == m_restante)
        return;
    m_restante = texto;
    Q_EMIT restanteCambiado(texto);
}

QString Presupuestos::Interfaz()
{
    // A name once found serves for the rest of the call; until then each check looks again, since
    // the link may not have one yet.
    if (!m_interfaz.isEmpty())
        return m_interfaz;
    DialUpService::Handle h = m_medidor.HandleMarcado();
    if (h == 0) {
        for (const DialUpService::Conexion &c : m_ras.EnumConnections())
            if (HastaNulo(c.nombre) == m_conexiones.ConexionActual.Nombre) {
                h = c.handle;
                break;
            }
    }
    // Only a plain interface name may become part of a path.
    const QString nombre = h != 0 ? m_ras.Interfaz(h) : QString();
    if (!nombre.isEmpty() && !nombre.contains(u'/') && nombre != QLatin1String("..") && nombre != QLatin1String("."))
        m_interfaz = nombre;
    return m_interfaz;
}

void Presupuestos::RevisaInactividad()
{
    if (!EsLlamadaRAS() || m_colgada)
        return;
    const QString interfaz = Interfaz();
    if (interfaz.isEmpty())
        return;
    const QString carpeta = CarpetaRed + u'/' + interfaz + QStringLiteral("/statistics/");
    const qint64 enviados = LeeContador(carpeta + QStringLiteral("tx_bytes"));
    const qint64 recibidos = LeeContador(carpeta + QStringLiteral("rx_bytes"));
    const quint32 ahora = m_clock.tickCount();
    if (enviados < 0 || recibidos < 0) {
        // Counters that do not read say nothing of the line: never idle.
        m_tickMovido = ahora;
        return;
    }
    // Movement in either direction restarts the quiet time.
    if (enviados != m_enviados || recibidos != m_recibidos) {
        m_enviados = enviados;
        m_recibidos = recibidos;
        m_tickMovido = ahora;
    }
    if (!m_propio.ColgarInactiva)
        return;
    const CursorPasos &cursor = m_medidor.CursorLlamada();
    // With no further step to fall due, hanging up would save nothing.
    if (cursor.Vencimiento() == CursorPasos::Nunca)
        return;
    const qint64 alPaso = cursor.Vencimiento() - m_medidor.TranscurridoLlamada();
    // Both conditions must hold. With 120 s of quiet required and 10 s before the step, a line
    // silent for 130 s stays up while the step is 25 s away, as that time is already paid, and is
    // hung up at 10 s or less.
    if (TicksEntre(m_tickMovido, ahora) < qint64(m_propio.SegundosInactiva) * 1000
        || alPaso > qint64(m_propio.SegundosAntesPaso) * 1000)
        return;
    // Set before hanging up, since the link may outlast this tick and the next check must not warn
    // and hang up again.
    m_colgada = true;
    Q_EMIT aviso(QStringLiteral("Telvora"),
        QStringLiteral("Se ha colgado la conexión %1: la línea llevaba %2 s sin tráfico y el siguiente paso se "
                       "cobraba en %3 s.")
            .arg(m_conexiones.ConexionActual.Nombre)
            .arg(m_propio.SegundosInactiva)
            .arg(qMax<qint64>(0, (alPaso + 999) / 1000)));
    m_medidor.CuelgaLlamada();
}
