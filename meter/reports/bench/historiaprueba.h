#pragma once

// Ten years of heavy use for the reports' benchmarks: 100,000 calls on four
// connections, each call in its connection's monthly log and in the period
// log (so 200,000 lines in 600 files).
#include "logs/cp1252.h"
#include "reports/historial.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTime>

namespace historiaprueba {

inline const QStringList Conexiones { QStringLiteral("Casa"), QStringLiteral("Trabajo"), QStringLiteral("Módem"),
    QStringLiteral("Infovía") };
constexpr int Meses = 120;
constexpr int Total = 100000;
inline const QDate Primero(2016, 1, 1);

inline QByteArray Linea(const QString &con, const QDate &d, int inicio, int dur, int pasos)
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
    return ACp1252(s) + "\r\n";
}

/// The name of a record's log of the period \a periodo (0 the oldest).
inline QString Nombre(const QString &base, int periodo)
{
    return periodo == 0 ? base + QStringLiteral(".LOG")
                        : base + QStringLiteral("%1.LOG").arg(periodo - 1, 3, 10, QLatin1Char('0'));
}

/// The current log of the period total ("telvora") or of a connection.
inline QString LogActual(const QDir &dir, const QString &base)
{
    return dir.filePath(Nombre(base.toLower(), Meses - 1));
}

/// Writes the 600 logs into \a dir.
inline void Escribe(const QDir &dir)
{
    const QByteArray cabecera = QByteArray(9 * 81 - 2, '-') + "\r\n";
    int n = 0;
    for (int m = 0; m < Meses; ++m) {
        QByteArray periodo = cabecera;
        QList<QByteArray> propias(Conexiones.size(), cabecera);
        const int enMes = Total / Meses + (m < Total % Meses ? 1 : 0);
        const QDate mes = Primero.addMonths(m);
        for (int i = 0; i < enMes; ++i, ++n) {
            const int c = n % int(Conexiones.size());
            const QDate d = mes.addDays(i * mes.daysInMonth() / enMes);
            const QByteArray l
                = Linea(Conexiones.at(c), d, (i * 997) % 80000, 60 + (n * 37) % 3600, 2 + n % 30);
            periodo += l;
            propias[c] += l;
        }
        auto escribe = [&](const QString &nombre, const QByteArray &datos) {
            QFile f(dir.filePath(nombre));
            if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
                qFatal("no se puede escribir %s", qPrintable(nombre));
        };
        escribe(Nombre(QStringLiteral("telvora"), m), periodo);
        for (qsizetype c = 0; c < Conexiones.size(); ++c)
            escribe(Nombre(Conexiones.at(c).toLower(), m), propias.at(c));
    }
}

/// The logs of every record, the period total's first, as the reports group them.
inline QList<GrupoLogs> Grupos(const QDir &dir)
{
    QList<GrupoLogs> grupos { { QStringLiteral("Telvora"), FamiliaLog(LogActual(dir, QStringLiteral("telvora"))) } };
    for (const QString &c : Conexiones)
        grupos.append({ c, FamiliaLog(LogActual(dir, c)) });
    return grupos;
}

} // namespace historiaprueba
