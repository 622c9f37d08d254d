#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * \brief One time band of one day type of a tariff.
 *
 * A band says, for the seconds of the day from Inicio to Final (both
 * included; 86400 stands for 24:00), how many steps a call starting inside
 * it is charged at once, how long each further step lasts, and which colours
 * the call clock takes while it is in force.
 *
 * A fresh band is what strATramo() starts from: every field 0 but the digits,
 * which are green, so a band stored without colours shows green on black.
 */
struct Tramo {
    qint32 Inicio = 0; ///< first second of the band, after midnight
    qint32 Final = 0; ///< last second of the band; 86400 = 24:00
    qint16 PasosIniciales = 0; ///< steps charged when a call starts in the band
    qint32 DuracionCiclo = 0; ///< length of one step, milliseconds
    qint32 ColorFondo = 0; ///< clock background, 0x00BBGGRR
    qint32 ColorDigitos = 65280; ///< clock digits, 0x00BBGGRR (green)

    /// True when the band covers \a segundo (seconds after midnight).
    bool Cubre(qint32 segundo) const { return Inicio <= segundo && segundo <= Final; }

    friend bool operator==(const Tramo &, const Tramo &) = default;
};

/// The bands of one day type, ordered by Inicio, then Final. The first band
/// is at index 0.
using TablaTramos = QList<Tramo>;

/// The band every new tariff gets in each day type: all day, 2 initial
/// steps, one step every 3 minutes, default colours.
inline constexpr char16_t TramoMuestra[] = u"0;86400;2;180000";

/**
 * Reads a stored band text "Inicio;Final;PasosIniciales;DuracionCiclo
 * [;ColorFondo;ColorDigitos]". Never fails and never shows a message: a
 * field that is empty, missing, not a decimal number ("." as the decimal
 * point, rounded to the nearest whole number) or too large for its field
 * keeps the value of a fresh Tramo. A negative PasosIniciales reads as 0.
 * Fields after the sixth are ignored.
 */
Tramo strATramo(const QString &texto);

/**
 * The canonical text of a band: all six fields, Inicio and Final padded
 * with zeros to at least five digits ("00000;28800;2;180000;0;65280"), so
 * that the plain text order of canonical texts is the order by Inicio, then
 * Final. Only ever a sort key in memory; never stored.
 */
QString TramoAStr(const Tramo &tramo);

/**
 * Keeps the bands of a day type contiguous around a band just created or
 * edited (\a editado). When \a anterior (the band listed just before) is not
 * empty its Final becomes the edited band's Inicio; when \a siguiente (the
 * band just after) is not empty its Inicio becomes the edited band's Final.
 * Only that one field of each neighbour changes; its other fields, colours
 * included, and its number of fields stay as they were.
 */
void AjustaTramosVecinos(const QString &editado, QString &anterior, QString &siguiente);

/**
 * True when \a texto as a whole reads as a number: blanks around it, an
 * optional sign, digits with at most one \a separadorDecimal and, in the
 * whole part, any \a separadorMiles (a null QChar allows none), and an
 * optional exponent ("e", optional sign, digits).
 */
bool EsTextoNumerico(const QString &texto, QChar separadorDecimal, QChar separadorMiles = QChar());
