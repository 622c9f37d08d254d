#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class ConjuntoOrdenes;
class EtiquetaReloj;
class QAction;
class QLabel;
class QMenu;
struct Configuracion;

/**
 * \brief The floating bar: a small borderless strip that stands in for the
 * main window while it is minimised. It holds a copy of the call clock and
 * the figures chosen in the settings ("SigPaso", "Pasos", "Coste",
 * "Tarifa", "Conexion") with the light ("Bola").
 *
 * It is kept off the taskbar and fitted around the panels it shows. The
 * user drags it by the clock (the window manager moves it), opens its menu
 * with the right button, and leaves the mode with a double click or
 * "Restaurar". Alt+F4 only hides it. It reports what the user asked; the
 * main window decides what that means.
 */
class frmBarraFlotante : public QWidget
{
    Q_OBJECT
public:
    /// The bar as loaded: at PosicionBF, the clock in \a fondo and \a
    /// digitos (0x00BBGGRR), the panels chosen by \a config, "Tarifa" and
    /// "Conexion" showing \a tarifa and \a conexion, the light \a luz; its
    /// menu places the bar's commands of \a ordenes.
    frmBarraFlotante(ConjuntoOrdenes &ordenes, const Configuracion &config, quint32 fondo, quint32 digitos,
        const QString &tarifa, const QString &conexion, int luz, QWidget *parent = nullptr);

    /// The clock, the call clock's canvas while the mode is on.
    EtiquetaReloj *Reloj() const { return lblReloj; }
    /// The panel keyed \a clave shows \a texto; nothing when it is not shown.
    void Panel(const QString &clave, const QString &texto);
    QString TextoPanel(const QString &clave) const;
    /// Whether the panel keyed \a clave is shown.
    bool TienePanel(const QString &clave) const;
    /// The light of "Bola": 0 at rest, 1 dialing, 2 call metered.
    void Luz(int luz);
    int Luz() const { return m_luz; }

    /// The bar stays above other windows; set without moving or resizing it.
    void SiempreVisible(bool activo);
    bool SiempreVisible() const { return m_siempreVisible; }

    /// Left and top, in twips.
    QPoint PosicionTwips() const;
    /// The popup menu, for the keyboard and tests; "Restaurar" is its default.
    QMenu *Menu() const { return mnuPUBarraFlotante; }
    /// Hides the bar instead of closing it while \a solo is on (the mode
    /// stays on); off when the bar is really unloaded.
    void SoloOcultarAlCerrar(bool solo) { m_soloOcultar = solo; }

Q_SIGNALS:
    /// "Restaurar" or a double click on the clock: leave the mode.
    void restaurarPedido();
    /// "Cerrar Barra Flotante".
    void cerrarPedido();
    /// The user changed "Siempre Visible".
    void siempreVisibleCambiado(bool activo);
    /// F1: the help topic of context \a contexto, as a popup.
    void ayudaPedida(int contexto);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void anadePanel(const char *clave, int anchoMinimo, bool ajustado, Qt::Alignment alineacion, const QString &texto);

    EtiquetaReloj *lblReloj;
    QWidget *pnlStatus;
    QMenu *mnuPUBarraFlotante;
    QAction *mnuBarraFlotanteRestaurar;
    QAction *mnuBarraFlotanteCerrar;
    QAction *mnuBarraFlotanteSiempreVisible;
    bool m_siempreVisible = false;
    bool m_soloOcultar = true;
    int m_luz = 0;
    Qt::WindowStates m_estado;
    QPoint m_pulsado;
};
