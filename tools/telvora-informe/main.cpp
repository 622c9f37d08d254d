// telvora-informe: the meter's call history from the command line.
//
//   telvora-informe [--desde FECHA] [--hasta FECHA] [--conexion NOMBRE]
//                   [--tarifa NOMBRE] [--csv [--coma] | --html] [--store FICHERO]
//   telvora-informe --cotiza DURACION [--a FECHA-HORA] [--tarifa NOMBRE]
//                   [--conexion NOMBRE] [--store FICHERO]
//
// Without dates: the current billing period of the connection (of the period
// total for all connections). Plain text tables by default; CSV or HTML on
// the standard output. With --cotiza, what a call of that length would cost
// on each tariff (or the one named), cheapest first, started now or at the
// moment given. The store and the logs are read, never written.
#include "base/idioma.h"
#include "base/conexion.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/sqlitestore.h"
#include "reports/exportacion.h"
#include "reports/historial.h"
#include "reports/mundoinforme.h"
#include "reports/resumen.h"
#include "tariffs/presupuesto.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <cstdio>

namespace {

// Hands back the exit code so that main can end with return falla(...). It is 2 for arguments that
// can't be used and 1 for a store or an output that fails. Calls with 0 drop the result: they are
// warnings and the run goes on.
int falla(const QString &texto, int codigo = 1)
{
    std::fprintf(stderr, "telvora-informe: %s\n", texto.toUtf8().constData());
    return codigo;
}

// True only once the data has left the program's buffer. fwrite may succeed just by filling that
// buffer, and a full disk would then show up only at the flush, so both results count.
bool escribe(const QByteArray &datos)
{
    return std::fwrite(datos.constData(), 1, size_t(datos.size()), stdout) == size_t(datos.size())
        && std::fflush(stdout) == 0;
}

/// yyyy-mm-dd, or the day, month and year in the locale's order.
QDate leeFecha(const QString &texto)
{
    // The forms are tried in turn, each only if the one before failed: 2026-03-31 is read here,
    // 31/03/2026 further down. Text that fits none leaves the date invalid, which the caller has
    // to test.
    QDate d = QDate::fromString(texto, Qt::ISODate);
    if (!d.isValid())
        d = QLocale().toDate(texto, QLocale::ShortFormat);
    if (!d.isValid())
        d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    // A year read literally as 26 becomes 2026; a date that a format has already placed in 1926
    // stays there.
    if (d.isValid() && d.year() < 100)
        d = d.addYears(2000);
    return d;
}

/// yyyy-mm-ddThh:mm[:ss], or with a blank in place of the T.
QDateTime leeFechaHora(const QString &texto)
{
    QString t = texto.trimmed();
    // Position 10 is the first character after yyyy-mm-dd, so 2027-01-04 20:00 becomes
    // 2027-01-04T20:00. The size test keeps at(10) inside shorter text.
    if (t.size() > 10 && t.at(10) == u' ')
        t[10] = u'T';
    // fromString wants the whole text to fit, so seconds need a format of their own. A date alone
    // fits neither and ends as the invalid value below.
    for (const char *forma : { "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss" }) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(forma));
        if (d.isValid())
            return d;
    }
    return {};
}

