// For the screenshots: OvrelMon as it starts in the working directory, with
// "&Set Up" pressed once its window is up.
#include "icons.h"
#include "linuxportprobe.h"
#include "monitor.h"
#include "qtprompter.h"
#include "tprincipal.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(MonitorPicture(MonitorIcon::Idle));
    Monitor monitor;
    monitor.UserName = Monitor::PlatformUserName();
    LinuxPortProbe probe;
    monitor.SetProbe(&probe);
    QtPrompter prompter;
    TPrincipal window(monitor, prompter);
    prompter.SetParent(&window);
    window.show();
    QTimer::singleShot(700, &window, [&window] {
        if (auto *setUp = window.findChild<QPushButton *>(QStringLiteral("Button3")))
            setUp->click();
    });
    return app.exec();
}
