// bench_reprecio: pricing calls with the tariff calculator.
//
// - 100,000 calls of ten years priced again in core (budget 100 ms);
// - a week's quote table, a call of 5, 10, 30 and 60 minutes started at
//   each of the 168 hours of a week (budget 5 ms);
// - end to end, `telvora-informe --tarifa Noche --csv` on the same calls in
//   600 logs against plain `telvora-informe --csv` in the same run (budget
//   1.5 times).
//
// With a folder as its argument the logs and the store are written there
// and kept, to run other builds of the tool on the same calls.
#include "../../../meter/reports/bench/historiaprueba.h"

#include "base/conexion.h"
#include "base/configuracion.h"
#include "platform/sqlitestore.h"
#include "reports/historial.h"
#include "reports/mundoinforme.h"
#include "tariffs/calculo.h"
#include "tariffs/tarifas.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace historiaprueba;

namespace {

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// "Noche": three weekday bands, two on Saturdays, one on Sundays and holidays.
void CreaNoche(Tarifas &tarifas)
{
    tarifas.CreaTarifa(QStringLiteral("Noche"));
    const struct {
        const char *dia;
        QStringList bandas;
    } dias[] = {
        { "LAV", { "0;28800;1;600000", "28800;64800;2;120000", "64800;86400;1;300000" } },
        { "SAB", { "0;50400;2;180000", "50400;86400;1;400000" } },
        { "DOM", { "0;86400;1;900000" } },
    };
    for (const auto &d : dias) {
        const QString ruta = Tarifas::RutaDiaTarifa(QStringLiteral("Noche"), QLatin1String(d.dia));
        for (int i = 0; i < d.bandas.size(); ++i)
            tarifas.GrabaTramo(ruta, QStringLiteral("t%1").arg(i + 1), d.bandas.at(i));
    }
    // Ten holidays a year.
    for (int a = 2016; a < 2026; ++a)
        for (const int dia : { 1, 6, 90, 120, 227, 285, 305, 340, 342, 359 })
            tarifas.CambiaFestivo(NumeroDia(QDate(a, 1, 1).addDays(dia - 1)));
}

void Graba(KeyValueStore &store, KeyValueStore::Key raiz, const QString &clave,
    std::initializer_list<std::pair<const char *, QString>> valores)
{
    KeyValueStore::Key k = 0;
    if (!store.CreaClave(raiz, clave, k))
        qFatal("no se puede crear %s", qPrintable(clave));
    for (const auto &v : valores)
        store.GrabaTexto(k, QLatin1String(v.first), v.second);
    store.CierraClave(k);
}

double Informe(const QString &almacen, const QStringList &extra, QByteArray &salida)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(TELVORA_INFORME),
        QStringList { QStringLiteral("--store"), almacen, QStringLiteral("--desde"), QStringLiteral("2016-01-01"),
            QStringLiteral("--csv") }
            + extra);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        qFatal("telvora-informe falló: %s", p.readAllStandardError().constData());
    salida = p.readAllStandardOutput();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTemporaryDir dir;
    const QDir carpeta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path());
    if (!carpeta.mkpath(QStringLiteral(".")))
        qFatal("no se puede crear la carpeta %s", qPrintable(carpeta.path()));
    Escribe(carpeta);

    // A store with the four connections and the period total on those logs.
    const QString almacen = carpeta.filePath(QStringLiteral("telvora.sqlite"));
    SqliteStore store;
    if (!store.Abre(almacen))
        qFatal("no se puede crear el almacén");
    Configuracion config;
    store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz);
    ManualClock clock;
    ScriptedPrompter prompter;
    Tarifas tarifas(store, config, CambioDirecto(config), clock, prompter);
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    CreaNoche(tarifas);
    KeyValueStore::Key clave = 0;
    store.AbreClave(config.ClaveRaiz, QStringLiteral("Tarifas"), clave);
    tarifas.GrabaDatosTarifas(clave);
    store.CierraClave(clave);
    Graba(store, config.ClaveRaiz, QStringLiteral("Conexiones\\") + NombreTotalPeriodo(),
        { { "TipoConexion", QStringLiteral("2") }, { "FicheroLog", LogActual(carpeta, QStringLiteral("telvora")) } });
    for (int i = 0; i < Conexiones.size(); ++i)
        Graba(store, config.ClaveRaiz, QStringLiteral("Conexiones\\") + Conexiones.at(i),
            { { "TipoConexion", QString::number(i == 2 ? TipoBBS : TipoRAS) },
                { "FicheroLog", LogActual(carpeta, Conexiones.at(i)) }, { "Tarifa", QStringLiteral("Normal") } });

    const Historial h = LeeHistorial(Grupos(carpeta));
    QList<LlamadaLog> llamadas;
    for (const LlamadaLog &l : h.Llamadas)
        if (l.Conexion != QLatin1String("Telvora"))
            llamadas << l;
    if (h.Llamadas.size() != Total)
        qFatal("historia inesperada: %lld llamadas", qint64(h.Llamadas.size()));

    // In core: the calculator alone, then through the reports' reader.
    const TarifaCalculo noche = tarifas.TarifaParaCalculo(QStringLiteral("Noche"));
    std::vector<double> soloCalculo, conLector;
    qint64 suma = 0;
    for (int v = 0; v < 7; ++v) {
        QElapsedTimer t;
        t.start();
        for (const LlamadaLog &l : h.Llamadas)
            suma += CalculaLlamada(noche, l.Fecha, l.Inicio * 1000, DuracionRealMs(l.Duracion, 30), 30).Centimos();
        soloCalculo.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        MundoInforme mundo(store, config, prompter);
        const Reprecio r = mundo.Reprecia(h.Llamadas, QStringLiteral("Noche"));
        conLector.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r.Centimos.size() != Total)
            qFatal("re-precio incompleto");
    }
    std::printf("re-precio en el núcleo: %d llamadas en %.1f ms (%.1f ms con el lector de informes); "
                "presupuesto <= 100 ms\n",
        Total, Mediana(soloCalculo), Mediana(conLector));

    // The week's quote table.
    std::vector<double> semana;
    const QDateTime lunes(QDate(2027, 1, 4), QTime(0, 0));
    for (int v = 0; v < 51; ++v) {
        QElapsedTimer t;
        t.start();
        for (int hora = 0; hora < 168; ++hora)
            for (const int minutos : { 5, 10, 30, 60 })
                suma += CalculaLlamada(noche, lunes.date().addDays(hora / 24), (hora % 24) * 3600000, minutos * 60000ll, 0).Centimos();
        semana.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("tabla de presupuestos de una semana (168 horas x 4 duraciones): %.3f ms; presupuesto <= 5 ms\n",
        Mediana(semana));
    store.Cierra();

    // End to end, in turns so that both see the same machine.
    std::vector<double> plano, reprecio;
    QByteArray salidaPlana, salidaReprecio;
    Informe(almacen, {}, salidaPlana); // the logs into the page cache
    for (int v = 0; v < 5; ++v) {
        plano.push_back(Informe(almacen, {}, salidaPlana));
        reprecio.push_back(
            Informe(almacen, { QStringLiteral("--tarifa"), QStringLiteral("Noche") }, salidaReprecio));
    }
    if (salidaReprecio.size() <= salidaPlana.size())
        qFatal("la salida con --tarifa no trae los importes nuevos");
    const double a = Mediana(plano), b = Mediana(reprecio);
    std::printf("telvora-informe --csv %.0f ms, con --tarifa %.0f ms: %.2f veces; presupuesto <= 1,5 veces\n", a, b,
        b / a);
    return suma == 0 ? 1 : 0;
}
