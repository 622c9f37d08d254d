#pragma once

#include <QString>
#include <QVariantList>

/**
 * \brief The meter's numbered texts.
 *
 * Every message, caption and fixed word shown in more than one place comes
 * from one table compiled into the program. Texts may hold the placeholders
 * "|1" to "|5", filled by the caller through TextoRecurso().
 */

/**
 * The text of \a numero with its placeholders filled.
 *
 * \a sustituciones is a flat list of pairs: placeholder ("|1"), value,
 * placeholder, value, ... Each value is turned into text by the general
 * conversion of its type (numbers as plain decimals with the default locale's
 * decimal separator). Every occurrence of a placeholder is replaced, scanning
 * left to right and going on after each inserted value, so a value that
 * itself contains a placeholder is never scanned again. A placeholder with no
 * pair stays as it is. An unknown number gives "".
 *
 * TextoRecurso(n) is the plain load of a caption or button text.
 */
QString TextoRecurso(int numero, const QVariantList &sustituciones = {});

/// True when the table holds a text for \a numero.
bool ExisteTexto(int numero);

/// Offset from a TipoConexion to the number of its kind's name.
inline constexpr int DesplazamientoTipoConexion = 5038;
/// Offset from a billing period unit to the number of its name.
inline constexpr int DesplazamientoUnidadPeriodo = 5100;

/// The name of a connection kind ("Periodo Actual", "Hoy", ...); "" if unknown.
QString TextoTipoConexion(int tipoConexion);

/// The name of a billing period unit ("Año", "Mes", ...); "" if unknown.
QString TextoUnidadPeriodo(int unidad);
