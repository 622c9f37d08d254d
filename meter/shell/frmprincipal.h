#pragma once

#include "metering/reloj.h"
#include "shell/aplicacion.h"
#include "metering/vistamedidor.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <optional>

class Medidor;
class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QItemSelectionModel;
class QListView;
class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QStackedLayout;
class QStatusBar;
class QToolBar;
class QTreeView;
struct Conexion;
struct Configuracion;

/// The call clock of the main window: a label that shows the digits in the
/// clock's colours and reports a click.
class EtiquetaReloj : public QLabel, public SuperficieReloj
{
    Q_OBJECT
public:
    explicit EtiquetaReloj(QWidget *parent = nullptr);

    void EscribeTexto(const QString &texto) override { setText(texto); }
    quint32 ColorFondo() const override { return m_fondo; }
    void FijaColorFondo(quint32 color) override;
    quint32 ColorDigitos() const override { return m_digitos; }
    void FijaColorDigitos(quint32 color) override;

Q_SIGNALS:
    void Pulsado();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void AplicaColores();
    quint32 m_fondo = 0;
    quint32 m_digitos = 0x00FF00;
};

/**
 * \brief The list of connections: one model shown as large icons or as
 * details with columns, named livConexiones.
 *
 * Each row's first cell carries the row key (a connection name, "Telvora",
 * "Hoy" or "NC"), the connection kind and whether the row is greyed. The
 * views report what the user did; the window decides what it means.
 */
class ListaConexiones : public QWidget
{
    Q_OBJECT
public:
    enum Rol { RolClave = Qt::UserRole + 1, RolTipo, RolGris, RolOrden };
    enum { ColConexion, ColGasto, ColTiempo, ColLlamadas, ColUltima, ColTarifa, ColArchivoLog, NumColumnas };

    explicit ListaConexiones(QWidget *parent = nullptr);

    QStandardItemModel *Modelo() const { return m_modelo; }
    QListView *VistaIconos() const { return m_iconos; }
    QTreeView *VistaDetalles() const { return m_detalles; }
    /// The view now shown.
    QAbstractItemView *VistaActiva() const;
    /// 0 large icons, 3 details.
    void Vista(int listView);
    int Vista() const { return m_vista; }

    /// Row of the key \a clave, or -1.
    int FilaDeClave(const QString &clave) const;
    /// Row whose text (first column) is \a texto, or -1.
    int FilaDeTexto(const QString &texto) const;
    QString ClaveDeFila(int fila) const;
    int FilaActual() const;
    /// Makes \a fila the selected row and scrolls to it, without reporting it
    /// as the user's choice; -1 clears the selection.
    void SeleccionaFila(int fila);
    /// Writes the text of one cell, keeping its sort key in step.
    void Celda(int fila, int columna, const QString &texto);
    QString TextoCelda(int fila, int columna) const;

    /// Header click: sorts by \a columna ascending, or reverses the order
    /// when it is the column sorted last.
    void OrdenaPorColumna(int columna);
    /// Sorts again by the last column chosen (after a rebuild); nothing when
    /// the user never sorted.
    void ReaplicaOrden();
    int ColumnaOrden() const { return m_columnaOrden; }
    Qt::SortOrder SentidoOrden() const { return m_sentido; }
    /// Forgets the user's sort order (the list starts unsorted).
    void OlvidaOrden();
    /// What a cell sorts by: the value of a figure, time or date, else its
    /// text without regard to case.
    static QVariant ClaveOrden(int columna, const QString &texto);

Q_SIGNALS:
    /// The user selected a row, with the mouse or the keyboard.
    void FilaElegida(const QString &clave);
    /// Double click or Enter on a row.
    void FilaActivada(const QString &clave);
    /// The Delete key on a row.
    void FilaSuprimida(const QString &clave);
    /// Right button over a row, with no shift key.
    void MenuContextoPedido(const QString &clave, const QPoint &global);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Prepara(QAbstractItemView *v);

    QStandardItemModel *m_modelo;
    QItemSelectionModel *m_seleccion;
    QListView *m_iconos;
    QTreeView *m_detalles;
    QStackedLayout *m_pila;
    int m_vista = 0;
    bool m_programatico = false;
    int m_columnaOrden = -1;
    Qt::SortOrder m_sentido = Qt::AscendingOrder;
};

