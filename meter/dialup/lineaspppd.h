#pragma once

#include <QString>
#include <QtGlobal>

/**
 * \brief Follows one dial through the lines pppd and its connect script
 * (chat) print: the dial's state, the device, the interface, the modem's
 * speed, the local address, and what went wrong when it did.
 *
 * States are those of DialUpService: 0 opening the port, 1 port open,
 * 2 connecting to the device, 3 device connected, 4 all devices connected,
 * 5 authenticating, 14 authenticated, 8192 connected, 8193 disconnected.
 * They only move forward, but for 8193.
 */
class LecturaPppd
{
public:
    /// Reads one line; true when the state changed.
    bool Lee(const QString &linea);

    quint32 Estado() const { return m_estado; }
    QString Dispositivo() const { return m_dispositivo; }
    QString Interfaz() const { return m_interfaz; }
    QString Velocidad() const { return m_velocidad; }
    QString DireccionIp() const { return m_ip; }
    /// The error the lines point to (busy, no dial tone...), 0 when none.
    quint32 Pista() const { return m_pista; }
    /// The link was up at some point.
    bool EstuvoConectado() const { return m_conectado; }

private:
    bool Pasa(quint32 estado);

    quint32 m_estado = 0;
    quint32 m_pista = 0;
    bool m_marcado = false;   // the dial command was sent
    bool m_respuesta = false; // the modem answered something
    bool m_conectado = false;
    QString m_dispositivo, m_interfaz, m_velocidad, m_ip;
};

/// The error code of a pppd that ended with \a salida after the lines in
/// \a lectura; 0 for a clean end of a link that was up.
quint32 CodigoSalidaPppd(int salida, const LecturaPppd &lectura);

/// Our text for an error code of the dial-up service; empty for a code we
/// do not use.
QString TextoErrorPppd(quint32 codigo);
