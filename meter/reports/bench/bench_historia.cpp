// bench_historia: ten years of heavy use, 100,000 calls on four connections,
// each call in its connection's monthly log and in the period log (so
// 200,000 lines in 600 files), read back and summed as the reports window does.
#include "logs/cp1252.h"
#include "reports/historial.h"
#include "reports/resumen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds one log line of fixed width: the columns take 12, 14, 11, 9, 9, 8, 6 and 10 characters,
// 79 in all, and CR LF makes 81 bytes. The amount is 6.612 per step, cut to hundredths with
// integers: 10 steps give 66120, so 66 before the comma and 6612 % 100 = 12 after it, "66,12".
QByteArray Linea(const QString &con, const QDate &d, int inicio, int dur, int pasos)
{
    const QTime t = QTime(0, 0).addSecs(inicio);
    const QString s = con.leftJustified(12) + QStringLiteral("Normal").leftJustified(14)
        + d.toString(QStringLiteral("dd/MM/yyyy")).leftJustified(11)
        + t.toString(QStringLiteral("HH:mm:ss ")).leftJustified(9)
        + t.addSecs(dur).toString(QStringLiteral("HH:mm:ss ")).leftJustified(9)
        + QTime(0, 0).addSecs(dur).toString(QStringLiteral("HH:mm:ss"))
        + QString::number(pasos).rightJustified(6)
        + QStringLiteral("%1,%2")
              .arg(pasos * 6612 / 1000)
              .arg(pasos * 6612 / 10 % 100, 2, 10, QLatin1Char('0'))
              .rightJustified(10);
    // The one-byte encoding keeps the width in bytes even for names with accents such as "Módem";
    // UTF-8 would make those lines longer.
    return ACp1252(s) + "\r\n";
}

QString Nombre(const QString &base, int periodo)
{
    // Period 0 has no number and later ones are numbered from 000, so period 1 is telvora000.LOG
    // and period 119 is telvora118.LOG.
    return periodo == 0 ? base + QStringLiteral(".LOG")
                        : base + QStringLiteral("%1.LOG").arg(periodo - 1, 3, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTemporaryDir dir;
    const QStringList conexiones { QStringLiteral("Casa"), QStringLiteral("Trabajo"), QStringLiteral("Módem"),
        QStringLiteral("Infovía") };
    // The header fills exactly nine lines of 81 bytes, CR LF included, so the calls start on a
    // line boundary.
    const QByteArray cabecera = QByteArray(9 * 81 - 2, '-') + "\r\n";
    const int meses = 120;
    const int total = 100000;
    const QDate primero(2016, 1, 1);
    int n = 0;
    for (int m = 0; m < meses; ++m) {
        QByteArray periodo = cabecera;
        QList<QByteArray> propias(conexiones.size(), cabecera);
        // 100,000 calls over 120 months is 833 each with 40 left over; the first 40 months take
        // one more, and the sum is exact.
        const int enMes = total / meses + (m < total % meses ? 1 : 0);
        const QDate mes = primero.addMonths(m);
        for (int i = 0; i < enMes; ++i, ++n) {
            // n runs on across the months, so the connections take turns and each gets 25,000
            // calls.
            const int c = n % int(conexiones.size());
            // Spreads the calls over the whole month in date order: with 833 calls in 31 days, the
            // last one, i = 832, falls 30 days after the first.
            const QDate d = mes.addDays(i * mes.daysInMonth() / enMes);
            // Starts stay below 80000 s and durations between 60 and 3659 s, so the latest end is
            // 83658 s and no call crosses midnight.
            const QByteArray l
                = Linea(conexiones.at(c), d, (i * 997) % 80000, 60 + (n * 37) % 3600, 2 + n % 30);
            periodo += l;
            propias[c] += l;
        }
        auto escribe = [&](const QString &nombre, const QByteArray &datos) {
            QFile f(dir.filePath(nombre));
            if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
                qFatal("no se puede escribir %s", qPrintable(nombre));
        };
        escribe(Nombre(QStringLiteral("telvora"), m), periodo);
        for (qsizetype c = 0; c < conexiones.size(); ++c)
            escribe(Nombre(conexiones.at(c).toLower(), m), propias.at(c));
    }

    const auto mide = [&] {
        QElapsedTimer t;
        t.start();
        QList<GrupoLogs> grupos { { QStringLiteral("Telvora"),
            FamiliaLog(dir.filePath(Nombre(QStringLiteral("telvora"), meses - 1))) } };
        for (const QString &c : conexiones)
            grupos.append({ c, FamiliaLog(dir.filePath(Nombre(c.toLower(), meses - 1))) });
        const Historial h = LeeHistorial(grupos);
        const QDate hoy = primero.addMonths(meses).addDays(-1);
        const Totales todo = Suma(h.Llamadas);
        const QList<Mes> porMes = PorMes(h.Llamadas, hoy);
        const DiasPeriodo dias = PorDia(h.Llamadas, MesDe(hoy), hoy);
        const Horas horas = PorHora(h.Llamadas);
        const QList<SumaConexion> filas = PorConexion(h.Llamadas);
        // The clock is read before the checks, so they do not count in the result.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Each call is in two files but must be counted once, hence total and not 2 * total. Hour
        // 0 cannot be empty because the first call of each month starts at 00:00:00. The checks
        // also make use of the sums that were timed.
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
    // The budget is only printed next to the best and worst of five runs; the exit status does not
    // depend on it.
    std::printf(
        "historia: %d llamadas (%d líneas en %d archivos) leídas y sumadas en %.1f ms (peor %.1f ms); "
        "presupuesto <= 300 ms\n",
        total, 2 * total, meses * 5, mejor, peor);
    return 0;
}
