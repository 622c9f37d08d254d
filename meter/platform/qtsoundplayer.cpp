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
    const QString ruta = info.absoluteFilePath();

    Efecto &e = m_efectos[ruta];
    if (e.efecto && e.modificado != info.lastModified()) {
        e.efecto->deleteLater();
        e.efecto = nullptr;
    }
    if (e.efecto) {
        if (e.efecto->status() == QSoundEffect::Ready)
            e.efecto->play();
        return; // still loading: it plays once ready; failed: nothing
    }

    // The file loads in the background and plays as soon as it is ready.
    e.efecto = new QSoundEffect(this);
    e.modificado = info.lastModified();
    QSoundEffect *efecto = e.efecto;
    connect(efecto, &QSoundEffect::statusChanged, efecto, [efecto] {
        if (efecto->status() == QSoundEffect::Ready)
            efecto->play();
    });
    efecto->setSource(QUrl::fromLocalFile(ruta));
}
