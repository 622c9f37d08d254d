#pragma once

#include "platform/keyvaluestore.h"

/**
 * \brief Whether the start-up still says that dial-up networking is not
 * installed.
 *
 * The box has a "No volver a mostrar" check box; ticked, the store's value
 * `General\NoAvisarSinMarcado` becomes "-1" and later starts say nothing.
 * "0", any other text or no value shows the box again; deleting the value
 * (or importing "0") brings it back.
 */

/// True when the box is silenced in \a store (read below the root path, so
/// it can be asked before the settings are loaded).
bool AvisoSinMarcadoSilenciado(KeyValueStore &store);

/// Silences the box, at once (the start-up may yet end, in the first
/// start's wizard say). False when the store refused the write; a store
/// without the meter's root, which the start-up refuses next, is left
/// alone and is no failure.
bool SilenciaAvisoSinMarcado(KeyValueStore &store);
