// What the clock colouring costs the metering tick: the band in force for the
// current tariff with the memo warm, and the length of the next step, against
// a real store that is not to be touched on this path.
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SqliteStore store;
    QString error;
    if (!dir.isValid() || !store.Abre(dir.filePath(QStringLiteral("Telvora-2.0.sqlite")), &error)) {
        std::fprintf(stderr, "bench_seleccion: %s\n", qPrintable(error));
        return 1;
    }
    Configuracion config;
    store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz);
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(6, 0)));
    ScriptedPrompter prompter;
    Tarifas tarifas(store, config, CambioDirecto(config), clock, prompter);
    SeleccionTramo seleccion(tarifas, clock, prompter);

    // A weekday of six bands, the last one in force for most of the run.
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    const int limites[] = { 0, 14400, 28800, 36000, 50400, 64800, 86400 };
    for (int i = 0; i < 6; ++i)
        tarifas.GrabaTramo(lav, QStringLiteral("t%1").arg(i + 1),
            QStringLiteral("%1;%2;1;180000;0;65280").arg(limites[i]).arg(limites[i + 1]));
    if (!seleccion.CargaTarifaConexion(QStringLiteral("Normal"))) {
        std::fprintf(stderr, "bench_seleccion: no band in force\n");
        return 1;
    }

    const int vueltas = 51;
    const int ticks = 20000;
    std::vector<double> porTick;
    QElapsedTimer t;
    for (int v = 0; v < vueltas; ++v) {
        clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        t.start();
        for (int i = 0; i < ticks; ++i) {
            clock.advance(500);
            seleccion.RefrescaTramoActual();
        }
        porTick.push_back(double(t.nsecsElapsed()) / ticks / 1000.0);
    }
    std::sort(porTick.begin(), porTick.end());
    std::printf("%-58s %9.3f us   (%s)\n", "clock colouring by the band in force, per tick",
        porTick[porTick.size() / 2], "part of the 20 us tick, no store access");
    return 0;
}
