/*
 * Turns the logged calls into the figures the reports show: totals, breakdowns, and a forecast of
 * where a billing period will end. It keeps no state between calls. PeriodoActual picks the record
 * whose billing period counts and PeriodoDe walks that period to the wanted day;
 * PeriodosAnteriores repeats this backwards from the start of a period. PorDia takes those
 * intervals together with the calls, and needs the calls of the earlier periods in the same list
 * to average them. Money stays in whole cents throughout and is divided by 100 only when
 * TextoCentimos writes it.
 */
#include "reports/resumen.h"

#include "base/conexion.h"
#include "base/formato.h"
#include "base/periodos.h"

#include <QMap>

namespace {

/// The first day of the period that ends where \a registro's begins: a
/// monthly period from the 10th is preceded by the one from the 10th of the
/// month before, whatever the months' lengths.
QDate InicioAnterior(const Conexion &registro)
{
    const QDate inicio = registro.PeriodoInicio.date();
    const int n = registro.NumeroPeriodos;
    switch (registro.PeriodoDuracion) {
    case PeriodoAnio:
        return inicio.addYears(-n);
    case PeriodoTrimestre:
        return inicio.addMonths(-3 * n);
    case PeriodoMes:
        // addMonths falls back to the month's last day where the day does not exist: a period from
        // 31 March 2026 is preceded by one from 28 February.
        return inicio.addMonths(-n);
    case PeriodoSemana:
        return inicio.addDays(-7 * qint64(n));
    case PeriodoDia:
        return inicio.addDays(-n);
    default:
        return {};
    }
}

} // namespace

Intervalo PeriodoDe(const Conexion &registro, const QDate &dia)
{
    // Move the record's period forward (or back) one period at a time
    // until it holds the day, as the rollover does at each call start.
    Conexion r = registro;
    r.PeriodoInicio = QDateTime(registro.PeriodoInicio.date(), QTime(0, 0));
    for (int vueltas = 0; vueltas < 100000; ++vueltas) {
        const QDate inicio = r.PeriodoInicio.date();
        const QDate fin = FinPeriodo(r);
        // FinPeriodo gives the first day after the period, not its last. An end no later than the
        // start would never move the loop on, so the search gives up with invalid dates.
        if (!fin.isValid() || !inicio.isValid() || fin <= inicio)
            return {};
        if (dia < inicio) {
            // Before the record's period: the period of the record's length
            // just before it (a period never moves back by itself).
            const QDate anterior = InicioAnterior(r);
            if (!anterior.isValid() || anterior >= inicio)
                return {};
            r.PeriodoInicio = QDateTime(anterior, QTime(0, 0));
            // The last day is taken from the later start, so the two periods meet without a gap:
            // before a monthly period from 31 March comes 28 February to 30 March.
            if (dia >= r.PeriodoInicio.date())
                return { r.PeriodoInicio.date(), inicio.addDays(-1) };
            continue;
        }
        if (dia < fin)
            return { inicio, fin.addDays(-1) };
        r.PeriodoInicio = QDateTime(fin, QTime(0, 0));
    }
    // Reached when the day lies more periods away than the loop allows; with periods of one day
    // that is about 273 years.
    return {};
}

Intervalo MesDe(const QDate &dia)
{
    const QDate primero(dia.year(), dia.month(), 1);
    return { primero, primero.addMonths(1).addDays(-1) };
}

Intervalo AnioDe(const QDate &dia)
{
    return { QDate(dia.year(), 1, 1), QDate(dia.year(), 12, 31) };
}

QList<LlamadaLog> Filtra(const QList<LlamadaLog> &todas, const Intervalo &intervalo, const QString &conexion)
{
    QList<LlamadaLog> elegidas;
    for (const LlamadaLog &c : todas)
        if (intervalo.Contiene(c.Fecha) && (conexion.isEmpty() || c.Conexion == conexion))
            elegidas.append(c);
    return elegidas;
}

Totales Suma(const QList<LlamadaLog> &llamadas)
{
    Totales t;
    for (const LlamadaLog &c : llamadas)
        t.Suma(c);
    return t;
}

QList<SumaConexion> PorConexion(const QList<LlamadaLog> &llamadas)
{
    // QMap keeps its keys sorted, which is what puts the rows in order of name.
    QMap<QString, Totales> mapa;
    for (const LlamadaLog &c : llamadas)
        mapa[c.Conexion].Suma(c);
    QList<SumaConexion> filas;
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
        filas.append({ it.key(), it.value() });
    return filas;
}

