#pragma once

#include "linuxportprobe.h"
#include "monitor.h"
#include "qtprompter.h"
#include "tprincipal.h"

/**
 * \brief OvrelMon put together: the monitor state for the user who runs it,
 * the Linux port probe, the message boxes and the main window (which loads
 * the files of the working directory as it is made).
 */
struct Program {
    Program();
    LinuxPortProbe probe;
    Monitor monitor;
    QtPrompter prompter;
    TPrincipal window;
};
