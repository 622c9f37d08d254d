#include "platform/qtsoundplayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent)
    : QObject(parent)
{
}

void QtSoundPlayer::Reproduce(const QString &fichero)
{
    const QFileInfo info(fichero);
    if (fichero.isEmpty() || !info.isFile() || !info.isReadable())
        return;

    auto *efecto = new QSoundEffect(this);
    // The file loads in the background; it plays as soon as it is ready and
    // the effect goes away when it has finished or could not be loaded.
    connect(efecto, &QSoundEffect::statusChanged, efecto, [efecto] {
        switch (efecto->status()) {
        case QSoundEffect::Ready:
            efecto->play();
            break;
        case QSoundEffect::Error:
            efecto->deleteLater();
            break;
        default:
            break;
        }
    });
    connect(efecto, &QSoundEffect::playingChanged, efecto, [efecto] {
        if (!efecto->isPlaying() && efecto->status() == QSoundEffect::Ready)
            efecto->deleteLater();
    });
    efecto->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}
