// Shows one of the log view's windows over a copy of a log, for pictures of
// it under a bare X server: logshot log|help|about [LOG_FILE].
#include "historico.h"
#include "icons.h"
#include "monitor.h"
#include "taboutbox.h"
#include "thelp.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setWindowIcon(MonitorPicture(MonitorIcon::Idle));
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("log"));

    QTemporaryDir dir;
    if (args.size() > 2)
        QFile::copy(args[2], dir.filePath(QStringLiteral("Log.txt")));
    Monitor monitor(MonitorSetup{.directory = dir.path()});

    THistorico log(monitor);
    THelp help;
    TAboutBox about;
    if (which == QLatin1String("help"))
        help.show();
    else if (which == QLatin1String("about"))
        about.show();
    else
        log.show();

    // Never outlive a forgotten picture run.
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
