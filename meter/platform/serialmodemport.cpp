#include "platform/serialmodemport.h"

#include "platform/carrierprobe.h"

#include <QFile>
#include <QSerialPort>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// How long one write may take to leave; a few command bytes need far less
/// at any line speed.
constexpr int EsperaEscrituraMs = 2000;

} // namespace

SerialModemPort::SerialModemPort()
    : m_puerto(std::make_unique<QSerialPort>())
{
}

SerialModemPort::~SerialModemPort() = default;

ModemPort::Fallo ExaminaDispositivo(const QString &ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat st {};
    if (::stat(nativa.constData(), &st) != 0)
        return ModemPort::Fallo::NoExiste;
    if (::access(nativa.constData(), R_OK | W_OK) != 0)
        return ModemPort::Fallo::SinPermiso;
    return ModemPort::Fallo::Ninguno;
}

bool SerialModemPort::Abre(int puerto)
{
    Cierra();
    const QString ruta = Dispositivo(puerto);
    m_puerto->setPortName(ruta);
    if (m_puerto->open(QIODevice::WriteOnly)) {
        m_fallo = Fallo::Ninguno;
        return true;
    }
    // QSerialPort reports a lock held by another program and a device the
    // user may not open alike; the device itself tells them apart.
    m_fallo = ExaminaDispositivo(ruta);
    if (m_fallo == Fallo::Ninguno)
        m_fallo = Fallo::EnUso;
    return false;
}

QString SerialModemPort::Dispositivo(int puerto) const
{
    return LinuxCarrierProbe::DispositivoPuerto(puerto);
}

bool SerialModemPort::Escribe(const QByteArray &bytes)
{
    if (!m_puerto->isOpen())
        return false;
    if (m_puerto->write(bytes) != bytes.size())
        return false;
    while (m_puerto->bytesToWrite() > 0) {
        if (!m_puerto->waitForBytesWritten(EsperaEscrituraMs))
            return false;
    }
    return true;
}

void SerialModemPort::Cierra()
{
    if (m_puerto->isOpen())
        m_puerto->close();
}
