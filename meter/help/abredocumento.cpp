#include "help/abredocumento.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void AbreDocumento(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return;
    // A relative path is taken from the current directory.
    QDesktopServices::openUrl(QUrl::fromUserInput(texto, QDir::currentPath(), QUrl::AssumeLocalFile));
}
