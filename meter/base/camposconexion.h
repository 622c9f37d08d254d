#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

/**
 * \brief The checks and display forms of the fields the connection dialog
 * and the new-connection wizard edit. Each reader takes what the user
 * typed and gives false, with the value untouched, for a text the field
 * refuses; an empty box reads as zero.
 */

/**
 * A number in the default locale's form. Grouping marks may stand anywhere
 * ("1.234" in Spanish, which the locale itself leaves ungrouped below five
 * digits, yet the meter's own forms group), the decimal separator is the
 * locale's.
 */
bool LeeNumeroLocal(const QString &texto, double &valor);

/// Accumulated time as hours:minutes:seconds, minutes:seconds or seconds.
bool LeeTiempoAcumulado(const QString &texto, qint32 &segundos);
/// A number of calls: a whole number from 0 to 32767.
bool LeeNumeroLlamadas(const QString &texto, qint16 &llamadas);
/// Money, not negative, rounded to two decimals.
bool LeeGasto(const QString &texto, float &gasto);
/// Keys the money box takes: digits, the locale's decimal separator and
/// control characters.
bool TeclaGastoValida(QChar c);

/// "###,###0", the calls as the dialog shows them.
QString TextoLlamadas(qint64 llamadas);
/// "###,###0.00", money as the dialog shows it.
QString TextoGasto(double gasto);
/// Money as the status bar and the connection list show it: TextoGasto
/// right-aligned in ten characters.
QString TextoGastoAlineado(double gasto);

/**
 * A name for a new connection: it becomes a key of the store and part of
 * its log file's name, so it must not be empty nor hold "\" (a path of
 * keys) or "/" (a path of folders).
 */
bool NombreNuevaConexionValido(const QString &nombre);

/// The log a new connection is offered: the logs folder, the name, ".LOG".
QString LogPropuesto(const QString &logsDir, const QString &nombre);
