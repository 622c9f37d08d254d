/*
 * Switches the display between the main window, the floating bar and the tray icon. Panel and
 * light changes come from the meter after Sigue; they are stored in m_figuras and m_luz even with
 * no bar, so that a bar opened later starts with the current values. BarraFlotante builds or
 * removes the bar, hiding or restoring the window and moving the meter's clock display to
 * whichever is shown. m_barra is null whenever there is no bar, and each user of it tests that
 * first.
 */
#include "shell/superficies.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "connections/conexiones.h"
#include "display/ctaskbar.h"
#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "metering/etiquetareloj.h"
#include "metering/medidor.h"
#include "metering/panelesbarra.h"
#include "platform/helpengine.h"
#include "shell/aplicacion.h"
#include "shell/frmprincipal.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSuperficies, "telvora.principal", QtWarningMsg)

SuperficiesPrincipal::SuperficiesPrincipal(
    Aplicacion &app, frmPrincipal &ventana, ConjuntoOrdenes &ordenes, EtiquetaReloj &relojVentana)
    : QObject(&ventana)
    , m_app(app)
    , m_ventana(ventana)
    , m_ordenes(ordenes)
    , m_relojVentana(relojVentana)
{
    // A factory set on the application supplies the tray object in place of the default CTaskBar.
    std::unique_ptr<CTaskBar> taskbar = m_app.FabricaBandeja ? m_app.FabricaBandeja() : std::make_unique<CTaskBar>();
    m_bandeja = new IconoBandeja(m_ordenes, std::move(taskbar), &ventana);
    connect(m_bandeja, &IconoBandeja::abrirPedido, this, &SuperficiesPrincipal::AbreDesdeBandeja);
    // The last connection is selected first, because Conectar acts on the selected row.
    connect(m_bandeja, &IconoBandeja::conectarPedido, this, [this] {
        m_ventana.SeleccionaUltimaConexion();
        m_ventana.Conectar();
    });
    connect(m_bandeja, &IconoBandeja::cerrarPedido, this, [this] { m_ventana.PideCierre(OrigenCierre::Bandeja); });
    // The connect entry says what the start button would do, and on which connection.
    connect(m_bandeja->Menu(), &QMenu::aboutToShow, this, [this] {
        m_bandeja->PreparaConectar(
            m_ventana.TextoInicio(), m_app.Conexiones().ConexionActual.Nombre, m_ventana.InicioHabilitado());
    });
    // The bar keeps above other windows as the settings say, whoever changed them.
    connect(&m_app, &Aplicacion::configuracionCambiada, this, [this] {
        const bool encima = m_app.Config().SiempreVisibleBarraFlotante;
        // A switch made on the bar itself is written to the settings and can come back here; the
        // comparison keeps it from being applied a second time.
        if (m_barra && m_barra->SiempreVisible() != encima)
            m_barra->SiempreVisible(encima);
    });
}

SuperficiesPrincipal::~SuperficiesPrincipal()
{
    DescargaBarra();
}

void SuperficiesPrincipal::Sigue(Medidor &medidor)
{
    m_medidor = &medidor;
    connect(&medidor, &Medidor::panelCambiado, this, &SuperficiesPrincipal::Panel);
    connect(&medidor, &Medidor::luzCambiada, this, &SuperficiesPrincipal::Luz);
    m_bandeja->Sigue(medidor);
}

void SuperficiesPrincipal::Panel(int panel, const QString &texto)
{
    // Panels 1 to 3 are stored at indexes 0 to 2, so panel 2 goes into m_figuras[1]; other numbers
    // are not kept.
    if (panel >= 1 && panel <= 3)
        m_figuras[panel - 1] = texto;
    if (!m_barra)
        return;
    // While the bar stands in for the window it shows the same figures,
    // those the settings choose.
    if (const char *clave = ClavePanelBarra(m_app.Config(), panel)) {
        m_barra->Panel(QLatin1String(clave), texto);
        qCDebug(lcSuperficies).noquote() << "barra" << clave << texto.trimmed();
    }
}

void SuperficiesPrincipal::Luz(int luz)
{
    m_luz = luz;
    if (m_barra)
        m_barra->Luz(luz);
}

