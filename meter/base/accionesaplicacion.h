#pragma once

/**
 * \brief What the connections register asks of the subsystems that start
 * calls. The application object implements it.
 */
class AccionesAplicacion
{
public:
    virtual ~AccionesAplicacion() = default;

    /// Dials the current dial-up networking connection with its logon and
    /// progress windows. Metering starts when the detection sees it up.
    virtual void MarcaConexionRAS() = 0;

    /// Starts metering a call on the current connection at once
    /// (BBS and fax connections).
    virtual void IniciaControlLlamada() = 0;

    /// Opens the phone dialer on the current voice connection.
    virtual void AbreMarcador() = 0;
};
