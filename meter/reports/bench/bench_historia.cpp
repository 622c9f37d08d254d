// bench_historia: ten years of heavy use, 100,000 calls on four connections,
// each call in its connection's monthly log and in the period log (so
// 200,000 lines in 600 files), read back and summed as the reports window does.
#include "historiaprueba.h"
#include "reports/historial.h"
#include "reports/resumen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using namespace historiaprueba;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTemporaryDir dir;
    const QDir carpeta(dir.path());
    Escribe(carpeta);
    const int meses = Meses;
    const int total = Total;
    const QDate primero = Primero;

    const auto mide = [&] {
        QElapsedTimer t;
        t.start();
        const QList<GrupoLogs> grupos = Grupos(carpeta);
        const Historial h = LeeHistorial(grupos);
        const QDate hoy = primero.addMonths(meses).addDays(-1);
        const Totales todo = Suma(h.Llamadas);
        const QList<Mes> porMes = PorMes(h.Llamadas, hoy);
        const DiasPeriodo dias = PorDia(h.Llamadas, MesDe(hoy), hoy);
        const Horas horas = PorHora(h.Llamadas);
        const QList<SumaConexion> filas = PorConexion(h.Llamadas);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (h.Llamadas.size() != total || todo.Llamadas != total || !h.Ilegibles.isEmpty()
            || filas.size() != 4 || porMes.size() != 12 || dias.Centimos.isEmpty() || horas.Llamadas[0] == 0)
            qFatal("resultado inesperado: %lld llamadas, %lld ilegibles", qint64(h.Llamadas.size()),
                qint64(h.Ilegibles.size()));
        return ms;
    };
    mide(); // the files into the page cache, as a second opening finds them
    double mejor = 1e9;
    double peor = 0;
    for (int i = 0; i < 5; ++i) {
        const double ms = mide();
        mejor = qMin(mejor, ms);
        peor = qMax(peor, ms);
    }
    std::printf(
        "historia: %d llamadas (%d líneas en %d archivos) leídas y sumadas en %.1f ms (peor %.1f ms); "
        "presupuesto <= 300 ms\n",
        total, 2 * total, meses * 5, mejor, peor);
    return 0;
}
