#pragma once

#include "platform/secretstore.h"

/**
 * \brief SecretStore on the desktop's keyring through QtKeychain (Secret
 * Service or KWallet). Never falls back to a plain file: where no keyring
 * answers, the calls fail with SinAlmacen.
 */
class KeychainSecretStore : public SecretStore
{
public:
    /// Secrets are kept under \a servicio, one key each.
    explicit KeychainSecretStore(QString servicio);

    Resultado Lee(const QString &clave, QString &secreto) override;
    Resultado Guarda(const QString &clave, const QString &secreto) override;
    Resultado Borra(const QString &clave) override;
    QString UltimoError() const override { return m_error; }

private:
    QString m_servicio;
    QString m_error;
};
