#pragma once

#include "tariffs/tramo.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <limits>

/**
 * \brief What a call costs: the one place where the charging rules live.
 *
 * The meter charges its steps through it, the reports price past calls
 * with it, and the quotes price calls that have not happened yet. Its
 * inputs are plain values (a tariff's bands and holidays, the step price
 * and tax factor, a start, a length, a negotiation credit): no store, no
 * clock, no engine, so it can be called any number of times from any
 * thread.
 *
 * The rules:
 * - The day type is that of the start date: Monday to Friday "LAV",
 *   Saturday "SAB", Sunday or a holiday "DOM". A call that runs past
 *   midnight keeps the start day's bands; within them the band follows
 *   the time of day.
 * - A band covers the seconds Inicio to Final of the day, both included;
 *   the first band of the table that covers a second wins, so at a
 *   boundary second the band that ends there is chosen.
 * - The initial steps of the band in force at the start are charged at
 *   once. The first further step falls due one cycle of that band after the
 *   start, less the negotiation credit (so it may fall due at once). Each
 *   further step is charged at the first moment after it fell due, and the
 *   step that starts then lasts the cycle of the band in force at that
 *   moment.
 * - A band with no cycle (0 or negative), or a time no band covers, gives
 *   no step length: a running call goes on with the length of the step
 *   before; a call that has none yet charges nothing further until the
 *   clock reaches a second that a band with a cycle covers, and counts its
 *   first further step from there.
 * - Each step costs PrecioPaso x FactorIVA; the amount of n steps is
 *   n x PrecioPaso x FactorIVA in single precision, as the logs show it.
 *
 * Times within a call run on the wall clock of its start: the start's date
 * and time of day plus the milliseconds elapsed.
 */

/// A tariff as the calculator needs it: the bands of each day type, the
/// holidays and the prices common to all tariffs.
struct TarifaCalculo {
    QString Nombre;
    /// The bands of "LAV", "SAB" and "DOM", each ordered by Inicio, then Final.
    std::array<TablaTramos, 3> Dias;
    /// Holidays as day numbers (days since 30 December 1899), ascending.
    QList<qint32> Festivos;
    float PrecioPaso = 5.7f;
    float FactorIVA = 1.0f;

    /// 1 to 7: the weekday from Monday = 1, or 7 on a holiday.
    int DiaTarifa(const QDate &fecha) const;
    /// The bands of the day type of \a fecha.
    const TablaTramos &Bandas(const QDate &fecha) const;
    /// The amount of \a pasos steps at this tariff's price and tax.
    float Importe(qint32 pasos) const;
    /// True when a call started on \a fecha can be priced: its day type has bands.
    bool Tarifable(const QDate &fecha) const { return !Bandas(fecha).isEmpty(); }
};

/// The amount of \a pasos steps, exactly as the meter and its logs work it out.
float ImportePasos(qint32 pasos, float precioPaso, float factorIVA);
/// The amount rounded to cents, as a log line shows it.
qint64 CentimosDe(float importe);

/**
 * The negotiation credit in seconds a call is given: dial-up calls
 * (detection mode 1) always, calls detected by the modem's carrier
 * (mode 2) unless they are voice or fax calls, calls started by hand
 * (mode 0) never. \a tiempoNegociacion is the setting, 0 to 90 s.
 */
qint32 CreditoNegociacion(quint8 modo, quint8 tipoConexion, qint32 tiempoNegociacion);

/// The seconds the call clock starts from for a credit: at most 59.
inline qint32 SegundosPresetReloj(qint32 credito) { return qBound(0, credito, 59); }

/// How a call that ends too soon is told from one that is kept.
struct ReglaDescarte {
    bool ConTiempoDescartar = false;
    qint32 TiempoDescartar = 0; ///< seconds, 0 to 90
};

/**
 * True when a call is not counted at all: the rule is on, the call clock
 * read less than the threshold at the end (\a duracionRelojMs, the
 * negotiation preset included), the call was detected (mode 1 or 2, not
 * started by hand) and it is neither a voice nor a fax call.
 */
bool LlamadaDescartada(const ReglaDescarte &regla, qint32 duracionRelojMs, quint8 modo, quint8 tipoConexion);

/// One charged step: when it was charged and the band in force then.
struct PasoCobrado {
    /// Milliseconds after the start of the call; 0 for the initial steps.
    qint64 Ms = 0;
    /// The band in force at that moment (a fresh Tramo when none covers it).
    Tramo Banda;
    /// How many steps were charged at that moment: the initial steps, or 1.
    qint32 Pasos = 1;
};

