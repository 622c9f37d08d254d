#pragma once

#include "connections/listaconexiones.h"
#include "metering/etiquetareloj.h"
#include "metering/medidor.h"
#include "shell/aplicacion.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <optional>

class ConjuntoOrdenes;
class IconoBandeja;
class frmBarraFlotante;
class QAction;
class SuperficiesPrincipal;
class QComboBox;
class QFrame;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
struct Conexion;
struct Configuracion;
struct FilaConexion;

/**
 * \brief The meter's main window: the call clock, the start/stop button,
 * the connections with their totals, toolbar, status bar and every menu.
 *
 * It owns the metering timer (500 ms, running exactly while metering is
 * switched on) and shows what the metering engine's signals report; it
 * answers the engine's few questions (PreguntasMedidor). Its menus, toolbar
 * and context menu place the commands of the application's one set
 * (Ordenes()), which the subsystems install; an entry whose command is not
 * installed is disabled.
 *
 * Heights: AltoVentana() is the window's height with the list hidden, and
 * the height recorded after every view toggle. Showing or hiding the
 * toolbar, the status bar or the list grows or shrinks the window by the
 * element's height. While the list is hidden the window cannot be resized
 * (AnchoMinimo by AltoVentana); with the list shown it can, down to
 * AnchoMinimo by 3300 twips, and the list takes the room.
 */
class frmPrincipal : public QMainWindow, public PreguntasMedidor
{
    Q_OBJECT
public:
    /// The load: builds the controls, takes the stored width and the clock
    /// colours, fills the image lists and sets the list's view.
    explicit frmPrincipal(Aplicacion &app, QWidget *parent = nullptr);
    ~frmPrincipal() override;

    /// Connects the metering engine; done once, before the window is used.
    void AsignaMedidor(Medidor *medidor);
    /// The application's commands, shared by every surface that offers them.
    ConjuntoOrdenes &Ordenes() const { return *m_ordenes; }

    // --- Start-up ------------------------------------------------------------
    /// Applies the view settings (toolbar, list, status bar, the check of
    /// saving at exit) and the stored size; centres the window when the stored
    /// position is 0,0, else moves it there.
    void AplicaVista();
    /// Disables every carrier-mode command (no access to the modem lines).
    void DeshabilitaModoBBS();
    /// Makes the last used connection current, as at start-up.
    void SeleccionaUltimaConexion();
    /// Enables the entries that open other windows as far as those windows exist.
    void ActualizaOrdenes();
    /// Gives the start button the focus, the way into a call from the keyboard.
    void FocoInicial();

    // --- View ------------------------------------------------------------------
    void VerBarraHerramientas(bool ver);
    void VerConexiones(bool ver);
    void VerBarraEstado(bool ver);
    bool BarraHerramientasVisible() const { return m_verTbr; }
    bool ConexionesVisibles() const { return m_verLista; }
    bool BarraEstadoVisible() const { return m_verEstado; }
    void SiempreVisible(bool activo);
    bool SiempreVisible() const;
    /// 0 large icons (toolbar button 11), 3 details (button 12).
    void VistaLista(int listView);
    int AltoVentana() const { return m_altoVentana; }
    int AnchoMinimo() const { return m_anchoMinimo; }
    /// Stores the position and size in twips and the list's view into the settings.
    void GuardaGeometria(Configuracion &c) const;

    // --- Connections -----------------------------------------------------------
    /// Makes the row keyed \a clave current (the combo box, and start-up).
    void CambiaCaptioncmdInicio(const QString &clave);
    /// Prepares the context menu for the row keyed \a clave, without showing it.
    QMenu *PreparaMenuContexto(const QString &clave);
    /// "C&onectar" (or "Crear") on the selected row.
    void Conectar();
    /// "&Eliminar" on the selected row.
    void Eliminar();
    /// "P&ropiedades".
    void Propiedades();
    /// Writes the selected row's cells again from its record.
    void RefrescaFilaSeleccionada();
    /// True when the row keyed \a clave is shown greyed.
    bool FilaGris(const QString &clave) const;
    ListaConexiones *Lista() const { return livConexiones; }
    QTimer &TemporizadorTick() { return HiTimer1; }

    /// The close request, with where it came from.
    void PideCierre(OrigenCierre origen);

    /// The tray icon is shown (the close box then only hides the window).
    bool BandejaActiva() const;

    // --- Floating bar and tray icon -----------------------------------------
    /// The floating bar and the tray icon (SuperficiesPrincipal).
    SuperficiesPrincipal &Superficies() const { return *m_superficies; }
    void BarraFlotante(bool activo);
    bool BarraFlotante() const;
    /// The floating bar while the mode is on, else null.
    frmBarraFlotante *Barra() const;
    void ConMiniIcono(bool activo);
    bool ConMiniIcono() const;
    IconoBandeja &Bandeja() const;
    /// The program ends: the bar is unloaded and the tray icon removed.
    void CierraSuperficies();
    /// The start button's caption and whether it is enabled now.
    QString TextoInicio() const;
    bool InicioHabilitado() const;
    /// The light of the status bar (0 to 2).
    void LuzEstado(int luz);
    /// Rebuilds the list and the connection box from the store.
    void ActualizaListaConexiones();
    /// Brings the window up, restored, raised and active.
    void AbreVentana();

