/*
 * Turns the display settings into an ordered panel list and answers key lookups from that list, so
 * a hidden panel has no key.
 */
#include "metering/panelesbarra.h"

#include "base/configuracion.h"

QList<PanelBarra> PanelesBarra(const Configuracion &c)
{
    QList<PanelBarra> p;
    if (c.MuestraSigPaso)
        p.append({"SigPaso", 1});
    if (c.MuestraPasos)
        p.append({"Pasos", 2});
    if (c.MuestraCoste)
        p.append({"Coste", 3});
    if (c.MuestraTarifa)
        p.append({"Tarifa", 0});
    if (c.MuestraConexion)
        p.append({"Conexion", 0});
    p.append({"Bola", 0});
    return p;
}

const char *ClavePanelBarra(const Configuracion &c, int panel)
{
    // Zero marks entries that repeat no status panel; without this test it would match one.
    if (panel < 1)
        return nullptr;
    for (const PanelBarra &b : PanelesBarra(c))
        if (b.panelEstado == panel)
            return b.clave;
    return nullptr;
}
