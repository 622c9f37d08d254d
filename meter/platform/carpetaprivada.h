#pragma once

#include <QString>

/**
 * Creates folder \a ruta and each missing folder above it readable by their
 * owner only (0700), as the store's and the logs' folders are; folders that
 * exist keep their modes. True when \a ruta is a folder afterwards; errno
 * tells why not.
 */
bool CreaCarpetaPrivada(const QString &ruta);
