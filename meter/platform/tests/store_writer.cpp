// Writes values into a store without end, printing the name of each value on
// stdout once the write that stored it has returned. The "killed writer" test
// of tst_sqlitestore kills it with SIGKILL and then looks for every printed
// value. Every third round is a Lote of three values, printed after the Lote.
//
// Usage: store_writer STORE
#include "platform/sqlitestore.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer STORE\n");
        return 2;
    }
    SqliteStore store;
    QString error;
    if (!store.Abre(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    KeyValueStore::Key k;
    if (!store.CreaClave(
            KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz() + QStringLiteral("\\Escritor"), k))
        return 1;
    for (int i = 0;; ++i) {
        const QString nombre = QStringLiteral("v%1").arg(i);
        const QString texto = QStringLiteral("valor número %1 ").arg(i).repeated(1 + i % 7);
        if (i % 3 == 2) {
            const bool ok = store.Lote([&] {
                return store.GrabaTexto(k, nombre, texto)
                    && store.GrabaTexto(k, nombre + QStringLiteral("b"), texto)
                    && store.GrabaTexto(k, nombre + QStringLiteral("c"), texto);
            });
            if (!ok)
                return 1;
            std::printf("%s\n%sb\n%sc\n", qPrintable(nombre), qPrintable(nombre), qPrintable(nombre));
        } else {
            if (!store.GrabaTexto(k, nombre, texto))
                return 1;
            std::printf("%s\n", qPrintable(nombre));
        }
        std::fflush(stdout);
    }
}
