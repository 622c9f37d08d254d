#pragma once

#include <QString>
#include <QStringList>

class Tarifas;

/**
 * \brief The rules of the tariff editor and the band dialog, apart from
 * their windows: how a band row reads, the first text of a new band, the
 * checks of the band dialog and the writes of an edited band with its
 * neighbours.
 *
 * Bands are handled as their stored texts ("Inicio;Final;PasosIniciales;
 * DuracionCiclo[;ColorFondo;ColorDigitos]", see strATramo) so a neighbour
 * keeps the fields it was stored with.
 */

/// The cells of a band row: "Inicio" and "Final" as hh:mm (86400 is
/// "24:00"), then "Pasos Iniciales" and "Duración Ciclo" as stored.
QStringList CeldasTramo(const QString &texto);

/**
 * The first text of a band added after \a sel: from sel's Final to the
 * Inicio of \a sig (the band after it; 24:00 when empty), one initial step,
 * one step every 180000 ms.
 */
QString TextoTramoNuevo(const QString &sel, const QString &sig);

/// The hour (0 to 24) of a band time given in seconds after midnight.
int HoraDe(qint32 segundos);

/// The range of the start and end hour spinners of a band added after
/// \a sel, with \a sig the band after it (empty when sel is the last).
struct LimitesTramo {
    int inicioMin = 0;
    int inicioMax = 24;
    int finalMin = 0;
    int finalMax = 24;
};
LimitesTramo LimitesTramoNuevo(const QString &sel, const QString &sig);

/// What the band dialog offers to store: the times as hours and minutes,
/// the initial steps and the cycle as shown, and the two colours.
struct CandidatoTramo {
    int horaInicio = 0;
    int minutoInicio = 0;
    int horaFinal = 0;
    int minutoFinal = 0;
    QString pasosIniciales;
    QString duracionCiclo; ///< as typed
    quint32 colorFondo = 0;
    quint32 colorDigitos = 65280;

    qint32 Inicio() const { return horaInicio * 3600 + minutoInicio * 60; }
    qint32 Final() const { return horaFinal * 3600 + minutoFinal * 60; }
    /// "Inicio;Final;PasosIniciales;DuracionCiclo;ColorFondo;ColorDigitos".
    QString Texto() const;
};

/**
 * The checks of "Aceptar" in the band dialog, in order; "" when the band may
 * be stored, otherwise the message to show.
 *
 * A start after 23:58, an end before 00:02 and an end not after the start
 * are refused. So is a cycle that is not a whole number of milliseconds
 * above 0 (empty, zero, with a decimal separator or too large): such a band
 * would never count a step. With \a anterior or \a siguiente given (the
 * bands listed just before and after, which the editor then moves to meet
 * this one), a neighbour that would be left ending at or before its own
 * start is refused too.
 */
QString CompruebaTramo(const CandidatoTramo &c, const QString &anterior = {}, const QString &siguiente = {});

/// The bands before and after an edited band, by value name and text; a
/// name left empty means there is no such neighbour.
struct VecinosTramo {
    QString nombreAnterior;
    QString anterior;
    QString nombreSiguiente;
    QString siguiente;
};

/**
 * Stores \a texto under \a nombre in the day type \a rutaDia and moves the
 * neighbours to meet it (AjustaTramosVecinos), all in one write: either all
 * of it is stored or none. \a vecinos gets the neighbours' new texts. False
 * when a write failed.
 */
bool GrabaTramoConVecinos(Tarifas &tarifas, const QString &rutaDia, const QString &nombre, const QString &texto,
    VecinosTramo &vecinos);

/**
 * Reads a number typed in the price or tax field with the locale's
 * separators; an empty text is 0. False, with \a valor untouched, when the
 * text is not such a number or does not fit a float.
 */
bool LeeNumeroCampo(const QString &texto, float &valor);

/// The price or tax as the editor shows it ("#.00"): two decimals with the
/// locale's separator, no digit before it below 1 (0.5 shows as ",50").
QString TextoNumeroCampo(float valor);
