// How long the dialer takes to open, with the quote beneath its keypad and
// without: built, its tariff list filled, shown and drawn, closed. Ten opens
// of each, taken in turns, after one of each to warm up; the medians are
// compared.
#include "dialer/frmmarcadortelefono.h"
#include "tariffs/panelpresupuesto.h"
#include "connections/tests/mundonucleo.h"
#include "testing/scriptedmodemport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Apertura {
    double Abierto = 0; ///< built, shown and drawn
    double Cotizado = 0; ///< the quote worked out and drawn as well
};

Apertura Abre(EntornoMarcador &entorno)
{
    Apertura a;
    QElapsedTimer t;
    t.start();
    {
        frmMarcadorTelefono marcador(entorno);
        marcador.adjustSize();
        marcador.show();
        marcador.grab(); // drawn once, as the screen would show it
        a.Abierto = double(t.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        if (auto *panel = marcador.findChild<PanelPresupuesto *>(QStringLiteral("fraPresupuesto"))) {
            if (panel->Actual().Filas.isEmpty())
                std::fprintf(stderr, "bench_marcador: no quote after the first events\n");
            panel->grab();
        }
        a.Cotizado = double(t.nsecsElapsed()) / 1e6;
        marcador.close();
    }
    QApplication::processEvents();
    return a;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MundoNucleo w(QDateTime(QDate(2027, 1, 4), QTime(21, 40)));
    // Five tariffs of four weekday bands; the connection's is one of them.
    for (const char *nombre : { "Metropolitana", "Nacional", "Noches", "Plana", "Zona Sur" }) {
        const QString t = QLatin1String(nombre);
        w.tarifas.CreaTarifa(t);
        const QString lav = Tarifas::RutaDiaTarifa(t, QStringLiteral("LAV"));
        w.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;28800;1;240000"));
        w.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("28800;50400;2;60000"));
        w.tarifas.GrabaTramo(lav, QStringLiteral("t3"), QStringLiteral("50400;79200;2;90000"));
        w.tarifas.GrabaTramo(lav, QStringLiteral("t4"), QStringLiteral("79200;86400;1;240000"));
    }
    w.conexiones.CreaConexion(QStringLiteral("Abuela"), TipoVoz);
    w.conexiones.CargaConexion(QStringLiteral("Abuela"), w.conexiones.ConexionActual);
    w.conexiones.ConexionActual.Tarifa = QStringLiteral("Noches");
    w.conexiones.ConexionActual.NumeroTelefono = QStringLiteral("912345678");
    ScriptedModemPort modem;

    EntornoMarcador con { w.conexiones, w.tarifas, w.config, CambioDirecto(w.config), w.prompter, w.clock,
        modem, nullptr, nullptr, {} };
    EntornoMarcador sin = con;
    sin.MuestraPresupuesto = false;

    Abre(con);
    Abre(sin);
    std::vector<double> sinPresupuesto;
    std::vector<double> conPresupuesto;
    std::vector<double> cotizado;
    for (int i = 0; i < 10; ++i) {
        sinPresupuesto.push_back(Abre(sin).Abierto);
        const Apertura a = Abre(con);
        conPresupuesto.push_back(a.Abierto);
        cotizado.push_back(a.Cotizado);
    }
    const double a = Mediana(sinPresupuesto);
    const double b = Mediana(conPresupuesto);
    std::printf("%-58s %9.3f ms\n", "dialer opened, without the quote (median of 10)", a);
    std::printf("%-58s %9.3f ms   (budget %.3f ms, 1.10 x without)\n",
        "dialer opened, with the quote (median of 10)", b, a * 1.10);
    std::printf("%-58s %9.3f ms   (for the record)\n",
        "  ... and its quote worked out and drawn (median of 10)", Mediana(cotizado));
    return b <= a * 1.10 ? 0 : 1;
}
