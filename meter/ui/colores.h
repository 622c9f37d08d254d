#pragma once

#include <QColor>

/// The settings keep colours as 0x00BBGGRR numbers (red in the low byte);
/// these turn them into Qt's colours and back.
quint32 ColorABGR(const QColor &c);
QColor BGRAColor(quint32 bgr);
