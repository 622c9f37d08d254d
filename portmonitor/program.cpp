#include "program.h"

#include "icons.h"

#include <QApplication>

namespace {

// Runs before the window is made: the user name must be in place when the
// main window loads the files.
Monitor &prepared(Monitor &monitor)
{
    QApplication::setWindowIcon(MonitorPicture(MonitorIcon::Idle));
    monitor.UserName = Monitor::PlatformUserName();
    return monitor;
}

} // namespace

Program::Program()
    : monitor(MonitorSetup{.probe = &probe})
    , window(prepared(monitor), prompter)
{
    prompter.SetParent(&window);
}
