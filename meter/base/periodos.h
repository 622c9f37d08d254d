#pragma once

#include "base/conexion.h"

#include <QDate>
#include <QString>

class Clock;

/**
 * \brief Billing periods: every record totals its time, calls and money
 * over a period of its own, described by `PeriodoInicio`, `PeriodoDuracion`
 * (the unit) and `NumeroPeriodos` (how many units).
 */

/**
 * The first day after the period of \a registro: `PeriodoInicio` plus
 * `NumeroPeriodos` units. Months, quarters and years keep the day of the
 * month, reduced to the target month's last day (31 January plus one month
 * is the last day of February). An invalid QDate when the unit is not 0 to
 * 4, the number of units is below 1, or the result leaves QDate's range.
 */
QDate FinPeriodo(const Conexion &registro);

/**
 * The period check of a call start. Sets \a hoy to the clock's date in any
 * case. When \a hoy is not earlier than FinPeriodo(), the period moves on by
 * exactly one period (not to the one holding today): `PeriodoInicio` becomes
 * the old end, a non-empty `FicheroLog` becomes SiguienteFicheroLog() of
 * itself, and the three totals start again from zero; returns true.
 * Otherwise, and when the end cannot be computed, the record is left as it
 * was and the result is false. The record is not written to the store.
 */
bool CambioPeriodo(Conexion &registro, QDate &hoy, const Clock &clock);

/**
 * The log file of the next period: the three digits before a ".LOG" ending
 * (any letter case, kept as written) count up, "000" is added when there
 * are none: casa.LOG, casa000.LOG, casa001.LOG ...; bbs041.log gives
 * bbs042.log, casa gives casa000.
 *
 * Past 999 the whole run of digits counts on, so no name is ever handed out
 * twice: casa999.LOG gives casa1000.LOG, then casa1001.LOG, and casa1999.LOG
 * gives casa2000.LOG.
 */
QString SiguienteFicheroLog(const QString &ruta);

/// A log file's path cut before its ".LOG" ending (any letter case, kept as
/// written in `extension`); a path without one is all `nombre`.
struct PartesFicheroLog {
    QString nombre;
    QString extension;
};
PartesFicheroLog PartesDeFicheroLog(const QString &ruta);
