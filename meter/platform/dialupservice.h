#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/**
 * \brief The system's dial-up networking, as the meter sees it: the
 * phonebook entries with their logon data, dialing with a state that moves
 * step by step, the connections that are up, their status and per-protocol
 * data, hanging up and the texts of the error codes.
 *
 * Every operation that can fail returns 0 or an error code of the 600 range
 * (the texts come from ErrorString()). The questions about connections
 * answer from state the service keeps up to date by itself, so the meter
 * may ask them on every tick.
 *
 * One is always there: where no dial-up service is installed the program
 * gets a NullDialUpService, which has no entries and no connections.
 */
class DialUpService : public QObject
{
    Q_OBJECT
public:
    /// An active connection; its handle is never 0.
    using Handle = quintptr;

    /// Connection states: 0 to 21 the steps of a dial, 4096 to 4099 paused.
    static constexpr quint32 EstadoConectado = 0x2000;
    static constexpr quint32 EstadoDesconectado = 0x2001;

    /// Error codes the meter itself relies on.
    enum Codigo : quint32 {
        Correcto = 0,
        HandleInvalido = 6,
        NoSoportado = 120,
        Pendiente = 600,
        BufferPequeno = 603,
        EntradaNoEncontrada = 623,
        FalloHardware = 630,
        NoInstalado = 1911,
    };

    struct Conexion {
        Handle handle = 0;
        QString nombre; ///< the phonebook entry name
    };

    /// The logon data of a phonebook entry.
    struct ParametrosEntrada {
        QString entrada;
        QString usuario;
        QString contrasena; ///< empty unless contrasenaGuardada
        QString telefono;
        QString devolucion; ///< callback number
        QString dominio;
        bool contrasenaGuardada = false;
    };

    /// How an entry dials: device, speed, number, user name. \a marcable
    /// tells an entry the meter can dial as it stands.
    struct DatosEntrada {
        QString dispositivo;
        QString velocidad;
        QString telefono;
        bool pulsos = false;
        QString usuario;
        bool marcable = false;
        QString aviso; ///< read only: what in the stored entry keeps a dial from being followed well
    };

    /// What a dial is given. Empty phone number: the entry's own.
    struct Marcado {
        QString entrada;
        QString telefono;
        QString usuario;
        QString contrasena;
    };

    struct EstadoConexion {
        quint32 estado = 0;
        quint32 error = 0; ///< 0 while all goes well, 600 while pending
        QString dispositivo;
        QString tipoDispositivo;
    };

    /// What each network protocol negotiated on a connection; each part
    /// has its own error code, 0 when the part is there.
    struct Proyecciones {
        quint32 errorAmb = NoSoportado;
        quint8 lana = 0;
        quint32 errorNbf = NoSoportado;
        QString estacion;
        quint32 errorIpx = NoSoportado;
        QString direccionIpx;
        quint32 errorIp = NoSoportado;
        QString direccionIp;
    };

    using QObject::QObject;
    ~DialUpService() override = default;

    /// A dial-up service is installed and usable by this user.
    virtual bool Disponible() const = 0;
    /// Why it is not, in the user's words; empty when it is.
    virtual QString Aviso() const = 0;

    // --- Phonebook -------------------------------------------------------------
    /// The entry names in order into \a nombres; BufferPequeno when there
    /// are more than \a capacidad.
    virtual quint32 EnumEntries(QStringList &nombres, int capacidad) = 0;
    virtual quint32 GetEntryDialParams(const QString &entrada, ParametrosEntrada &p) = 0;
    /// Stores user name and password of an entry; \a borraContrasena
    /// forgets the saved password instead.
    virtual quint32 SetEntryDialParams(const ParametrosEntrada &p, bool borraContrasena) = 0;
    /// How entry \a nombre dials, for the entry dialog.
    virtual quint32 LeeEntrada(const QString &nombre, DatosEntrada &d) = 0;
    /// Creates or rewrites entry \a nombre, whole or not at all; on failure
    /// \a error says what could not be written and why.
    virtual quint32 EscribeEntrada(const QString &nombre, const DatosEntrada &d, QString &error) = 0;

    // --- Connections -------------------------------------------------------------
    /// Starts a dial; \a h receives its handle, also when it fails.
    /// EstadoCambiado() follows its progress.
    virtual quint32 Dial(const Marcado &m, Handle &h) = 0;
    /// The active connections, in enumeration order; empty when there are
    /// none or the enumeration failed.
    virtual QList<Conexion> EnumConnections() = 0;
    virtual quint32 GetConnectStatus(Handle h, EstadoConexion &e) = 0;
    virtual quint32 GetProjectionInfo(Handle h, Proyecciones &p) = 0;
    /// The modem's speed text of a connection ("CONNECT 33600" gives
    /// "33600"), empty when unknown.
    virtual QString Velocidad(Handle h) const = 0;
    /// Hangs up connection \a h; does not wait for the line to drop.
    virtual quint32 HangUp(Handle h) = 0;
    /// The network interface of connection \a h ("ppp0"), empty while unknown.
    virtual QString Interfaz(Handle h) const
    {
        Q_UNUSED(h);
        return {};
    }

    /// The text of an error code of the 600 range; empty when the service
    /// has none.
    virtual QString ErrorString(quint32 codigo) const = 0;

Q_SIGNALS:
    /// A connection moved to \a estado (with its error code, 0 or 600 while
    /// it goes well).
    void EstadoCambiado(DialUpService::Handle h, quint32 estado, quint32 error);
    /// The set of active connections changed.
    void ConexionesCambiadas();
    /// A link of entry \a entrada ended having moved these bytes, as the
    /// service counted them.
    void TraficoFinal(const QString &entrada, qint64 enviados, qint64 recibidos);
};

/**
 * \brief The dial-up service where none is installed: no entries, no
 * connections; dialing and entry writes answer NoInstalado.
 */
class NullDialUpService : public DialUpService
{
    Q_OBJECT
public:
    explicit NullDialUpService(QString aviso = {}, QObject *parent = nullptr);

    bool Disponible() const override { return false; }
    QString Aviso() const override { return m_aviso; }
    quint32 EnumEntries(QStringList &nombres, int) override;
    quint32 GetEntryDialParams(const QString &, ParametrosEntrada &) override { return NoInstalado; }
    quint32 SetEntryDialParams(const ParametrosEntrada &, bool) override { return NoInstalado; }
    quint32 LeeEntrada(const QString &, DatosEntrada &) override { return NoInstalado; }
    quint32 EscribeEntrada(const QString &, const DatosEntrada &, QString &) override { return NoInstalado; }
    quint32 Dial(const Marcado &, Handle &h) override;
    QList<Conexion> EnumConnections() override { return {}; }
    quint32 GetConnectStatus(Handle, EstadoConexion &) override { return HandleInvalido; }
    quint32 GetProjectionInfo(Handle, Proyecciones &) override { return HandleInvalido; }
    QString Velocidad(Handle) const override { return {}; }
    quint32 HangUp(Handle) override { return HandleInvalido; }
    QString ErrorString(quint32) const override { return {}; }

private:
    QString m_aviso;
};
