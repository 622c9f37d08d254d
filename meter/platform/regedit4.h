#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SqliteStore;

/**
 * \brief The store as a registry file (REGEDIT4), for backing it up,
 * looking into it and seeding it: what telvora-reg reads and writes.
 *
 * Written form, UTF-8 with LF line ends:
 *
 *     REGEDIT4
 *
 *     [HKEY_CURRENT_USER\Software\Arvenor\Telvora\2.0\General]
 *     "Dir"="/opt/telvora"
 *     "Cuenta"=dword:0000002a
 *     "Datos"=hex:01,02,ff
 *
 * one header per key with its values below it and a blank line after it,
 * keys in enumeration order, depth first. A string value is written quoted,
 * with `\` and `"` escaped, when it is the usual NUL-terminated text of
 * GrabaTexto; a string that cannot be written so (stored without its NUL,
 * holding a NUL or a line break, or not UTF-8) is written as `hex(1):` with
 * its exact bytes, and other registry types as `hex(N):`, so that exporting
 * and importing give back the same store, byte counts included. The value
 * without a name is `@`.
 *
 * Read form: the same, plus what registry files commonly hold: a first line
 * `Windows Registry Editor Version 5.00` (the text still UTF-8, or UTF-16
 * with its byte-order mark), CR LF line ends, `;` comment lines, `HKCU` for
 * HKEY_CURRENT_USER, hex lists continued over lines with a final `\`,
 * `[-KEY]` to delete a key with everything below it and `"name"=-` to
 * delete a value.
 *
 * Names: no line can carry a name holding NUL, CR or LF, and the format has
 * no escape for them in key names, so the store refuses such names and so
 * does the reader, with the line. Only a deletion may name one: that is how
 * a name left by an older version is removed. The export leaves such a
 * name out and says so, and writes the rest.
 */
namespace Regedit4 {

/// The full path of \a clave: as it is when it starts with HKEY_CURRENT_USER
/// (or HKCU), else taken below the meter's root; empty means the whole store.
QString RutaCompleta(const QString &clave);

/// Writes \a clave (see RutaCompleta) and everything below it into \a salida.
/// False with a reason in \a error when the key does not exist or its own
/// name cannot be written in this form. A value or key below it whose name
/// cannot be written is left out (a key with all below it) and named in
/// \a omitidos; without that list it makes the export fail.
bool Exporta(SqliteStore &store, const QString &clave, QByteArray &salida, QString *error = nullptr,
    QStringList *omitidos = nullptr);

/// Merges the registry file \a contenido into \a store in one transaction:
/// all of it or, on any fault, none of it. A malformed file gives false and
/// in \a error the reason with its line number, also given in \a linea
/// (0 when the fault is not on a line, such as a failing store).
bool Importa(SqliteStore &store, const QByteArray &contenido, QString *error = nullptr, int *linea = nullptr);

} // namespace Regedit4
