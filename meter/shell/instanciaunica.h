#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

/**
 * \brief Keeps the meter to one running copy per user.
 *
 * The first copy holds a lock file in the user's runtime folder
 * (`$XDG_RUNTIME_DIR`) for as long as it runs, and listens on a local socket
 * beside it. A later copy finds the lock taken, tells the first through the
 * socket to bring its window forward, and ends. A lock left by a copy that
 * died is taken over (its process is gone). The store is never touched here.
 *
 * Any failure other than a live lock (no runtime folder, a socket that does
 * not open) counts as "no other copy": the meter starts rather than refusing.
 */
class InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    /// \a carpeta: where the lock and the socket live; the user's runtime
    /// folder when empty.
    explicit InstanciaUnica(const QString &carpeta = {}, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    /// Takes the lock. False when another copy of this user holds it.
    bool Adquiere();
    /// Asks the copy that holds the lock to bring its window forward; false
    /// when it could not be reached.
    bool ActivaPrimera();

    QString RutaBloqueo() const;
    QString NombreServidor() const;

Q_SIGNALS:
    /// Another copy asked this one to come forward.
    void ActivacionPedida();

private:
    void Escucha();

    QString m_carpeta;
    std::unique_ptr<QLockFile> m_bloqueo;
    QLocalServer *m_servidor = nullptr;
};
