#pragma once

#include "logs/logs.h"
#include "platform/dialupservice.h"
#include "platform/keyvaluestore.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

/**
 * \brief What the call being metered is, as far as the store has it: kept
 * beside the three totals records and written in the same transaction as
 * they are (at the call's start, after every charged step, at its end), so
 * that a meter killed mid-call leaves in the store exactly the call its
 * totals count, and the next start can log it or go on with it.
 *
 * Stored as the key `LlamadaEnCurso` below the settings' root, every value
 * a string: `Conexion` (the record's name), `Inicio` and `Fin` (the start,
 * and the moment of the last write: "yyyy-MM-dd HH:mm:ss.zzz", local time),
 * `Pasos` (every step charged so far, the initial ones included), `Reloj`
 * (the call clock at the last write, milliseconds, the negotiation preset
 * included: the duration its log line shows), `Modo` (0 manual, 1 dial-up,
 * 2 carrier), `Negociacion` (the credit in seconds), `Enlace` and `Handle`
 * (the dial-up entry and its link: pppd's pid; empty and 0 for other
 * calls), `Marcada` ("-1" when the meter dialed the link itself),
 * `LineaPeriodo` and `LineaConexion` (the record of the call's line in the
 * period and the connection log, 0 without that log), `CabeceraPeriodo`
 * and `CabeceraConexion` (each log's steps line as it was before the call),
 * and `Terminada` ("-1" once the call has ended and its totals are final,
 * while its logs are written). The key exists only from a call's start
 * until its line is in the logs.
 */
struct LlamadaEnCurso {
    QString Conexion; ///< empty: no call (the key is cleared)
    QDateTime Inicio;
    QDateTime Fin;
    qint32 Pasos = 0;
    qint32 RelojMs = 0;
    quint8 Modo = 0;
    qint32 Negociacion = 0;
    QString Enlace;
    DialUpService::Handle Handle = 0;
    bool Marcada = false;
    PosicionLog LogPeriodo;
    PosicionLog LogConexion;
    bool Terminada = false;

    /// The call as its log line shows it: to its last write.
    DatosLlamada Datos() const { return { Inicio, Fin, RelojMs, Pasos }; }
    friend bool operator==(const LlamadaEnCurso &, const LlamadaEnCurso &) = default;
};

/// Writes \a llamada into `LlamadaEnCurso` below \a raiz; false when a value
/// could not be written.
bool GrabaLlamadaEnCurso(KeyValueStore &store, KeyValueStore::Key raiz, const LlamadaEnCurso &llamada);

/// Removes `LlamadaEnCurso`; true when it is gone (or was never there).
bool BorraLlamadaEnCurso(KeyValueStore &store, KeyValueStore::Key raiz);

/**
 * The call `LlamadaEnCurso` holds; nothing when there is no such key. A key
 * whose values do not read as written gives nothing too, and \a error says
 * which value it is; the key is left as it is.
 */
std::optional<LlamadaEnCurso> LeeLlamadaEnCurso(
    KeyValueStore &store, KeyValueStore::Key raiz, QString &error);
