#pragma once

#include <QByteArray>
#include <QString>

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
    /// Why the last Abre() failed.
    enum class Fallo {
        Ninguno,    ///< it opened
        NoExiste,   ///< there is no such device
        SinPermiso, ///< the device exists but the user may not open it
        EnUso,      ///< it exists and may be opened, but another program holds it
    };

    virtual ~ModemPort() = default;

    /// Opens COM\a puerto for writing. False when it cannot be opened: no
    /// such device, no access, or another program holds it.
    virtual bool Abre(int puerto) = 0;
    /// Why the last Abre() failed; Ninguno after one that worked.
    virtual Fallo UltimoFallo() const = 0;
    /// The device COM\a puerto stands for, to name it to the user.
    virtual QString Dispositivo(int puerto) const = 0;
    /// Writes \a bytes exactly as given and waits until they have gone out.
    /// False when the port is not open or not all of them could be written.
    virtual bool Escribe(const QByteArray &bytes) = 0;
    /// Closes the port; nothing when it is not open.
    virtual void Cierra() = 0;
};
