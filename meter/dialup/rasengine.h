#pragma once

#include "platform/dialupservice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Prompter;

/// Error numbers of the layer: this base plus the service's code.
inline constexpr quint32 BaseErrorRAS = 0x80040000;
/// A property that only a refresh may set.
inline constexpr quint32 PropiedadNoActualizable = 1111;

/// A failed operation of the dial-up layer: its number (BaseErrorRAS plus
/// a code), the operation, and a description.
struct FalloRAS {
    quint32 numero = 0;
    QString origen;
    QString descripcion;
};

/**
 * \brief The last error code of the dial-up layer and its text, shared by
 * every object of the layer.
 */
class RASError
{
public:
    explicit RASError(const DialUpService &servicio)
        : m_servicio(servicio)
    {
    }

    /// The text of the last code.
    QString fcnRASErrorString() const;
    quint32 ErrorNumber() const { return m_numero; }
    QString Description() const { return m_texto; }
    void Clear();
    /// Stores \a codigo as the last error, with its text.
    void Fija(quint32 codigo);

private:
    const DialUpService &m_servicio;
    quint32 m_numero = 0;
    QString m_texto;
};

/// One phonebook entry with its logon data (read from the service when
/// first asked, as the dial parameters are the slow part of a refresh).
class PhoneEntry
{
public:
    QString EntryName() const { return m_nombre; }
    qint16 Index() const { return m_indice; }
    QString UserName();
    QString Password();
    /// Whether the service reported a saved password.
    bool ContrasenaGuardada();

private:
    friend class PhoneEntries;
    void lee();
    class RASEngine *m_motor = nullptr;
    QString m_nombre;
    qint16 m_indice = 0;
    bool m_leido = false;
    DialUpService::ParametrosEntrada m_parametros;
};

/// The phonebook entries of the last refresh, in the service's order.
class PhoneEntries
{
public:
    static constexpr int Capacidad = 256;

    /// Refreshes the collection and returns its size; -1 when the refresh
    /// failed (the engine holds the failure). More entries than the
    /// capacity leave the collection as it was.
    qint16 Count();
    PhoneEntry &Item(int indice) { return m_items[indice]; }
    int Tamano() const { return int(m_items.size()); }
    /// The position of the entry named exactly \a nombre, or -1.
    qint16 BuscaEntrada(const QString &nombre);
    /// Every entry name in collection order (refreshed first).
    QStringList ListaEntradas();

    /// Writes user name and password of entry \a indice to the service (the
    /// password to the desktop's keyring). False with the failure in the engine.
    bool GuardaDatos(int indice, const QString &usuario, const QString &contrasena);

private:
    friend class RASEngine;
    explicit PhoneEntries(RASEngine &motor)
        : m_motor(motor)
    {
    }
    RASEngine &m_motor;
    QList<PhoneEntry> m_items;
};

/// One connection as the last refresh saw it.
struct Connection {
    DialUpService::Handle hRasConn = 0;
    QString EntryName;
    qint16 Index = 0;
    quint32 State = 0;
    QString DeviceType;
    QString DeviceName;
    quint8 LANA = 0;
    QString WorkstationName;
    QString IPXAddress;
    QString IPAddress;
    /// The modem's speed text, empty when unknown.
    QString Velocidad;
};

/// The active connections of the last refresh; dialing and hang-up.
class Connections
{
public:
    static constexpr int Capacidad = 256;

    /// Refreshes and returns the number of connections.
    qint16 Count();
    const Connection &Item(int indice) const { return m_items[indice]; }
    int Tamano() const { return int(m_items.size()); }
    /// The dial of AddConnection up to the progress: starts dialing
    /// \a m; \a h receives the new handle. A dial refused at once is hung
    /// up and fails.
    bool Marca(const DialUpService::Marcado &m, DialUpService::Handle &h);
    /// After the progress: refreshes and returns the connection of \a h.
    std::optional<Connection> TrasMarcar(DialUpService::Handle h);
    /// Hangs up the connection at \a indice (handle 0 when there is none).
    bool RemoveConnection(int indice);

private:
    friend class RASEngine;
    explicit Connections(RASEngine &motor)
        : m_motor(motor)
    {
    }
    bool refresca(const QString &origen);
    RASEngine &m_motor;
    QList<Connection> m_items;
};

/**
 * \brief The dial-up layer's root: the service, the entries, the
 * connections and the last error, for the whole run.
 *
 * Operations that fail return false (or -1) and leave their failure here
 * for MuestraErrorRAS(); the error code and its text stay in Error().
 */
class RASEngine
{
public:
    explicit RASEngine(DialUpService &servicio);
    RASEngine(const RASEngine &) = delete;
    RASEngine &operator=(const RASEngine &) = delete;

    DialUpService &Servicio() { return m_servicio; }
    RASError &Error() { return m_error; }
    PhoneEntries &Entradas() { return m_entradas; }
    Connections &Conexiones() { return m_conexiones; }

    /// The failure raised last and not yet reported.
    const std::optional<FalloRAS> &FalloActual() const { return m_fallo; }
    void OlvidaFallo() { m_fallo.reset(); }
    /// Stores \a codigo and raises the layer's failure for \a origen.
    bool Falla(quint32 codigo, const QString &origen);
    /// Raises a failure of our own (not a service code).
    void FallaPropio(const FalloRAS &f) { m_fallo = f; }

    /// Program end: when the meter dialed a call itself, every active
    /// connection is hung up once, the list read again after each, until
    /// none is left to hang up or a hang-up fails.
    void Termina(bool marcadoPorElMedidor);

private:
    DialUpService &m_servicio;
    RASError m_error;
    PhoneEntries m_entradas;
    Connections m_conexiones;
    std::optional<FalloRAS> m_fallo;
};

/// Shows the failure the layer raised last, by its number, and clears it.
/// Does nothing when there is none.
void MuestraErrorRAS(RASEngine &motor, Prompter &prompter);
