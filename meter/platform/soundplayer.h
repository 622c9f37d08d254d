#pragma once

#include <QString>

/**
 * \brief Plays a wave file without waiting for it.
 *
 * Reproduce() returns at once and the sound runs alongside. A file that is
 * missing or cannot be played plays nothing, and nothing is reported: a
 * sound is a courtesy, never a reason to interrupt the metering.
 */
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void Reproduce(const QString &fichero) = 0;
};