    // --- PreguntasMedidor ------------------------------------------------------
    std::optional<QString> SeleccionaFila(const QString &nombre) override;
    QString ClaveFilaSeleccionada() const override;
    /// The new-connection wizard, from the list's "Nueva Conexión".
    void AbreAsistenteConexiones();

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void CreaMenus();
    /// The checked entry \a entrada sets the setting \a ajuste, through the application.
    void AjusteConmutable(QAction *entrada, bool Configuracion::*ajuste);
    void CreaBarraHerramientas();
    void CreaControles();
    void CreaBarraEstado();
    /// Follows what the engine reports.
    void ConectaMedidor();
    void AplicaDisponibilidad(const Disponibilidad &d);
    /// The start button: enabled while the engine allows it and the
    /// selected row can be started (during a call it always stops it).
    void ActualizaBotonInicio();
    /// The properties button: for the selected row, with the list shown.
    void ActualizaBotonPropiedades();
    void PanelEstado(int panel, const QString &texto);
    void CaptionVentana(const QString &texto);
    void CursorEspera(bool espera);
    void CeldaLista(const QString &clave, Medidor::Columna columna, const QString &texto);
    void FilaElegida(const QString &clave);
    /// Makes the user connection \a nombre current; false (with the message
    /// and the previous connection kept) when it cannot be selected.
    bool HazActual(const QString &nombre);
    /// A call can be started from the row keyed \a clave.
    bool Iniciable(const QString &clave) const;
    void CambiaAlto(int delta);
    /// Shows or hides a bar above or below the clock, recording it in the
    /// setting \a ajuste and the menu's check, and grows or shrinks the window.
    void MuestraBarra(bool ver, bool Configuracion::*ajuste, bool &visible, QAction *marca, QWidget *barra, int alto);
    /// The window's height with the list hidden: menu, toolbar, clock, status bar.
    int AltoSinLista() const;
    void AplicaLimites();
    void AlMinimizar();
    void AlRestaurar();
    void MuestraMenuContexto(const QString &clave, const QPoint &global);
    void AbreMenuVer();
    void AbreMenuOpciones();
    void EligeEmpezar(int estado, bool marcado);
    void ClickReloj();
    /// Whether the command \a id (ui/idsordenes.h) is installed.
    bool Disponible(const char *id) const;
    /// Pixels of \a twips, across (Qt::Horizontal) or down the screen.
    int Tw(int twips, Qt::Orientation o = Qt::Vertical) const;
    Medidor &M() const { return *m_medidor; }

    Aplicacion &m_app;
    /// The settings in force, changed only through the application.
    const Configuracion &m_config;
    Medidor *m_medidor = nullptr;
    ConjuntoOrdenes *m_ordenes;
    Disponibilidad m_disponibles;
    /// The current connection's row is greyed: its connection box is off.
    bool m_actualGris = false;

    // Controls, by their given names.
    EtiquetaReloj *lblReloj;
    QPushButton *cmdInicio;
    QComboBox *cboConexiones;
    ListaConexiones *livConexiones;
    QFrame *lblFondo;
    QWidget *m_panelSuperior;
    QWidget *m_marcoTbr;
    QToolBar *tbr;
    QStatusBar *pnlStatus;
    QLabel *m_paneles[5];
    QTimer HiTimer1;

    // Menus and their entries.
    QMenu *mnuArchivo, *mnuVer, *mnuOpciones, *mnuAyuda, *mnuEmpezar, *mnuModo, *mnuContexto;
    QAction *mnuSalir, *mnuBarraHerramientas, *mnuConexiones, *mnuBarraEstado, *mnuSiempreVisible,
        *mnuBarraFlotante, *mnuMinimizado, *mnuMiniIcono;
    QAction *mnuConfiguracion, *mnuTarifas, *mnuModoATR, *mnuModoBBS, *mnuModoManual, *mnuDeshabilitar,
        *mnuGuardarConfiguracion;
    QAction *mnuTemasAyuda, *mnuBuscarAyuda, *mnuUsoAyuda, *mnuConsejo, *mnuAcercaDe;
    QAction *mnuConectar, *mnuEliminar, *mnuPropiedades;
    // The surfaces that stand in for the window.
    SuperficiesPrincipal *m_superficies = nullptr;

    // Toolbar buttons by position.
    QAction *tbrOpciones, *tbrSiempreVisible, *tbrModoATR, *tbrModoBBS, *tbrModoManual, *tbrPropiedades,
        *tbrIconosGrandes, *tbrDetalles, *tbrAyuda;

    // Window state.
    int m_anchoMinimo = 0;
    int m_altoVentana = 0;
    int m_altoTbr = 0;
    int m_altoEstado = 0;
    int m_altoSuperior = 0;
    bool m_verTbr = false;
    bool m_verLista = false;
    bool m_verEstado = true;
    bool m_siempreVisible = false;
    OrigenCierre m_origenCierre = OrigenCierre::CajaCierre;
    bool m_cerrando = false;
    bool m_columnasAjustadas = false;
};
