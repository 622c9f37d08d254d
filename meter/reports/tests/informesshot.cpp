// For the screenshots: the reports window on a year of calls on three
// connections, in a store and logs in a temporary folder, "today" being
// Saturday 21 March 2026. Argument: the tab to show (meses, prevision,
// horas, llamadas, conexiones, otra, presupuesto; teclado: the months' chart
// walked with the keys; temprana: the forecast on 2 March, the period's
// second day), or "pdf FILE" to print the report into FILE and end.
#include "base/configuracion.h"
#include "connections/conexiones.h"
#include "logs/archivolog.h"
#include "logs/logs.h"
#include "platform/clock.h"
#include "platform/qtprompter.h"
#include "platform/sqlitestore.h"
#include "reports/frminformes.h"
#include "reports/mundoinforme.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/almacennuevo.h"
#include "testing/dobles.h"
#include "testing/hijo.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A clock stopped at 18:00 of the given day, so that the pictures do not depend on when they are
// taken. The tick count stands still too, so time measured with it is always zero.
class RelojFijo : public Clock
{
public:
    explicit RelojFijo(const QDate &hoy) : m_hoy(hoy) { }
    quint32 tickCount() const override { return 1000; }
    QDateTime now() const override { return QDateTime(m_hoy, QTime(18, 0)); }

private:
    QDate m_hoy;
};

