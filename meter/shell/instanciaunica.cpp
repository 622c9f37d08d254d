#include "shell/instanciaunica.h"

#include "platform/carpetaprivada.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray PeticionActivar = QByteArrayLiteral("activar\n");

} // namespace

InstanciaUnica::InstanciaUnica(const QString &carpeta, QObject *parent)
    : QObject(parent)
    , m_carpeta(carpeta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : carpeta)
{
}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::RutaBloqueo() const
{
    return QDir(m_carpeta).filePath(QStringLiteral("telvora32.lock"));
}

QString InstanciaUnica::NombreServidor() const
{
    // A full path: the socket lives in the user's own folder, and the user id
    // in its name keeps two users apart even where they share that folder.
    return QDir(m_carpeta).filePath(QStringLiteral("telvora32-%1.socket").arg(geteuid()));
}

namespace {

/// Takes the lock file \a ruta into \a bloqueo; false only when another live
/// process holds it (any other failure leaves \a bloqueo empty).
bool Bloquea(std::unique_ptr<QLockFile> &bloqueo, const QString &ruta)
{
    bloqueo = std::make_unique<QLockFile>(ruta);
    // Never stale by age: only a lock whose process is gone is taken over.
    bloqueo->setStaleLockTime(0);
    if (bloqueo->tryLock(0))
        return true;
    const bool otraCopia = bloqueo->error() == QLockFile::LockFailedError;
    bloqueo.reset();
    return !otraCopia;
}

} // namespace

bool InstanciaUnica::Adquiere(const QString &almacen)
{
    if (!m_carpeta.isEmpty()) {
        QDir().mkpath(m_carpeta);
        if (!Bloquea(m_bloqueo, RutaBloqueo()))
            return false;
        if (m_bloqueo)
            Escucha();
    }
    if (almacen.isEmpty())
        return true;
    // The first start makes the store's folder here, so that its lock holds too.
    CreaCarpetaPrivada(QFileInfo(almacen).absolutePath());
    return Bloquea(m_bloqueoAlmacen, almacen + QStringLiteral(".lock"));
}

void InstanciaUnica::Escucha()
{
    // We hold the lock, so a socket file left here belongs to a copy that died.
    QLocalServer::removeServer(NombreServidor());
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_servidor->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // Only the one request is understood; anything else is ignored.
                if (s->canReadLine() && s->readLine() == PeticionActivar)
                    Q_EMIT ActivacionPedida();
                s->disconnectFromServer();
            });
        }
    });
    if (!m_servidor->listen(NombreServidor())) {
        delete m_servidor;
        m_servidor = nullptr;
    }
}

bool InstanciaUnica::ActivaPrimera()
{
    QLocalSocket s;
    s.connectToServer(NombreServidor());
    if (!s.waitForConnected(1000))
        return false;
    s.write(PeticionActivar);
    const bool escrito = s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(1000);
    return escrito;
}