QList<Mes> PorMes(const QList<LlamadaLog> &llamadas, const QDate &ultimo, int meses)
{
    QList<Mes> lista;
    const QDate fin(ultimo.year(), ultimo.month(), 1);
    // The months are laid out before any call is looked at, so a month without calls keeps its bar
    // at zero. With 12 months up to March 2026, i runs from 11 (April 2025) to 0 (March 2026).
    for (int i = meses - 1; i >= 0; --i)
        lista.append({ fin.addMonths(-i), {} });
    if (lista.isEmpty())
        return lista;
    const QDate primero = lista.first().Primero;
    for (const LlamadaLog &c : llamadas) {
        // This check keeps the index below within the list; calls from outside the months shown
        // are dropped.
        if (c.Fecha < primero || c.Fecha >= fin.addMonths(1))
            continue;
        // With April 2025 first, a call of February 2026 gives 12 + 2 - 4 = 10, the last bar but
        // one.
        const int i = (c.Fecha.year() - primero.year()) * 12 + c.Fecha.month() - primero.month();
        lista[i].Total.Suma(c);
    }
    return lista;
}

namespace {

/// \a a × \a b / \a c rounded half up, in whole cents.
qint64 Proporcion(qint64 a, qint64 b, qint64 c)
{
    // Adding c, half of the doubled divisor, before the whole division does the rounding. It holds
    // for amounts that are not negative, and c must not be zero.
    return (a * b * 2 + c) / (2 * c);
}

} // namespace

DiasPeriodo PorDia(const QList<LlamadaLog> &llamadas, const Intervalo &periodo, const QDate &hoy,
    const QList<Intervalo> &anteriores)
{
    DiasPeriodo d;
    d.Periodo = periodo;
    d.Hoy = hoy;
    if (!periodo.Desde.isValid() || !periodo.Hasta.isValid() || periodo.Hasta < periodo.Desde)
        return d;
    const qint64 dias = periodo.Desde.daysTo(periodo.Hasta) + 1;
    d.Centimos.fill(0, dias);
    QDate primera;
    for (const LlamadaLog &c : llamadas) {
        if (periodo.Contiene(c.Fecha))
            d.Centimos[periodo.Desde.daysTo(c.Fecha)] += c.Centimos;
        // The earliest call of the whole list, inside the period or not: it marks where the
        // history begins.
        if (c.Fecha.isValid() && (!primera.isValid() || c.Fecha < primera))
            primera = c.Fecha;
    }
    // Today counts as a day gone: for March, the 21st gives 21, a day in April gives 31 and one in
    // February 0.
    const QDate tope = qMin(hoy, periodo.Hasta);
    d.DiasTranscurridos = tope < periodo.Desde ? 0 : int(periodo.Desde.daysTo(tope) + 1);
    // Calls dated after today stay in their day's bar but do not count as spent.
    for (int i = 0; i < d.DiasTranscurridos; ++i)
        d.Gastado += d.Centimos.at(i);
    if (d.DiasTranscurridos == 0)
        return d;
    if (d.DiasTranscurridos >= dias) {
        d.Prevision = d.Gastado;
        d.Modo = ModoPrevision::Cerrada;
        return d;
    }
    if (d.DiasTranscurridos < DiasRitmoPropio) {
        qint64 centimos = 0;
        qint64 diasAntes = 0;
        bool conLlamadas = false;
        for (const Intervalo &a : anteriores) {
            // Also skips a period that reaches into the one being forecast, whose calls would
            // count twice. The period in which the history begins counts with all its days, those
            // before the first call included.
            if (!a.Desde.isValid() || !a.Hasta.isValid() || a.Hasta < a.Desde || a.Hasta >= periodo.Desde
                || !primera.isValid() || a.Hasta < primera)
                continue;
            for (const LlamadaLog &c : llamadas)
                if (a.Contiene(c.Fecha)) {
                    centimos += c.Centimos;
                    conLlamadas = true;
                }
            diasAntes += a.Desde.daysTo(a.Hasta) + 1;
            ++d.PeriodosAnteriores;
        }
        if (conLlamadas) {
            // With nothing spent by 2 March and 92,57 in February's 28 days, the 29 days left give
            // 9257 × 29 / 28, rounded to 9588.
            d.Prevision = d.Gastado + Proporcion(centimos, dias - d.DiasTranscurridos, diasAntes);
            d.Modo = ModoPrevision::Anteriores;
            return d;
        }
        // Periods without calls may have been counted above; the forecast below does not use them.
        d.PeriodosAnteriores = 0;
    }
    // 8595 cents in 21 of 31 days give 8595 × 31 / 21 = 12687,86, rounded to 12688.
    d.Prevision = Proporcion(d.Gastado, dias, d.DiasTranscurridos);
    d.Modo = ModoPrevision::Ritmo;
    return d;
}