// Writes a tariff's bands straight into its LAV key as t1, t2 and so on. In the texts passed
// below, the second number of each band is the first of the next, and together they run from 0 to
// 86400, the seconds of a day.
void Bandas(KeyValueStore &store, const Configuracion &config, const QString &tarifa, const QStringList &lav)
{
    KeyValueStore::Key k = 0;
    store.AbreClave(config.ClaveRaiz, QStringLiteral("Tarifas\\%1\\LAV").arg(tarifa), k);
    for (int i = 0; i < lav.size(); ++i)
        store.GrabaTexto(k, QStringLiteral("t%1").arg(i + 1), lav.at(i));
    // The names count from 1, so the number of bands is also the number of the last one.
    store.GrabaTexto(k, QStringLiteral("UltimoTramo"), QString::number(lav.size()));
    store.CierraClave(k);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set before the window is made, because amounts and dates are written in the default locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString pestana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("meses");

    // Declared before the store, so it is destroyed after it: the folder is removed once the store
    // object is gone.
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    if (!AbreAlmacenNuevo(store, dir, config))
        return 1;
    const QDate hoy = pestana == QLatin1String("temprana") ? QDate(2026, 3, 2) : QDate(2026, 3, 21);
    RelojFijo reloj(hoy);
    QtPrompter prompter(QStringLiteral("Telvora"));
    Tarifas tarifas(store, config, CambioDirecto(config), reloj, prompter);
    SeleccionTramo tramos(tarifas, reloj, prompter);
    AccionesGrabadas acciones;
    RegistroConexiones conexiones(store, config, tarifas, tramos, prompter, reloj, acciones);
    // The tariff is created first and its bands are then written into its key.
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    Bandas(store, config, QStringLiteral("Normal"),
        { QStringLiteral("0;28800;2;240000"), QStringLiteral("28800;79200;2;120000"),
            QStringLiteral("79200;86400;2;240000") });
    tarifas.CreaTarifa(QStringLiteral("Plana"));
    Bandas(store, config, QStringLiteral("Plana"), { QStringLiteral("0;86400;4;300000") });
    // Easter's Thursday and Friday ahead, for the week at a glance.
    tarifas.CambiaFestivo(NumeroDia(QDate(2026, 4, 2)));
    tarifas.CambiaFestivo(NumeroDia(QDate(2026, 4, 3)));

    const struct {
        const char *nombre;
        quint8 tipo;
    } registros[] = { { "Casa", TipoRAS }, { "Trabajo", TipoBBS }, { "Abuela", TipoVoz } };
    conexiones.CreaConexion(NombreTotalPeriodo(), TipoPeriodo);
    conexiones.CreaConexion(NombreTotalHoy(), TipoHoy);
    // Sets one value in a connection's key directly in the store. The records are read back with
    // CargaConexion further down, so every value has to be set before that.
    const auto fija = [&](const QString &nombre, const QString &valor, const QString &texto) {
        KeyValueStore::Key k = 0;
        store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k);
        store.GrabaTexto(k, valor, texto);
        store.CierraClave(k);
    };
    fija(NombreTotalPeriodo(), QStringLiteral("FicheroLog"), dir.filePath(QStringLiteral("telvora.LOG")));
    fija(NombreTotalPeriodo(), QStringLiteral("PeriodoInicio"), QStringLiteral("2026/03/01"));
    for (const auto &r : registros) {
        const QString n = QLatin1String(r.nombre);
        conexiones.CreaConexion(n, r.tipo);
        fija(n, QStringLiteral("Tarifa"), QStringLiteral("Normal"));
        fija(n, QStringLiteral("FicheroLog"), dir.filePath(n.toLower() + QStringLiteral(".LOG")));
        fija(n, QStringLiteral("PeriodoInicio"), QStringLiteral("2026/03/01"));
        if (r.tipo == TipoVoz)
            fija(n, QStringLiteral("NumeroTelefono"), QStringLiteral("912345678"));
    }

    // A year of evenings on line, a few calls to the grandmother, work by day.
    QRandomGenerator azar(2026);
    QList<LlamadaLog> llamadas;
    // The generator's seed is fixed, so each run makes the same calls. The days run up to the
    // chosen today, which leaves the early forecast with hardly any calls in March.
    for (QDate d(2025, 4, 1); d <= hoy; d = d.addDays(1)) {
        // One to three calls a day, three to five in December.
        const int n = 1 + int(azar.bounded(3)) + (d.month() == 12 ? 2 : 0);
        for (int i = 0; i < n; ++i) {
            LlamadaLog c;
            // Of ten values, 0 to 5 go to Casa, 6 to 8 to Trabajo and 9 to the voice connection,
            // which the lines show by its number and not by its name.
            const int cual = int(azar.bounded(10));
            c.Conexion = cual < 6 ? QStringLiteral("Casa")
                : cual < 9        ? QStringLiteral("Trabajo")
                                  : QStringLiteral("912345678");
            c.Tarifa = QStringLiteral("Normal");
            c.Fecha = d;
            // Casa calls start from 17 to 23 h, work calls from 9 to 16 h and voice calls from 12
            // to 20 h.
            const int hora = cual < 6 ? 17 + int(azar.bounded(7))
                : cual < 9            ? 9 + int(azar.bounded(8))
                                      : 12 + int(azar.bounded(9));
            c.Inicio = hora * 3600 + int(azar.bounded(3600));
            c.Duracion = 60 + int(azar.bounded(cual < 6 ? 2400 : 900));
            // A call may run past midnight: one that starts at second 86000 and lasts 600 ends at
            // 200, while its date stays that of its start.
            c.Fin = (c.Inicio + c.Duracion) % 86400;
            llamadas << c;
        }
    }
    MundoInforme mundo(store, config, prompter);
    // Steps and cents come back in lists that are read below by each call's position, so the calls
    // must keep their order from here on.
    const Reprecio precios = mundo.Reprecia(llamadas, QStringLiteral("Normal"));

    Conexion periodo;
    conexiones.CargaConexion(NombreTotalPeriodo(), periodo);
    ArchivoLog logPeriodo(periodo.FicheroLog);
    logPeriodo.Abre();
    // The same heading lines open every log, the period's and those of the connections. Records
    // are numbered from 1, hence the i + 1.
    const QStringList cabecera = CabeceraNueva(periodo, QStringLiteral("ana"));
    for (int i = 0; i < cabecera.size(); ++i)
        logPeriodo.GrabaRegistro(i + 1, cabecera.at(i));
    // The logs are held by pointer so that the hash and the loop below work on the same open log.
    QHash<QString, std::shared_ptr<ArchivoLog>> propios;
    QHash<QString, Conexion> fichas;
    for (const auto &r : registros) {
        Conexion c;
        conexiones.CargaConexion(QLatin1String(r.nombre), c);
        // This key must be the text the calls carry as their connection. With any other, the
        // lookup below would find no log and dereference a null pointer.
        const QString clave = c.TipoConexion == TipoVoz ? c.NumeroTelefono : c.Nombre;
        auto log = std::make_shared<ArchivoLog>(c.FicheroLog);
        log->Abre();
        for (int i = 0; i < cabecera.size(); ++i)
            log->GrabaRegistro(i + 1, cabecera.at(i));
        propios.insert(clave, log);
        fichas.insert(clave, c);
    }
    for (qsizetype i = 0; i < llamadas.size(); ++i) {
        const LlamadaLog &c = llamadas.at(i);
        DatosLlamada d;
        d.InicioLlamada = c.Comienzo();
        // The end is worked out from the start and the length, so that a call past midnight ends
        // on the next date; c.Fin holds only the time of day.
        d.FinLlamada = c.Comienzo().addSecs(c.Duracion);
        // The call's length is in seconds here and in milliseconds in DatosLlamada.
        d.DuracionLlamada = c.Duracion * 1000;
        d.PasosLlamada = precios.Pasos.at(i);
        const QString linea
            = LineaLlamada(fichas.value(c.Conexion), d, double(precios.Centimos.at(i)) / 100.0);
        // One past the last record appends the line. Each call is written twice, to the period's
        // log and to its connection's own.
        logPeriodo.GrabaRegistro(logPeriodo.Registros() + 1, linea);
        ArchivoLog &propio = *propios.value(c.Conexion);
        propio.GrabaRegistro(propio.Registros() + 1, linea);
    }
    // All the logs are closed before the window is made, so that it finds them complete.
    logPeriodo.Cierra();
    for (auto &l : propios)
        l->Cierra();

    frmInformes ventana({ store, config, reloj, prompter, nullptr });
    auto *tabs = Hijo<QTabWidget>(&ventana, QStringLiteral("tabInformes"));
    const QStringList pestanas { QStringLiteral("meses"), QStringLiteral("prevision"),
        QStringLiteral("horas"), QStringLiteral("llamadas"), QStringLiteral("conexiones"),
        QStringLiteral("otra"), QStringLiteral("presupuesto") };
    // A name that is not among the tabs, such as pdf or teclado, gives -1 and so opens the first
    // tab.
    tabs->setCurrentIndex(
        pestana == QLatin1String("temprana") ? 1 : qMax(0, int(pestanas.indexOf(pestana))));
    if (pestana == QLatin1String("otra")) {
        auto *tarifa = Hijo<QComboBox>(&ventana, QStringLiteral("cboTarifa"));
        tarifa->setCurrentIndex(tarifa->findText(QStringLiteral("Plana")));
        // Choosing the tariff is not enough for the picture: the comparison is asked for
        // explicitly.
        ventana.Compara();
    }
    ventana.resize(1000, 660);
    CentraVentana(&ventana); // as the command does, inside the screen
    if (pestana == QLatin1String("teclado")) {
        // The chart of the months with the focus and the key End pressed.
        QTimer::singleShot(1000, &ventana, [&ventana] {
            // This runs from the event loop, a second after it starts, when the window is already
            // on screen and can take the focus.
            QWidget *meses = Hijo<QWidget>(&ventana, QStringLiteral("chtMeses"));
            meses->setFocus();
            // sendEvent delivers the key before it returns, so the event can live on the stack.
            QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QCoreApplication::sendEvent(meses, &fin);
        });
    }
    // The report is printed without showing the window, and the exit code tells whether it was
    // saved. Without a file name the window opens as usual.
    if (pestana == QLatin1String("pdf") && argc > 2)
        return ventana.GuardaPdf(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    ventana.show();
    return app.exec();
}
