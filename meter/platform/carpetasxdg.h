#pragma once

#include <QString>

/**
 * The user's XDG base folder named by \a variable ("XDG_CONFIG_HOME",
 * "XDG_DATA_HOME"): its value when that is an absolute path, else
 * \a bajoHogar (".config", ".local/share") below the home folder. Unset,
 * empty and relative values are ignored alike, as the XDG rules ask; Qt's
 * QStandardPaths takes a relative value as it stands. No trailing slash.
 */
QString CarpetaXdg(const char *variable, const QString &bajoHogar);
