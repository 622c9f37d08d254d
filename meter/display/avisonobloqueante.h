#pragma once

#include <QString>

class IconoBandeja;
class QWidget;

/// Where a warning that must not block was shown.
enum class ViaAviso { Bandeja, Notificacion, Caja };

/**
 * Shows a warning that must not hold anything back (metering goes on while
 * it is read): as the tray icon's balloon when the icon is shown, else as a
 * notification of the desktop's freedesktop notification service on the
 * session bus, else in a box over \a padre that does not block its window
 * and closes itself when dismissed.
 */
ViaAviso AvisoNoBloqueante(
    IconoBandeja *bandeja, const QString &titulo, const QString &texto, QWidget *padre);