QString TextoModoPrevision(const DiasPeriodo &d)
{
    switch (d.Modo) {
    case ModoPrevision::Ninguna:
        return QStringLiteral("el periodo no ha empezado");
    case ModoPrevision::Ritmo:
        return d.DiasTranscurridos == 1 ? QStringLiteral("ritmo del primer día")
                                        : QStringLiteral("ritmo de los %1 días transcurridos").arg(d.DiasTranscurridos);
    case ModoPrevision::Anteriores:
        return d.PeriodosAnteriores == 1
            ? QStringLiteral("media diaria del periodo anterior")
            : QStringLiteral("media diaria de los %1 periodos anteriores").arg(d.PeriodosAnteriores);
    case ModoPrevision::Cerrada:
        return QStringLiteral("periodo cerrado");
    }
    return {};
}

Horas PorHora(const QList<LlamadaLog> &llamadas)
{
    Horas h;
    for (const LlamadaLog &c : llamadas) {
        // Second 68399 falls in hour 18 and 68400 in hour 19; the bounds keep an odd start time
        // inside the arrays.
        const int hora = qBound(0, c.Inicio / 3600, 23);
        h.Llamadas[size_t(hora)] += 1;
        h.Centimos[size_t(hora)] += c.Centimos;
    }
    return h;
}

QString TextoCentimos(qint64 centimos)
{
    return FormatoNumero(double(centimos) / 100.0, QStringLiteral("###,##0.00"));
}

QString TextoBytes(qint64 bytes)
{
    return bytes < 0 ? QString() : FormatoNumero(double(bytes), QStringLiteral("###,###0"));
}

QString TextoFecha(const QDate &dia)
{
    return TextoFechaGeneral(QDateTime(dia, QTime(0, 0)));
}

QString TextoHora(qint32 segundos)
{
    // Good for a time of day only: QTime wraps at midnight, so 86400 shows as 00:00:00.
    return QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

Intervalo PeriodoActual(const QList<Conexion> &registros, const QString &conexion, const QDate &hoy)
{
    const Conexion *elegido = nullptr;
    const Conexion *periodo = nullptr;
    for (const Conexion &r : registros) {
        // The first period total is kept as the fallback, and the total of the day is never
        // matched by name.
        if (r.TipoConexion == TipoPeriodo && !periodo)
            periodo = &r;
        else if (!conexion.isEmpty() && r.TipoConexion != TipoHoy && !elegido && NombreEnLog(r) == conexion)
            elegido = &r;
    }
    if (!elegido)
        elegido = periodo;
    const Intervalo i = elegido ? PeriodoDe(*elegido, hoy) : Intervalo {};
    return i.Desde.isValid() ? i : MesDe(hoy);
}

QList<Intervalo> PeriodosAnteriores(
    const QList<Conexion> &registros, const QString &conexion, const Intervalo &periodo, int cuantos)
{
    QList<Intervalo> lista;
    QDate antes = periodo.Desde.addDays(-1);
    while (lista.size() < cuantos && antes.isValid()) {
        const Intervalo i = PeriodoActual(registros, conexion, antes);
        // Each period must end before the one after it begins. If a report starts on 15 March and
        // the billing months start on the 1st, the period of the 14th runs to the 31st, overlaps
        // the report and ends the list.
        if (!i.Desde.isValid() || i.Hasta >= periodo.Desde || (!lista.isEmpty() && i.Hasta >= lista.last().Desde))
            break;
        lista.append(i);
        antes = i.Desde.addDays(-1);
    }
    return lista;
}

QString TituloInforme(const QString &conexion, const Intervalo &intervalo)
{
    const QString quien = conexion.isEmpty() ? QStringLiteral("Todas las conexiones") : conexion;
    // One arg call fills the three places in a single pass, so a "%2" within a connection's name
    // stays as it is.
    return QStringLiteral("%1, del %2 al %3")
        .arg(quien, TextoFecha(intervalo.Desde), TextoFecha(intervalo.Hasta));
}
