#pragma once

#include <QString>

/**
 * \brief The desktop's store of secrets (the keyring), where the passwords
 * of dial-up entries live; never a file of ours.
 *
 * Each call waits for the store's answer. Where no store answers, every
 * call fails and the caller goes on without a saved secret.
 */
class SecretStore
{
public:
    enum class Resultado {
        Hecho,
        NoHay,      ///< read or delete: nothing stored under that key
        SinAlmacen, ///< no secret store answers
        Cancelado,  ///< the store asked the user (to unlock it) and was refused
    };

    virtual ~SecretStore() = default;

    virtual Resultado Lee(const QString &clave, QString &secreto) = 0;
    virtual Resultado Guarda(const QString &clave, const QString &secreto) = 0;
    virtual Resultado Borra(const QString &clave) = 0;
    /// What the store said about the last failure, for the user.
    virtual QString UltimoError() const = 0;
};
