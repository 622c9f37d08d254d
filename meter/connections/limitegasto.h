#pragma once

#include "platform/keyvaluestore.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

/**
 * \brief What a connection (or "Periodo Actual") may spend in one billing
 * period, and how the meter guards a dial-up link against steps it will
 * not use. Kept as values of the record's own key below `Conexiones`; a
 * value that is absent (or zero) sets no limit.
 *
 * Stored forms, all text:
 * - `PresupuestoGasto`: money, as `Gasto` is written ("12,5"; "." reads too).
 * - `PresupuestoTiempo`: connected time, whole seconds ("36000" = 10 h).
 * - `PresupuestoAviso`: the share of a limit that warns first, percent, 1 to 99.
 * - `PresupuestoSonido`: "1" or "0" (play or not), ";", a wave file.
 * - `ColgarAlLimite`: "-1" (a dial-up call is hung up at a limit, after a
 *   countdown the user can cancel) or "0".
 * - `ColgarInactiva`: "-1" or "0": hang up an idle dial-up link just before
 *   its next step is charged.
 * - `SegundosInactiva`: how long no byte must have moved, seconds.
 * - `SegundosAntesPaso`: how long before the step the link is hung up, seconds.
 */
struct LimitesConexion {
    static constexpr int AvisoPorDefecto = 80;
    static constexpr qint32 InactivaPorDefecto = 60;
    static constexpr qint32 AntesPasoPorDefecto = 5;

    float LimiteGasto = 0; ///< 0: no limit on money
    qint32 LimiteTiempo = 0; ///< seconds; 0: no limit on time
    int AvisoPorcentaje = AvisoPorDefecto;
    QString Sonido; ///< "1" or "0", ";", wave file
    bool ColgarAlLimite = false;
    bool ColgarInactiva = false;
    qint32 SegundosInactiva = InactivaPorDefecto;
    qint32 SegundosAntesPaso = AntesPasoPorDefecto;

    /// Some limit is set.
    bool ConLimite() const { return LimiteGasto > 0 || LimiteTiempo > 0; }

    friend bool operator==(const LimitesConexion &, const LimitesConexion &) = default;
};

/**
 * The budget stored in `Conexiones\<nombre>` below \a raiz. A missing
 * value takes its default; a value that does not read (or is out of its
 * range) takes its default too, and \a malos names it.
 * False when the record's key does not open.
 */
bool LeeLimitesConexion(KeyValueStore &store, KeyValueStore::Key raiz, const QString &nombre, LimitesConexion &p,
    QStringList *malos = nullptr);

/**
 * Writes \a p into the existing key `Conexiones\<nombre>`, all values or
 * none. A limit of zero and a setting at its default are removed rather
 * than written, so a record without a budget stores nothing of it.
 * False when the key does not open or a write fails.
 */
bool GrabaLimitesConexion(KeyValueStore &store, KeyValueStore::Key raiz, const QString &nombre, const LimitesConexion &p);
