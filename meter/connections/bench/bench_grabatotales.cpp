// Writing the three totals records after a charged step, on a store file
// on disk: the median of many runs against the step's 2 ms budget.

#include "base/accionesaplicacion.h"
#include "connections/conexiones.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/dobles.h"
#include "testing/scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// Returns 1 only when the setup fails. A median over the budget is printed as OVER, and the exit
// code is still 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the store, so it is destroyed after it: the database is released before its
    // folder is deleted.
    QTemporaryDir dir;
    SqliteStore store;
    if (!dir.isValid() || !store.Abre(dir.filePath(QStringLiteral("store.sqlite"))))
        return 1;
    Configuracion config;
    // Fills the root key that the tariffs and the records reach through the shared configuration,
    // so it must come before any use of them.
    store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz);
    SystemClock clock;
    ScriptedPrompter prompter;
    AccionesGrabadas acciones;
    Tarifas tarifas(store, config, CambioDirecto(config), clock, prompter);
    SeleccionTramo tramos(tarifas, clock, prompter);
    RegistroConexiones registro(store, config, tarifas, tramos, prompter, clock, acciones);

    // A tariff has to exist before a metered connection is loaded, or ComprobarTarifa would ask
    // whether to create a sample one.
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    registro.CargaInicio();
    registro.CreaConexion(QStringLiteral("Casa"), TipoBBS);
    registro.SeleccionaConexion(QStringLiteral("Casa"));

    // GrabaTotales skips a record without a name, so an empty one would make the measured write
    // too small.
    if (registro.ConexionActual.Nombre.isEmpty() || registro.TotalPeriodo.Nombre.isEmpty()) {
        std::fprintf(stderr, "the records could not be set up (%d, %s)\n", int(config.ClaveRaiz),
            qPrintable(store.ultimoError()));
        return 1;
    }

    // The call the totals count, written with them after every step.
    LlamadaEnCurso llamada;
    llamada.Conexion = registro.ConexionActual.Nombre;
    llamada.Inicio = clock.now();
    llamada.LogPeriodo = { 10, QString(79, u'x') };
    llamada.LogConexion = { 10, QString(79, u'x') };

    constexpr int Veces = 300;
    std::vector<double> ms;
    ms.reserve(Veces);
    bool ok = true;
    for (int i = 0; i < Veces; ++i) {
        // Every value changes, as a step changes Gasto and TiempoAcumulado.
        for (Conexion *r : { &registro.ConexionActual, &registro.TotalPeriodo, &registro.TotalHoy }) {
            r->Gasto += 6.612f;
            r->TiempoAcumulado += 180;
        }
        ++llamada.Pasos;
        // The same 180 seconds added to the records, in milliseconds.
        llamada.RelojMs += 180000;
        llamada.Fin = clock.now();
        QElapsedTimer t;
        t.start();
        // The call stands before "&& ok" so that it still runs, and is timed, after an earlier
        // failure.
        ok = registro.GrabaTotales(&llamada) && ok;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The element at index 150 of 300. A median keeps a few slow disk writes from deciding the
    // result.
    const double mediana = ms[ms.size() / 2];
    std::printf("%-58s %9.3f ms   (budget 2 ms)  %s\n",
        "GrabaTotales: three records and the call in progress", mediana,
        ok && mediana <= 2.0 ? "ok" : "OVER");
    return 0;
}
