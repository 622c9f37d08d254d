#pragma once

#include "platform/modemport.h"

#include <memory>

class QSerialPort;

/**
 * \brief The modem port of a Linux machine, on QSerialPort.
 *
 * COMn is the device the carrier probe reads (`$TELVORA_COMn` when set, else
 * `/dev/ttyS(n-1)`). It is opened write-only, as a raw line, and QSerialPort
 * honours the UUCP lock files, so a port another program has locked does
 * not open. Writes wait a while for the bytes to leave; a line that cannot
 * take them (held by flow control, gone) fails the write.
 */
class SerialModemPort : public ModemPort
{
public:
    SerialModemPort();
    ~SerialModemPort() override;

    bool Abre(int puerto) override;
    Fallo UltimoFallo() const override { return m_fallo; }
    QString Dispositivo(int puerto) const override;
    bool Escribe(const QByteArray &bytes) override;
    void Cierra() override;

private:
    std::unique_ptr<QSerialPort> m_puerto;
    Fallo m_fallo = Fallo::Ninguno;
};

/// What stands in the way of opening the device at \a ruta, as far as can
/// be told without opening it: Ninguno when it exists and the user may
/// read and write it.
ModemPort::Fallo ExaminaDispositivo(const QString &ruta);
