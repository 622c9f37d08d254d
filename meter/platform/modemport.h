#pragma once

#include <QByteArray>

/**
 * \brief The modem's serial port as the phone dialer uses it: opened for
 * writing, given command lines, closed again.
 *
 * Nothing is ever read from it: no answer of the modem is awaited or
 * examined. Each operation says whether it worked; the dialer decides what a
 * failure means.
 */
class ModemPort
{
public:
    virtual ~ModemPort() = default;

    /// Opens COM\a puerto for writing. False when it cannot be opened: no
    /// such device, no access, or another program holds it.
    virtual bool Abre(int puerto) = 0;
    /// Writes \a bytes exactly as given and waits until they have gone out.
    /// False when the port is not open or not all of them could be written.
    virtual bool Escribe(const QByteArray &bytes) = 0;
    /// Closes the port; nothing when it is not open.
    virtual void Cierra() = 0;
};
