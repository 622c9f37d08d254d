#include "program.h"

#include "icons.h"

#include <QApplication>

namespace {

// Runs before the members that need it are made: the user name and the probe
// must be in place when the main window loads the files.
Monitor &prepared(Monitor &monitor, LinuxPortProbe &probe)
{
    QApplication::setWindowIcon(MonitorPicture(MonitorIcon::Idle));
    monitor.UserName = Monitor::PlatformUserName();
    monitor.SetProbe(&probe);
    return monitor;
}

} // namespace

Program::Program()
    : window(prepared(monitor, probe), prompter)
{
    prompter.SetParent(&window);
}
