#pragma once

/**
 * \brief What the connections register asks of the application and of the
 * subsystems that start calls. The application object implements it.
 */
class AccionesAplicacion
{
public:
    virtual ~AccionesAplicacion() = default;

    /**
     * Ends the program the ordinary way: closes every window, saves the
     * settings when saving at exit is switched on, and quits. Asked when the
     * user refuses the sample tariff while no tariff exists. The caller
     * stops what it was doing when this returns.
     */
    virtual void SalidaPrograma() = 0;

    /// Dials the current dial-up networking connection with its logon and
    /// progress windows. Metering starts when the detection sees it up.
    virtual void MarcaConexionRAS() = 0;

    /// Starts metering a call on the current connection at once
    /// (BBS and fax connections).
    virtual void IniciaControlLlamada() = 0;

    /// Opens the phone dialer on the current voice connection.
    virtual void AbreMarcador() = 0;
};
