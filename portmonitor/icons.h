#pragma once

#include <QIcon>

#include "monitor.h"

// The program's three pictures, drawn rather than loaded: idle (grey port),
// busy A (port with a green light) and busy B (the light off). The idle
// picture is the program icon.
QIcon MonitorPicture(MonitorIcon which);
