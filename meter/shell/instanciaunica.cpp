#include "shell/instanciaunica.h"

#include <QDir>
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

bool InstanciaUnica::Adquiere()
{
    if (m_carpeta.isEmpty())
        return true;
    QDir().mkpath(m_carpeta);
    m_bloqueo = std::make_unique<QLockFile>(RutaBloqueo());
    // Never stale by age: only a lock whose process is gone is taken over.
    m_bloqueo->setStaleLockTime(0);
    if (m_bloqueo->tryLock(0)) {
        Escucha();
        return true;
    }
    const bool otraCopia = m_bloqueo->error() == QLockFile::LockFailedError;
    m_bloqueo.reset();
    return !otraCopia;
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
