#pragma once

#include "dialup/ficheropeer.h"
#include "dialup/lineaspppd.h"
#include "platform/dialupservice.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;
class SecretStore;

/**
 * \brief Dial-up networking on pppd.
 *
 * - Phonebook: the readable peer files of the peers folder, in name order.
 *   User name and password saved with "Guardar contraseña" live in the
 *   desktop's keyring (SecretStore), one item per entry; the user name
 *   otherwise comes from the peer file's `user` option.
 * - A dial runs `pppd call NAME nodetach user USER passwordfd N`: the
 *   password goes over a pipe on descriptor N, never on a command line, in
 *   the environment or in a file. The peer file carries `plugin
 *   passwordfd.so` and `linkname`, which pppd allows only there.
 * - Connections: this program's dials, followed through pppd's output, and
 *   every link that announces itself in the run folder (ppp-NAME.pid, with
 *   the pid and the interface). The folder is watched and the interfaces
 *   followed through the kernel's link notices, so the questions of the
 *   metering tick answer from kept state and never look at a file.
 * - Handles are pppd's process ids; hang-up is SIGTERM.
 */
class PppdDialUpService : public DialUpService
{
    Q_OBJECT
public:
    struct Rutas {
        QString pppd;                                   ///< the pppd to run
        QString peers = QStringLiteral("/etc/ppp/peers"); ///< the phonebook
        QString run = QStringLiteral("/run");           ///< where links announce themselves
    };

    PppdDialUpService(const Rutas &rutas, SecretStore &secretos, QObject *parent = nullptr);
    ~PppdDialUpService() override;

    /// The folders of pppd's files: $TELVORA_PPP_PEERS and $TELVORA_PPP_RUN
    /// when set, else the system's.
    static Rutas RutasPorDefecto(const QString &pppd);

    /// Whether a network interface is up; getifaddrs() unless a test sets it.
    std::function<bool(const QString &)> InterfazActiva;

    bool Disponible() const override { return true; }
    QString Aviso() const override { return {}; }
    quint32 EnumEntries(QStringList &nombres, int capacidad) override;
    quint32 GetEntryDialParams(const QString &entrada, ParametrosEntrada &p) override;
    quint32 SetEntryDialParams(const ParametrosEntrada &p, bool borraContrasena) override;
    quint32 LeeEntrada(const QString &nombre, DatosEntrada &d) override;
    /// Written aside and renamed over the peer file; where the peers folder
    /// is not the user's to write, through pkexec.
    quint32 EscribeEntrada(const QString &nombre, const DatosEntrada &d, QString &error) override;
    quint32 Dial(const Marcado &m, Handle &h) override;
    QList<Conexion> EnumConnections() override;
    quint32 GetConnectStatus(Handle h, EstadoConexion &e) override;
    quint32 GetProjectionInfo(Handle h, Proyecciones &p) override;
    QString Velocidad(Handle h) const override;
    quint32 HangUp(Handle h) override;
    QString Interfaz(Handle h) const override;
    QString ErrorString(quint32 codigo) const override;

    /// The peer file of \a entrada, read; false when there is none.
    bool LeePeerEntrada(const QString &entrada, FicheroPeer &datos) const;
    /// The program that writes a peer file with the administrator's
    /// rights; pkexec unless a test sets another.
    QString Elevador = QStringLiteral("pkexec");
    QString RutaEntrada(const QString &entrada) const;
    const Rutas &Carpetas() const { return m_rutas; }

    /// Reads the run folder and the interfaces again (what the watches do).
    void Actualiza();

private:
    struct Enlace {
        Handle handle = 0;
        QString nombre;
        quint32 estado = 0;
        quint32 error = 0;
        QString dispositivo;
        QString interfaz;
        QString velocidad;
        QString ip;
        bool propio = false;     ///< dialed by this program
        bool anunciado = false;  ///< has its pid file
        QPointer<QProcess> proceso;
        LecturaPppd lectura;
    };

    Enlace *busca(Handle h);
    const Enlace *busca(Handle h) const;
    void leeSalida(Handle h);
    void terminado(Handle h, int salida);
    void vigilaRun();
    void abreAvisosRed();
    quint32 estadoAnunciado(const Enlace &e) const;
    void cambia(Enlace &e, quint32 estado, quint32 error);
    QString claveSecreto(const QString &entrada) const { return QStringLiteral("entrada/") + entrada; }

    Rutas m_rutas;
    SecretStore &m_secretos;
    QList<Enlace> m_enlaces;
    /// Dials that ended: their last status stays readable until hung up.
    QHash<Handle, EstadoConexion> m_terminados;
    QFileSystemWatcher *m_vigia = nullptr;
    QSocketNotifier *m_avisosRed = nullptr;
    int m_socketRed = -1;
};

/**
 * The dial-up service of this machine: pppd where the user may run it,
 * else a NullDialUpService that tells why (not installed, or installed but
 * not runnable by this user).
 */
std::unique_ptr<DialUpService> CreaServicioRAS(SecretStore &secretos);
