#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * \brief The system's dial-up networking, as the meter sees it.
 *
 * This is the part the call detection needs: the connections that are up,
 * in the order the system lists them, with their entry names, the state of
 * one connection, and hanging one up. A failing question answers as if no
 * connection were there.
 */
class DialUpService
{
public:
    /// An active connection; its handle is never 0.
    using Handle = quintptr;

    /// The state of a connection that is fully connected.
    static constexpr quint32 EstadoConectado = 0x2000;

    struct Conexion {
        Handle handle = 0;
        QString nombre; ///< the phonebook entry name
    };

    virtual ~DialUpService() = default;

    /// The active connections, in enumeration order; empty when there are
    /// none or the enumeration failed.
    virtual QList<Conexion> EnumConnections() = 0;
    /// The state of connection \a h into \a estado; false when it cannot
    /// be read (the connection is gone, or the question failed).
    virtual bool GetConnectStatus(Handle h, quint32 &estado) = 0;
    /// Hangs up connection \a h; false when that failed.
    virtual bool HangUp(Handle h) = 0;
};
