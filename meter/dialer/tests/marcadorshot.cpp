// For the screenshots: the dialer (marcador) or the talk window (estado) on
// a fresh store in a temporary folder, with a voice connection and three
// tariffs. Nothing is dialed.
#include "base/accionesaplicacion.h"
#include "base/configuracion.h"
#include "connections/conexiones.h"
#include "dialer/frmestadollamada.h"
#include "dialer/frmmarcadortelefono.h"
#include "platform/clock.h"
#include "platform/modemport.h"
#include "platform/qtprompter.h"
#include "platform/sqlitestore.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

struct SinAcciones : AccionesAplicacion {
    void SalidaPrograma() override { }
    void MarcaConexionRAS() override { }
    void IniciaControlLlamada() override { }
    void AbreMarcador() override { }
};

struct SinModem : ModemPort {
    bool Abre(int) override { return false; }
    bool Escribe(const QByteArray &) override { return false; }
    void Cierra() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString ventana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("marcador");

    QTemporaryDir dir;
    SqliteStore store;
    if (!store.Abre(dir.filePath(QStringLiteral("store.sqlite"))))
        return 1;
    Configuracion config;
    store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz);
    SystemClock reloj;
    QtPrompter prompter(QStringLiteral("Telvora"));
    Tarifas tarifas(store, config, reloj, prompter);
    SeleccionTramo tramos(tarifas, reloj, prompter);
    SinAcciones acciones;
    RegistroConexiones conexiones(store, config, tarifas, tramos, prompter, reloj, acciones);
    for (const char *t : {"Provincial", "Metropolitana", "Nacional"})
        tarifas.CreaTarifa(QString::fromUtf8(t));
    conexiones.CargaInicio();
    conexiones.CreaConexion(QStringLiteral("Abuela"), TipoVoz);
    conexiones.ConexionActual.Nombre = QStringLiteral("Abuela");
    conexiones.ConexionActual.TipoConexion = TipoVoz;
    conexiones.ConexionActual.NumeroTelefono = QStringLiteral("912 345 678");
    conexiones.ConexionActual.Tarifa = QStringLiteral("Metropolitana");

    SinModem modem;
    EntornoMarcador entorno{conexiones, tarifas, config, prompter, reloj, modem, nullptr, nullptr, {}};
    std::unique_ptr<QDialog> mostrada;
    if (ventana == QLatin1String("estado"))
        mostrada = std::make_unique<frmEstadoLlamada>();
    else
        mostrada = std::make_unique<frmMarcadorTelefono>(entorno);
    mostrada->show();
    CentraVentana(mostrada.get());
    return app.exec();
}
