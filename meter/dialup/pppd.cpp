/*
 * Runs dial-up links through pppd: peer files serve as the phonebook, each dial is a child pppd,
 * and m_enlaces holds the links that the status questions read. Two sources feed that list:
 * leeSalida() parses the output of own dials, and Actualiza() merges the pid files of the run
 * folder with the state of the interfaces. Both report through cambia(). An own dial leaves the
 * list in terminado(), which keeps its last status in m_terminados unless HangUp() asked for the
 * end. Slots may call back into the service, so a pointer into m_enlaces must be fetched again
 * with busca() after a signal.
 */
#include "dialup/pppd.h"

#include "base/sistema.h"
#include "base/textos.h"
#include "dialup/ficheropeer.h"
#include "platform/secretstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace CodigoPppd;

const QString TipoModem = QStringLiteral("modem");

/// The IPv4 address of interface \a nombre and whether it is up.
bool LeeInterfaz(const QString &nombre, QString *direccion)
{
    ifaddrs *lista = nullptr;
    // On failure, and when the interface has no IPv4 address, *direccion keeps what the caller put
    // there; GetProjectionInfo() relies on this for its fallback.
    if (getifaddrs(&lista) != 0)
        return false;
    bool activa = false;
    const QByteArray n = nombre.toLocal8Bit();
    // getifaddrs() gives one node per address, so the same name can come several times. The loop
    // must not stop at the first match, which may carry the flags but no IPv4 address.
    for (const ifaddrs *i = lista; i; i = i->ifa_next) {
        if (!i->ifa_name || n != i->ifa_name)
            continue;
        // Both flags are needed: IFF_UP alone only says that the interface was enabled, not that
        // it is operational.
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING))
            activa = true;
        if (direccion && i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
            char texto[INET_ADDRSTRLEN] = {};
            const auto *a = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
            if (inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto))
                *direccion = QString::fromLatin1(texto);
        }
    }
    freeifaddrs(lista);
    return activa;
}

QString UsuarioSistema()
{
    // The effective user is the one whose rights decide whether pppd can be run; the fixed word
    // below stands in when the account has no name to show.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("USUARIO");
}

} // namespace

PppdDialUpService::Rutas PppdDialUpService::RutasPorDefecto(const QString &pppd)
{
    Rutas r;
    r.pppd = pppd;
    // A variable that is set but empty counts as unset, so the default in Rutas stays.
    if (const QString p = qEnvironmentVariable("TELVORA_PPP_PEERS"); !p.isEmpty())
        r.peers = p;
    if (const QString p = qEnvironmentVariable("TELVORA_PPP_RUN"); !p.isEmpty())
        r.run = p;
    return r;
}

PppdDialUpService::PppdDialUpService(const Rutas &rutas, SecretStore &secretos, QObject *parent)
    : DialUpService(parent)
    , InterfazActiva([](const QString &i) { return LeeInterfaz(i, nullptr); })
    , m_rutas(rutas)
    , m_secretos(secretos)
{
    // The watches are set before the first reading, so that a link announced in between still
    // triggers another Actualiza().
    vigilaRun();
    abreAvisosRed();
    Actualiza();
}

PppdDialUpService::~PppdDialUpService()
{
    // Dials still running are not ours to end here: the engine hangs them
    // up at program end when it must. Their processes are let go.
    for (Enlace &e : m_enlaces)
        if (e.proceso) {
            // The process is a child object of this service, and destroying a running QProcess
            // kills its program. Taking away the parent keeps the call alive; disconnecting first
            // keeps leeSalida() and terminado() from being called on a destroyed service.
            e.proceso->disconnect(this);
            e.proceso->setParent(nullptr);
        }
    if (m_socketRed >= 0)
        ::close(m_socketRed);
}

