#pragma once

#include <QList>

struct Configuracion;

/// A panel of the floating bar: its key, and the status panel (1 to 3)
/// whose figure it repeats, or 0 for one that shows something else.
struct PanelBarra {
    const char *clave;
    int panelEstado;
};

/**
 * The floating bar's panels, in order, as the settings \a c choose them:
 * "SigPaso", "Pasos" and "Coste" repeat status panels 1 to 3, "Tarifa" and
 * "Conexion" the current connection's tariff and name, and the light
 * "Bola" is always there. The bar is built from this list and every
 * figure the engine reports reaches it through this list.
 */
QList<PanelBarra> PanelesBarra(const Configuracion &c);

/// The bar panel that repeats status panel \a panel under \a c, or null.
const char *ClavePanelBarra(const Configuracion &c, int panel);
