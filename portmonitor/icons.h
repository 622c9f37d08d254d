#pragma once

#include <QIcon>

#include "monitor.h"

class QPainter;

// The program's three pictures, drawn rather than loaded: idle (grey port),
// busy A (port with a green light) and busy B (the light off). The idle
// picture is the program icon.
QIcon MonitorPicture(MonitorIcon which);

// Paints one of the pictures on a 32 x 32 canvas; the desktop icons are
// made from the idle one with this same drawing.
void PaintMonitorPicture(QPainter &painter, MonitorIcon which);
