/*
 * Recurses up to the nearest existing folder, then makes the missing ones downwards.
 */
#include "platform/carpetaprivada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

bool CreaCarpetaPrivada(const QString &ruta)
{
    const QString absoluta = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    if (QFileInfo(absoluta).isDir())
        return true;
    const QString padre = QFileInfo(absoluta).path();
    if (padre != absoluta && !CreaCarpetaPrivada(padre))
        return false;
    // EEXIST covers another process creating it first; the isDir check then turns a plain file
    // into ENOTDIR.
    if (::mkdir(QFile::encodeName(absoluta).constData(), 0700) == 0 || errno == EEXIST)
        return QFileInfo(absoluta).isDir() || (errno = ENOTDIR, false);
    return false;
}
