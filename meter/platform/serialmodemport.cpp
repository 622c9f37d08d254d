#include "platform/serialmodemport.h"

#include "platform/carrierprobe.h"

#include <QSerialPort>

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

bool SerialModemPort::Abre(int puerto)
{
    Cierra();
    m_puerto->setPortName(LinuxCarrierProbe::DispositivoPuerto(puerto));
    return m_puerto->open(QIODevice::WriteOnly);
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
