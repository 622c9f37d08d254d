#pragma once

class Clock;
class ConjuntoOrdenes;
class KeyValueStore;
class Prompter;
class QWidget;
struct Configuracion;

/// What the reports window reads: the store (copied into memory when the
/// window opens or refreshes, never written), the settings the meter runs
/// with, and the clock that says which day is today; and where it says
/// that a file could not be written.
struct EntornoInformes {
    KeyValueStore &store;
    const Configuracion &config;
    const Clock &clock;
    Prompter &prompter;
    /// The window the reports window opens over.
    QWidget *principal = nullptr;
};

/**
 * Installs the reports command "mnuInformes" ("&Informes..."): it opens the
 * reports window, or brings it forward and refreshes it when it is open.
 * The window is not modal, so metering goes on while it is open.
 */
void InstalaOrdenesInformes(ConjuntoOrdenes &ordenes, const EntornoInformes &entorno);
