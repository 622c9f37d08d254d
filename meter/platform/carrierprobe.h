#pragma once

#include <QString>
#include <QtGlobal>

/**
 * \brief Reads the modem status of a serial port, for the carrier detection.
 *
 * The meter names a port by the I/O address of its modem status register
 * (COM1 0x3FE, COM2 0x2FE, COM3 0x3EE, COM4 0x2EE) and looks only at bit 7
 * of the answer, the carrier-detect line. An address that is no port's, a
 * missing device or a device that does not answer reads as 0: no carrier.
 */
class CarrierProbe
{
public:
    /// Bit of the modem status that is set while the modem holds a carrier.
    static constexpr quint16 BitPortadora = 0x80;

    virtual ~CarrierProbe() = default;

    /// The modem status register at \a direccion; its low byte is the
    /// register's value.
    virtual quint16 Inpw(quint16 direccion) = 0;
};

/// The port number (1 to 4) whose modem status register is at \a direccion;
/// 0 when no port's is.
int PuertoDeRegistroModem(quint16 direccion);

/**
 * \brief The carrier probe of a Linux machine: the modem lines of the serial
 * device asked with TIOCMGET.
 *
 * The device of COMn is `$TELVORA_COMn` when set and not empty, otherwise
 * `/dev/ttyS(n-1)`. It is opened read-only and non-blocking, never as the
 * controlling terminal, only for the question, and its line settings are
 * left as they are.
 */
class LinuxCarrierProbe : public CarrierProbe
{
public:
    quint16 Inpw(quint16 direccion) override;

    /// The device path of COM\a puerto (1 to 4).
    static QString DispositivoPuerto(int puerto);
};
