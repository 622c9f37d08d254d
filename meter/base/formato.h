#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

/**
 * \brief The meter's fixed display forms for times, money and counts, the
 * locale probes of the settings load and small text helpers.
 *
 * Numbers and dates follow the default QLocale.
 */

// --- Time formatting -------------------------------------------------------
// Each formatter remembers its last argument and result, so the 500 ms tick
// rebuilds the clock and countdown texts only when the second changes.
// Negative times keep their sign in front of the digits, but for the clock.

/// Call clock: "hh:mm:ss" from milliseconds, hours growing past two digits;
/// "00:00:00" below one second.
QString FormatoReloj(qint64 milisegundos);

/// Countdown to the next step: "mm:ss" from milliseconds, whole hours dropped.
QString FormatoSigPaso(qint64 milisegundos);

/// "hh:mm:ss,mmm" from milliseconds (the comma is fixed).
QString FormatoMilisegundos(qint64 milisegundos);

/// Accumulated time: "hh:mm:ss" from seconds, days folded into the hours.
QString FormatoTiempo(qint64 segundos);

/// Log header time: hours (at least two digits) right-aligned in 5, then
/// ":mm:ss"; zero keeps the same width ("   00:00:00") so the fixed-column
/// header field is always filled the same way.
QString FormatoHorasLog(qint64 segundos);

/// Band limit: "hh:mm" from seconds after midnight.
QString FormatoHoraMinuto(qint64 segundos);

// --- Time parsing ----------------------------------------------------------

/**
 * Seconds given by "s", "ss", "m:ss", "mm:ss" or "h...:mm:ss" (7 characters
 * or more); -1 for any other form, a third ":", minutes or seconds outside
 * 0 to 59, negative hours, or a text that is not a number.
 */
qint64 LeeTiempo(const QString &texto);

/// True when LeeTiempo() accepts \a texto.
bool EsTiempoValido(const QString &texto);

/// Seconds after midnight of a "hh:mm" text (first two and last two characters).
int HoraMinutoASegundos(const QString &texto);

// --- Numbers ---------------------------------------------------------------

/// An ASCII digit, 0 to 9 (QChar::isDigit() also takes other scripts' digits).
bool EsCifra(QChar c);

/// A whole number in decimal text, blanks around it allowed; false, with
/// \a valor left as it was, when the text is not one or does not fit
/// [minimo, maximo].
bool LeeEntero(const QString &texto, qint64 minimo, qint64 maximo, qint64 &valor);

/**
 * \a valor in a number pattern with the default locale's separators.
 *
 * Patterns understood: "#" optional digit, "0" required digit, "," grouping
 * by three from the right (anywhere before the decimal point), "." decimal
 * point followed by the decimal digits ("0" fixed, "#" optional). Used as
 * "###,###0.00" (money), "###,###0" (counts), "###,###,##0" (step totals)
 * and "#0". Negative values keep their sign.
 */
QString FormatoNumero(double valor, const QString &patron);

/// \a texto right-aligned in \a ancho characters; a longer text is kept whole.
QString AlineaDerecha(const QString &texto, int ancho);

/// "#0" with the last two characters right-aligned in 2 (two-character numbers).
QString FormatoDosCifras(qint64 valor);

// --- Stored dates ("dd-mmm-yy") ------------------------------------------

/// \a fecha as "dd-mmm-yy" with the default locale's short month name.
QString FormatoFechaCorta(const QDate &fecha);

/**
 * The date of a "dd-mmm-yy" text: the month as the default locale's short
 * name, the English or the Spanish one (any letter case, with or without a
 * trailing dot) or a number; the year in two digits (1930 to 2029) or four.
 * An invalid QDate for anything else.
 */
QDate LeeFechaCorta(const QString &texto);

// --- Locale probes ---------------------------------------------------------

/// The locale facts the settings load holds for the run.
struct InfoLocale {
    QChar SeparadorDecimal;
    QChar SeparadorFecha;
    /// "dd", "mmm" and "yyyy" in the locale's order joined by SeparadorFecha.
    QString PatronFecha;
};

/// Probes the default locale for its decimal and date separators and its
/// date order.
InfoLocale SondeaLocale();

// --- Text helpers ----------------------------------------------------------

/// The text up to its first NUL character; the whole text when there is none.
QString HastaNulo(const QString &texto);

/// The text without leading and trailing blanks, tabs, CR and LF.
QString LimpiaBlancos(const QString &texto);

/// The \a n-th field (from 1) of a \a separador separated text, trimmed of
/// blanks; "" for a missing field.
QString CampoN(const QString &texto, int n, const QString &separador);

/// The path, right-trimmed, ending in "/".
QString BarraFinal(const QString &ruta);

/// "No" for 0, "Sí" for anything else.
QString SiNo(qint64 valor);

/// Every occurrence of \a buscado replaced by \a nuevo, left to right,
/// never rescanning inserted text. An empty \a buscado leaves the text as is.
QString Reemplaza(const QString &texto, const QString &buscado, const QString &nuevo);

/// Sorts items \a desde to \a hasta (inclusive) of \a lista ascending in place.
/// Indexes outside the list are clamped.
void OrdenaTextos(QStringList &lista, int desde, int hasta);

/// The program's own folder (that of the executable), ending in "/";
/// "" when it cannot be found.
QString CarpetaSistema();

/// Same as CarpetaSistema(): on Linux the program keeps its own files there.
QString CarpetaWindows();
