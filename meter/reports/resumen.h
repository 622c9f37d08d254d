#pragma once

#include "reports/historial.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

struct Conexion;

/**
 * \brief Sums of the call history for the reports: totals, a breakdown by
 * connection, cost per month, cost per day with the forecast for the
 * period's end, and calls and cost by the hour of the day.
 *
 * A call belongs to the day, month and hour it started in.
 */

/// Cost, time, calls and steps of a set of calls.
struct Totales {
    qint64 Centimos = 0;
    qint64 Segundos = 0;
    qint64 Llamadas = 0;
    qint64 Pasos = 0;
    /// Bytes of the calls whose traffic is known, and how many those are.
    qint64 Enviados = 0;
    qint64 Recibidos = 0;
    qint64 ConTrafico = 0;

    void Suma(const LlamadaLog &c)
    {
        Centimos += c.Centimos;
        Segundos += c.Duracion;
        Llamadas += 1;
        Pasos += c.Pasos;
        if (c.Enviados >= 0) {
            Enviados += c.Enviados;
            Recibidos += c.Recibidos;
            ConTrafico += 1;
        }
    }
    /// Adds the totals of another set of calls.
    void Suma(const Totales &o)
    {
        Centimos += o.Centimos;
        Segundos += o.Segundos;
        Llamadas += o.Llamadas;
        Pasos += o.Pasos;
        Enviados += o.Enviados;
        Recibidos += o.Recibidos;
        ConTrafico += o.ConTrafico;
    }
    friend bool operator==(const Totales &, const Totales &) = default;
};

/// The first and last day of a report, both included.
struct Intervalo {
    QDate Desde;
    QDate Hasta;
    bool Contiene(const QDate &d) const { return d >= Desde && d <= Hasta; }
};

/// The billing period of \a registro that holds \a dia: its first day and
/// its last. Invalid dates when the record's period cannot be computed.
Intervalo PeriodoDe(const Conexion &registro, const QDate &dia);
/// The calendar month of \a dia, and its year.
Intervalo MesDe(const QDate &dia);
Intervalo AnioDe(const QDate &dia);

/**
 * The calls of \a todas that started within \a intervalo and, when
 * \a conexion is not empty, belong to that connection (its name as the
 * lines show it; for a voice connection its number).
 */
QList<LlamadaLog> Filtra(
    const QList<LlamadaLog> &todas, const Intervalo &intervalo, const QString &conexion = {});

Totales Suma(const QList<LlamadaLog> &llamadas);

/// One row of the breakdown by connection.
struct SumaConexion {
    QString Conexion;
    Totales Total;
};
/// Totals per connection, by name.
QList<SumaConexion> PorConexion(const QList<LlamadaLog> &llamadas);

/// One bar of the cost per month.
struct Mes {
    QDate Primero; ///< the month's first day
    Totales Total;
};
/// The \a meses months up to and including the month of \a ultimo, oldest first.
QList<Mes> PorMes(const QList<LlamadaLog> &llamadas, const QDate &ultimo, int meses = 12);

/// How the forecast of a period was made.
enum class ModoPrevision {
    Ninguna, ///< the period has not begun: nothing to carry
    Ritmo, ///< the period's own pace so far
    Anteriores, ///< the previous periods' daily average
    Cerrada, ///< the period is over: what was spent
};

/**
 * Cost per day of a billing period, and where it is heading.
 *
 * Once three days of the period have gone, the forecast carries their
 * average daily cost to the period's last day: spent × days in the period
 * / days gone. Before that one day's call says little about a month, so
 * while the previous periods hold calls the forecast is what was spent
 * plus their average daily cost for each day left. On the period's last
 * day, or after it, it is what was spent.
 */
struct DiasPeriodo {
    Intervalo Periodo;
    QDate Hoy;
    QList<qint64> Centimos; ///< one per day of the period
    qint64 Gastado = 0; ///< through Hoy
    int DiasTranscurridos = 0;
    qint64 Prevision = 0; ///< cents at the period's end
    ModoPrevision Modo = ModoPrevision::Ninguna;
    int PeriodosAnteriores = 0; ///< how many previous periods the average came from
};
/// Days gone below which the forecast leans on the previous periods.
inline constexpr int DiasRitmoPropio = 3;
/**
 * The days of \a periodo from \a llamadas (calls outside it are left out),
 * with the forecast as of \a hoy. \a anteriores are the periods before it,
 * newest first; those that end before the first of \a llamadas, when the
 * history had not begun, do not count.
 */
DiasPeriodo PorDia(const QList<LlamadaLog> &llamadas, const Intervalo &periodo, const QDate &hoy,
    const QList<Intervalo> &anteriores = {});
/// "media diaria de los 3 periodos anteriores", "ritmo de los 12 días transcurridos": how it was made.
QString TextoModoPrevision(const DiasPeriodo &dias);

/// Calls and cost by the hour the calls started in, 0 to 23.
struct Horas {
    std::array<qint64, 24> Llamadas {};
    std::array<qint64, 24> Centimos {};
};
Horas PorHora(const QList<LlamadaLog> &llamadas);

/**
 * The period a report shows when none is chosen: the current billing
 * period of the connection whose lines show \a conexion, or, for all
 * connections (an empty name) and for a connection no record holds any
 * more, that of the period total; the calendar month of \a hoy when there
 * is no such record or its period cannot be computed.
 */
Intervalo PeriodoActual(const QList<Conexion> &registros, const QString &conexion, const QDate &hoy);

/// The \a cuantos periods just before \a periodo, newest first, as
/// PeriodoActual gives them for the day before each.
QList<Intervalo> PeriodosAnteriores(
    const QList<Conexion> &registros, const QString &conexion, const Intervalo &periodo, int cuantos = 3);

/// "Casa, del 1/3/2026 al 31/3/2026": who and when, as a report's title.
QString TituloInforme(const QString &conexion, const Intervalo &intervalo);

/// "1.234,56": cents as money in the default locale, two decimals.
QString TextoCentimos(qint64 centimos);
/// Bytes as the reports show them: grouped digits ("2.894.311"); empty
/// for traffic that is not known (-1).
QString TextoBytes(qint64 bytes);
/// A day in the locale's general date form.
QString TextoFecha(const QDate &dia);
/// "HH:mm:ss" of seconds after midnight.
QString TextoHora(qint32 segundos);
