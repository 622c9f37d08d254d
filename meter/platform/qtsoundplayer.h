#pragma once

#include "platform/soundplayer.h"

#include <QObject>

/**
 * \brief The sound player of the desktop: one QSoundEffect per sound,
 * deleted once it has played or failed to load.
 */
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    void Reproduce(const QString &fichero) override;
};