// Compares whole names, letter case aside. Only a quote asks for this; a report just filters by
// the name it is given.
bool existeRegistro(const QList<Conexion> &registros, const QString &nombre)
{
    return std::any_of(registros.cbegin(), registros.cend(),
        [&](const Conexion &c) { return c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
}

/// The quote as a table: the call, then each tariff's steps and price.
QString TablaCotizacion(const QList<PrecioTarifa> &lista, const QDateTime &inicio, qint32 segundos)
{
    // The heading sets the least width, so a list of short names still lines up under it.
    int ancho = int(QStringLiteral("Tarifa").size());
    for (const PrecioTarifa &p : lista)
        ancho = qMax(ancho, int(p.Tarifa.size()));
    // One arg call with all four texts replaces the marks in a single pass, so a percent sign
    // inside one text is not taken for a mark.
    QString texto
        = QStringLiteral("Llamada de %1 el %2 a las %3%4:\n\n")
              .arg(TextoDuracion(segundos), TextoFecha(inicio.date()), TextoHoraInicio(inicio.time()),
                  lista.size() > 1 ? QStringLiteral(", la tarifa más barata primero") : QString());
    // A negative width pads on the right and a positive one on the left. The rows below must use
    // the same widths as this heading.
    texto += QStringLiteral("%1  %2  %3\n")
                 .arg(QStringLiteral("Tarifa"), -ancho)
                 .arg(QStringLiteral("Pasos"), 5)
                 .arg(QStringLiteral("Importe"), 9);
    // Rows keep the order ComparaTarifas gave them. A cost that is not Tarifable shows a dash in
    // place of its steps.
    for (const PrecioTarifa &p : lista)
        texto += QStringLiteral("%1  %2  %3\n")
                     .arg(p.Tarifa, -ancho)
                     .arg(p.Coste.Tarifable ? QString::number(p.Coste.Pasos) : QStringLiteral("-"), 5)
                     .arg(TextoImporteCentimos(p.Coste.Centimos()), 9);
    return texto;
}

/// A command line has no boxes: a message the store's readers have for the
/// user goes to the error output, and the box's default answer is taken.
class PrompterConsola : public Prompter
{
public:
    // Answers at once, so a run from a script never waits for a key.
    Respuesta Pregunta(const Mensaje &m) override
    {
        std::fprintf(stderr, "telvora-informe: %s\n", m.texto.toUtf8().constData());
        // Retry is never the answer: nobody is there to put the cause right, and the same question
        // could come back without end.
        switch (m.botones) {
        case BotonesYesNo:
        case BotonesYesNoCancel:
            return No;
        case BotonesRetryCancel:
        case BotonesOkCancel:
            return Cancel;
        case BotonesAbortRetryIgnore:
            return Ignore;
        default:
            return Ok;
        }
    }
};

} // namespace

// Arguments are checked first, then the store is opened and mundo built on it. From there a quote
// takes its own branch, which always returns, and a report goes on to read the logs, filter them,
// price them again if asked and write one format.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // "--help" and the figures in Spanish, as the meter speaks.
    PreparaIdioma(app);
    // Name and version have to be set before process(), which prints them for --version.
    QCoreApplication::setApplicationName(QStringLiteral("telvora-informe"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    QCommandLineParser opciones;
    opciones.setApplicationDescription(QStringLiteral(
        "Las llamadas de los archivos log de Telvora32: totales por conexión y llamada a llamada.\n"
        "\n"
        "Sin fechas, el periodo de facturación actual de la conexión (o del Periodo Actual para todas).\n"
        "Las fechas se escriben aaaa-mm-dd o dd/mm/aaaa. Con --tarifa, cada llamada se cobra de nuevo,\n"
        "paso a paso, con esa tarifa, y se muestran el importe nuevo y la diferencia.\n"
        "\n"
        "Con --cotiza, lo que costaría una llamada de esa duración (90s, 10m, 1h30m) en cada\n"
        "tarifa, la más barata primero: ahora, o en el momento de --a (aaaa-mm-ddThh:mm). Con\n"
        "--tarifa, sólo en esa; con --conexion, con el tiempo de negociación que esa conexión\n"
        "tiene en el modo de detección de las opciones.\n"
        "\n"
        "El almacén es $TELVORA_STORE, o $XDG_CONFIG_HOME/Arvenor/Telvora-2.0.sqlite (~/.config/...);\n"
        "ni el almacén ni los archivos log se modifican."));
    // Kept because main itself answers the help option after process(), whereas process() answers
    // --version on its own.
    const QCommandLineOption ayuda = AnadeAyuda(opciones);
    opciones.addVersionOption();
    const QCommandLineOption almacen({ QStringLiteral("s"), QStringLiteral("store") },
        QStringLiteral("Usa FICHERO como almacén."), QStringLiteral("FICHERO"));
    const QCommandLineOption desde(
        QStringLiteral("desde"), QStringLiteral("Primer día."), QStringLiteral("FECHA"));
    const QCommandLineOption hasta(
        QStringLiteral("hasta"), QStringLiteral("Último día."), QStringLiteral("FECHA"));
    const QCommandLineOption conexion(QStringLiteral("conexion"),
        QStringLiteral("Sólo esta conexión (el número marcado, para una de voz)."), QStringLiteral("NOMBRE"));
    const QCommandLineOption tarifa(QStringLiteral("tarifa"),
        QStringLiteral("Compara con lo que habría costado con esta tarifa."), QStringLiteral("NOMBRE"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("CSV (RFC 4180, UTF-8 con BOM)."));
    const QCommandLineOption coma(QStringLiteral("coma"),
        QStringLiteral("En el CSV, los importes con el separador decimal del idioma."));
    const QCommandLineOption html(QStringLiteral("html"), QStringLiteral("Una página HTML."));
    const QCommandLineOption cotiza(QStringLiteral("cotiza"),
        QStringLiteral("Lo que costaría una llamada de DURACION en cada tarifa."),
        QStringLiteral("DURACION"));
    // With a name of one letter, Qt takes -a as well as --a.
    const QCommandLineOption momento(QStringLiteral("a"),
        QStringLiteral("Con --cotiza, la llamada empieza entonces, no ahora."), QStringLiteral("FECHA-HORA"));
    for (const QCommandLineOption &o :
        { almacen, desde, hasta, conexion, tarifa, csv, coma, html, cotiza, momento })
        opciones.addOption(o);
    // Ends the program itself on an unknown option or a missing value, so what follows sees only
    // options that are declared and complete.
    opciones.process(app);
    if (opciones.isSet(ayuda))
        opciones.showHelp(0);
    if (!opciones.positionalArguments().isEmpty())
        return falla(QStringLiteral("argumento de más: %1").arg(opciones.positionalArguments().first()), 2);
    // Only this pair is refused for a report. --coma without --csv passes and changes nothing,
    // since the CSV branch alone reads it.
    if (opciones.isSet(csv) && opciones.isSet(html))
        return falla(QStringLiteral("--csv y --html no van juntos"), 2);

    // A quote is checked whole before the store is opened.
    qint32 segundosCotiza = 0;
    // Stays invalid unless --cotiza is given; only the quote branch reads it.
    QDateTime inicioCotiza;
    if (opciones.isSet(cotiza)) {
        QString error;
        // Turns the text into seconds, 1h30m into 5400, or fills in the message to show.
        if (!LeeDuracion(opciones.value(cotiza), segundosCotiza, &error))
            return falla(error, 2);
        // Stops at the first option that belongs to reports and names it in the message.
        // --conexion, --tarifa and --store stay allowed with a quote.
        for (const QCommandLineOption *o : { &desde, &hasta, &csv, &coma, &html })
            if (opciones.isSet(*o))
                return falla(QStringLiteral("--cotiza no va con --%1").arg(o->names().constFirst()), 2);
        if (opciones.isSet(momento)) {
            inicioCotiza = leeFechaHora(opciones.value(momento));
            if (!inicioCotiza.isValid())
                return falla(QStringLiteral("fecha y hora no válida: %1 (se escribe como 2027-01-03T22:00)")
                                 .arg(opciones.value(momento)),
                    2);
        } else {
            // The clock is read once, so the moment priced is the one shown in the table's title.
            inicioCotiza = SystemClock().now();
        }
    } else if (opciones.isSet(momento)) {
        return falla(QStringLiteral("--a sólo va con --cotiza"), 2);
    }

    const QString ruta = opciones.isSet(almacen) ? opciones.value(almacen) : SqliteStore::RutaPorDefecto();
    // The store would create a missing file: a report never does.
    if (!QFileInfo::exists(ruta))
        return falla(QStringLiteral("no existe el almacén %1").arg(ruta));
    // store and prompter are declared before mundo, which is built on them, so they are destroyed
    // after it.
    SqliteStore store;
    QString error;
    if (!store.Abre(ruta, &error))
        return falla(error);
    // The constructor can't return a result and reports through this flag; mundo is not used while
    // it is false.
    bool ok = false;
    PrompterConsola prompter;
    MundoInforme mundo(store, prompter, ok);
    if (!ok)
        return falla(QStringLiteral("el almacén %1 no tiene las opciones de Telvora32").arg(ruta));

    if (opciones.isSet(cotiza)) {
        const QStringList tarifas = mundo.ListaTarifas();
        QStringList elegidas = tarifas;
        // Takes the store's own spelling of the name: --tarifa normal is priced and listed as
        // Normal.
        if (opciones.isSet(tarifa)) {
            const auto igual = [&](const QString &t) {
                return t.compare(opciones.value(tarifa), Qt::CaseInsensitive) == 0;
            };
            const auto it = std::find_if(tarifas.cbegin(), tarifas.cend(), igual);
            if (it == tarifas.cend())
                return falla(QStringLiteral("no existe la tarifa %1").arg(opciones.value(tarifa)), 2);
            elegidas = { *it };
        }
        // Can only be true when the store has no tariffs, as a named one was found above.
        if (elegidas.isEmpty())
            return falla(QStringLiteral("el almacén %1 no tiene tarifas").arg(ruta));
        if (opciones.isSet(conexion) && !existeRegistro(mundo.Registros(), opciones.value(conexion)))
            return falla(QStringLiteral("no existe la conexión %1").arg(opciones.value(conexion)), 2);
        QList<TarifaCalculo> precios;
        for (const QString &t : elegidas)
            precios << mundo.TarifaParaCalculo(t);
        // The calculation works in milliseconds: 10m is 600 seconds and goes in as 600000. Without
        // --conexion, CreditoDe is asked with an empty name.
        const QList<PrecioTarifa> lista = ComparaTarifas(
            precios, inicioCotiza, qint64(segundosCotiza) * 1000, mundo.CreditoDe(opciones.value(conexion)));
        return escribe(TablaCotizacion(lista, inicioCotiza, segundosCotiza).toUtf8())
            ? 0
            : falla(QStringLiteral("no se ha podido escribir la salida"));
    }

    // Empty without --conexion, which stands for all connections. The period and the filter below
    // both cut it to 12 characters and must keep doing so alike; the title shows it whole.
    const QString nombre = opciones.value(conexion);
    const QDate hoy = SystemClock().now().date();
    Intervalo intervalo;
    // The billing period applies only when both dates are missing. With one given, the other end
    // is open: --desde 2026-03-01 alone runs until today.
    if (!opciones.isSet(desde) && !opciones.isSet(hasta)) {
        intervalo = PeriodoActual(mundo.Registros(), nombre.left(12), hoy);
    } else {
        intervalo.Desde = opciones.isSet(desde) ? leeFecha(opciones.value(desde)) : QDate(1900, 1, 1);
        intervalo.Hasta = opciones.isSet(hasta) ? leeFecha(opciones.value(hasta)) : hoy;
        // The default dates are valid, so a failure here always comes from text the user typed.
        if (!intervalo.Desde.isValid())
            return falla(QStringLiteral("fecha no válida: %1").arg(opciones.value(desde)), 2);
        if (!intervalo.Hasta.isValid())
            return falla(QStringLiteral("fecha no válida: %1").arg(opciones.value(hasta)), 2);
    }

    const Historial h = LeeHistorial(mundo.Grupos());
    // A log that can't be read, or a line that is not a call, is reported on the error output and
    // the report goes on with the rest. The exit code stays as it is and the standard output holds
    // nothing but the report.
    for (const QString &e : h.Errores)
        falla(QStringLiteral("no se ha podido leer %1").arg(e), 0);
    for (const QString &texto : TextosIlegibles(h.Ilegibles, 10))
        falla(texto, 0);

    Informe informe;
    informe.Llamadas = Filtra(h.Llamadas, intervalo, nombre.left(12));
    informe.Titulo = TituloInforme(nombre, intervalo);
    if (opciones.isSet(tarifa)) {
        const QString t = opciones.value(tarifa);
        // Checked here because the report goes on with the name as typed, not with the one in the
        // list.
        if (!mundo.ListaTarifas().contains(t, Qt::CaseInsensitive))
            return falla(QStringLiteral("no existe la tarifa %1").arg(t), 2);
        // Prices the calls already filtered, so Nuevos and Llamadas run in parallel: the same
        // index is the same call. Sorting or filtering one of them later would break the sums
        // below.
        const Reprecio r = mundo.Reprecia(informe.Llamadas, t);
        informe.Nuevos = r.Centimos;
        informe.TarifaNueva = t;
        if (r.SinPrecio() > 0)
            falla(QStringLiteral("%1 llamadas caen fuera de los tramos de %2 y no se comparan")
                      .arg(r.SinPrecio())
                      .arg(t),
                0);
    }

    if (opciones.isSet(csv))
        return escribe(ExportaCsv(informe, opciones.isSet(coma)))
            ? 0
            : falla(QStringLiteral("no se ha podido escribir la salida"));
    if (opciones.isSet(html))
        return escribe(ExportaHtml(informe)) ? 0
                                             : falla(QStringLiteral("no se ha podido escribir la salida"));

    // With no calls in the interval, the title and the table of totals are still written and the
    // list of calls is left out.
    QString texto = informe.Titulo + QStringLiteral("\n\n") + TablaConexiones(PorConexion(informe.Llamadas));
    if (!informe.Llamadas.isEmpty())
        texto += u'\n' + TablaTexto(informe);
    // Empty without --tarifa, and then there is nothing to compare.
    if (!informe.Nuevos.isEmpty()) {
        qint64 antes = 0;
        qint64 despues = 0;
        // A negative new amount marks a call without a price. It is left out of both sums, so that
        // the difference compares the same calls on each side.
        for (qsizetype i = 0; i < informe.Llamadas.size(); ++i)
            if (informe.Nuevos.at(i) >= 0) {
                antes += informe.Llamadas.at(i).Centimos;
                despues += informe.Nuevos.at(i);
            }
        // New minus old, so a positive figure means the named tariff is dearer: 105,79 against
        // 85,95 gives 19,84.
        texto += QStringLiteral("\nCon la tarifa %1: %2 en vez de %3 (diferencia %4).\n")
                     .arg(informe.TarifaNueva, TextoCentimos(despues), TextoCentimos(antes),
                         TextoCentimos(despues - antes));
    }
    return escribe(texto.toUtf8()) ? 0 : falla(QStringLiteral("no se ha podido escribir la salida"));
}
