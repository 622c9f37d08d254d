#pragma once

#include "base/sistema.h"
#include "tariffs/presupuesto.h"

#include <QString>
#include <QStringList>

#include <functional>

class Clock;
class Prompter;
class QWidget;
class RegistroConexiones;
class Tarifas;
struct Conexion;
struct Configuracion;

/**
 * \brief What the connection dialog and the new-connection wizard need of
 * the rest of the program: the register and the tariffs they edit, the
 * settings, and the few services of the main window and of the dial-up
 * layer they call on. A service left empty is simply not offered.
 */
struct EntornoConexiones {
    RegistroConexiones &conexiones;
    Tarifas &tarifas;
    const Configuracion &config;
    Prompter &prompter;
    const Clock &clock;
    /// The facts probed at start-up: with the dial-up service installed,
    /// dial-up connections can be made; with the modem's carrier readable,
    /// BBS connections.
    const InfoSistema &sistema;

    /// The phonebook entries, for the wizard's entry list.
    std::function<QStringList()> ListaEntradas;
    /// Creates a phonebook entry with the system's own dialog, owned by the window given.
    std::function<void(QWidget *)> NuevaEntrada;
    /// Opens the system's properties of the entry named, owned by the window given.
    std::function<void(QWidget *, const QString &)> EditaEntrada;

    /// The main window, whose always-on-top state the dialog sets aside
    /// while it is open; null when there is none yet.
    QWidget *Principal = nullptr;
    /// Rebuilds the main window's connection list.
    std::function<void()> RehaceLista;
    /// Refreshes the main window's list item of the selected connection.
    std::function<void()> RefrescaElemento;
    /// What the record's calls have cost on average lately, from its logs.
    std::function<PromedioLlamadas(const Conexion &)> Promedio;
};
