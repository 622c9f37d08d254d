// A meter on an existing store, on the machine's clock: selects the
// connection "Modem", starts a manual call on it, prints "llamada" on stdout
// once the start has returned, and ticks every 500 ms until it is killed,
// printing "pasos N" after each tick that charged steps (every one of them
// already stored).
// The killed-call test of tst_llamadainterrumpida kills it with SIGKILL and
// then reads the store.
//
// Usage: medidor_hijo STORE
#include "mundo.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: medidor_hijo STORE\n");
        return 2;
    }
    SqliteStore store;
    QString error;
    if (!store.Abre(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Configuracion config;
    SystemClock clock;
    ScriptedPrompter prompter;
    Tarifas tarifas { store, config, clock, prompter };
    SeleccionTramo tramos { tarifas, clock, prompter };
    AccionesGrabadas acciones;
    RegistroConexiones conexiones { store, config, tarifas, tramos, prompter, clock, acciones };
    Logs logs { conexiones.TotalPeriodo, conexiones.ConexionActual, config, prompter, clock };
    SonidoGrabado sonido;
    PortadoraFija portadora;
    VistaGrabadora vista;
    NullDialUpService ras;
    const InfoSistema sistema { PlataformaLinux, 6.1f, false, true };
    Medidor medidor { { config, tramos, conexiones, logs, clock, prompter, sonido, portadora, ras, sistema,
        vista } };
    acciones.alIniciar = [&medidor] { medidor.IniciaControlLlamada(); };

    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz))
        return 1;
    conexiones.CargaInicio();
    const QString modem = QStringLiteral("Modem");
    if (!conexiones.SeleccionaConexion(modem))
        return 1;
    vista.tarifaFila[modem] = conexiones.ConexionActual.Tarifa;
    vista.filaSeleccionada = modem;
    vista.Conecta(medidor, config);
    medidor.HabilitarControlLlamadas(true);
    medidor.CambiaModo();
    medidor.Modo(Medidor::ModoManual);
    medidor.ClickInicio();
    if (!medidor.RelojEnMarcha())
        return 1;
    std::printf("llamada\n");
    std::fflush(stdout);

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &medidor, [&medidor, pasos = medidor.PasosLlamada()]() mutable {
        medidor.Tick();
        if (medidor.PasosLlamada() == pasos)
            return;
        pasos = medidor.PasosLlamada();
        std::printf("pasos %d\n", int(pasos));
        std::fflush(stdout);
    });
    tick.start(500);
    return app.exec();
}
