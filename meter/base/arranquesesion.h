#pragma once

#include "platform/keyvaluestore.h"

#include <QString>

/**
 * \brief Starting the meter with the user's desktop session.
 *
 * The choice is the store's value `Inicio\ArrancarConSesion` ("-1" on, "0"
 * off; any non-zero number reads as on). On, the meter writes a desktop entry
 * into the user's autostart folder, which the session runs at login; off, it
 * removes that entry. With the value missing the meter leaves the folder as it
 * is, so an entry the user made by hand is never taken away.
 */

/// The entry: `$XDG_CONFIG_HOME/autostart/org.telvora.Telvora32.desktop`
/// (`~/.config/...` when XDG_CONFIG_HOME is unset, empty or relative).
QString RutaArranqueConSesion();

/// The entry's text, starting \a ejecutable; empty when the path cannot be
/// written in an Exec line (it holds a line break).
QString EntradaArranqueConSesion(const QString &ejecutable);

/// Writes the entry for \a ejecutable (whole, or not at all) when \a activo,
/// removes it when not. False, with the reason in \a error, when it failed.
bool FijaArranqueConSesion(bool activo, const QString &ejecutable, QString *error = nullptr);

/// At start-up: applies `Inicio\ArrancarConSesion` below \a raiz, when it is
/// stored and reads as a number; anything else changes nothing.
void AplicaArranqueConSesion(KeyValueStore &store, KeyValueStore::Key raiz, const QString &ejecutable);
