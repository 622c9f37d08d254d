#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Aplicacion;
class ConjuntoOrdenes;
class EtiquetaReloj;
class IconoBandeja;
class Medidor;
class frmBarraFlotante;
class frmPrincipal;

/**
 * \brief The surfaces that stand in for the main window: the floating bar
 * and the tray icon, and the hand-over of the call clock between them and
 * the window.
 *
 * It follows the engine's figures and light itself, so the bar starts with
 * what the engine last reported and then shows the figures the settings
 * choose (PanelesBarra, the one rule of which panels the bar shows). It
 * asks the main window only to hide, come back, connect or close.
 */
class SuperficiesPrincipal : public QObject
{
    Q_OBJECT
public:
    /// The tray icon is made here, over the commands of \a ordenes; the
    /// clock \a relojVentana is the window's own.
    SuperficiesPrincipal(Aplicacion &app, frmPrincipal &ventana, ConjuntoOrdenes &ordenes, EtiquetaReloj &relojVentana);
    ~SuperficiesPrincipal() override;

    /// Follows \a medidor: the bar's figures and light, the tray icon.
    void Sigue(Medidor &medidor);

    /// Floating-bar mode: on, the bar stands in for the window (which hides)
    /// and shows the call clock; off, the bar is unloaded (its position kept
    /// in PosicionBF) and the window comes back.
    void BarraFlotante(bool activo);
    bool BarraFlotante() const { return bool(m_barra); }
    frmBarraFlotante *Barra() const { return m_barra.get(); }
    /// The window came back from minimised while the bar stands in for it:
    /// the window goes away again and the bar comes up.
    void VuelveBarra();

    /// Tray mode: on only where the desktop has a notification area.
    void ConMiniIcono(bool activo);
    bool ConMiniIcono() const;
    IconoBandeja &Bandeja() const { return *m_bandeja; }
    /// The tray's open command: the bar when it stands in, else the window.
    void AbreDesdeBandeja();
    /// The program ends: the bar is unloaded and the tray icon removed.
    void Cierra();

private:
    void DescargaBarra();
    void Panel(int panel, const QString &texto);
    void Luz(int luz);

    Aplicacion &m_app;
    frmPrincipal &m_ventana;
    ConjuntoOrdenes &m_ordenes;
    EtiquetaReloj &m_relojVentana;
    Medidor *m_medidor = nullptr;
    IconoBandeja *m_bandeja = nullptr;
    std::unique_ptr<frmBarraFlotante> m_barra;
    /// The figures of status panels 1 to 3 and the light, as last reported.
    QString m_figuras[3];
    int m_luz = 0;
};
