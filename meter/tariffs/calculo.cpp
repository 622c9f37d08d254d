// The tariff calculator: plain values in, the steps and the price of a call out.
#include "tariffs/calculo.h"

#include "base/conexion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MsDia = 86400000;

} // namespace

int TarifaCalculo::DiaTarifa(const QDate &fecha) const
{
    if (!fecha.isValid())
        return 0;
    return std::binary_search(Festivos.cbegin(), Festivos.cend(), NumeroDia(fecha)) ? 7 : fecha.dayOfWeek();
}

const TablaTramos &TarifaCalculo::Bandas(const QDate &fecha) const
{
    static const TablaTramos ninguna;
    const int dia = DiaTarifa(fecha);
    if (dia >= 1 && dia <= 5)
        return Dias[0];
    if (dia == 6)
        return Dias[1];
    if (dia == 7)
        return Dias[2];
    return ninguna;
}

float TarifaCalculo::Importe(qint32 pasos) const
{
    return ImportePasos(pasos, PrecioPaso, FactorIVA);
}

float ImportePasos(qint32 pasos, float precioPaso, float factorIVA)
{
    return float(pasos) * precioPaso * factorIVA;
}

qint64 CentimosDe(float importe)
{
    return qint64(std::round(double(importe) * 100.0));
}

qint32 CreditoNegociacion(quint8 modo, quint8 tipoConexion, qint32 tiempoNegociacion)
{
    const qint32 segundos = qMax<qint32>(0, tiempoNegociacion);
    switch (modo) {
    case 1:
        return segundos;
    case 2:
        return tipoConexion == TipoVoz || tipoConexion == TipoFax ? 0 : segundos;
    default:
        return 0;
    }
}

bool LlamadaDescartada(const ReglaDescarte &regla, qint32 duracionRelojMs, quint8 modo, quint8 tipoConexion)
{
    return regla.ConTiempoDescartar && duracionRelojMs < regla.TiempoDescartar * 1000 && modo != 0
        && tipoConexion != TipoVoz && tipoConexion != TipoFax;
}

qint64 DuracionRealMs(qint32 segundosLog, qint32 creditoS)
{
    return qMax<qint64>(0, qint64(segundosLog) - SegundosPresetReloj(creditoS)) * 1000;
}

// --- The steps of one call ------------------------------------------------------

CursorPasos::CursorPasos(const TarifaCalculo &tarifa, const QDateTime &inicio, qint32 creditoS)
    : CursorPasos(tarifa, inicio.date(), inicio.time().isValid() ? inicio.time().msecsSinceStartOfDay() : 0, creditoS)
{
}

CursorPasos::CursorPasos(const TarifaCalculo &tarifa, const QDate &fecha, qint32 msDia, qint32 creditoS)
    : m_bandas(&tarifa.Bandas(fecha))
    , m_msDia(msDia)
{
    m_inicial = Cubre(SegundoDelDia(0));
    if (m_inicial && m_inicial->DuracionCiclo > 0) {
        // The negotiation time is credited by moving the first deadline
        // back; in the past, the step falls due at once.
        m_duracion = m_inicial->DuracionCiclo;
        m_vence = qint64(m_duracion) - qint64(qMax(0, creditoS)) * 1000;
        return;
    }
    // No step length at the start: the first further step counts from the
    // moment a band with a cycle is in force.
    const Tramo *banda = nullptr;
    const qint64 desde = PrimerCiclo(0, &banda);
    if (desde != Nunca) {
        m_duracion = banda->DuracionCiclo;
        m_vence = desde + m_duracion;
    }
}

qint32 CursorPasos::SegundoDelDia(qint64 ms) const
{
    qint64 enDia = (m_msDia + ms) % MsDia;
    if (enDia < 0)
        enDia += MsDia;
    return qint32(enDia / 1000);
}

const Tramo *CursorPasos::Cubre(qint32 segundo) const
{
    if (!m_bandas)
        return nullptr;
    for (const Tramo &t : *m_bandas)
        if (t.Cubre(segundo))
            return &t;
    return nullptr;
}

qint64 CursorPasos::PrimerCiclo(qint64 desdeMs, const Tramo **banda) const
{
    if (!m_bandas || m_bandas->isEmpty())
        return Nunca;
    // The band in force changes only where a band begins or ends: those
    // seconds, and the present one, are all there is to try.
    const qint32 s0 = SegundoDelDia(desdeMs);
    QList<qint32> candidatos { s0 };
    for (const Tramo &t : *m_bandas) {
        for (const qint32 s : { t.Inicio, t.Final + 1 })
            if (s >= 0 && s < 86400)
                candidatos << s;
    }
    // Seconds still to come today first, then those of the next day.
    const auto orden = [s0](qint32 s) { return s >= s0 ? s - s0 : s + 86400 - s0; };
    std::sort(candidatos.begin(), candidatos.end(), [&](qint32 a, qint32 b) { return orden(a) < orden(b); });
    const qint64 msEnSegundo = (m_msDia + desdeMs) % 1000;
    for (const qint32 s : std::as_const(candidatos)) {
        const Tramo *t = Cubre(s);
        if (!t || t->DuracionCiclo <= 0)
            continue;
        *banda = t;
        return s == s0 ? desdeMs : desdeMs + qint64(orden(s)) * 1000 - msEnSegundo;
    }
    return Nunca;
}

void CursorPasos::Avanza()
{
    if (m_vence == Nunca)
        return;
    ++m_cobrados;
    // A step that fell due before the start (a long negotiation credit) is
    // charged at the start.
    const qint64 momento = qMax<qint64>(0, m_vence);
    m_ultimo = Cubre(SegundoDelDia(momento));
    // Where no band gives a length, the step before's goes on.
    if (m_ultimo && m_ultimo->DuracionCiclo > 0)
        m_duracion = m_ultimo->DuracionCiclo;
    m_vence += m_duracion;
}

CosteLlamada CalculaLlamada(
    const TarifaCalculo &tarifa, const QDateTime &inicio, qint64 duracionMs, qint32 creditoS, bool detalle)
{
    const QTime hora = inicio.time();
    return CalculaLlamada(
        tarifa, inicio.date(), hora.isValid() ? hora.msecsSinceStartOfDay() : 0, duracionMs, creditoS, detalle);
}

CosteLlamada CalculaLlamada(const TarifaCalculo &tarifa, const QDate &fecha, qint32 msDia, qint64 duracionMs,
    qint32 creditoS, bool detalle)
{
    CosteLlamada r;
    CursorPasos cursor(tarifa, fecha, msDia, creditoS);
    r.Tarifable = cursor.Tarifable();
    if (!r.Tarifable)
        return r;
    r.PasosIniciales = cursor.PasosIniciales();
    if (detalle && cursor.TramoInicial())
        r.Detalle.append({ 0, *cursor.TramoInicial(), r.PasosIniciales });
    while (cursor.Vencimiento() < duracionMs) {
        const qint64 momento = qMax<qint64>(0, cursor.Vencimiento());
        cursor.Avanza();
        if (detalle)
            r.Detalle.append(
                { momento, cursor.TramoUltimoPaso() ? *cursor.TramoUltimoPaso() : Tramo(), 1 });
    }
    r.Pasos = cursor.Pasos();
    r.Importe = tarifa.Importe(r.Pasos);
    r.SiguientePasoMs = cursor.Vencimiento();
    return r;
}
