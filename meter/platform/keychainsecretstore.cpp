/*
 * Reads, writes and deletes secrets by running one QtKeychain job per call and waiting for it in a
 * local event loop. Lee, Guarda and Borra set up their job, hand it to Ejecuta, and let
 * ResultadoDe turn the outcome into a Resultado plus the text kept in m_error. The calls block
 * their caller, yet events go on being delivered meanwhile, so other code can run before they
 * return.
 */
#include "platform/keychainsecretstore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

/// Runs \a job to its end; a keyring that does not answer within the time
/// counts as none.
bool Ejecuta(QKeychain::Job &job)
{
    // The callers keep the job on their stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop bucle;
    bool terminado = false;
    QObject::connect(&job, &QKeychain::Job::finished, &bucle, [&] {
        terminado = true;
        bucle.quit();
    });
    // When the time runs out the loop ends with terminado still false, which ResultadoDe reports
    // as SinAlmacen.
    QTimer::singleShot(15000, &bucle, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(); quit() would then come before exec(), and the loop would
    // sit out the full 15 seconds.
    if (!terminado)
        bucle.exec();
    return terminado;
}

SecretStore::Resultado ResultadoDe(const QKeychain::Job &job, bool terminado, QString &error)
{
    if (!terminado) {
        error = QStringLiteral("el depósito de contraseñas no responde");
        return SecretStore::Resultado::SinAlmacen;
    }
    // Taken before the switch so that each failing case keeps the keyring's own words; a success
    // clears it again.
    error = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        error.clear();
        return SecretStore::Resultado::Hecho;
    case QKeychain::EntryNotFound:
        return SecretStore::Resultado::NoHay;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        // The keyring is there but stayed locked: its prompt was dismissed.
        return SecretStore::Resultado::Cancelado;
    default:
        return SecretStore::Resultado::SinAlmacen;
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString servicio)
    : m_servicio(std::move(servicio))
{
}

SecretStore::Resultado KeychainSecretStore::Lee(const QString &clave, QString &secreto)
{
    QKeychain::ReadPasswordJob job(m_servicio);
    job.setKey(clave);
    const bool terminado = Ejecuta(job);
    const SecretStore::Resultado r = ResultadoDe(job, terminado, m_error);
    // Any result but Hecho empties secreto, so a caller's earlier text does not pass for the
    // stored one.
    secreto = r == SecretStore::Resultado::Hecho ? job.textData() : QString();
    return r;
}

SecretStore::Resultado KeychainSecretStore::Guarda(const QString &clave, const QString &secreto)
{
    QKeychain::WritePasswordJob job(m_servicio);
    job.setKey(clave);
    job.setTextData(secreto);
    const bool terminado = Ejecuta(job);
    return ResultadoDe(job, terminado, m_error);
}

SecretStore::Resultado KeychainSecretStore::Borra(const QString &clave)
{
    QKeychain::DeletePasswordJob job(m_servicio);
    job.setKey(clave);
    const bool terminado = Ejecuta(job);
    return ResultadoDe(job, terminado, m_error);
}