/**
 * \brief The meter's main window: the call clock, the start/stop button,
 * the connections with their totals, toolbar, status bar and every menu.
 *
 * It owns the metering timer (500 ms, running exactly while metering is
 * switched on) and shows what the metering engine reports through
 * VistaMedidor. Commands that open other windows go to the application;
 * those whose window is not there are disabled.
 *
 * Heights: AltoVentana() is the window's height with the list hidden, and
 * the height recorded after every view toggle. Showing or hiding the
 * toolbar, the status bar or the list grows or shrinks the window by the
 * element's height. While the list is hidden the window cannot be resized
 * (AnchoMinimo by AltoVentana); with the list shown it can, down to
 * AnchoMinimo by 3300 twips, and the list takes the room.
 */
class frmPrincipal : public QMainWindow, public VistaMedidor
{
    Q_OBJECT
public:
    /// The load: builds the controls, takes the stored width and the clock
    /// colours, fills the image lists and sets the list's view.
    explicit frmPrincipal(Aplicacion &app, QWidget *parent = nullptr);
    ~frmPrincipal() override;

    /// Connects the metering engine; done once, before the window is used.
    void AsignaMedidor(Medidor *medidor);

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

    // --- VistaMedidor --------------------------------------------------------
    void TemporizadorMedicion(bool enMarcha) override;
    void PanelEstado(int panel, const QString &texto) override;
    void LuzEstado(int luz) override;
    bool BarraFlotanteVisible() const override { return false; }
    void PanelBarraFlotante(const QString &, const QString &) override {}
    void LuzBarraFlotante(int) override {}
    void CierraBarraFlotante() override {}
    bool VentanaVisible() const override;
    bool VentanaMinimizada() const override;
    void AbreVentana() override;
    void MinimizaVentana() override;
    void CaptionVentana(const QString &texto) override;
    void IconoVentana(bool medicionHabilitada) override;
    bool BandejaActiva() const override { return false; }
    void TooltipBandeja(const QString &) override {}
    void ImagenBandeja(int) override {}
    void CursorEspera(bool espera) override;
    void HabilitaControl(Control control, bool habilitado) override;
    void MarcaControl(Control control, bool marcado) override;
    void TextoControl(Control control, const QString &texto) override;
    void CeldaLista(const QString &clave, Columna columna, const QString &texto) override;
    std::optional<QString> SeleccionaFila(const QString &nombre) override;
    QString ClaveFilaSeleccionada() const override;
    void ActualizaListaConexiones() override;
    void AbreAsistenteConexiones() override;
    void ConectaConexion() override;
    void LanzaProgramas() override {}

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void CreaMenus();
    void CreaBarraHerramientas();
    void CreaControles();
    void CreaBarraEstado();
    QAction *Accion(Control control) const;
    QWidget *Widget(Control control) const;
    void FilaElegida(const QString &clave);
    /// Makes the user connection \a nombre current; false (with the message
    /// and the previous connection kept) when it cannot be selected.
    bool HazActual(const QString &nombre);
    /// The start button may be enabled for the current connection: its row is
    /// not greyed and the window its kind needs is there.
    bool Iniciable(const QString &clave) const;
    void EscribeCeldas(int fila, const Conexion &r);
    void AnadeFila(const QString &clave, const QString &texto, int tipo, bool gris, const Conexion *r);
    void CambiaAlto(int delta);
    /// Shows or hides a bar above or below the clock, recording it in the
    /// setting \a ajuste and the menu's check, and grows or shrinks the window.
    void MuestraBarra(bool ver, bool &ajuste, bool &visible, QAction *marca, QWidget *barra, int alto);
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
    bool Disponible(Orden orden) const;
    /// Pixels of \a twips, across (Qt::Horizontal) or down the screen.
    int Tw(int twips, Qt::Orientation o = Qt::Vertical) const;
    Medidor &M() const { return *m_medidor; }

    Aplicacion &m_app;
    Configuracion &m_config;
    Medidor *m_medidor = nullptr;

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
    // The tray menu's entries whose state the engine keeps; the tray icon shows them.
    QMenu *mnuMiniIconoModo;
    QAction *mnuMiniIconoModoATR, *mnuMiniIconoModoBBS, *mnuMiniIconoModoManual, *mnuMiniIconoDeshabilitar;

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
    bool m_bbsDisponible = true;
    OrigenCierre m_origenCierre = OrigenCierre::CajaCierre;
    bool m_cerrando = false;
    bool m_columnasAjustadas = false;
    QStringList m_entradasRAS;
};
