/*
 * Turns the state of the call into text and emits it as signals, keeping what was last sent so
 * that repeats are held back. Tick calls ActualizaInformacion before and after charging, with the
 * panels written in between. The caption is built from the panel texts that EscribePanel keeps, so
 * the second call picks up what the panels just received. ReiniciaInformacion drops the kept
 * caption and cell values when a call starts.
 */
#include "metering/medidor.h"

#include "base/camposconexion.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "connections/conexiones.h"
#include "tariffs/calculo.h"
#include "tariffs/seleccion.h"

#include <QLocale>

// What the engine shows: the status panels, the caption of the minimised
// window and the tray's tooltip, and the totals cells of the list, each
// written only when its text changes.

void Medidor::MuestraPasosYCoste()
{
    // ComienzaLlamada sets this to -1, which no step count equals, so that the first tick writes
    // both panels.
    m_pasosMostrados = m_pasosLlamada;
    EscribePanel(2, QString::number(m_pasosLlamada));
    EscribePanel(3,
        TextoGastoAlineado(m_tarifaLlamada.Importe(m_pasosLlamada)));
}

void Medidor::MuestraCuentaAtras()
{
    // No step will fall due (no band of the call's day gives a length).
    if (m_cursor.Vencimiento() == CursorPasos::Nunca)
        return;
    // Measured from the tick count Tick took at its start; the clamp shows an overdue step as 0
    // and keeps the value within qint32.
    m_restanteMs = qint32(qBound<qint64>(0, m_cursor.Vencimiento() - Transcurrido(), qint64(INT32_MAX)));
    // Whole seconds as "mm:ss"; under one second the last digit of the
    // seconds and the tenths, with the locale's decimal separator ("0,7").
    const QString texto = m_restanteMs >= 1000
        ? FormatoSigPaso(m_restanteMs)
        : FormatoMilisegundos(m_restanteMs).mid(7, 3).replace(u',', QLocale().decimalPoint());
    if (texto == m_textoSigPaso)
        return;
    m_textoSigPaso = texto;
    EscribePanel(1, texto);
}

void Medidor::EscribePanel(int panel, const QString &texto)
{
    // Panels count from 1, the array from 0: panel 3, the cost, is m_paneles[2].
    m_paneles[panel - 1] = texto;
    Q_EMIT panelCambiado(panel, texto);
}

void Medidor::ActualizaInformacion()
{
    const QString titulo = TextoTitulo();
    // The flag lets an empty caption, with every part switched off, still go out the first time.
    if (!m_tituloValido || titulo != m_titulo) {
        m_titulo = titulo;
        m_tituloValido = true;
        Q_EMIT tituloCambiado(titulo);
    }

    if (m_config.ListView != 3)
        return;
    const Conexion &actual = m_conexiones.ConexionActual;
    // Slot 0 serves whichever row is current: after a change of row its kept values say nothing
    // about what the new one shows.
    if (m_celdasClaveActual != m_filaActual) {
        m_celdasClaveActual = m_filaActual;
        m_celdas[0].validas = false;
    }
    static const QString ClavePeriodo = NombreTotalPeriodo();
    static const QString ClaveHoy = NombreTotalHoy();
    const struct {
        const Conexion &registro;
        const QString &clave;
    } filas[3] = {
        { actual, m_filaActual },
        { m_conexiones.TotalPeriodo, ClavePeriodo },
        { m_conexiones.TotalHoy, ClaveHoy },
    };
    for (int i = 0; i < 3; ++i) {
        if (i == 0 && (actual.Nombre.isEmpty() || m_filaActual.isEmpty()))
            continue;
        CeldasFila &c = m_celdas[i];
        const Conexion &r = filas[i].registro;
        if (!c.validas || c.tiempo != r.TiempoAcumulado) {
            c.tiempo = r.TiempoAcumulado;
            Q_EMIT celdaCambiada(filas[i].clave, Columna::Tiempo, FormatoTiempo(r.TiempoAcumulado));
        }
        if (!c.validas || c.gasto != r.Gasto) {
            c.gasto = r.Gasto;
            Q_EMIT celdaCambiada(filas[i].clave, Columna::Gasto, TextoGastoAlineado(r.Gasto));
        }
        // Set only after both comparisons, or a row just reset would send its time and skip an
        // unchanged cost.
        c.validas = true;
    }
}

void Medidor::ReiniciaInformacion()
{
    m_tituloValido = false;
    for (CeldasFila &c : m_celdas)
        c.validas = false;
}

QString Medidor::TextoTitulo() const
{
    QStringList partes;
    if (m_config.MuestraTiempo)
        partes << QLatin1Char('[') + m_reloj.HoraActual().left(8) + QLatin1Char(']');
    if (m_config.MuestraSigPaso)
        partes << QLatin1Char('[') + m_paneles[0].left(5) + QLatin1Char(']');
    if (m_config.MuestraPasos)
        partes << m_paneles[1];
    if (m_config.MuestraCoste)
        partes << QString(m_paneles[2]).remove(QLatin1Char(' '));
    if (m_config.MuestraTarifa)
        partes << m_conexiones.ConexionActual.Tarifa;
    if (m_config.MuestraConexion)
        partes << m_conexiones.ConexionActual.Nombre;
    return partes.join(QLatin1Char(' '));
}

// Uses the band as last refreshed; Tick calls RefrescaTramoActual first so that the colours follow
// a change of band.
void Medidor::AplicaColoresReloj()
{
    if (m_config.ColoresRelojSegunTarifa) {
        const Tramo &tramo = m_tramos.TramoActual();
        m_reloj.BackColor(static_cast<quint32>(tramo.ColorFondo));
        m_reloj.ForeColor(static_cast<quint32>(tramo.ColorDigitos));
    } else {
        m_reloj.BackColor(m_config.BackColorReloj);
        m_reloj.ForeColor(m_config.ForeColorReloj);
    }
    m_reloj.Refresh();
}
