// telvora32: the call-cost meter. Reads no command-line arguments.
//
// The store is $TELVORA_STORE, else ~/.config/Arvenor/Telvora-2.0.sqlite.
#include "dialup/pppd.h"
#include "help/qthelpengine.h"
#include "metering/medidor.h"
#include "platform/carrierprobe.h"
#include "platform/clock.h"
#include "platform/keychainsecretstore.h"
#include "platform/linuxdesktop.h"
#include "platform/qtprompter.h"
#include "platform/qtsoundplayer.h"
#include "platform/sqlitestore.h"
#include "shell/aplicacion.h"
#include "shell/entornoqt.h"
#include "shell/frmprincipal.h"
#include "shell/instanciaunica.h"
#include "shell/senales.h"
#include "base/textos.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    PreparaEntornoQt(qapp);

    QtPrompter prompter(Aplicacion::Titulo());

    // One copy per user and per store: a second start brings the first
    // forward and ends without reading or writing anything of the store.
    InstanciaUnica instancia;
    if (!instancia.Adquiere(SqliteStore::RutaPorDefecto())) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5000, {QStringLiteral("|1"), Aplicacion::Titulo()});
        m.titulo = Aplicacion::Titulo();
        m.icono = Prompter::IconoInformacion;
        prompter.Pregunta(m);
        instancia.ActivaPrimera();
        return 0;
    }

    SqliteStore store;
    QString error;
    if (!store.Abre(SqliteStore::RutaPorDefecto(), &error)) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5011, {QStringLiteral("|1"), 1, QStringLiteral("|2"), error});
        m.icono = Prompter::IconoCritico;
        prompter.Pregunta(m);
        return 1;
    }

    SystemClock reloj;
    QtSoundPlayer sonido;
    LinuxCarrierProbe portadora;
    QtHelpEngine ayuda;
    LinuxDesktop escritorio;
    // Dial-up networking on pppd, the entries' passwords in the desktop's keyring.
    KeychainSecretStore secretos(QStringLiteral("Telvora32"));
    const std::unique_ptr<DialUpService> ras = CreaServicioRAS(secretos);
    PlataformaAplicacion plataforma{store, reloj, prompter, sonido, portadora, ayuda, *ras};
    plataforma.escritorio = &escritorio;
    Aplicacion app(plataforma);

    QObject::connect(&instancia, &InstanciaUnica::ActivacionPedida, &app, [&app] {
        if (app.Principal() && !app.Saliendo())
            app.Principal()->AbreVentana();
    });
    CapturaSenales(&app, [&app] { app.FinSesion(); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager &) { app.FinSesion(); });
#endif

    if (!app.Inicio())
        return 0;
    return QApplication::exec();
}
