#pragma once

#include <QIcon>
#include <QString>

/// The picture \a nombre of the program's resources (":/icons/NOMBRE.svg").
inline QIcon IconoRecurso(const char *nombre)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(nombre)));
}
