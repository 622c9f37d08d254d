/*
 * Reads and words call lengths, prices calls by asking CalculaLlamada() about chosen starts, and
 * turns the results into short texts. CalculaPresupuesto() is the centre: it takes candidate
 * moments from CambiosDeTramo(), finds the first that alters the band in force, and tries each
 * length at the candidates until one costs less. ComparaTarifas() fixes the start and varies the
 * tariff, while CalculaSemana() fixes the tariff and varies the start over 168 hours. The
 * functions share no state between calls.
 */
#include "tariffs/presupuesto.h"

#include "base/camposconexion.h"
#include "base/conexion.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <optional>

#include <algorithm>

// On failure segundos keeps its previous value, and error may be null when the caller does not
// want the reason.
bool LeeDuracion(const QString &texto, qint32 &segundos, QString *error)
{
    const auto falla = [&](const QString &motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    // Every part is optional, so the pattern also matches an empty text; that is why emptiness is
    // tested separately below. The digit limits keep the total far inside 64 bits.
    static const QRegularExpression forma(
        QStringLiteral("^(?:(\\d{1,3})h)?(?:(\\d{1,5})m)?(?:(\\d{1,6})s)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = texto.trimmed();
    const QRegularExpressionMatch m = forma.match(t);
    if (t.isEmpty() || !m.hasMatch())
        return falla(
            QStringLiteral("duración no válida: «%1» (se escribe como 90s, 10m o 1h30m)").arg(texto));
    // A part that was not typed captures an empty text, which converts to 0. "1h30m" gives 3600 +
    // 1800 + 0 = 5400.
    const qint64 total
        = m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong();
    if (total <= 0)
        return falla(QStringLiteral("duración no válida: «%1» (tiene que durar algo)").arg(texto));
    // The limit itself is accepted: "24h" is 86400 and passes, "24h1s" does not.
    if (total > DuracionMaximaPresupuesto)
        return falla(QStringLiteral("duración no válida: «%1» (como mucho 24h)").arg(texto));
    segundos = qint32(total);
    return true;
}

QString TextoDuracion(qint32 segundos)
{
    const qint32 h = segundos / 3600;
    const qint32 m = segundos % 3600 / 60;
    const qint32 s = segundos % 60;
    QStringList partes;
    if (h > 0)
        partes << QStringLiteral("%1 h").arg(h);
    // Minutes are also written when they are 0 but stand between hours and seconds: 3630 gives "1
    // h 0 min 30 s", while 3600 gives just "1 h".
    if (m > 0 || (h > 0 && s > 0))
        partes << QStringLiteral("%1 min").arg(m);
    // A length of 0 has produced no part so far and becomes "0 s" instead of an empty text.
    if (s > 0 || partes.isEmpty())
        partes << QStringLiteral("%1 s").arg(s);
    return partes.join(u' ');
}

QString TextoHoraInicio(const QTime &hora)
{
    return hora.toString(hora.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

QList<QDateTime> CambiosDeTramo(const TarifaCalculo &tarifa, const QDateTime &desde, const QDateTime &hasta)
{
    QList<QDateTime> cambios;
    // Each date is taken with its own bands, since the day type can differ from one day to the
    // next. A span of 24 hours normally touches two dates.
    for (QDate dia = desde.date(); dia.isValid() && dia <= hasta.date(); dia = dia.addDays(1)) {
        // Where the first band covering a second may change: a band starts
        // or stops covering there, or the day (and its day type) begins.
        QList<qint32> segundos { 0 };
        for (const Tramo &t : tarifa.Bandas(dia)) {
            // Final is the last second covered, so the change falls one second later. A band from
            // 28800 to 79199 yields 08:00 and 22:00.
            segundos << t.Inicio << t.Final + 1;
        }
        std::sort(segundos.begin(), segundos.end());
        // Adjoining bands name the same second twice, once as an end and once as a start; unique()
        // removes only neighbours, hence the sort before it.
        segundos.erase(std::unique(segundos.begin(), segundos.end()), segundos.end());
        for (qint32 s : segundos) {
            // A band that lasts to the end of the day gives 86400, which is no time of this day;
            // the following day's 0 stands for that moment.
            if (s < 0 || s >= 86400)
                continue;
            const QDateTime momento(dia, QTime::fromMSecsSinceStartOfDay(s * 1000));
            if (momento > desde && momento <= hasta)
                cambios << momento;
        }
    }
    return cambios;
}

Presupuesto CalculaPresupuesto(
    const TarifaCalculo &tarifa, const QDateTime &inicio, qint32 creditoS, const QList<qint32> &duraciones)
{
    Presupuesto p;
    p.Tarifa = tarifa.Nombre;
    p.Inicio = inicio;
    const QList<QDateTime> cambios = CambiosDeTramo(tarifa, inicio, inicio.addSecs(24 * 3600));

    // The band in force at a moment, as the calculator finds it.
    const auto banda = [&](const QDateTime &momento) -> std::optional<Tramo> {
        const CursorPasos c(tarifa, momento, 0);
        if (!c.TramoInicial())
            return std::nullopt;
        return *c.TramoInicial();
    };
    const std::optional<Tramo> ahora = banda(inicio);
    std::optional<Tramo> anterior = ahora;
    for (const QDateTime &c : cambios) {
        const std::optional<Tramo> b = banda(c);
        // The candidates are only possible changes. Where the same band goes on across one, such
        // as at midnight, the values compare equal and the search continues.
        if (b != anterior) {
            p.ProximoCambio = c;
            break;
        }
        anterior = b;
    }

    for (qint32 segundos : duraciones) {
        Cotizacion q;
        q.Segundos = segundos;
        q.Ahora = CalculaLlamada(tarifa, inicio, qint64(segundos) * 1000, creditoS);
        // Without a price for now there is nothing to be cheaper than, so the row keeps an invalid
        // Desde and its second price is not shown.
        if (q.Ahora.Tarifable) {
            for (const QDateTime &c : cambios) {
                const CosteLlamada luego = CalculaLlamada(tarifa, c, qint64(segundos) * 1000, creditoS);
                // Compared in whole cents, so a later start that differs by less than a cent is
                // not offered. The candidates ascend, so stopping at the first hit gives the
                // earliest cheaper start, which need not be the cheapest of the day.
                if (luego.Tarifable && luego.Centimos() < q.Ahora.Centimos()) {
                    q.Desde = c;
                    q.Entonces = luego;
                    break;
                }
            }
        }
        p.Filas << q;
    }
    return p;
}

QString TextoImporteCentimos(qint64 centimos)
{
    // A negative amount marks a call that could not be priced and must not reach the money format.
    // Otherwise 132 cents are passed on as 1.32.
    if (centimos < 0)
        return QStringLiteral("sin tramo");
    return TextoGasto(double(centimos) / 100.0);
}

QString TextoDesde(const Cotizacion &cotizacion, const QDateTime &inicio)
{
    if (!cotizacion.Desde.isValid())
        return {};
    const QString hora = TextoHoraInicio(cotizacion.Desde.time());
    // A date other than the quote's can be worded as tomorrow because CalculaPresupuesto() looks
    // no further than 24 hours ahead.
    return cotizacion.Desde.date() == inicio.date() ? QStringLiteral("desde las %1").arg(hora)
                                                    : QStringLiteral("desde mañana a las %1").arg(hora);
}

QString TextoCotizacion(const Cotizacion &cotizacion, const QDateTime &inicio)
{
    QString texto = QStringLiteral("%1 ahora: %2")
                        .arg(TextoDuracion(cotizacion.Segundos), TextoImporteCentimos(cotizacion.Ahora.Centimos()));
    if (cotizacion.Desde.isValid())
        texto += QStringLiteral("; %1: %2")
                     .arg(TextoDesde(cotizacion, inicio), TextoImporteCentimos(cotizacion.Entonces.Centimos()));
    return texto;
}

QList<PrecioTarifa> ComparaTarifas(
    const QList<TarifaCalculo> &tarifas, const QDateTime &inicio, qint64 duracionMs, qint32 creditoS)
{
    QList<PrecioTarifa> precios;
    precios.reserve(tarifas.size());
    for (const TarifaCalculo &t : tarifas)
        precios.append({ t.Nombre, CalculaLlamada(t, inicio, duracionMs, creditoS) });
    std::stable_sort(precios.begin(), precios.end(), [](const PrecioTarifa &a, const PrecioTarifa &b) {
        // Priced tariffs go before unpriced ones whatever the amounts; without this test the
        // negative amount of an unpriced call would sort as the cheapest. Two unpriced tariffs
        // skip the price test and go by name.
        if (a.Coste.Tarifable != b.Coste.Tarifable)
            return a.Coste.Tarifable;
        if (a.Coste.Tarifable && a.Coste.Centimos() != b.Coste.Centimos())
            return a.Coste.Centimos() < b.Coste.Centimos();
        // Names that differ only in letter case compare as equal here, and the stable sort leaves
        // them in the order of the input.
        return a.Tarifa.compare(b.Tarifa, Qt::CaseInsensitive) < 0;
    });
    return precios;
}

SemanaTarifa CalculaSemana(const TarifaCalculo &tarifa, const QDate &primero, qint64 duracionMs,
    qint32 creditoS, int semanasFestivos)
{
    SemanaTarifa s;
    s.Primero = primero;
    for (int d = 0; d < 7; ++d) {
        const QDate dia = primero.addDays(d);
        for (int h = 0; h < 24; ++h) {
            const CosteLlamada c = CalculaLlamada(tarifa, QDateTime(dia, QTime(h, 0)), duracionMs, creditoS);
            const qint64 centimos = c.Centimos();
            // Stored before the test below, so an hour without a price keeps its negative mark in
            // the table but does not touch the minimum or maximum.
            s.Centimos[d][h] = centimos;
            s.Pasos[d][h] = c.Pasos;
            if (centimos < 0)
                continue;
            // A negative Minimo means no price has been seen yet, so the first one is taken as it
            // is. Maximo needs no such test, as any price exceeds its initial -1.
            if (s.Minimo < 0 || centimos < s.Minimo)
                s.Minimo = centimos;
            s.Maximo = qMax(s.Maximo, centimos);
        }
    }
    const qint32 desde = NumeroDia(primero);
    // The last day is included, hence the - 1: 8 weeks run from the first day to 55 days after it.
    // A count of 0 or less is treated as one week, so the week shown is always covered.
    const qint32 hasta = desde + 7 * qMax(1, semanasFestivos) - 1;
    // Holidays are compared as day numbers and turned into dates only when listed; they keep the
    // order they have in the tariff.
    for (qint32 f : tarifa.Festivos)
        if (f >= desde && f <= hasta)
            s.Festivos << FechaDeNumero(f);
    return s;
}
