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
 * The store is locked as well, by a lock file beside it (`STORE.lock`): two
 * copies with different runtime folders (another session, another
 * environment) never meter into one store. The first is then not brought
 * forward when it listens in another runtime folder.
 *
 * Any failure other than a live lock (no runtime folder, a socket that does
 * not open, a store folder where no lock can be made) counts as "no other
 * copy": the meter starts rather than refusing.
 */
class InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    /// \a carpeta: where the lock and the socket live; the user's runtime
    /// folder when empty.
    explicit InstanciaUnica(const QString &carpeta = {}, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    /// Takes the lock, and when \a almacen is given the lock of that store
    /// too. False when another copy holds either.
    bool Adquiere(const QString &almacen = {});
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
    std::unique_ptr<QLockFile> m_bloqueoAlmacen;
    QLocalServer *m_servidor = nullptr;
};