// Asking for the state already in force does nothing, so repeated calls are harmless.
void SuperficiesPrincipal::BarraFlotante(bool activo)
{
    if (activo == bool(m_barra))
        return;
    qCDebug(lcSuperficies) << "barra flotante" << activo;
    const Configuracion &config = m_app.Config();
    if (activo) {
        const RegistroConexiones &reg = m_app.Conexiones();
        m_barra = std::make_unique<frmBarraFlotante>(m_ordenes, config, m_relojVentana.ColorFondo(), m_relojVentana.ColorDigitos(),
            reg.ConexionActual.Tarifa, reg.ConexionActual.Nombre, m_luz);
        m_barra->Reloj()->setText(m_relojVentana.text());
        connect(m_barra.get(), &frmBarraFlotante::restaurarPedido, this, [this] { BarraFlotante(false); });
        // With the tray icon present, closing only hides the bar, as the icon can bring it back.
        // Without it the main window returns, or nothing would be left on screen.
        connect(m_barra.get(), &frmBarraFlotante::cerrarPedido, this, [this] {
            if (ConMiniIcono())
                m_barra->hide();
            else
                BarraFlotante(false);
        });
        connect(m_barra.get(), &frmBarraFlotante::siempreVisibleCambiado, this,
            [this](bool v) { m_app.CambiaConfiguracion([v](Configuracion &c) { c.SiempreVisibleBarraFlotante = v; }); });
        connect(m_barra.get(), &frmBarraFlotante::ayudaPedida, this,
            [this](int contexto) { MuestraAyuda(m_app.Ayuda(), m_barra.get(), ComandoAyuda::Emergente, contexto); });
        m_barra->show();
        // The first figure is asked of the meter afresh, replacing the stored one.
        if (m_medidor)
            m_figuras[0] = m_medidor->TextoSigPaso();
        for (int panel = 1; panel <= 3; ++panel)
            if (const char *clave = ClavePanelBarra(config, panel))
                m_barra->Panel(QLatin1String(clave), m_figuras[panel - 1]);
        m_barra->SiempreVisible(config.SiempreVisibleBarraFlotante);
        m_ventana.hide();
        if (m_medidor) {
            m_medidor->FijaRelojVisible(true);
            m_medidor->FijaSuperficieReloj(m_barra->Reloj());
        }
        return;
    }
    DescargaBarra();
    // The window was hidden while minimised: it comes back in its normal state.
    m_ventana.setWindowState(m_ventana.windowState() & ~Qt::WindowMinimized);
    m_ventana.showNormal();
    m_ventana.raise();
    m_ventana.activateWindow();
    if (m_medidor) {
        m_medidor->FijaSuperficieReloj(&m_relojVentana);
        m_medidor->FijaRelojVisible(true);
    }
}

void SuperficiesPrincipal::VuelveBarra()
{
    // The zero timer waits until the event in progress has been handled. The bar may have been
    // removed by then, so it is tested inside the call.
    QTimer::singleShot(0, this, [this] {
        if (!m_barra)
            return;
        m_ventana.hide();
        m_barra->show();
        m_barra->raise();
    });
}

void SuperficiesPrincipal::DescargaBarra()
{
    if (!m_barra)
        return;
    // The position is read while the bar still exists; it is saved at the end.
    const QPoint p = m_barra->PosicionTwips();
    // The meter must stop drawing on the bar's clock before that clock is deleted. If it already
    // draws elsewhere it is left alone.
    if (m_medidor && m_medidor->Reloj().Canvas() == m_barra->Reloj())
        m_medidor->FijaSuperficieReloj(&m_relojVentana);
    // Makes the close below a real one instead of a mere hiding.
    m_barra->SoloOcultarAlCerrar(false);
    m_barra->close();
    // The request to leave may come from inside the bar's own handlers.
    m_barra.release()->deleteLater();
    // m_barra is already null, so a configuracionCambiada handler run by this change skips the
    // bar.
    m_app.CambiaConfiguracion([p](Configuracion &c) {
        c.LeftBF = p.x();
        c.TopBF = p.y();
    });
}

void SuperficiesPrincipal::ConMiniIcono(bool activo)
{
    m_bandeja->ConMiniIcono(activo);
    // The state is read back instead of trusting the request, so the window's light goes out only
    // if the icon is really in use.
    if (m_bandeja->ConMiniIcono()) {
        m_luz = 0;
        m_ventana.LuzEstado(0);
    }
}

bool SuperficiesPrincipal::ConMiniIcono() const
{
    return m_bandeja->ConMiniIcono();
}

void SuperficiesPrincipal::AbreDesdeBandeja()
{
    // While the bar stands in for the window, the tray brings the bar forward and leaves the
    // window hidden.
    if (m_barra) {
        m_barra->show();
        m_barra->raise();
        m_barra->activateWindow();
        return;
    }
    m_ventana.AbreVentana();
    m_ventana.SeleccionaUltimaConexion();
}

// Removes the bar first, which saves its position, and then the tray icon if it is in use.
void SuperficiesPrincipal::Cierra()
{
    DescargaBarra();
    if (m_bandeja->ConMiniIcono())
        m_bandeja->ConMiniIcono(false);
}
