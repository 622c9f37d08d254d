// For the screenshots: the dialer (marcador) or the talk window (estado) on
// a fresh store in a temporary folder, with a voice connection and three
// tariffs. Nothing is dialed. "puerto" presses "&Marcar" on the machine's
// own modem port ($TELVORA_COM2), so the message of a port that does not
// open is shown as the user sees it; "ocupado" does the same on a port
// another program holds.
#include "dialer/frmestadollamada.h"
#include "dialer/frmmarcadortelefono.h"
#include "platform/qtprompter.h"
#include "platform/serialmodemport.h"
#include "connections/tests/mundonucleo.h"
#include "testing/scriptedmodemport.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString ventana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("marcador");

    MundoNucleo w;
    for (const char *t : {"Provincial", "Metropolitana", "Nacional"})
        w.tarifas.CreaTarifa(QString::fromUtf8(t));
    // Dear days and cheap nights on weekdays, so the quote names a cheaper band.
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Metropolitana"), QStringLiteral("LAV"));
    w.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;28800;1;240000"));
    w.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("28800;79200;2;60000"));
    w.tarifas.GrabaTramo(lav, QStringLiteral("t3"), QStringLiteral("79200;86400;1;240000"));
    w.conexiones.CargaInicio();
    w.conexiones.CreaConexion(QStringLiteral("Abuela"), TipoVoz);
    Conexion &actual = w.conexiones.ConexionActual;
    actual.Nombre = QStringLiteral("Abuela");
    actual.TipoConexion = TipoVoz;
    actual.NumeroTelefono = QStringLiteral("912 345 678");
    actual.Tarifa = QStringLiteral("Metropolitana");

    ScriptedModemPort guion;
    guion.fallaApertura = true;
    SerialModemPort serie;
    QtPrompter cajas(QStringLiteral("Telvora"));
    const bool ocupado = ventana == QLatin1String("ocupado");
    const bool puerto = ocupado || ventana == QLatin1String("puerto");
    guion.fallo = ModemPort::Fallo::EnUso;
    w.config.PuertoCOM = 2;
    EntornoMarcador entorno { w.conexiones, w.tarifas, w.config, CambioDirecto(w.config),
        puerto ? static_cast<Prompter &>(cajas) : w.prompter, w.clock,
        puerto && !ocupado ? static_cast<ModemPort &>(serie) : guion, nullptr, nullptr, {} };
    std::unique_ptr<QDialog> mostrada;
    if (ventana == QLatin1String("estado"))
        mostrada = std::make_unique<frmEstadoLlamada>();
    else
        mostrada = std::make_unique<frmMarcadorTelefono>(entorno);
    mostrada->show();
    CentraVentana(mostrada.get());
    if (puerto)
        QTimer::singleShot(300, mostrada.get(), [&mostrada] {
            if (auto *b = mostrada->findChild<QPushButton *>(QStringLiteral("cmdMarcar")))
                b->click();
        });
    return app.exec();
}
