/*
 * Answers a read of a modem status register by asking the Linux serial driver: the address becomes
 * a port number, the number a device path, and the state of the device's modem lines comes back as
 * one bit. The device is opened and closed on each call, so nothing is held between two readings.
 */
#include "platform/carrierprobe.h"

#include <QFile>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

int PuertoDeRegistroModem(quint16 direccion)
{
    switch (direccion) {
    case 0x3F8 + 6:
        return 1;
    case 0x2F8 + 6:
        return 2;
    case 0x3E8 + 6:
        return 3;
    case 0x2E8 + 6:
        return 4;
    default:
        return 0;
    }
}

QString LinuxCarrierProbe::DispositivoPuerto(int puerto)
{
    const QByteArray variable = "TELVORA_COM" + QByteArray::number(puerto);
    const QString propio = qEnvironmentVariable(variable.constData());
    if (!propio.isEmpty())
        return propio;
    return QStringLiteral("/dev/ttyS%1").arg(puerto - 1);
}

quint16 LinuxCarrierProbe::Inpw(quint16 direccion)
{
    const int puerto = PuertoDeRegistroModem(direccion);
    if (puerto == 0)
        return 0;
    const QByteArray ruta = QFile::encodeName(DispositivoPuerto(puerto));
    // O_NONBLOCK keeps the open from waiting for a carrier, whose absence is a normal answer here.
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int lineas = 0;
    const bool leido = ::ioctl(fd, TIOCMGET, &lineas) == 0;
    ::close(fd);
    if (!leido)
        return 0;
    return (lineas & TIOCM_CAR) ? BitPortadora : 0;
}
