/*
 * Runs the three band commands on the row kept in m_filaPulsada, which each one takes and sets
 * back to -1 before anything else. Editing and adding read the neighbouring bands, pass them to a
 * modal dialog through DialogoTramo and, on a non-empty answer, store the band with its neighbours
 * and redraw the rows. Deleting asks first and removes the row once the store has dropped the
 * band. All three stop without a change when no day type is selected.
 */
#include "tariffs/paginatarifas.h"

#include "base/configuracion.h"
#include "platform/prompter.h"
#include "tariffs/edicion.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/tarifas.h"
#include "ui/ventanas.h"

#include <QTableWidget>
#include <QTreeWidget>

// The tariffs page's band commands: a band's properties, a new band, and
// deleting one, each checked against its neighbours.

QString PaginaTarifas::DialogoTramo(const QString &texto, const std::function<void(frmTramo &)> &limites)
{
    // The colour picker's custom colours are a setting: the dialog works on
    // a copy, handed to the settings when it has changed.
    QString colores = m_e.config.CustomColors;
    // The dialog keeps a reference to colores, so the string is declared first and outlives it.
    frmTramo dialogo(colores, m_e.prompter, window());
    if (m_e.Ayuda)
        dialogo.AyudaCon(m_e.Ayuda);
    dialogo.CargaTramo(texto);
    // The limits come after the load because they restrict controls that the band text has already
    // filled.
    limites(dialogo);
    dialogo.adjustSize();
    CentraVentana(&dialogo, window());
    dialogo.exec();
    // The dialog's result plays no part here, so custom colours changed before a cancel are kept
    // too.
    if (colores != m_e.config.CustomColors && m_e.CambiaConfiguracion)
        m_e.CambiaConfiguracion([&colores](Configuracion &c) { c.CustomColors = colores; });
    return dialogo.TramoResultado();
}

void PaginaTarifas::TramoPropiedades()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    const QString nombre = NombreFila(fila);
    QString texto;
    if (ruta.isEmpty() || nombre.isEmpty() || !m_tarifas.LeeTramo(ruta, nombre, texto))
        return;

    VecinosTramo v;
    // On the first row fila - 1 is -1: NombreFila gives an empty name for it and v keeps no
    // previous neighbour. The row after the last one ends the same way.
    LeeFila(ruta, fila - 1, v.nombreAnterior, v.anterior);
    LeeFila(ruta, fila + 1, v.nombreSiguiente, v.siguiente);
    const QString nuevo = DialogoTramo(texto, [&](frmTramo &d) {
        if (fila == 0)
            d.FijaInicio();
        d.Vecinos(v.anterior, v.siguiente);
    });
    if (!nuevo.isEmpty() && GrabaTramoConVecinos(m_tarifas, ruta, nombre, nuevo, v))
        MuestraTramo(nombre, nuevo, v);
}

void PaginaTarifas::TramoNuevo()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    if (ruta.isEmpty())
        return;

    // A day type left without bands gets a first band for the whole day.
    VecinosTramo v;
    QString texto = QStringLiteral("0;86400;1;180000");
    const bool vacia = livTramos->topLevelItemCount() == 0;
    if (!vacia) {
        if (!LeeFila(ruta, fila, v.nombreAnterior, v.anterior))
            return;
        LeeFila(ruta, fila + 1, v.nombreSiguiente, v.siguiente);
        texto = TextoTramoNuevo(v.anterior, v.siguiente);
    }
    const QString nuevo = DialogoTramo(texto, [&](frmTramo &d) {
        if (vacia) {
            d.FijaInicio();
            return;
        }
        d.LimitaTramoNuevo(v.anterior, v.siguiente);
        d.Vecinos(v.anterior, v.siguiente);
    });
    if (nuevo.isEmpty())
        return;
    // The name is requested only after the dialog is accepted; a cancelled band never needs one.
    const QString nombre = m_tarifas.NuevoNombreTramo(ruta);
    if (!nombre.isEmpty() && GrabaTramoConVecinos(m_tarifas, ruta, nombre, nuevo, v))
        MuestraTramo(nombre, nuevo, v);
}

// On failure nombre is left empty, which MuestraTramo takes as no neighbour to redraw.
bool PaginaTarifas::LeeFila(const QString &ruta, int fila, QString &nombre, QString &texto)
{
    nombre = NombreFila(fila);
    if (nombre.isEmpty() || !m_tarifas.LeeTramo(ruta, nombre, texto)) {
        nombre.clear();
        return false;
    }
    return true;
}

void PaginaTarifas::MuestraTramo(const QString &nombre, const QString &texto, const VecinosTramo &v)
{
    if (FilaDe(nombre) < 0)
        AnadeFilaTramo(nombre, texto);
    else
        RefrescaFila(nombre, texto);
    if (!v.nombreAnterior.isEmpty())
        RefrescaFila(v.nombreAnterior, v.anterior);
    if (!v.nombreSiguiente.isEmpty())
        RefrescaFila(v.nombreSiguiente, v.siguiente);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
}

void PaginaTarifas::TramoEliminar()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    const QString nombre = NombreFila(fila);
    // A day type keeps at least one band: with a single row the count is 1 and the command stops.
    if (ruta.isEmpty() || nombre.isEmpty() || livTramos->topLevelItemCount() < 2)
        return;
    if (!Confirma(QStringLiteral("¿ Desea realmente eliminar el Tramo ?"), QStringLiteral("Eliminar Tramo")))
        return;
    if (m_tarifas.BorraTramo(ruta, nombre))
        delete livTramos->takeTopLevelItem(fila);
}
