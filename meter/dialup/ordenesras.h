#pragma once

#include "platform/dialupservice.h"

#include <QString>

#include <functional>

class Prompter;
class QWidget;
class RASEngine;
class RegistroConexiones;

/**
 * \brief What the dial-up windows need of the rest of the program.
 */
struct EntornoRAS {
    RASEngine &motor;
    Prompter &prompter;
    /// The current connection (its name is the entry dialed) and the
    /// in-memory password-saving flag.
    RegistroConexiones &conexiones;
    /// The main window's call light (0 at rest, 1 dialing).
    std::function<void(int)> Semaforo;
    /// The dial the meter started itself, for the metering engine.
    std::function<void(DialUpService::Handle)> FijaMarcado;
    /// Opens the connection dialog on the current connection, owned by the window given.
    std::function<void(QWidget *)> EditaConexion;
    /// The main window; its always-on-top state is set aside meanwhile.
    QWidget *principal = nullptr;
};

/// Dials the current dial-up connection: the logon dialog, then the
/// progress window. Nothing happens when its entry is gone.
bool ConectaConexionRAS(EntornoRAS &e);

/// The information window on the first active connection; false when
/// there is none.
bool MuestraInfoConexion(EntornoRAS &e);

/// The new-entry dialog; true when an entry was created.
bool NuevaEntradaRAS(QWidget *padre, RASEngine &motor, Prompter &prompter, int puertoCOM);
/// The entry dialog on entry \a nombre; false when it was not saved (an
/// entry that is gone leaves its failure in the engine).
bool EditaEntradaRAS(QWidget *padre, RASEngine &motor, Prompter &prompter, const QString &nombre, int puertoCOM);
