// For the screenshots: the options dialog on its two pages and the program
// dialog, over a fresh store in a temporary folder with three programs.
// Argument: general, pantalla or programa.
#include "base/configuracion.h"
#include "display/frmopciones.h"
#include "platform/qtprompter.h"
#include "platform/qtsoundplayer.h"
#include "platform/sqlitestore.h"
#include "programs/frmprograma.h"
#include "programs/programas.h"
#include "testing/almacennuevo.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A fixed locale keeps text formatted through the default locale independent of the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Any word other than pantalla or programa, or none at all, ends in the options dialog on its
    // first page.
    const QString ventana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("general");

    // Declared before the store so that it is destroyed after it: the folder must outlast the
    // database inside.
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    if (!AbreAlmacenNuevo(store, dir, config))
        return 1;
    config.Editor = QStringLiteral("xdg-open");
    config.HelpDir = QStringLiteral("/usr/share/telvora32/help/");
    config.LogsDir = QDir::homePath() + QStringLiteral("/.local/share/Arvenor/Telvora/Logs/");
    config.SonidoInicio = QStringLiteral("1;/usr/share/sounds/telvora/conectar.wav");
    // A sound that is not played and has no file, beside the active one above.
    config.SonidoFin = QStringLiteral("0;");
    config.AvisoActivo = true;
    // 15 * 60000 = 900000 milliseconds, a quarter of an hour.
    config.AvisoMs = 15 * 60000;
    config.AvisoSonido = QStringLiteral("/usr/share/sounds/telvora/aviso.wav");
    config.ColoresRelojSegunTarifa = false;
    config.MuestraTiempo = config.MuestraCoste = true;
    // The three programs differ in mode (1, 2 and 0) and in the close flag, so the list shows
    // varied rows.
    CreaPrograma(store, config.ClaveRaiz, {QStringLiteral("Correo"), QStringLiteral("/usr/bin/thunderbird"), {}, 1, true});
    CreaPrograma(store, config.ClaveRaiz,
        {QStringLiteral("Navegador"), QStringLiteral("/usr/share/applications/firefox-esr.desktop"),
            QStringLiteral("--new-window"), 2, false});
    CreaPrograma(store, config.ClaveRaiz,
        {QStringLiteral("Escritorio"), QStringLiteral("/usr/bin/openbox"), QStringLiteral("--sm-disable"), 0, true});

    QtPrompter prompter(QStringLiteral("Telvora"));
    QtSoundPlayer sonido;
    if (ventana == QLatin1String("programa")) {
        EntornoPrograma e{store, config.ClaveRaiz, prompter, {}};
        // The name has to match a program created above.
        frmPrograma d(e, QStringLiteral("Escritorio"));
        d.show();
        return app.exec();
    }
    // Accepted settings are copied only into the local config; this callback writes nothing to the
    // store.
    EntornoOpciones entorno{config, store, prompter, sonido, [&config](const Configuracion &c) { config = c; },
        [](int) {}, nullptr, {}, {}, {}};
    frmOpciones d(entorno);
    d.show();
    // The page is changed once the event loop runs, 100 ms after the dialog is shown; with d as
    // context, the timer cannot fire after the dialog is gone.
    if (ventana == QLatin1String("pantalla"))
        QTimer::singleShot(100, &d, [&] { Hijo<QTabWidget>(&d, QStringLiteral("tabOpciones"))->setCurrentIndex(1); });
    return app.exec();
}
