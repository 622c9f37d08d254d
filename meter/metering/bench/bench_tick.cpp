// What the metering tick costs: once a call is idle (nothing to charge,
// nothing to show), and when a long backlog of due steps is charged in one
// tick with the three totals written to a real store after every step.
#include "../tests/mundo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Ticks with no call and no change: modem carrier mode without a carrier,
/// the clock coloured by the band in force.
bool TickEnReposo()
{
    Mundo m;
    m.selecciona(QStringLiteral("Modem"));
    m.medidor.Modo(Medidor::ModoBBS);
    m.avanza(1000); // the clock takes the band's colours once
    m.olvida();

    const int vueltas = 31;
    const int ticks = 20000;
    std::vector<double> porTick;
    QElapsedTimer t;
    for (int v = 0; v < vueltas; ++v) {
        // Each round stays within one afternoon: a new date reads the new
        // day type's bands once, which is not the idle path.
        m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        t.start();
        for (int i = 0; i < ticks; ++i) {
            m.clock.advance(500);
            m.medidor.Tick();
        }
        porTick.push_back(double(t.nsecsElapsed()) / ticks / 1000.0);
    }
    const double us = Mediana(porTick);
    const bool ok = us <= 20.0 && m.store.operaciones == 0 && m.vista.registro.isEmpty();
    std::printf(
        "%-58s %9.3f us   (budget 20 us, no store access: %d accesses, %lld writes to the window)  %s\n",
        "tick with no call and nothing changing", us, m.store.operaciones, qlonglong(m.vista.registro.size()),
        ok ? "ok" : "OVER BUDGET");
    return ok;
}

/// 1,000 due steps charged in one tick, each written to the store.
bool Atraso()
{
    std::vector<double> segundos;
    int escrituras = 0, eventos = 0, pasos = 0;
    for (int v = 0; v < 5; ++v) {
        auto m = std::make_unique<Mundo>();
        m->iniciaManual();
        m->olvida();
        m->clock.advance(1000LL * 180000 + 100);
        QElapsedTimer t;
        t.start();
        m->medidor.Tick();
        segundos.push_back(double(t.nsecsElapsed()) / 1e9);
        escrituras = m->store.escriturasDe(QStringLiteral("Gasto"));
        eventos = m->vista.eventosProcesados;
        pasos = m->medidor.PasosLlamada - 2;
    }
    const double s = Mediana(segundos);
    const bool ok = s <= 2.0 && pasos == 1000 && escrituras == 3000 && eventos == 10;
    std::printf("%-58s %9.3f s    (budget 2 s; %d steps, %d records written, window events %d times)  %s\n",
        "backlog of 1,000 due steps charged in one tick", s, pasos, escrituras, eventos,
        ok ? "ok" : "OVER BUDGET");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const bool reposo = TickEnReposo();
    const bool atraso = Atraso();
    return reposo && atraso ? 0 : 1;
}
