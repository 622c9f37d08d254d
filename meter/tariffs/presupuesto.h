#pragma once

#include "tariffs/calculo.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

/**
 * \brief Prices of calls not made yet: what a call would cost if started
 * now or at a chosen moment, when a cheaper band starts, which tariff is
 * cheapest, and a week of hours at a glance.
 *
 * Every price comes from the tariff calculator (CalculaLlamada): these
 * functions only choose the starts and lengths to ask it about, so a
 * quote for "now" is exactly what the meter then charges for a call of
 * that length started at that moment.
 */

/// The lengths a quote shows, in seconds: 5, 10, 30 and 60 minutes.
inline constexpr std::array<qint32, 4> DuracionesPresupuesto { 300, 600, 1800, 3600 };

/// The longest call a quote prices: one day.
inline constexpr qint32 DuracionMaximaPresupuesto = 24 * 3600;

/**
 * Reads a call length typed as hours, minutes and seconds, each part a
 * whole number followed by its unit, in that order, each at most once:
 * "90s", "10m", "1h30m", "2h", "1h0m30s" (letter case aside). False, with
 * the reason in \a error, for anything else, for a length of 0 and for
 * more than a day.
 */
bool LeeDuracion(const QString &texto, qint32 &segundos, QString *error = nullptr);

/// A length as a quote shows it: "90 s", "10 min", "1 h 30 min", "1 h 0 min 30 s".
QString TextoDuracion(qint32 segundos);

/// A time of day as a quote names a band's start: "22:00", or "22:00:01"
/// when it does not fall on a whole minute.
QString TextoHoraInicio(const QTime &hora);

/**
 * The moments within (\a desde, \a hasta] at which the band in force may
 * change on \a tarifa: midnight, and every second at which a band starts
 * or stops covering the day (its Inicio, and the second after its Final).
 * Ascending, without repeats.
 */
QList<QDateTime> CambiosDeTramo(const TarifaCalculo &tarifa, const QDateTime &desde, const QDateTime &hasta);

/// The quote of one call length.
struct Cotizacion {
    qint32 Segundos = 0;
    /// The call started at the quote's moment.
    CosteLlamada Ahora;
    /// The first band start within the next 24 hours at which the same
    /// call costs less; invalid when there is none.
    QDateTime Desde;
    /// The same call started at Desde.
    CosteLlamada Entonces;
};

/// What calls of the quote's lengths cost on one tariff from one moment.
struct Presupuesto {
    QString Tarifa;
    QDateTime Inicio;
    QList<Cotizacion> Filas;
    /// The next moment at which the band in force changes (the quote should
    /// then be worked out again); invalid when none does within 24 hours.
    QDateTime ProximoCambio;
};

/**
 * Quotes calls of \a duraciones seconds on \a tarifa started at \a inicio
 * with \a creditoS seconds of negotiation credit, and, for each, the first
 * band start within the following 24 hours at which it would cost fewer
 * cents.
 */
Presupuesto CalculaPresupuesto(const TarifaCalculo &tarifa, const QDateTime &inicio, qint32 creditoS,
    const QList<qint32> &duraciones = { DuracionesPresupuesto.cbegin(), DuracionesPresupuesto.cend() });

/// Cents as money in the locale's form ("1,32"); "sin tramo" for a call
/// the tariff cannot price (-1).
QString TextoImporteCentimos(qint64 centimos);

/// When the cheaper band of a quote starts: "desde las 22:00", or "desde
/// mañana a las 08:00" on the day after \a inicio; "" when none starts.
QString TextoDesde(const Cotizacion &cotizacion, const QDateTime &inicio);

/**
 * One line of a quote: "10 min ahora: 1,32; desde las 22:00: 0,66", or
 * "desde mañana a las 08:00" when the cheaper band starts on the day after
 * \a inicio; only the first part when no cheaper band starts.
 */
QString TextoCotizacion(const Cotizacion &cotizacion, const QDateTime &inicio);

/// One tariff's price of the call compared.
struct PrecioTarifa {
    QString Tarifa;
    CosteLlamada Coste;
};

/**
 * What the same call costs on each of \a tarifas, cheapest first. Equal
 * prices (to the cent) go by tariff name, letter case aside; tariffs that
 * cannot price the call (no band for its day) come last, by name.
 */
QList<PrecioTarifa> ComparaTarifas(
    const QList<TarifaCalculo> &tarifas, const QDateTime &inicio, qint64 duracionMs, qint32 creditoS);

/**
 * \brief A week at a glance: what a call of one length costs when started
 * at each full hour of the seven days from a first day, with the cheapest
 * hours marked and the holidays ahead named.
 */
struct SemanaTarifa {
    QDate Primero;
    /// Cents by day (0 = Primero) and hour; -1 where the tariff cannot price the call.
    std::array<std::array<qint64, 24>, 7> Centimos {};
    /// Steps by day and hour.
    std::array<std::array<qint32, 24>, 7> Pasos {};
    /// The cheapest price of the week; -1 when no hour can be priced.
    qint64 Minimo = -1;
    qint64 Maximo = -1;
    /// The holidays from Primero through the weeks asked for, ascending.
    QList<QDate> Festivos;

    QDate Dia(int dia) const { return Primero.addDays(dia); }
    /// True for the hours at the week's cheapest price.
    bool MasBarata(int dia, int hora) const { return Minimo >= 0 && Centimos[dia][hora] == Minimo; }
};

/**
 * The week from \a primero for a call of \a duracionMs on \a tarifa, each
 * cell priced by the calculator on its real date (a holiday is priced as
 * one); the holidays of the next \a semanasFestivos weeks are listed.
 */
SemanaTarifa CalculaSemana(const TarifaCalculo &tarifa, const QDate &primero, qint64 duracionMs,
    qint32 creditoS, int semanasFestivos = 8);

/// What a connection's calls typically are: their number, average length
/// and average cost over a stretch of days.
struct PromedioLlamadas {
    QDate Desde;
    QDate Hasta;
    qint64 Llamadas = 0;
    qint64 SegundosMedios = 0;
    qint64 CentimosMedios = 0;
};