void PppdDialUpService::vigilaRun()
{
    m_vigia = new QFileSystemWatcher(this);
    // Without the folder nothing is watched, and one created later is not added; Actualiza() still
    // reads it whenever a network notice or a dial calls it.
    if (QFileInfo(m_rutas.run).isDir())
        m_vigia->addPath(m_rutas.run);
    connect(m_vigia, &QFileSystemWatcher::directoryChanged, this, &PppdDialUpService::Actualiza);
}

void PppdDialUpService::abreAvisosRed()
{
    // The kernel tells of interfaces that go up or down and of addresses
    // given to them: a link announced by another program becomes connected
    // without any file changing.
    m_socketRed = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    // Without this socket the service still works, but then only run folder changes, dials and
    // pppd's output update the links.
    if (m_socketRed < 0)
        return;
    sockaddr_nl sa = {};
    sa.nl_family = AF_NETLINK;
    sa.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (::bind(m_socketRed, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        ::close(m_socketRed);
        // Marks the socket as closed, so that the destructor does not close the same number again,
        // which could by then belong to another file.
        m_socketRed = -1;
        return;
    }
    m_avisosRed = new QSocketNotifier(m_socketRed, QSocketNotifier::Read, this);
    connect(m_avisosRed, &QSocketNotifier::activated, this, [this] {
        char buffer[8192];
        // The notices are only a wake-up and their content is dropped. The socket is non-blocking,
        // so recv() returns -1 once the queue is empty, and a burst of notices costs a single
        // Actualiza().
        while (::recv(m_socketRed, buffer, sizeof buffer, 0) > 0) {
        }
        Actualiza();
    });
}

quint32 PppdDialUpService::estadoAnunciado(const Enlace &e) const
{
    // A link whose pid file names no interface cannot be checked and stays at the announced state.
    if (!e.interfaz.isEmpty() && InterfazActiva && InterfazActiva(e.interfaz))
        return EstadoConectado;
    // Announced, so the devices are connected; the network is not up yet.
    return 4;
}

void PppdDialUpService::cambia(Enlace &e, quint32 estado, quint32 error)
{
    // Actualiza() runs on each notice, mostly with nothing new; without this test listeners would
    // get the same state again each time.
    if (e.estado == estado && e.error == error)
        return;
    e.estado = estado;
    e.error = error;
    // Must stay the last step: a slot may change m_enlaces and leave e dangling.
    Q_EMIT EstadoCambiado(e.handle, estado, error);
}

void PppdDialUpService::Actualiza()
{
    struct Anuncio {
        Handle pid;
        QString nombre;
        QString interfaz;
    };
    QList<Anuncio> anuncios;
    const QDir run(m_rutas.run);
    QStringList ficheros = run.entryList({QStringLiteral("ppp-*.pid")}, QDir::Files);
    std::sort(ficheros.begin(), ficheros.end());
    for (const QString &f : ficheros) {
        QFile fichero(run.filePath(f));
        if (!fichero.open(QIODevice::ReadOnly))
            continue;
        // The first line is the pid and the second the interface: "1234\nppp0\n" gives 1234 and
        // ppp0. A file with only the first line gives an empty interface, which a later reading
        // can fill in.
        const QList<QByteArray> lineas = fichero.read(4096).split('\n');
        bool ok = false;
        // Signal 0 delivers nothing and only tests the pid. Just ESRCH drops the file; EPERM means
        // that the process exists but belongs to another user, such as root, so its link counts.
        const qint64 pid = lineas.value(0).trimmed().toLongLong(&ok);
        // A pid file left by a pppd that is gone is no link.
        if (!ok || pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            continue;
        // Cuts "ppp-" and ".pid", eight characters in all: "ppp-Casa.pid" has 12, so mid(4, 4)
        // leaves "Casa".
        anuncios.append({Handle(pid), f.mid(4, f.size() - 8), QString::fromLocal8Bit(lineas.value(1).trimmed())});
    }

    bool cambioLista = false;
    // Links that stopped announcing themselves are gone, but our own dials,
    // which end through their process.
    for (qsizetype i = m_enlaces.size() - 1; i >= 0; --i) {
        // The loop runs backwards so that removeAt() shifts only links already visited.
        Enlace &e = m_enlaces[i];
        const bool sigue = std::any_of(anuncios.cbegin(), anuncios.cend(), [&](const Anuncio &a) { return a.pid == e.handle; });
        if (!sigue && !e.propio) {
            m_enlaces.removeAt(i);
            cambioLista = true;
        } else {
            e.anunciado = sigue;
        }
    }
    for (const Anuncio &a : anuncios) {
        // An own dial is found here by its pid, so its pid file marks the existing link instead of
        // adding a second one.
        Enlace *e = busca(a.pid);
        if (!e) {
            Enlace nuevo;
            nuevo.handle = a.pid;
            nuevo.nombre = a.nombre;
            nuevo.anunciado = true;
            m_enlaces.append(nuevo);
            e = &m_enlaces.last();
            cambioLista = true;
        }
        // Only fills a gap: an interface already known, perhaps from pppd's own output, is not
        // replaced.
        if (e->interfaz.isEmpty())
            e->interfaz = a.interfaz;
    }
    // By handle: a slot of the signal may open a box whose events change the list.
    QList<Handle> handles;
    for (const Enlace &e : std::as_const(m_enlaces))
        handles << e.handle;
    for (const Handle h : handles) {
        // Looked up afresh on each turn, since a slot run by the previous cambia() may have
        // removed this link or moved the list in memory.
        Enlace *e = busca(h);
        if (!e || !e->anunciado)
            continue;
        const quint32 anunciado = estadoAnunciado(*e);
        // Links of other programs have no output to follow, so the announcement sets their state
        // in both directions. For an own dial it can only raise the state to EstadoConectado; the
        // lower steps come from leeSalida().
        if (!e->propio)
            cambia(*e, anunciado, 0);
        else if (anunciado == EstadoConectado && e->estado < EstadoConectado)
            cambia(*e, EstadoConectado, 0);
    }
    // Emitted once, after all additions and removals, so a slot that asks for the list sees it
    // complete.
    if (cambioLista)
        Q_EMIT ConexionesCambiadas();
}

PppdDialUpService::Enlace *PppdDialUpService::busca(Handle h)
{
    for (Enlace &e : m_enlaces)
        if (e.handle == h)
            return &e;
    return nullptr;
}

const PppdDialUpService::Enlace *PppdDialUpService::busca(Handle h) const
{
    for (const Enlace &e : m_enlaces)
        if (e.handle == h)
            return &e;
    return nullptr;
}

QString PppdDialUpService::RutaEntrada(const QString &entrada) const
{
    return QDir(m_rutas.peers).filePath(entrada);
}

bool PppdDialUpService::LeePeerEntrada(const QString &entrada, FicheroPeer &datos) const
{
    // The name becomes part of a path, so it is checked before any file is touched.
    if (!NombreEntradaValido(entrada))
        return false;
    QFile f(RutaEntrada(entrada));
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // At most 1 MiB is read (1 << 20 is 1048576 bytes); anything beyond is ignored.
    datos = LeePeer(f.read(1 << 20));
    return true;
}

// --- Phonebook ------------------------------------------------------------------

quint32 PppdDialUpService::EnumEntries(QStringList &nombres, int capacidad)
{
    QStringList todos;
    const QFileInfoList ficheros = QDir(m_rutas.peers).entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QFileInfo &f : ficheros)
        if (NombreEntradaValido(f.fileName()))
            todos << f.fileName();
    // With capacity 256, 256 names pass and 257 fail. On failure nombres is left untouched, with
    // no partial list.
    if (todos.size() > capacidad)
        return BufferPequeno;
    std::sort(todos.begin(), todos.end());
    nombres = todos;
    return Correcto;
}

quint32 PppdDialUpService::GetEntryDialParams(const QString &entrada, ParametrosEntrada &p)
{
    FicheroPeer f;
    if (!LeePeerEntrada(entrada, f))
        return EntradaNoEncontrada;
    p = ParametrosEntrada();
    p.entrada = entrada;
    p.usuario = f.usuario;
    p.telefono = f.telefono;
    QString guardado;
    // The stored user name wins over the peer file's, which also remains the default if the item
    // lacks one. When the store gives nothing, for whatever reason, the call still succeeds with
    // the peer file's user and contrasenaGuardada false.
    if (m_secretos.Lee(claveSecreto(entrada), guardado) == SecretStore::Resultado::Hecho) {
        const QJsonObject o = QJsonDocument::fromJson(guardado.toUtf8()).object();
        p.usuario = o.value(QLatin1String("usuario")).toString(p.usuario);
        p.contrasena = o.value(QLatin1String("contrasena")).toString();
        p.contrasenaGuardada = true;
    }
    return Correcto;
}

quint32 PppdDialUpService::SetEntryDialParams(const ParametrosEntrada &p, bool borraContrasena)
{
    FicheroPeer f;
    if (!LeePeerEntrada(p.entrada, f))
        return EntradaNoEncontrada;
    SecretStore::Resultado r;
    if (borraContrasena) {
        r = m_secretos.Borra(claveSecreto(p.entrada));
        // Nothing to delete is the wanted result, so it counts as success. User name and password
        // share one item, so deleting it also brings back the peer file's user name.
        if (r == SecretStore::Resultado::NoHay)
            r = SecretStore::Resultado::Hecho;
    } else {
        QJsonObject o;
        o.insert(QLatin1String("usuario"), p.usuario);
        o.insert(QLatin1String("contrasena"), p.contrasena);
        r = m_secretos.Guarda(
            claveSecreto(p.entrada), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    switch (r) {
    case SecretStore::Resultado::Hecho: return Correcto;
    case SecretStore::Resultado::Cancelado: return DepositoCancelado;
    case SecretStore::Resultado::NoHay:
    case SecretStore::Resultado::SinAlmacen: break;
    }
    return SinDeposito;
}

quint32 PppdDialUpService::LeeEntrada(const QString &nombre, DatosEntrada &d)
{
    FicheroPeer f;
    if (!LeePeerEntrada(nombre, f))
        return EntradaNoEncontrada;
    d = f;
    // The assignment above copies only the DatosEntrada part; marcable and aviso are then worked
    // out from the whole peer file.
    d.marcable = f.Marcable();
    d.aviso = AvisoPeer(f);
    return Correcto;
}

quint32 PppdDialUpService::EscribeEntrada(const QString &nombre, const DatosEntrada &d, QString &error)
{
    const QString destino = RutaEntrada(nombre);
    if (!NombreEntradaValido(nombre)) {
        error = QStringLiteral("«%1» no es un nombre de entrada válido").arg(nombre);
        return EscrituraFallida;
    }
    FicheroPeer f;
    // Only the DatosEntrada part is filled in; the other fields of f keep their defaults, as the
    // present file is not read here.
    static_cast<DatosEntrada &>(f) = d;
    const QByteArray texto = EscribePeer(nombre, f);

    QSaveFile directo(destino);
    // Without the fallback, open() fails when no file can be created in the folder, instead of
    // overwriting the peer file in place. That failure is what leads to the administrator's copy
    // below.
    directo.setDirectWriteFallback(false);
    if (directo.open(QIODevice::WriteOnly)) {
        // Once open() has worked, a failed write or commit is final and is not retried as
        // administrator. The old file stays as it was until commit() renames the new one over it.
        if (directo.write(texto) == texto.size() && directo.commit())
            return Correcto;
        error = QStringLiteral("%1: %2").arg(destino, directo.errorString());
        return EscrituraFallida;
    }
    // Kept for the messages below, so that they also tell why the direct write was not possible.
    const QString motivo = directo.errorString();

    // The peers folder belongs to root: the administrator's rights for one
    // copy of a file written aside, named as arguments, never through a shell.
    QTemporaryFile aparte;
    // The flush matters because another process reads the file by name. The temporary file is
    // removed when this function returns, so the copy has to finish before that.
    if (!aparte.open() || aparte.write(texto) != texto.size() || !aparte.flush()) {
        error = QStringLiteral("%1: %2").arg(destino, motivo);
        return EscrituraFallida;
    }
    QProcess copia;
    // Temporary files are readable by their owner only, so the mode is given outright: the entry
    // must stay readable by the user, or EnumEntries() would no longer list it.
    copia.start(Elevador, {QStringLiteral("install"), QStringLiteral("-m"), QStringLiteral("0644"), aparte.fileName(),
                              destino});
    if (!copia.waitForStarted(5000)) {
        error = QStringLiteral("%1: %2 (y %3 no está disponible para escribirlo como administrador)")
                    .arg(destino, motivo, Elevador);
        return EscrituraFallida;
    }
    // No time limit, as the user may be typing a password; the calling thread is blocked
    // meanwhile.
    copia.waitForFinished(-1);
    if (copia.exitStatus() != QProcess::NormalExit || copia.exitCode() != 0) {
        error = QStringLiteral("%1: %2 (se ha rechazado o cancelado la escritura como administrador)").arg(destino, motivo);
        return EscrituraFallida;
    }
    return Correcto;
}

// --- Connections ------------------------------------------------------------------

quint32 PppdDialUpService::Dial(const Marcado &m, Handle &h)
{
    h = 0;
    FicheroPeer f;
    if (!LeePeerEntrada(m.entrada, f))
        return EntradaNoEncontrada;
    if (!f.Marcable())
        return EntradaSinOpciones;

    // pppd would cut a longer password, and the user would only learn that
    // the provider refused it.
    const QByteArray clave = m.contrasena.toUtf8();
    // Counted in UTF-8 bytes, not characters: "ñ" takes two.
    if (clave.size() > LargoMaximoContrasena)
        return ContrasenaLarga;

    // The password travels over a pipe that only pppd's passwordfd reads.
    // It is far shorter than the pipe's buffer, so it is all there before
    // pppd starts; the write end is non-blocking all the same, so that the
    // event loop can never wait on it.
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return ConexionCerrada;
    ::fcntl(tubo[1], F_SETFL, O_NONBLOCK);
    // A short or refused write counts as failure, while an empty password passes, since 0 bytes
    // written equals its size. Closing the write end next lets the reader meet end of file after
    // the password.
    const bool escrito = ::write(tubo[1], clave.constData(), size_t(clave.size())) == clave.size();
    ::close(tubo[1]);
    if (!escrito) {
        ::close(tubo[0]);
        return ConexionCerrada;
    }

    const QString usuario = m.usuario.isEmpty() ? f.usuario : m.usuario;
    // With nodetach pppd remains our child under the same pid, so the handle, its output and its
    // exit code all stay valid for the whole call.
    QStringList argumentos{QStringLiteral("call"), m.entrada, QStringLiteral("nodetach")};
    if (!usuario.isEmpty())
        argumentos << QStringLiteral("user") << usuario;
    // The child inherits the descriptor under the same number: if tubo[0] is 9, pppd gets
    // "passwordfd 9".
    argumentos << QStringLiteral("passwordfd") << QString::number(tubo[0]);

    auto *proceso = new QProcess(this);
    proceso->setProgram(m_rutas.pppd);
    proceso->setArguments(argumentos);
    // leeSalida() reads a single stream, so error output has to arrive there as well.
    proceso->setProcessChannelMode(QProcess::MergedChannels);
    const int lectura = tubo[0];
    // In the child, between fork and exec: the read end stays open for pppd.
    proceso->setChildProcessModifier([lectura] { ::fcntl(lectura, F_SETFD, 0); });
    proceso->start(QIODevice::ReadOnly);
    // The parent closes its read end only after this wait, because the child needs the descriptor
    // open when it is forked.
    const bool arrancado = proceso->waitForStarted(5000);
    ::close(lectura);
    if (!arrancado) {
        // True when the right to run is lacking; a path that does not exist also counts as not
        // executable.
        const bool permiso = !QFileInfo(m_rutas.pppd).isExecutable();
        delete proceso;
        return permiso ? SinPermiso : ConexionCerrada;
    }

    Enlace e;
    e.handle = Handle(proceso->processId());
    e.nombre = m.entrada;
    e.propio = true;
    e.proceso = proceso;
    e.dispositivo = f.dispositivo;
    h = e.handle;
    // The link enters the list before the signals are connected, as both handlers look it up by
    // handle.
    m_enlaces.append(e);
    connect(proceso, &QProcess::readyRead, this, [this, h] { leeSalida(h); });
    connect(proceso, &QProcess::finished, this, [this, h](int salida, QProcess::ExitStatus estado) {
        // A pppd ended by a signal has no exit code of its own, so 5 is passed in its place.
        terminado(h, estado == QProcess::NormalExit ? salida : 5);
    });
    Q_EMIT ConexionesCambiadas();
    Q_EMIT EstadoCambiado(h, 0, 0);
    Actualiza();
    return Correcto;
}

void PppdDialUpService::leeSalida(Handle h)
{
    Enlace *e = busca(h);
    if (!e || !e->proceso)
        return;
    // Only whole lines are parsed; the start of a line waits in the process's buffer for the next
    // readyRead.
    while (e->proceso->canReadLine()) {
        const QString linea = QString::fromLocal8Bit(e->proceso->readLine());
        if (!e->lectura.Lee(linea))
            continue;
        if (!e->lectura.Dispositivo().isEmpty())
            e->dispositivo = e->lectura.Dispositivo();
        if (!e->lectura.Interfaz().isEmpty())
            e->interfaz = e->lectura.Interfaz();
        // An empty speed does not erase the one already known.
        e->velocidad = e->lectura.Velocidad().isEmpty() ? e->velocidad : e->lectura.Velocidad();
        e->ip = e->lectura.DireccionIp();
        cambia(*e, e->lectura.Estado(), 0);
        e = busca(h); // a slot of the signal may have hung up
        if (!e || !e->proceso)
            return;
    }
}

void PppdDialUpService::terminado(Handle h, int salida)
{
    // Lines still buffered at exit are read first, since the final code, the state and the byte
    // counts below all come from e->lectura.
    leeSalida(h);
    Enlace *e = busca(h);
    if (!e)
        return;
    const quint32 codigo = CodigoSalidaPppd(salida, e->lectura);
    EstadoConexion final;
    // A call that was once connected ends as disconnected; one that never got there keeps the last
    // state it reached, which shows where the dial stopped.
    final.estado = e->lectura.EstuvoConectado() ? EstadoDesconectado : e->estado;
    final.error = codigo;
    final.dispositivo = e->dispositivo;
    final.tipoDispositivo = TipoModem;
    // Deleted later because this runs inside the process's own finished signal.
    if (e->proceso)
        e->proceso->deleteLater();
    const bool colgado = !e->proceso || e->proceso->property("colgado").toBool();
    // The name and the byte counts are copied because removeIf() below destroys the link that e
    // points to.
    const QString entrada = e->nombre;
    const qint64 enviados = e->lectura.BytesEnviados(), recibidos = e->lectura.BytesRecibidos();
    m_enlaces.removeIf([h](const Enlace &x) { return x.handle == h; });
    // A dial ended by HangUp() leaves no status behind, as nobody will hang it up again to clear
    // it.
    if (!colgado)
        m_terminados.insert(h, final);
    if (enviados >= 0)
        Q_EMIT TraficoFinal(entrada, enviados, recibidos);
    // The signals come after both lists are updated, so a slot that asks for this handle already
    // gets the final status.
    Q_EMIT EstadoCambiado(h, final.estado, codigo);
    Q_EMIT ConexionesCambiadas();
}

QList<DialUpService::Conexion> PppdDialUpService::EnumConnections()
{
    QList<Conexion> l;
    l.reserve(m_enlaces.size());
    for (const Enlace &e : m_enlaces)
        l.append({e.handle, e.nombre});
    return l;
}

quint32 PppdDialUpService::GetConnectStatus(Handle h, EstadoConexion &s)
{
    if (const Enlace *e = busca(h)) {
        s.estado = e->estado;
        s.error = e->error;
        // Links dialed by other programs have no known device, so their interface is shown
        // instead.
        s.dispositivo = e->dispositivo.isEmpty() ? e->interfaz : e->dispositivo;
        s.tipoDispositivo = TipoModem;
        return Correcto;
    }
    // Consulted only after the live links, so if the system reuses a pid, the running link answers
    // and not the ended one.
    const auto t = m_terminados.constFind(h);
    if (t == m_terminados.cend())
        return HandleInvalido;
    s = *t;
    return Correcto;
}

quint32 PppdDialUpService::GetProjectionInfo(Handle h, Proyecciones &p)
{
    const Enlace *e = busca(h);
    if (!e)
        return HandleInvalido;
    p = Proyecciones();
    // No NetBIOS and no IPX over Linux's PPP: adapter 0, the rest unknown.
    p.errorAmb = Correcto;
    p.lana = 0;
    p.errorNbf = ProtocoloNoConfigurado;
    p.errorIpx = ProtocoloNoConfigurado;
    // The address from pppd's output is the starting value; the interface's present address
    // replaces it when there is one.
    QString ip = e->ip;
    if (!e->interfaz.isEmpty())
        LeeInterfaz(e->interfaz, &ip);
    p.direccionIp = ip;
    p.errorIp = ip.isEmpty() ? ProtocoloNoConfigurado : Correcto;
    return Correcto;
}

QString PppdDialUpService::Velocidad(Handle h) const
{
    const Enlace *e = busca(h);
    return e ? e->velocidad : QString();
}

QString PppdDialUpService::Interfaz(Handle h) const
{
    const Enlace *e = busca(h);
    return e ? e->interfaz : QString();
}

quint32 PppdDialUpService::HangUp(Handle h)
{
    // For a dial that already ended, hanging up only forgets its kept status; a second call then
    // gives HandleInvalido.
    if (m_terminados.remove(h))
        return Correcto;
    Enlace *e = busca(h);
    if (!e)
        return HandleInvalido;
    if (e->proceso) {
        // Set before terminate(), so that terminado() can tell this end from a dropped call. The
        // link stays in the list until the process has really ended.
        e->proceso->setProperty("colgado", true);
        e->proceso->terminate();
        return Correcto;
    }
    // A link of another program is only signalled; it leaves the list once Actualiza() no longer
    // finds it announced.
    if (::kill(pid_t(h), SIGTERM) == 0)
        return Correcto;
    return errno == EPERM ? SinPermiso : HandleInvalido;
}

QString PppdDialUpService::ErrorString(quint32 codigo) const
{
    return TextoErrorPppd(codigo);
}

std::unique_ptr<DialUpService> CreaServicioRAS(SecretStore &secretos)
{
    const UbicacionPppd u = LocalizaPppd();
    // A missing or unusable pppd still yields a service object, one that carries the explanation,
    // so callers get no null pointer.
    if (u.ruta.isEmpty())
        return std::make_unique<NullDialUpService>(TextoRecurso(5017));
    if (!u.ejecutable)
        return std::make_unique<NullDialUpService>(
            QStringLiteral("Acceso telefónico a redes (%1) está instalado, pero su usuario no puede usarlo: debe "
                           "pertenecer al grupo dip.\n(sudo adduser %2 dip, y vuelva a iniciar la sesión)\n\nHasta "
                           "entonces Telvora no podrá marcar ni medir este tipo de conexiones")
                .arg(u.ruta, UsuarioSistema()));
    return std::make_unique<PppdDialUpService>(PppdDialUpService::RutasPorDefecto(u.ruta), secretos);
}
