// What the store costs the meter: one GrabaTexto, and the three totals
// records of eleven string values that are written after every charged step,
// with a transaction per write and in one Lote. The store lives in a
// temporary folder on the normal disk, as the user's would.
#include "platform/sqlitestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Key = KeyValueStore::Key;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char *const Campos[11] = { "Tipo", "Nombre", "Gasto", "TiempoAcumulado", "NumeroLlamadas",
    "PasosAcumulados", "FechaInicio", "FechaUltimaLlamada", "Periodo", "FicheroLog", "Tarifa" };

struct Registro {
    Key clave;
    QString valores[11];
};

bool grabaRegistro(SqliteStore &s, const Registro &r)
{
    for (int i = 0; i < 11; ++i)
        if (!s.GrabaTexto(r.clave, QString::fromLatin1(Campos[i]), r.valores[i]))
            return false;
    return true;
}

void imprime(const char *que, double ms, double presupuestoMs)
{
    std::printf("%-50s %8.3f ms   budget %.3f ms: %s\n", que, ms, presupuestoMs,
        ms <= presupuestoMs ? "within" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // QTemporaryDir follows TMPDIR; /var/tmp is disk even where /tmp is tmpfs.
    const QString base = qEnvironmentVariableIsSet("TMPDIR") ? QDir::tempPath() : QStringLiteral("/var/tmp");
    QTemporaryDir dir(base + QStringLiteral("/bench_store-XXXXXX"));
    SqliteStore s;
    QString error;
    if (!dir.isValid() || !s.Abre(dir.filePath(QStringLiteral("Telvora-2.0.sqlite")), &error)) {
        std::fprintf(stderr, "bench_store: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("store: %s\n", qPrintable(s.ruta()));

    Key raiz;
    s.AbreClave(KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz(), raiz);
    Registro registros[3];
    const char *const nombres[3] = { "Conexiones\\Mi Proveedor", "Conexiones\\Telvora", "Conexiones\\Hoy" };
    for (int r = 0; r < 3; ++r) {
        s.CreaClave(raiz, QString::fromLatin1(nombres[r]), registros[r].clave);
    }

    const int vueltas = 300;
    QElapsedTimer t;
    std::vector<double> una, tresPorEscritura, tresEnLote;
    for (int n = 0; n < vueltas; ++n) {
        // Every value changes every round, so that every write reaches the
        // disk (SQLite skips a row rewritten with the bytes it already has).
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 11; ++i)
                registros[r].valores[i]
                    = QStringLiteral("valor %1 del registro %2, vuelta %3").arg(i).arg(r).arg(n);
        t.start();
        if (!s.GrabaTexto(registros[0].clave, QStringLiteral("Gasto"), registros[0].valores[2]))
            return 1;
        una.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        for (const Registro &r : registros)
            if (!grabaRegistro(s, r))
                return 1;
        tresPorEscritura.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        const bool ok = s.Lote([&] {
            for (const Registro &r : registros)
                if (!grabaRegistro(s, r))
                    return false;
            return true;
        });
        if (!ok)
            return 1;
        tresEnLote.push_back(t.nsecsElapsed() / 1e6);
    }

    std::printf("medians of %d rounds, each write synced to disk before it returns\n", vueltas);
    // A single write has no budget of its own: its share is a 33rd of the step's.
    imprime("one GrabaTexto (its own transaction)", mediana(una), 2.0 / 33);
    imprime("3 records x 11 values, a transaction per write", mediana(tresPorEscritura), 2);
    imprime("3 records x 11 values, one Lote", mediana(tresEnLote), 2);
    return 0;
}
