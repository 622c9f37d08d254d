/*
 * Turns the stored connections into list rows and applies the rules for starting, selecting and
 * deleting them. A row's key is either a connection name or one of three reserved keys, for the
 * two totals and the "new" row, and the key tests here keep those three from being started or
 * deleted. Selecting and deleting go through the register and keep its current record in step with
 * the result.
 */
#include "connections/filasconexiones.h"

#include "base/sistema.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "platform/prompter.h"

bool EsTotal(const QString &clave)
{
    return clave == NombreTotalPeriodo() || clave == NombreTotalHoy();
}

bool EsConexionDeUsuario(const QString &clave)
{
    return !clave.isEmpty() && clave != ClaveNuevaConexion() && !EsTotal(clave);
}

QList<FilaConexion> FilasConexiones(
    RegistroConexiones &conexiones, const InfoSistema &sistema, const QStringList &entradasRAS)
{
    QList<FilaConexion> filas;
    // Listing loads every record, so this loop can bring up tariff messages. If the list stops
    // early, the three fixed rows are still added.
    for (const Conexion &r : conexiones.ListaConexiones()) {
        if (r.TipoConexion < TipoRAS || r.TipoConexion > TipoFax || r.Nombre.isEmpty())
            continue;
        // Only dial-up rows turn grey: when the service is absent, or when no phonebook entry has
        // exactly the connection's name, letter case included.
        const bool gris
            = r.TipoConexion == TipoRAS && (!sistema.RASDisponible || !entradasRAS.contains(r.Nombre));
        filas.append({ r.Nombre, r.Nombre, r.TipoConexion, gris, r });
    }
    // The totals come from the register's working records rather than from the stored list, so
    // they include what has not been saved yet.
    filas.append({ NombreTotalPeriodo(), TextoTipoConexion(TipoPeriodo), TipoPeriodo, false,
        conexiones.TotalPeriodo });
    filas.append({ NombreTotalHoy(), TextoTipoConexion(TipoHoy), TipoHoy, false, conexiones.TotalHoy });
    filas.append({ ClaveNuevaConexion(), QStringLiteral("Nueva Conexión"), TipoNueva, false, Conexion() });
    return filas;
}

bool FilaIniciable(const QString &clave, int tipo, bool gris, const CondicionesInicio &c)
{
    if (!EsConexionDeUsuario(clave) || gris)
        return false;
    // A voice call needs the dialer, a dial-up call the dialing window.
    if (tipo == TipoVoz)
        return c.marcadorDisponible;
    // In manual mode a dial-up row skips this test and can start, though a grey one was already
    // refused above.
    if (tipo == TipoRAS && !c.modoManual)
        return c.marcaRASDisponible;
    return true;
}

bool HazConexionActual(RegistroConexiones &conexiones, Prompter &prompter, const QString &nombre)
{
    // This must be a copy: selection loads into ConexionActual and can still fail afterwards, at
    // the tariff step.
    const Conexion anterior = conexiones.ConexionActual;
    if (conexiones.SeleccionaConexion(nombre))
        return true;
    conexiones.ConexionActual = anterior;
    Prompter::Mensaje m;
    m.texto = QStringLiteral("error en CambiaCaptioncmdInicio");
    prompter.Pregunta(m);
    return false;
}

bool EliminaConexion(RegistroConexiones &conexiones, Prompter &prompter, const QString &clave)
{
    if (!EsConexionDeUsuario(clave))
        return false;
    Prompter::Mensaje m;
    m.texto = TextoRecurso(1006, { QStringLiteral("|1"), clave });
    m.botones = Prompter::BotonesYesNoCancel;
    m.icono = Prompter::IconoExclamacion;
    m.botonPorDefecto = 1;
    // No and Cancel both leave the record alone.
    if (prompter.Pregunta(m) != Prompter::Yes)
        return false;
    if (!conexiones.BorraConexion(clave))
        return false;
    // An empty name means no connection is current, and GrabaTotales() then skips the record. It
    // is cleared only once the deletion has succeeded.
    if (conexiones.ConexionActual.Nombre == clave)
        conexiones.ConexionActual.Nombre.clear();
    return true;
}
