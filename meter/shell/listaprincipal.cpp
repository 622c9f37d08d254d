/*
 * Fills the main window's connection list and combo box from the register, and turns a chosen row
 * into the current connection. Choices arrive through FilaElegida or CambiaCaptioncmdInicio; for a
 * user's connection both end in HazActual, which updates the register first and then the metering
 * engine. Conectar and Eliminar act on the key of the selected row, so a row has to be selected
 * before they are called. Without an engine (m_medidor) choosing, starting and deleting do
 * nothing, and while its clock runs the selection is held on the connection being metered.
 */
#include "shell/frmprincipal.h"

#include "connections/conexiones.h"
#include "connections/filasconexiones.h"
#include "platform/prompter.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"

#include <QComboBox>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

// The main window's connection list and box: filling them from the
// register, and what choosing, starting, deleting or editing a row does.

Q_LOGGING_CATEGORY(lcLista, "telvora.principal", QtWarningMsg)

namespace {

// Key of the row that stands for creating a connection: selecting it gives the caption "Crear",
// and starting it opens the assistant.
const QString ClaveNueva = ClaveNuevaConexion();

} // namespace

void frmPrincipal::ActualizaListaConexiones()
{
    CursorEspera(true);
    RegistroConexiones &reg = m_app.Conexiones();
    // The row is remembered by its text, because its index means nothing once the rows are
    // replaced and sorted again. With no row selected, the current connection's name is used.
    const int seleccionada = livConexiones->FilaActual();
    const QString recordada = seleccionada >= 0 ? livConexiones->TextoCelda(seleccionada, 0) : reg.ConexionActual.Nombre;

    const QStringList entradasRAS = m_app.Sistema().RASDisponible ? m_app.EntradasTelefonicas() : QStringList();
    const QList<FilaConexion> filas = FilasConexiones(reg, m_app.Sistema(), entradasRAS);

    livConexiones->Modelo()->PonFilas(filas);
    // Only the user's connections go into the combo box. For a totals row or the new-connection
    // row findText therefore gives -1, which leaves the box with no selection.
    cboConexiones->clear();
    for (const FilaConexion &f : filas) {
        if (EsConexionDeUsuario(f.clave))
            cboConexiones->addItem(f.clave);
    }
    livConexiones->ReaplicaOrden();
    // QComboBox can make the first item added to an empty box current by itself; this clears that
    // until a row is really selected below.
    cboConexiones->setCurrentIndex(-1);
    // Done on the first call only, so later rebuilds keep whatever widths the columns have by
    // then.
    if (!m_columnasAjustadas) {
        // The figures' columns as wide as their texts the first time there are some.
        m_columnasAjustadas = true;
        QTreeView *detalles = livConexiones->VistaDetalles();
        for (int c = ListaConexiones::ColConexion; c <= ListaConexiones::ColUltima; ++c) {
            // Columns only grow here: one of 90 pixels whose contents need 60 goes back to 90, and
            // one whose contents need 120 ends at 120.
            const int minimo = detalles->columnWidth(c);
            detalles->resizeColumnToContents(c);
            detalles->setColumnWidth(c, std::max(minimo, detalles->columnWidth(c)));
        }
    }

    if (lcLista().isDebugEnabled()) {
        for (int f = 0; f < livConexiones->Modelo()->rowCount(); ++f) {
            QStringList columnas;
            for (int c = 0; c < ListaConexiones::NumColumnas; ++c)
                columnas << livConexiones->TextoCelda(f, c);
            qCDebug(lcLista).noquote() << "fila" << livConexiones->ClaveDeFila(f) << columnas.join(QLatin1Char('|'))
                                           << (FilaGris(livConexiones->ClaveDeFila(f)) ? "gris" : "");
        }
    }

    if (m_medidor) {
        M().SeleccionaItem(recordada);
        M().ReiniciaInformacion();
    } else {
        SeleccionaFila(recordada);
    }
    CursorEspera(false);
}

// Writes the register's figures into the selected row, and only when that row is a total or the
// current connection. Another connection's row is left as it is, since its record is not the one
// held in ConexionActual.
void frmPrincipal::RefrescaFilaSeleccionada()
{
    const int f = livConexiones->FilaActual();
    const QString clave = livConexiones->ClaveDeFila(f);
    const RegistroConexiones &reg = m_app.Conexiones();
    ModeloConexiones &modelo = *livConexiones->Modelo();
    if (clave == NombreTotalPeriodo())
        modelo.EscribeRegistro(f, reg.TotalPeriodo);
    else if (clave == NombreTotalHoy())
        modelo.EscribeRegistro(f, reg.TotalHoy);
    else if (EsConexionDeUsuario(clave) && clave == reg.ConexionActual.Nombre)
        modelo.EscribeRegistro(f, reg.ConexionActual);
}

bool frmPrincipal::FilaGris(const QString &clave) const
{
    return livConexiones->Modelo()->Gris(clave);
}

// Without an engine the check is made as if in manual mode.
bool frmPrincipal::Iniciable(const QString &clave) const
{
    CondicionesInicio c;
    c.modoManual = !m_medidor || M().Modo() == Medidor::ModoManual;
    c.marcadorDisponible = Disponible(IdsOrdenes::OrdMarcador);
    c.marcaRASDisponible = Disponible(IdsOrdenes::OrdMarcaRAS);
    return livConexiones->Modelo()->Iniciable(clave, c);
}

