#pragma once

#include "base/configuracion.h"
#include "platform/modemport.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Medidor;
class Prompter;
class RegistroConexiones;

/**
 * \brief The phone dialer's rules: the number and tariff chosen for the
 * current voice connection, the modem commands that dial it, the start of
 * metering when the user talks, and the line let go afterwards.
 *
 * It works on RegistroConexiones::ConexionActual and on the dialing method
 * of the settings (`MarcarPor`, 0 tone, 1 pulse, stored with the next
 * settings save), which it reads from the settings and changes through
 * their door. Dialing always goes through the serial port of
 * `PuertoCOM`: Linux's dial-up service does not dial voice calls.
 *
 * Each command goes out as one line: its text, CR, then CR LF ("ATZ" is
 * A T Z CR CR LF). The modem is reset and taken on line ("ATZ", "ATO"),
 * then, more than two seconds later, given the number ("ATDT" or "ATDP");
 * once the talk window has closed it hangs up and is reset ("ATH", "ATZ").
 * Nothing is read back.
 *
 * The number is written into a modem command, so only the characters a
 * modem dials are sent: digits, `*`, `#`, `,`, blanks, `-`, `(`, `)`, `+`
 * and the dial modifiers W, P and T (either case). Anything else (a CR, a
 * `;`, another command) is refused before the port is touched.
 */
class Marcador
{
public:
    /// What dialing needs of the window it runs from.
    struct Ventana {
        /// Waits until more than \a ms milliseconds have passed, letting
        /// window events and the metering timer run; false when the user
        /// closed the dialer meanwhile.
        std::function<bool(int ms)> Espera;
        /// The hourglass pointer on or off.
        std::function<void(bool espera)> CursorEspera;
        /// The talk window, shown once the number is dialed; it returns
        /// when the user has talked or hung up.
        std::function<void()> Conversacion;
    };

    /// What "&Marcar" came to.
    enum class Resultado {
        Marcado,        ///< dialed; the talk window ran and the line was let go
        PuertoOcupado,  ///< the port did not open or take the first commands: nothing dialed
        NumeroNoValido, ///< the number was refused: nothing written
        Cancelado,      ///< the dialer was closed before the number went out; the line was let go
    };

    /// The gap between taking the modem on line and dialing.
    static constexpr int PausaMarcadoMs = 2000;

    /// \a config is the settings record read; \a cambia the door its changes go through.
    Marcador(RegistroConexiones &conexiones, const Configuracion &config, CambioConfiguracion cambia,
        ModemPort &modem, Prompter &prompter);

    /// The number the dialer opens with: the connection's, without
    /// surrounding blanks (a stored single blank is no number).
    QString NumeroInicial() const;
    /**
     * The number box changed to \a texto. A text that is not empty becomes
     * the connection's number; an empty one leaves the last number there.
     * True when "&Marcar" can be pressed: the text is not empty.
     */
    bool CambiaNumero(const QString &texto);
    /// The tariff list was left (or an entry picked) with \a tarifa
    /// selected; "" when none is.
    void CambiaTarifa(const QString &tarifa);
    /// "Tonos" (0) or "Impulsos" (1) was clicked: the settings are handed
    /// the method when it differs from theirs.
    void CambiaMarcarPor(int indice);

    /**
     * What the user is told when COM\a puerto (the device \a dispositivo)
     * could not be used: a missing device is named with where to choose
     * another port, a device the user may not open with the group that
     * gives access, and a port another program holds (or one that took no
     * commands) with text 1501.
     */
    static QString TextoFalloPuerto(ModemPort::Fallo fallo, int puerto, const QString &dispositivo);

    /// True when \a numero holds only characters a modem dials.
    static bool NumeroMarcable(const QString &numero);
    /// The bytes of one command line.
    static QByteArray LineaOrden(const QByteArray &orden);

    /**
     * "&Marcar" with \a numero: refuses a number that is not dialable (with
     * a message), resets the modem and takes it on line, waits, dials, runs
     * the talk window, and lets the line go. A port that cannot be opened
     * or written dials nothing and says why (TextoFalloPuerto()).
     */
    Resultado Marca(const QString &numero, const Ventana &ventana);

    /**
     * "&Hablar": stores the connection with the number and tariff chosen,
     * loads it again with its tariff's band for now, and starts metering
     * the call on \a medidor (none: only stores and loads). A store that
     * refuses the record is said once the call is metered, which then runs
     * on the number and tariff stored before.
     */
    void Habla(Medidor *medidor);

    /// Hangs the modem up and resets it; errors are of no consequence now.
    void LiberaLinea();

private:
    void AvisaPuertoOcupado(ModemPort::Fallo fallo);

    RegistroConexiones &m_conexiones;
    const Configuracion &m_config;
    CambioConfiguracion m_cambia;
    ModemPort &m_modem;
    Prompter &m_prompter;
};
