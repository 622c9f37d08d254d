#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Prompter;

/**
 * \brief What the log viewer does to a call log without any window: read
 * its lines, total its call lines, bring the header totals up to date and
 * write the lines back.
 *
 * Lines are counted from 0: lines 0 to 8 are the header, line 9 onward the
 * calls (see logs.h for the record layout).
 */

/// The first call line of a log.
inline constexpr int PrimeraLineaLlamada = 9;

/// Sums of the call lines of a log.
struct TotalesLog {
    qint64 Pasos = 0;
    qint64 Llamadas = 0;
    qint64 Segundos = 0;
    double Importe = 0;
};

/**
 * Reads \a ruta as whole 81-byte records (a partial last record is left
 * out) into \a lineas, the first 79 characters of each. False, with the
 * system's description in \a error and the lines read so far in \a lineas,
 * when the file cannot be opened or read.
 */
bool LeeLineasLog(const QString &ruta, QStringList &lineas, QString &error);

/**
 * Adds one call line to \a totales: one call, the steps of columns 64-69,
 * the duration of columns 56-63 (hours:minutes:seconds) and the amount of
 * columns 70-79, the numbers read with the locale's separators. A field
 * that does not read adds nothing.
 */
void SumaLineaLlamada(TotalesLog &totales, const QString &linea);

/// SumaLineaLlamada() over every call line of \a lineas.
TotalesLog SumaLlamadas(const QStringList &lineas);

/**
 * Writes \a totales into the header lines 2 to 5, over the same columns
 * and in the same forms as the writer's header update: steps, calls,
 * connected time and money. The period dates and the rest of each line are
 * kept; a missing header line is left missing.
 */
void ReescribeTotalesCabecera(QStringList &lineas, const TotalesLog &totales);

/// How writing the lines back into a log ended.
enum class ResultadoGrabacion {
    Grabado,
    /// The file is missing, empty, or not made of whole 81-byte records:
    /// it is not something the viewer read, so it is left alone.
    NoValido,
    /// Writing failed; the file is as it was.
    Fallido,
};

/**
 * Replaces the log \a ruta by \a lineas, one 81-byte record each. The new
 * content is written beside the log and takes its place in one step, so a
 * failure half way leaves the old log whole. \a error gets the system's
 * description of a failure.
 */
ResultadoGrabacion GrabaLineasLog(const QString &ruta, const QStringList &lineas, QString &error);

/**
 * Opens \a archivo in the program \a editor, which is looked up on PATH
 * unless it is a path itself, with the file as its only argument and no
 * shell in between. A missing file shows text 5004, a missing editor text
 * 5005, another failure to start the system's description (exclamation
 * icon). True when the editor was started.
 */
bool AbreEnEditor(const QString &editor, const QString &archivo, Prompter &prompter);
