// telvora-reg: the meter's store as a REGEDIT4 file.
//
//   telvora-reg export [CLAVE]    prints the store, or one key and all below it
//   telvora-reg import FICHERO    merges a file into the store, all or nothing
//
// The store is $TELVORA_STORE, else ~/.config/Arvenor/Telvora-2.0.sqlite, or
// the file given with --store. Output and input are UTF-8.
//
// Exit status: 0 done, 1 failed, 2 wrong usage, 3 exported all but the names
// that no line of the file can carry (each one named on standard error).
#include "platform/regedit4.h"
#include "platform/sqlitestore.h"

#include <QCommandLineParser>
#include "base/idioma.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Returns codigo, so that a caller can report and leave in one statement. exporta ignores the
// result when it lists the omitted names.
int falla(const QString &texto, int codigo = 1)
{
    // Whole, whatever the text holds.
    const QByteArray linea = "telvora-reg: " + texto.toUtf8() + '\n';
    // Written by length: with %s, a NUL inside the text would cut off the rest of the message and
    // its line end.
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stderr);
    return codigo;
}

/// Opens the store; for reading only when \a lectura and the store exists
/// (a missing one is created with the installation defaults either way).
bool abreAlmacen(SqliteStore &store, const QString &ruta, bool lectura = false)
{
    QString error;
    const bool hay = QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink();
    if (lectura && hay ? store.AbreLectura(ruta, &error) : store.Abre(ruta, &error))
        return true;
    falla(error);
    return false;
}

int exporta(const QString &ruta, const QString &clave)
{
    SqliteStore store;
    if (!abreAlmacen(store, ruta, true))
        return 1;
    QByteArray salida;
    QString error;
    QStringList omitidos;
    if (!Regedit4::Exporta(store, clave, salida, &error, &omitidos))
        return falla(error);
    if (std::fwrite(salida.constData(), 1, size_t(salida.size()), stdout) != size_t(salida.size())
        || std::fflush(stdout) != 0)
        return falla(QStringLiteral("no se ha podido escribir la salida"));
    for (const QString &o : omitidos)
        falla(o);
    return omitidos.isEmpty() ? 0 : 3;
}

// The input is read to its end before the store is opened. Opening creates a missing store, so an
// unreadable file must fail first or it would leave a new store behind.
int importa(const QString &ruta, const QString &fichero)
{
    QFile f;
    const bool entrada = fichero == QLatin1String("-");
    // Used in messages alone, since standard input has no file name to show.
    const QString nombre = entrada ? QStringLiteral("(entrada estándar)") : fichero;
    bool abierto;
    if (entrada) {
        abierto = f.open(stdin, QIODevice::ReadOnly);
    } else {
        f.setFileName(fichero);
        abierto = f.open(QIODevice::ReadOnly);
    }
    if (!abierto)
        return falla(QStringLiteral("no se puede leer %1: %2").arg(nombre, f.errorString()));
    const QByteArray contenido = f.readAll();
    // readAll() returns whatever it got before an error. Without this test, a file cut short by a
    // read error could be imported as if it were complete.
    if (f.error() != QFileDevice::NoError)
        return falla(QStringLiteral("no se puede leer %1: %2").arg(nombre, f.errorString()));

    SqliteStore store;
    if (!abreAlmacen(store, ruta))
        return 1;
    QString error;
    if (!Regedit4::Importa(store, contenido, &error))
        return falla(QStringLiteral("%1: %2; no se ha importado nada.").arg(nombre, error));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // "--help" and the figures in Spanish, as the meter speaks.
    PreparaIdioma(app);
    QCoreApplication::setApplicationName(QStringLiteral("telvora-reg"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    QCommandLineParser opciones;
    opciones.setApplicationDescription(QStringLiteral(
        "Exporta el almacén de opciones de Telvora32 como fichero REGEDIT4 (UTF-8) o importa uno en él.\n"
        "\n"
        "  export [CLAVE]   escribe en la salida estándar todo el almacén, o CLAVE y lo que cuelga de ella;\n"
        "                   CLAVE es una ruta completa "
        "(HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General)\n"
        "                   o relativa a la raíz (General, Conexiones\\Hoy)\n"
        "  import FICHERO   mezcla FICHERO (o - para la entrada estándar) con el almacén: todo o nada\n"
        "\n"
        "Termina con 3 cuando export ha dejado fuera nombres que no caben en una línea del fichero\n"
        "(con un carácter nulo o un salto de línea); los nombra en la salida de errores.\n"
        "\n"
        "El almacén es $TELVORA_STORE, o $XDG_CONFIG_HOME/Arvenor/Telvora-2.0.sqlite (~/.config/...)."));
    const QCommandLineOption ayuda = AnadeAyuda(opciones);
    opciones.addVersionOption();
    const QCommandLineOption almacen({ QStringLiteral("s"), QStringLiteral("store") },
        QStringLiteral("Usa FICHERO como almacén."), QStringLiteral("FICHERO"));
    opciones.addOption(almacen);
    opciones.addPositionalArgument(
        QStringLiteral("orden"), QStringLiteral("export [CLAVE] | import FICHERO"));
    opciones.process(app);
    if (opciones.isSet(ayuda))
        opciones.showHelp(0);

    const QStringList args = opciones.positionalArguments();
    const QString ruta = opciones.isSet(almacen) ? opciones.value(almacen) : SqliteStore::RutaPorDefecto();
    const QString orden = args.value(0);
    if (orden == QLatin1String("export") && args.size() <= 2)
        return exporta(ruta, args.value(1));
    if (orden == QLatin1String("import") && args.size() == 2)
        return importa(ruta, args[1]);
    return falla(QStringLiteral("uso: telvora-reg [--store FICHERO] export [CLAVE] | import FICHERO"), 2);
}
