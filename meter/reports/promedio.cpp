/*
 * Averages the length and cost of a connection's calls over its latest periods, or over calendar
 * months when the record yields no valid period. The date range is returned even when there are no
 * calls, with the averages left at their defaults.
 */
#include "reports/promedio.h"

#include "base/conexion.h"
#include "reports/historial.h"
#include "reports/resumen.h"

PromedioLlamadas PromedioConexion(const Conexion &registro, const QDate &hoy, int periodos)
{
    PromedioLlamadas p;
    Intervalo intervalo = PeriodoDe(registro, hoy);
    if (intervalo.Desde.isValid()) {
        const QDate hasta = intervalo.Hasta;
        for (int i = 1; i < periodos; ++i) {
            // The day before a period's start falls in the previous one; periodos = 3 steps back
            // twice.
            const Intervalo antes = PeriodoDe(registro, intervalo.Desde.addDays(-1));
            if (!antes.Desde.isValid())
                break;
            intervalo.Desde = antes.Desde;
        }
        intervalo.Hasta = hasta;
    } else {
        // With periodos = 3 in March, the range runs from January to the end of March.
        intervalo = { MesDe(hoy).Desde.addMonths(1 - periodos), MesDe(hoy).Hasta };
    }
    p.Desde = intervalo.Desde;
    p.Hasta = intervalo.Hasta;
    if (registro.FicheroLog.isEmpty())
        return p;

    // The connection's own logs hold only its calls.
    const Historial h = LeeHistorial({ { registro.Nombre, FamiliaLog(registro.FicheroLog) } });
    const Totales t = Suma(Filtra(h.Llamadas, intervalo));
    p.Llamadas = t.Llamadas;
    if (t.Llamadas > 0) {
        // Adding half the divisor rounds to nearest: 101 over 2 calls gives 51.
        p.SegundosMedios = (t.Segundos + t.Llamadas / 2) / t.Llamadas;
        p.CentimosMedios = (t.Centimos + t.Llamadas / 2) / t.Llamadas;
    }
    return p;
}
