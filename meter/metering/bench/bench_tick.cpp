// What the metering tick costs: once a call is idle (nothing to charge,
// nothing to show), and when a long backlog of due steps is charged in one
// tick with the three totals written to a real store after every step.
#include "../tests/mundo.h"
#include "dialup/pppd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The median cost of one idle tick over rounds of 20,000, checked to touch
/// neither the store nor the window, printed as \a que. With \a avanza
/// each tick comes 500 ms after the one before, each round within one
/// afternoon (a new date reads the new day type's bands once, which is not
/// the idle path); without, the clock is held still.
bool MideReposo(Mundo &m, const char *que, bool avanza, const std::function<bool()> &ademas = {})
{
    m.olvida();
    const int vueltas = 31;
    const int ticks = 20000;
    std::vector<double> porTick;
    QElapsedTimer t;
    for (int v = 0; v < vueltas; ++v) {
        if (avanza)
            m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        t.start();
        for (int i = 0; i < ticks; ++i) {
            if (avanza)
                m.clock.advance(500);
            m.medidor.Tick();
        }
        porTick.push_back(double(t.nsecsElapsed()) / ticks / 1000.0);
    }
    const double us = Mediana(porTick);
    const bool ok = us <= 20.0 && m.store.operaciones == 0 && m.vista.registro.isEmpty() && (!ademas || ademas());
    std::printf(
        "%-58s %9.3f us   (budget 20 us, no store access: %d accesses, %lld writes to the window)  %s\n",
        que, us, m.store.operaciones, qlonglong(m.vista.registro.size()), ok ? "ok" : "OVER BUDGET");
    return ok;
}

/// Ticks with no call and no change: modem carrier mode without a carrier,
/// the clock coloured by the band in force.
bool TickEnReposo()
{
    Mundo m;
    m.selecciona(QStringLiteral("Modem"));
    m.medidor.Modo(Medidor::ModoBBS);
    m.avanza(1000); // the clock takes the band's colours once
    return MideReposo(m, "tick with no call and nothing changing", true);
}

/// Ticks in the dial-up mode, the default: with no connection up (nothing
/// to do), and with one up and its call metered while nothing changes (the
/// clock held still, no step due). The probe runs on every tick.
bool TickATR(bool conectada)
{
    Mundo m;
    m.selecciona(QStringLiteral("Casa"));
    if (conectada)
        m.ras.activas = {{7, QStringLiteral("Casa"), DialUpService::EstadoConectado}};
    // Past the connected follow-up of the first ticks, which runs once a call.
    m.avanza(6000);
    if (conectada != m.medidor.RelojEnMarcha())
        return false;
    const int antes = m.ras.enumeraciones;
    return MideReposo(m,
        conectada ? "dial-up mode tick, connection up, nothing changing" : "dial-up mode tick, no connection",
        !conectada, [&] { return m.medidor.RelojEnMarcha() == conectada && m.ras.enumeraciones - antes >= 31 * 20000; });
}

/// The dial-up mode's probe on the pppd service itself (list, then the
/// first one's state), with a link announced in its run folder: answered
/// from what the service keeps, no file read.
bool SondaPppd()
{
    QTemporaryDir dir;
    SecretosFalsos secretos;
    PppdDialUpService s({QStringLiteral("/bin/false"), dir.filePath(QStringLiteral("peers")), dir.path()}, secretos);
    QFile pid(QDir(dir.path()).filePath(QStringLiteral("ppp-Casa.pid")));
    if (!pid.open(QIODevice::WriteOnly))
        return false;
    pid.write(QByteArray::number(qint64(getpid())) + "\nlo\n");
    pid.close();
    s.Actualiza();
    const int veces = 200000;
    quint64 conectadas = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i) {
        const QList<DialUpService::Conexion> l = s.EnumConnections();
        DialUpService::EstadoConexion e;
        if (!l.isEmpty() && s.GetConnectStatus(l.first().handle, e) == 0 && e.estado == DialUpService::EstadoConectado)
            ++conectadas;
    }
    const double us = double(t.nsecsElapsed()) / veces / 1000.0;
    const bool ok = us <= 20.0 && conectadas == quint64(veces);
    std::printf("%-58s %9.3f us   (within the tick's 20 us; link seen connected %llu of %d)  %s\n",
        "pppd service: the dial-up probe with one link up", us, conectadas, veces, ok ? "ok" : "OVER BUDGET");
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
        pasos = m->medidor.PasosLlamada() - 2;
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
    const bool atr = TickATR(false);
    const bool atrConectada = TickATR(true);
    const bool sonda = SondaPppd();
    const bool atraso = Atraso();
    return reposo && atr && atrConectada && sonda && atraso ? 0 : 1;
}
