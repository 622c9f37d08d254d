// For the screenshots: one window of the connection editing on a fresh
// store in a temporary folder. Arguments: the window (conexion-hoy,
// conexion-periodo, conexion-voz, conexion-ras, conexion-bbs, presupuesto-ras, asistente-0
// to asistente-3, asistente-ras, log) and the log file the log viewer shows.
#include "base/accionesaplicacion.h"
#include "connections/conexiones.h"
#include "connections/entornoconexiones.h"
#include "connections/frmasistente.h"
#include "connections/frmconexion.h"
#include "connections/frmpresupuesto.h"
#include "logs/frmlog.h"
#include "platform/clock.h"
#include "platform/qtprompter.h"
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "ui/ventanas.h"
#include "tariffs/frmcal.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/almacennuevo.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// Every action does nothing, so the register can be built here without the call control or the
// dialler that would answer it.
struct SinAcciones : AccionesAplicacion {
    void MarcaConexionRAS() override { }
    void IniciaControlLlamada() override { }
    void AbreMarcador() override { }
};

} // namespace

// Builds the whole chain from store to register by hand, stores one sample record if the window
// needs one, and then shows a single window. The first argument picks the branch; with none, the
// voice connection is shown.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString ventana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("conexion-voz");
    const QString log = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    // Declared before the store, so it is destroyed after it: the store goes first and only then
    // is the folder removed.
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    if (!AbreAlmacenNuevo(store, dir, config))
        return 1;
    // This text goes into the log paths the windows show, in place of the random name of the
    // temporary folder. It ends in a slash because file names are simply appended to it.
    config.LogsDir = QStringLiteral("/home/ana/.local/share/Arvenor/Telvora/Logs/");
    SystemClock reloj;
    QtPrompter prompter(QStringLiteral("Telvora"));
    Tarifas tarifas(store, config, CambioDirecto(config), reloj, prompter);
    SeleccionTramo tramos(tarifas, reloj, prompter);
    SinAcciones acciones;
    RegistroConexiones conexiones(store, config, tarifas, tramos, prompter, reloj, acciones);
    InfoSistema sistema;
    // The empty members are hooks. A branch that needs one fills it in before it builds its
    // window.
    EntornoConexiones entorno { conexiones, tarifas, config, prompter, reloj, sistema, {}, {}, {}, nullptr, {}, {}, {} };
    // Normal is the tariff that registro puts in its records. It has to exist before one of them
    // is loaded, or the register would stop at a box saying that the tariff is missing.
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    tarifas.CreaTarifa(QStringLiteral("Reducida"));
    // On this fresh store the call creates the two totals records, Telvora and Hoy.
    conexiones.CargaInicio();

    // Creates the record and then saves the sample figures over it. The creation comes first
    // because GrabaConexion fails for a name that has no subkey. For Hoy and Telvora the record is
    // already there, and the result of CreaConexion is not looked at.
    const auto registro = [&](const QString &nombre, quint8 tipo) {
        conexiones.CreaConexion(nombre, tipo);
        Conexion c;
        c.Nombre = nombre;
        c.TipoConexion = tipo;
        c.Tarifa = QStringLiteral("Normal");
        c.NumeroTelefono = tipo == TipoVoz ? QStringLiteral("912 345 678") : QString();
        // 18000 + 720 + 9 = 18729 seconds, that is 5:12:09.
        c.TiempoAcumulado = 5 * 3600 + 12 * 60 + 9;
        c.NumeroLlamadas = 37;
        c.Gasto = 1234.56f;
        c.FicheroLog = tipo == TipoHoy ? QString() : config.LogsDir + nombre + QStringLiteral(".LOG");
        c.PeriodoInicio = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        c.NumeroPeriodos = 1;
        c.PeriodoDuracion = PeriodoMes;
        c.UltimaConexion = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        conexiones.GrabaConexion(c);
        return c;
    };

    // Declared after everything the windows take, so the window is destroyed before them. Each
    // branch below sets it.
    std::unique_ptr<QWidget> mostrada;
    if (ventana.startsWith(QLatin1String("conexion-"))) {
        // The prefix has nine characters, so conexion-ras leaves ras. A kind not listed below
        // gives the voice connection.
        const QString clase = ventana.mid(9);
        Conexion c;
        if (clase == QLatin1String("hoy"))
            c = registro(QStringLiteral("Hoy"), TipoHoy);
        else if (clase == QLatin1String("periodo"))
            c = registro(QStringLiteral("Telvora"), TipoPeriodo);
        else if (clase == QLatin1String("ras"))
            c = registro(QStringLiteral("Proveedor"), TipoRAS);
        else if (clase == QLatin1String("bbs"))
            c = registro(QStringLiteral("BBS Norte"), TipoBBS);
        else
            c = registro(QStringLiteral("Casa"), TipoVoz);
        // The window receives only entorno, so the record to edit must be in the register before
        // the window is built.
        conexiones.ConexionEditada = c;
        sistema.RASDisponible = true;
        entorno.EditaEntrada = [](QWidget *, const QString &) {};
        // The averages as the logs of three months of calls give them.
        entorno.Promedio = [](const Conexion &) {
            return PromedioLlamadas { QDate(2026, 10, 1), QDate(2026, 12, 31), 37, 8 * 60 + 26, 97 };
        };
        mostrada = std::make_unique<frmConexion>(entorno);
    } else if (ventana.startsWith(QLatin1String("asistente-"))) {
        const QString pagina = ventana.mid(10);
        if (pagina == QLatin1String("ras")) {
            sistema.RASDisponible = true;
            entorno.ListaEntradas = [] {
                return QStringList { QStringLiteral("Proveedor"), QStringLiteral("Trabajo") };
            };
            entorno.NuevaEntrada = [](QWidget *) {};
        }
        // Kept under its own type until the pages are turned, since a QWidget pointer has no
        // Siguiente.
        auto asistente = std::make_unique<frmAsistente>(entorno);
        // The number of times to go forward. A text that is not a number gives 0 and leaves the
        // wizard on its first page.
        const int hasta = pagina == QLatin1String("ras") ? 2 : pagina.toInt();
        for (int i = 0; i < hasta; ++i) {
            // Reached only after two steps forward: for asistente-3 the name is typed at i = 2,
            // just before the third step.
            if (i == 2 && pagina != QLatin1String("ras"))
                Hijo<QLineEdit>(asistente.get(), QStringLiteral("txtNombre"))
                    ->setText(QStringLiteral("Casa"));
            asistente->Siguiente();
        }
        mostrada = std::move(asistente);
    } else if (ventana == QLatin1String("presupuesto-ras")) {
        const Conexion c = registro(QStringLiteral("Proveedor"), TipoRAS);
        mostrada = std::make_unique<frmPresupuesto>(entorno, c.Nombre, TipoRAS);
    } else if (ventana == QLatin1String("calendario")) {
        // The date picker as the dialog's calendar button opens it.
        auto cal = std::make_unique<frmCal>();
        cal->setFecha(QDate(2026, 12, 1));
        cal->adjustSize();
        mostrada = std::move(cal);
    } else {
        // Any other window name ends here, log among them.
        auto visor = std::make_unique<frmLog>(prompter);
        visor->setArchivoLog(log);
        // Rows count from 0, so these are the twelfth and the thirteenth.
        for (int fila : { 11, 12 })
            visor->lstLog()->item(fila)->setSelected(true);
        mostrada = std::move(visor);
    }
    mostrada->show();
    CentraVentana(mostrada.get());
    return app.exec();
}
