/*
 * Reads the environment afresh on each call; the returned folder may not exist yet.
 */
#include "platform/carpetasxdg.h"

#include <QDir>

QString CarpetaXdg(const char *variable, const QString &bajoHogar)
{
    const QString valor = qEnvironmentVariable(variable);
    if (!valor.isEmpty() && QDir::isAbsolutePath(valor))
        return valor;
    return QDir::homePath() + u'/' + bajoHogar;
}