// Returns the text of the row's tariff column, or nullopt when no row has that text; in that case
// the list and the combo box keep their selection.
std::optional<QString> frmPrincipal::SeleccionaFila(const QString &nombre)
{
    const int f = livConexiones->FilaDeTexto(nombre);
    if (f < 0)
        return std::nullopt;
    livConexiones->SeleccionaFila(f);
    cboConexiones->setCurrentIndex(cboConexiones->findText(nombre));
    return livConexiones->TextoCelda(f, ListaConexiones::ColTarifa);
}

QString frmPrincipal::ClaveFilaSeleccionada() const
{
    return livConexiones->ClaveDeFila(livConexiones->FilaActual());
}

// The row is looked up by key on each call, as sorting moves rows; a key no longer listed is
// ignored. The column number is passed on unchanged, so Medidor::Columna has to match the list's
// own columns.
void frmPrincipal::CeldaLista(const QString &clave, Medidor::Columna columna, const QString &texto)
{
    const int f = livConexiones->FilaDeClave(clave);
    if (f >= 0)
        livConexiones->Celda(f, int(columna), texto);
}

void frmPrincipal::FilaElegida(const QString &clave)
{
    if (!m_medidor)
        return;
    RegistroConexiones &reg = m_app.Conexiones();
    // During a call the selection stays on the connection metered.
    if (M().RelojEnMarcha()) {
        SeleccionaFila(reg.ConexionActual.Nombre);
        return;
    }
    cboConexiones->setCurrentIndex(cboConexiones->findText(clave));
    if (clave == ClaveNueva) {
        mnuConectar->setText(QStringLiteral("Crear"));
        ActualizaBotonInicio();
        ActualizaBotonPropiedades();
        return;
    }
    if (EsTotal(clave)) {
        mnuConectar->setText(QStringLiteral("C&onectar"));
        ActualizaBotonPropiedades();
        ActualizaBotonInicio();
        // A total has no tariff of its own to show, so the panel that HazActual fills with one is
        // emptied.
        PanelEstado(4, QString());
        return;
    }
    HazActual(clave);
}

// Returns false when the register does not accept the connection; the selection then goes back to
// the one still current, if there is one.
bool frmPrincipal::HazActual(const QString &nombre)
{
    RegistroConexiones &reg = m_app.Conexiones();
    if (!HazConexionActual(reg, m_app.Avisos(), nombre)) {
        if (!reg.ConexionActual.Nombre.isEmpty())
            SeleccionaFila(reg.ConexionActual.Nombre);
        return false;
    }
    // Set before AplicaDisponibilidad, which reads it to decide whether the combo box is enabled.
    m_actualGris = FilaGris(nombre);
    M().SeleccionaItem(nombre);
    M().CambiaModo(); // the engine reports the commands this connection allows
    AplicaDisponibilidad(M().Disponibles());
    const QString caption = M().TextoBotonInicio();
    mnuConectar->setText(caption.isEmpty() ? QStringLiteral("C&onectar") : caption);
    PanelEstado(4, reg.ConexionActual.Tarifa);
    return true;
}

void frmPrincipal::CambiaCaptioncmdInicio(const QString &clave)
{
    if (!m_medidor || M().RelojEnMarcha())
        return;
    const int f = livConexiones->FilaDeClave(clave);
    if (clave.isEmpty() || f < 0) {
        cmdInicio->setEnabled(false);
        return;
    }
    livConexiones->SeleccionaFila(f);
    cboConexiones->setCurrentIndex(cboConexiones->findText(clave));
    if (isActiveWindow() && m_verLista)
        livConexiones->VistaActiva()->setFocus();
    if (clave == ClaveNueva)
        mnuConectar->setText(QStringLiteral("Crear"));
    // Neither "Nueva Conexión" nor a totals record is a connection one can call.
    if (!EsConexionDeUsuario(clave)) {
        ActualizaBotonInicio();
        return;
    }
    HazActual(clave);
}

// Also ends a call: while the clock runs the click goes straight to the engine, whatever row is
// selected.
void frmPrincipal::Conectar()
{
    if (!m_medidor)
        return;
    if (M().RelojEnMarcha()) {
        M().ClickInicio();
        return;
    }
    const QString clave = ClaveFilaSeleccionada();
    if (clave == ClaveNueva) {
        AbreAsistenteConexiones();
        return;
    }
    if (EsTotal(clave)) {
        Propiedades();
        return;
    }
    if (!Iniciable(clave) || !M().HabilitarControlLlamadas())
        return;
    m_app.Conexiones().ConectaConexion();
    // The engine is told only if the clock is running after the attempt.
    if (M().RelojEnMarcha())
        M().AlConectar();
}

void frmPrincipal::Eliminar()
{
    if (!m_medidor || M().RelojEnMarcha())
        return;
    const QString clave = ClaveFilaSeleccionada();
    // The register goes first: if nothing was deleted there, the row and the combo entry stay.
    if (!EliminaConexion(m_app.Conexiones(), m_app.Avisos(), clave))
        return;
    livConexiones->Modelo()->QuitaFila(clave);
    const int enCombo = cboConexiones->findText(clave);
    if (enCombo >= 0)
        cboConexiones->removeItem(enCombo);
    livConexiones->SeleccionaFila(livConexiones->FilaDeClave(NombreTotalPeriodo()));
    FilaElegida(NombreTotalPeriodo());
}

void frmPrincipal::Propiedades()
{
    m_ordenes->Ejecuta(QLatin1String(IdsOrdenes::MnuPropiedades));
}

void frmPrincipal::AbreAsistenteConexiones()
{
    m_app.AbreAsistente();
}
