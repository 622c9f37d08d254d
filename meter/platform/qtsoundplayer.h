#pragma once

#include "platform/soundplayer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

class QSoundEffect;

/**
 * \brief The sound player of the desktop, on QSoundEffect.
 *
 * One effect is kept per wave file (the meter has four sound settings), so
 * a sound played again does not load again, and nothing piles up where
 * there is no audio device: there an effect reports playing for ever.
 * A file that changed on disk is loaded afresh.
 */
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    void Reproduce(const QString &fichero) override;

private:
    struct Efecto {
        QSoundEffect *efecto = nullptr;
        QDateTime modificado;
    };
    QHash<QString, Efecto> m_efectos;
};