/**
 * \brief The steps of one call, one after another, as the clock reaches
 * them.
 *
 * The meter holds one for the call it meters and asks it, on each tick,
 * whether the next step has fallen due; CalculaLlamada() runs one to the
 * end of a call. Cheap to copy; it keeps a pointer to the tariff, which
 * must outlive it.
 */
class CursorPasos
{
public:
    /// Never falls due.
    static constexpr qint64 Nunca = std::numeric_limits<qint64>::max();

    CursorPasos() = default;
    /// A call on \a tarifa that started at \a inicio with \a creditoS
    /// seconds of negotiation credit.
    CursorPasos(const TarifaCalculo &tarifa, const QDateTime &inicio, qint32 creditoS);
    /// The same with the start as a date and the milliseconds of its day,
    /// the form the logs give (no time-zone work at all).
    CursorPasos(const TarifaCalculo &tarifa, const QDate &fecha, qint32 msDia, qint32 creditoS);

    /// False when the start day's day type has no band at all: the tariff
    /// cannot price the call.
    bool Tarifable() const { return m_bandas && !m_bandas->isEmpty(); }
    /// The band in force at the start; null when none covers it.
    const Tramo *TramoInicial() const { return m_inicial; }
    /// The steps charged at the start (0 when no band is in force).
    qint32 PasosIniciales() const { return m_inicial ? qMax<qint32>(0, m_inicial->PasosIniciales) : 0; }
    /// The further steps charged so far.
    qint32 PasosCobrados() const { return m_cobrados; }
    /// Every step so far, the initial ones included.
    qint32 Pasos() const { return PasosIniciales() + m_cobrados; }

    /// Milliseconds after the start at which the next step falls due; it is
    /// charged at the first moment after that. Nunca when no band will ever
    /// give a step length.
    qint64 Vencimiento() const { return m_vence; }
    /// The length of the step now running; 0 while none is known.
    qint32 DuracionPaso() const { return m_duracion; }
    /// Charges the step that fell due at Vencimiento() and moves on to the next.
    void Avanza();
    /// The band in force at the moment the last step was charged.
    const Tramo *TramoUltimoPaso() const { return m_ultimo; }

    /// The time of day, in whole seconds, \a ms after the start (0 to 86399).
    qint32 SegundoDelDia(qint64 ms) const;

private:
    const Tramo *Cubre(qint32 segundo) const;
    /// The first moment at or after \a desdeMs whose second a band with a
    /// cycle covers, and that band; Nunca when there is none.
    qint64 PrimerCiclo(qint64 desdeMs, const Tramo **banda) const;

    const TablaTramos *m_bandas = nullptr;
    const Tramo *m_inicial = nullptr;
    const Tramo *m_ultimo = nullptr;
    qint64 m_msDia = 0; ///< milliseconds of the start's day at the start
    qint32 m_cobrados = 0;
    qint32 m_duracion = 0;
    qint64 m_vence = Nunca;
};

/// The price of a call.
struct CosteLlamada {
    /// False when the tariff has no bands for the start day's day type.
    bool Tarifable = false;
    qint32 PasosIniciales = 0;
    /// Every step charged, the initial ones included.
    qint32 Pasos = 0;
    float Importe = 0;
    /// Milliseconds after the start at which the next step would fall due
    /// were the call to go on; CursorPasos::Nunca when none would.
    qint64 SiguientePasoMs = CursorPasos::Nunca;
    /// The charged steps one by one (only when asked for).
    QList<PasoCobrado> Detalle;

    qint64 Centimos() const { return Tarifable ? CentimosDe(Importe) : -1; }
};

/**
 * What a call costs on \a tarifa: started at \a inicio, lasting
 * \a duracionMs (real time, from the start to its end; for a call still
 * running, the time so far), with \a creditoS seconds of negotiation
 * credit. A step that falls due exactly at the end is not charged. With
 * \a detalle, every charge is listed with its moment and band.
 */
CosteLlamada CalculaLlamada(const TarifaCalculo &tarifa, const QDateTime &inicio, qint64 duracionMs,
    qint32 creditoS, bool detalle = false);
/// The same with the start as a date and the milliseconds of its day.
CosteLlamada CalculaLlamada(const TarifaCalculo &tarifa, const QDate &fecha, qint32 msDia, qint64 duracionMs,
    qint32 creditoS, bool detalle = false);

/**
 * The real length of a logged call: the log shows the call clock, which
 * started from the negotiation preset.
 */
qint64 DuracionRealMs(qint32 segundosLog, qint32 creditoS);
