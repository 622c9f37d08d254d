#pragma once

#include <QString>
#include <QtGlobal>

/// The error codes of the pppd service, in the 600 range as the dial-up
/// layer expects; TextoErrorPppd() has a text for each.
namespace CodigoPppd {
inline constexpr quint32 PuertoNoEncontrado = 615;
inline constexpr quint32 SinDeposito = 624;        ///< no keyring answers: the password was not saved
inline constexpr quint32 DepositoCancelado = 634;  ///< the keyring's prompt was dismissed: not saved
inline constexpr quint32 EntradaIncorrecta = 625;
inline constexpr quint32 EscrituraFallida = 626;   ///< the peer file could not be written
inline constexpr quint32 EntradaSinOpciones = 627; ///< no `plugin passwordfd.so` or `linkname`
inline constexpr quint32 ConexionCerrada = 628;
inline constexpr quint32 CorteRemoto = 629;
inline constexpr quint32 ModemNoResponde = 630;
inline constexpr quint32 CorteUsuario = 631;
inline constexpr quint32 ContrasenaLarga = 632; ///< longer than pppd reads (LargoMaximoContrasena)
inline constexpr quint32 PuertoOcupado = 633;
inline constexpr quint32 SinPermiso = 649;
inline constexpr quint32 ErrorModem = 651;
inline constexpr quint32 ConexionPerdida = 668;
inline constexpr quint32 LineaOcupada = 676;
inline constexpr quint32 SinRespuesta = 678;
inline constexpr quint32 SinPortadora = 679;
inline constexpr quint32 SinTono = 680;
inline constexpr quint32 AutenticacionRechazada = 691;
inline constexpr quint32 SinPppNucleo = 711;
inline constexpr quint32 NegociacionFallida = 718;
inline constexpr quint32 ProtocoloNoConfigurado = 731;
/// The most bytes of a password (in UTF-8) that pppd reads: its secrets
/// hold 256 bytes with the closing NUL.
inline constexpr int LargoMaximoContrasena = 255;
} // namespace CodigoPppd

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
    /// What the link moved, from pppd's closing "Sent N bytes, received M
    /// bytes."; -1 until that line is read.
    qint64 BytesEnviados() const { return m_enviados; }
    qint64 BytesRecibidos() const { return m_recibidos; }

private:
    bool Pasa(quint32 estado);

    quint32 m_estado = 0;
    quint32 m_pista = 0;
    bool m_marcado = false;   // the dial command was sent
    bool m_respuesta = false; // the modem answered something
    bool m_conectado = false;
    QString m_dispositivo, m_interfaz, m_velocidad, m_ip;
    qint64 m_enviados = -1;
    qint64 m_recibidos = -1;
};

/// The error code of a pppd that ended with \a salida after the lines in
/// \a lectura; 0 for a clean end of a link that was up.
quint32 CodigoSalidaPppd(int salida, const LecturaPppd &lectura);

/// Our text for an error code of the dial-up service; empty for a code we
/// do not use.
QString TextoErrorPppd(quint32 codigo);
