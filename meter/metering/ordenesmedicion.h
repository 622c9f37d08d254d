#pragma once

class ConjuntoOrdenes;
class Medidor;

/**
 * Installs the metering engine's commands in the shared set: the three
 * detection modes ("mnuModoATR", "mnuModoBBS", "mnuModoManual", one of them
 * checked), "mnuDeshabilitar" and the tray menu's "mnuMiniIconoDeshabilitar",
 * which switch metering off and on. From then on their state follows what
 * the engine reports: the mode in force, and the commands available now.
 */
void InstalaOrdenesMedicion(ConjuntoOrdenes &ordenes, Medidor &medidor);
