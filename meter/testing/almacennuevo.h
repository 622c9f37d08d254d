#pragma once

#include "base/configuracion.h"
#include "platform/sqlitestore.h"

#include <QTemporaryDir>

/// Opens a new store in \a dir with its root key open in \a config, as the
/// picture programs start from; false when it cannot.
inline bool AbreAlmacenNuevo(SqliteStore &store, const QTemporaryDir &dir, Configuracion &config)
{
    return store.Abre(dir.filePath(QStringLiteral("store.sqlite")))
        && store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz);
}
