// What the quotes cost to work out: the week at a glance for one tariff and
// one call length (7 days x 24 hours, each priced by the calculator), and
// the quote table with the search for a cheaper band over the next day.
#include "base/conexion.h"
#include "tariffs/presupuesto.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// A tariff of the kind carriers sell: four weekday bands, two on
/// Saturdays, one on Sundays, a handful of holidays.
TarifaCalculo Tarifa()
{
    TarifaCalculo t;
    t.Nombre = QStringLiteral("Banco");
    t.Dias[0] = { Tramo { 0, 28800, 1, 240000 }, Tramo { 28800, 50400, 2, 60000 },
        Tramo { 50400, 64800, 2, 90000 }, Tramo { 64800, 86400, 1, 180000 } };
    t.Dias[1] = { Tramo { 0, 50400, 1, 120000 }, Tramo { 50400, 86400, 1, 240000 } };
    t.Dias[2] = { Tramo { 0, 86400, 1, 480000 } };
    for (const QDate &d : { QDate(2027, 1, 6), QDate(2027, 3, 19), QDate(2027, 5, 1) })
        t.Festivos << NumeroDia(d);
    t.PrecioPaso = 0.0601f;
    t.FactorIVA = 1.21f;
    return t;
}

template <typename F> double MedianaMs(int vueltas, F &&f)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int v = 0; v < vueltas; ++v) {
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const TarifaCalculo tarifa = Tarifa();
    qint64 suma = 0;

    const double semana = MedianaMs(101, [&] {
        // An hour-long call: the longest of the usual lengths, the most steps.
        const SemanaTarifa s = CalculaSemana(tarifa, QDate(2027, 1, 4), 3600000, 15);
        suma += s.Minimo;
    });
    std::printf("%-58s %9.3f ms   (budget 5 ms)\n", "week at a glance, one tariff, 60 min call", semana);

    const double presupuesto = MedianaMs(101, [&] {
        const Presupuesto p = CalculaPresupuesto(tarifa, QDateTime(QDate(2027, 1, 4), QTime(9, 30)), 15);
        suma += p.Filas.size();
    });
    std::printf("%-58s %9.3f ms   (budget 5 ms)\n", "quote of 5/10/30/60 min with the cheaper band in 24 h",
        presupuesto);
    return suma > 0 && semana <= 5.0 && presupuesto <= 5.0 ? 0 : 1;
}
