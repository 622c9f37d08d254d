// Shows one window of the help on the built collection, for the pictures
// of tools/screenshots/ayuda.sh: "tip", "acercade", "ayuda [PAGE]",
// "indice WORD", "buscar WORDS", "emergente CONTEXT" or "modal" (a modal
// dialog whose F1 opens the help above it).
#include "base/configuracion.h"
#include "help/frmacercade.h"
#include "help/frmayuda.h"
#include "help/frmtip.h"
#include "help/qthelpengine.h"
#include "base/temasayuda.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <QApplication>
#include <QCursor>
#include <QTimer>

// The file must be set before any request, and the branches that use Ventana() straight away do so
// only after a request has created the window. Requests that need a running event loop are queued
// as timers and start once exec() runs.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The cache folder depends on the application name, so this name keeps the user's collection
    // made here apart from the program's own.
    QApplication::setApplicationName(QStringLiteral("telvora-ayuda-shot"));
    const QStringList args = app.arguments().mid(1);
    const QString que = args.value(0, QStringLiteral("ayuda"));
    QtHelpEngine ayuda;
    ayuda.FijaFichero(QStringLiteral(COLECCION_AYUDA));
    Configuracion config;
    config.MostraTip = true;
    if (que == QLatin1String("tip")) {
        // The fixed 0.35 makes each picture show the same tip: floor(15 * 0.35) = 5, and 611 + 5 =
        // 616. The empty function means a changed tick is applied nowhere.
        auto *tip = new frmTip(config, {}, ayuda, 0.35);
        tip->show();
    } else if (que == QLatin1String("acercade")) {
        auto *acerca = new frmAcercaDe;
        acerca->show();
    } else if (que == QLatin1String("indice")) {
        ayuda.BuscaPalabra(nullptr, args.value(1));
    } else if (que == QLatin1String("buscar")) {
        ayuda.Contenido(nullptr);
        ayuda.Ventana()->Busca(args.value(1));
    } else if (que == QLatin1String("emergente")) {
        QCursor::setPos(300, 200);
        QTimer::singleShot(800, [&] { ayuda.TemaEmergente(nullptr, args.value(1).toInt()); });
    } else if (que == QLatin1String("modal")) {
        // The dialog's exec() blocks in a loop of its own, so it starts from a timer, after main
        // has entered the application's loop.
        QTimer::singleShot(0, [&] {
            QDialog dialogo;
            dialogo.setWindowTitle(QStringLiteral("Diálogo modal"));
            dialogo.setProperty(PropiedadContextoAyuda, int(AyudaConexion));
            auto *l = new QVBoxLayout(&dialogo);
            l->addWidget(new QLabel(QStringLiteral("Pulse F1"), &dialogo));
            dialogo.resize(300, 120);
            dialogo.move(600, 500);
            dialogo.exec();
        });
    } else {
        ayuda.Contenido(nullptr);
        if (args.size() > 1)
            ayuda.Ventana()->MuestraPagina(args.value(1));
    }
    // Null for the tip, the about box, the popup and the modal dialog, whose help request comes
    // later, if at all.
    if (ayuda.Ventana())
        ayuda.Ventana()->move(40, 30);
    return QApplication::exec();
}
