#pragma once

#include "base/conexion.h"

#include <QList>
#include <QString>
#include <QStringList>

class Prompter;
class RegistroConexiones;
struct InfoSistema;

/**
 * \brief The rules of the connection list, whatever shows it: which rows it
 * has, which are greyed, what can be started from a row, and what making a
 * row current or deleting its record does.
 */

/// The key of the list's "Nueva Conexión" row.
inline QString ClaveNuevaConexion()
{
    return QStringLiteral("NC");
}

/// \a clave is one of the two totals records ("Telvora", "Hoy").
bool EsTotal(const QString &clave);
/// \a clave names a stored connection of the user (not a total, not "NC").
bool EsConexionDeUsuario(const QString &clave);

/// One row of the connection list.
struct FilaConexion {
    QString clave; ///< connection name, "Telvora", "Hoy" or "NC"
    QString texto; ///< what the row shows as its name
    int tipo = 0; ///< a TipoConexion value
    bool gris = false; ///< shown greyed: a dial-up connection that cannot be dialed here
    Conexion registro; ///< the figures shown; empty for "NC"
};

/**
 * The rows of the list, in order: the stored user connections of a kind the
 * list shows, then the period total, today's total and "Nueva Conexión". A
 * dial-up connection is greyed while dial-up networking is missing or has
 * no phonebook entry of its name among \a entradasRAS.
 */
QList<FilaConexion> FilasConexiones(RegistroConexiones &conexiones, const InfoSistema &sistema,
    const QStringList &entradasRAS);

/// What starting a call on a row needs besides the row itself.
struct CondicionesInicio {
    bool modoManual = true; ///< the detection mode in force is the manual one
    bool marcadorDisponible = false; ///< the phone dialer is installed
    bool marcaRASDisponible = false; ///< the dial-up dialing window is installed
};

/**
 * A call can be started from the row of \a clave, of kind \a tipo: a user
 * connection, not greyed, whose kind has what it needs (a voice call the
 * dialer; a dial-up call outside manual mode the dialing window).
 */
bool FilaIniciable(const QString &clave, int tipo, bool gris, const CondicionesInicio &c);

/**
 * Makes the user connection \a nombre current. When it cannot be selected
 * the previous connection is kept, the user is told, and false returned.
 */
bool HazConexionActual(RegistroConexiones &conexiones, Prompter &prompter, const QString &nombre);

/**
 * Deletes the user connection \a clave after asking (text 1006, "No" the
 * default); the current connection is left without a name when it was the
 * one deleted. True when the record is gone.
 */
bool EliminaConexion(RegistroConexiones &conexiones, Prompter &prompter, const QString &clave);
