// A meter on an existing store, as the program starts one: it first takes up
// the call a killed meter left in the store, then selects the connection
// "Modem" and starts a manual call on it, printing "llamada" on stdout once
// the start has returned.
//
// Usage: medidor_hijo STORE [OPTIONS]
//   (no option)    on the machine's clock: ticks every 500 ms until it is
//                  killed, printing "pasos N" after each tick that charged
//                  steps (every one of them already stored).
//   --pasos P      on a clock of its own: P ticks, one a second, then the
//                  call ends and the program exits 0.
//   --desde S      that clock starts S seconds after Monday 5 January 2026
//                  at 12:00.
//   --muere N      kills itself with SIGKILL on entering the Nth store
//                  transaction of the run (the recovery's included).
//   --cada-paso    the call's line is written into the logs at every step.
//   --recupera     only takes up the call left in the store, then exits 0.
// The killed-call tests of tst_llamadainterrumpida run it and read the
// store and the logs afterwards.
#include "mundo.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

/// The store, killing the process on entering a chosen transaction.
class StoreMortal : public StoreContado
{
public:
    using StoreContado::StoreContado;
    int muereEn = 0;

    bool Lote(const std::function<bool()> &trabajo) override
    {
        if (m_profundidad == 0 && ++m_lotes == muereEn)
            ::raise(SIGKILL);
        ++m_profundidad;
        const bool ok = StoreContado::Lote(trabajo);
        --m_profundidad;
        return ok;
    }

private:
    int m_lotes = 0;
    int m_profundidad = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
            "usage: medidor_hijo STORE [--pasos P] [--desde S] [--muere N] [--cada-paso] [--recupera]\n");
        return 2;
    }
    const auto opcion = [&args](const char *nombre) {
        const qsizetype i = args.indexOf(QLatin1String(nombre));
        return i > 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : -1;
    };
    const int pasos = opcion("--pasos");
    const bool recupera = args.contains(QLatin1String("--recupera"));

    SqliteStore sqlite;
    QString error;
    if (!sqlite.Abre(args.at(1), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    StoreMortal store { sqlite };
    store.muereEn = opcion("--muere");
    SystemClock reloj;
    ManualClock manual(QDateTime(QDate(2026, 1, 5), QTime(12, 0)).addSecs(qMax(0, opcion("--desde"))));
    const bool propio = pasos >= 0 || recupera;
    Clock &clock = propio ? static_cast<Clock &>(manual) : reloj;

    Configuracion config;
    config.ActLogsCadaPaso = args.contains(QLatin1String("--cada-paso"));
    ScriptedPrompter prompter;
    Tarifas tarifas { store, config, CambioDirecto(config), clock, prompter };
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
    QObject::connect(&medidor, &Medidor::avisoPedido,
        [](const QString &texto) { std::fprintf(stderr, "aviso: %s\n", qPrintable(texto)); });

    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz))
        return 1;
    conexiones.CargaInicio();
    vista.Conecta(medidor, config);
    medidor.HabilitarControlLlamadas(true);
    medidor.RecuperaLlamada();
    if (recupera)
        return 0;

    const QString modem = QStringLiteral("Modem");
    if (!conexiones.SeleccionaConexion(modem))
        return 1;
    vista.tarifaFila[modem] = conexiones.ConexionActual.Tarifa;
    vista.filaSeleccionada = modem;
    medidor.CambiaModo();
    medidor.Modo(Medidor::ModoManual);
    medidor.ClickInicio();
    if (!medidor.RelojEnMarcha())
        return 1;
    std::printf("llamada\n");
    std::fflush(stdout);

    if (propio) {
        for (int i = 0; i < pasos; ++i) {
            manual.advance(1000);
            medidor.Tick();
        }
        medidor.TerminaControlLlamada();
        return 0;
    }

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
