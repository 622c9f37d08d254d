/*
 * Builds the main window's menus, toolbar and context menu out of actions owned by a shared
 * command set, and keeps their enabled state, captions and check marks up to date. CreaMenus and
 * CreaBarraHerramientas have to run before the other methods, which use the action pointers they
 * fill. Check marks are read from the settings when a menu opens. Availability comes from two
 * sources that are combined: whether a command is installed, and what the metering engine allows,
 * which AplicaDisponibilidad receives and stores in m_disponibles.
 */
#include "shell/frmprincipal.h"

#include "connections/conexiones.h"
#include "connections/filasconexiones.h"
#include "base/textos.h"
#include "ui/iconos.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

// The main window's menus, toolbar and the connection list's context menu:
// each places commands of the shared set and says when they are available;
// and the commands the window runs itself.

using namespace IdsOrdenes;

Q_LOGGING_CATEGORY(lcMenus, "telvora.principal", QtWarningMsg)

namespace {

/// The menu entries that open the application's other windows: each is
/// enabled once its command is installed; options and tariffs also wait
/// while a call is metered.
constexpr struct {
    const char *id;
    bool esperaLlamada;
} OrdenesVentanas[] = {{MnuConfiguracion, true}, {MnuTarifas, true}, {MnuTemasAyuda, false},
    {MnuBuscarAyuda, false}, {MnuUsoAyuda, false}, {MnuConsejo, false}, {MnuAcercaDe, false}};

} // namespace

// Fills the mnu pointers as it goes. Commands the window runs itself are given their handler here;
// the window-opening ones are only placed, and stay unavailable until something installs them.
void frmPrincipal::CreaMenus()
{
    // A command of the shared set, placed in \a menu.
    auto orden = [this](QMenu *menu, const char *id) {
        // The action comes from the shared set and the menu does not take ownership of it, so a
        // change of text or state through a mnu pointer shows wherever the same action is placed.
        QAction *a = m_ordenes->Accion(QLatin1String(id));
        menu->addAction(a);
        return a;
    };
    auto submenu = [](QMenu *padre, const QString &texto, const char *nombre) {
        QMenu *m = padre->addMenu(texto);
        m->setObjectName(QLatin1String(nombre));
        return m;
    };
    auto menu = [this](const QString &texto, const char *nombre) {
        QMenu *m = menuBar()->addMenu(texto);
        m->setObjectName(QLatin1String(nombre));
        return m;
    };

    mnuArchivo = menu(QStringLiteral("&Archivo"), "mnuArchivo");
    mnuSalir = orden(mnuArchivo, MnuSalir);
    m_ordenes->AlElegir(QLatin1String(MnuSalir), [this] { PideCierre(OrigenCierre::Menu); }, this);

    mnuVer = menu(QStringLiteral("&Ver"), "mnuVer");
    mnuBarraHerramientas = orden(mnuVer, MnuBarraHerramientas);
    mnuConexiones = orden(mnuVer, MnuConexiones);
    mnuBarraEstado = orden(mnuVer, MnuBarraEstado);
    mnuVer->addSeparator();
    mnuSiempreVisible = orden(mnuVer, MnuSiempreVisible);
    mnuBarraFlotante = orden(mnuVer, MnuBarraFlotante);
    mnuEmpezar = submenu(mnuVer, QStringLiteral("Em&pezar"), "mnuEmpezar");
    mnuMinimizado = orden(mnuEmpezar, MnuMinimizado);
    mnuMiniIcono = orden(mnuEmpezar, MnuMiniIcono);
    // Installed by the reports (InstalaOrdenesInformes).
    mnuVer->addSeparator();
    orden(mnuVer, MnuInformes);
    // The marks are refreshed just before the menu shows, so a setting changed elsewhere needs no
    // update here.
    connect(mnuVer, &QMenu::aboutToShow, this, &frmPrincipal::AbreMenuVer);
    // The new state is the opposite of the window's own flag, not the action's check mark, which
    // may be out of date between two openings of the menu. The next three entries work the same
    // way.
    connect(mnuBarraHerramientas, &QAction::triggered, this, [this] { VerBarraHerramientas(!m_verTbr); });
    connect(mnuConexiones, &QAction::triggered, this, [this] { VerConexiones(!m_verLista); });
    connect(mnuBarraEstado, &QAction::triggered, this, [this] { VerBarraEstado(!m_verEstado); });
    connect(mnuSiempreVisible, &QAction::triggered, this, [this] { SiempreVisible(!m_siempreVisible); });
    AjusteConmutable(mnuBarraFlotante, &Configuracion::BarraFlotanteAlMinimizar);
    // 1 and 3 are the values stored in WinEstadoInicial for these two entries; EligeEmpezar keeps
    // them exclusive.
    connect(mnuMinimizado, &QAction::triggered, this, [this](bool m) { EligeEmpezar(1, m); });
    connect(mnuMiniIcono, &QAction::triggered, this, [this](bool m) { EligeEmpezar(3, m); });

    mnuOpciones = menu(QStringLiteral("&Opciones"), "mnuOpciones");
    mnuConfiguracion = orden(mnuOpciones, MnuConfiguracion);
    mnuTarifas = orden(mnuOpciones, MnuTarifas);
    mnuModo = submenu(mnuOpciones, QStringLiteral("&Modo"), "mnuModo");
    mnuModoATR = orden(mnuModo, MnuModoATR);
    mnuModoBBS = orden(mnuModo, MnuModoBBS);
    mnuModoManual = orden(mnuModo, MnuModoManual);
    mnuDeshabilitar = orden(mnuOpciones, MnuDeshabilitar);
    mnuOpciones->addSeparator();
    mnuGuardarConfiguracion = orden(mnuOpciones, MnuGuardarConfiguracion);
    connect(mnuOpciones, &QMenu::aboutToShow, this, &frmPrincipal::AbreMenuOpciones);
    AjusteConmutable(mnuGuardarConfiguracion, &Configuracion::GuardarConfiguracionAlSalir);

    mnuAyuda = menu(QStringLiteral("Ay&uda"), "mnuAyuda");
    mnuTemasAyuda = orden(mnuAyuda, MnuTemasAyuda);
    mnuBuscarAyuda = orden(mnuAyuda, MnuBuscarAyuda);
    mnuUsoAyuda = orden(mnuAyuda, MnuUsoAyuda);
    mnuAyuda->addSeparator();
    mnuConsejo = orden(mnuAyuda, MnuConsejo);
    mnuAyuda->addSeparator();
    mnuAcercaDe = orden(mnuAyuda, MnuAcercaDe);

    // Not attached to the menu bar: it appears only through MuestraMenuContexto, after
    // PreparaMenuContexto has set its entries for the row.
    mnuContexto = new QMenu(this);
    mnuContexto->setObjectName(QStringLiteral("mnuContexto"));
    mnuConectar = orden(mnuContexto, MnuConectar);
    mnuEliminar = orden(mnuContexto, MnuEliminar);
    mnuPropiedades = orden(mnuContexto, MnuPropiedades);
    m_ordenes->AlElegir(QLatin1String(MnuConectar), [this] { Conectar(); }, this);
    m_ordenes->AlElegir(QLatin1String(MnuEliminar), [this] { Eliminar(); }, this);
}

// Ties a checkable entry to one boolean setting, named by a pointer to member. Marking the entry
// made with &Configuracion::BarraFlotanteAlMinimizar, for example, writes true into that field
// through CambiaConfiguracion. Both captures are by value because the handler runs long after this
// call has returned.
void frmPrincipal::AjusteConmutable(QAction *entrada, bool Configuracion::*ajuste)
{
    connect(entrada, &QAction::triggered, this, [this, ajuste](bool marcado) {
        m_app.CambiaConfiguracion([ajuste, marcado](Configuracion &c) { c.*ajuste = marcado; });
    });
}

// Needs m_marcoTbr to exist already, as the toolbar and its layout are built inside that frame.
void frmPrincipal::CreaBarraHerramientas()
{
    tbr = new QToolBar(m_marcoTbr);
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setIconSize(QSize(16, 16));
    tbr->setMovable(false);
    tbr->setFloatable(false);
    tbr->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A button of its own: the command with the button's picture.
    auto boton = [this](const char *id, const char *icono) {
        QAction *a = m_ordenes->Accion(QLatin1String(id));
        // Picture and tip are set on the shared action itself, so they also show anywhere else it
        // is placed; a button that must not alter its menu entry uses botonOrden.
        a->setIcon(IconoRecurso(icono));
        a->setToolTip(a->text());
        tbr->addAction(a);
        return a;
    };
    // A button of a command of the menus: a variant with its own caption and picture.
    auto botonOrden = [this](const char *de, const char *icono, const QString &texto, const char *id) {
        QAction *a = m_ordenes->Variante(QLatin1String(de), QLatin1String(id), texto, IconoRecurso(icono));
        tbr->addAction(a);
        return a;
    };
    // Positions 1, 3, 5, 9 and 13 are separators; the first is a gap.
    auto *hueco = new QWidget(tbr);
    // Sixty twips are 1/24 of an inch, or 4 pixels at 96 dots per inch.
    hueco->setFixedWidth(Tw(60, Qt::Horizontal));
    tbr->addWidget(hueco);
    tbrOpciones = botonOrden(MnuConfiguracion, "opciones", QStringLiteral("Opciones"), TbrOpciones);
    tbr->addSeparator();
    tbrSiempreVisible = boton(TbrSiempreVisible, "siemprevisible");
    tbr->addSeparator();
    tbrModoATR = botonOrden(MnuModoATR, "modoatr", QStringLiteral("Modo Acceso telefónico a redes"), TbrModoATR);
    tbrModoBBS = botonOrden(MnuModoBBS, "modobbs", QStringLiteral("Modo BBS"), TbrModoBBS);
    tbrModoManual = botonOrden(MnuModoManual, "modomanual", QStringLiteral("Modo Manual"), TbrModoManual);
    tbr->addSeparator();
    tbrPropiedades = boton(TbrPropiedades, "propiedades");
    tbrIconosGrandes = boton(TbrIconosGrandes, "iconosgrandes");
    tbrDetalles = boton(TbrDetalles, "detalles");
    tbr->addSeparator();
    tbrAyuda = botonOrden(MnuTemasAyuda, "ayuda", QStringLiteral("Ayuda"), TbrAyuda);
    // Last, so that a window of the stored width still shows the buttons above.
    tbr->addSeparator();
    botonOrden(MnuInformes, "informes", QStringLiteral("Informes"), TbrInformes);

    // A QActionGroup is exclusive by default, so checking one view button unchecks the other.
    auto *vistas = new QActionGroup(this);
    vistas->addAction(tbrIconosGrandes);
    vistas->addAction(tbrDetalles);

    // Off until a row is selected; ActualizaBotonPropiedades decides from then on.
    tbrPropiedades->setEnabled(false);
    // This button passes on its own checked state, unlike the menu entry, which inverts the
    // window's flag.
    connect(tbrSiempreVisible, &QAction::triggered, this, [this](bool m) { SiempreVisible(m); });
    connect(tbrPropiedades, &QAction::triggered, this, &frmPrincipal::Propiedades);
    connect(tbrIconosGrandes, &QAction::triggered, this, [this] { VistaLista(0); });
    connect(tbrDetalles, &QAction::triggered, this, [this] { VistaLista(3); });

    auto *l = new QVBoxLayout(m_marcoTbr);
    // The two lines, then the buttons: the toolbar's height plus 60 twips.
    l->setContentsMargins(0, Tw(60), 0, 0);
    l->setSpacing(0);
    l->addWidget(tbr);
    // The frame's height is fixed from the toolbar's preferred one: with a hint of 30 pixels and 4
    // for the margin it is 34. The margin has to be the same amount as in setContentsMargins, or
    // the buttons are cut or left with a gap.
    m_altoTbr = tbr->sizeHint().height() + Tw(60);
    m_marcoTbr->setFixedHeight(m_altoTbr);
}

void frmPrincipal::DeshabilitaModoBBS()
{
    mnuModoBBS->setEnabled(false);
}

void frmPrincipal::AbreMenuVer()
{
    mnuBarraHerramientas->setChecked(m_config.VerBarraHerramientas);
    mnuBarraFlotante->setChecked(m_config.BarraFlotanteAlMinimizar);
    mnuConexiones->setChecked(m_config.VerConexiones);
    mnuBarraEstado->setChecked(m_config.VerBarraEstado);
    // Any stored value other than 1 or 3 leaves both entries unmarked.
    mnuMinimizado->setChecked(m_config.WinEstadoInicial == 1);
    mnuMiniIcono->setChecked(m_config.WinEstadoInicial == 3);
}

void frmPrincipal::AbreMenuOpciones()
{
    mnuGuardarConfiguracion->setChecked(m_config.GuardarConfiguracionAlSalir);
}

// Unmarking an entry stores 0, so neither start state remains chosen. With 1 stored, marking the
// other entry calls this with 3 and true: 3 replaces 1, and the first entry loses its mark.
void frmPrincipal::EligeEmpezar(int estado, bool marcado)
{
    const quint8 nuevo = marcado ? quint8(estado) : 0;
    m_app.CambiaConfiguracion([nuevo](Configuracion &c) { c.WinEstadoInicial = nuevo; });
    // Both marks are set again from the settings, since a click changes only the entry clicked.
    // setChecked does not emit triggered, so this does not call back into the method.
    mnuMinimizado->setChecked(m_config.WinEstadoInicial == 1);
    mnuMiniIcono->setChecked(m_config.WinEstadoInicial == 3);
}

// Sets the window-opening entries again from scratch, so it suits moments when a command has been
// installed or a call has started or ended.
void frmPrincipal::ActualizaOrdenes()
{
    const bool enLlamada = m_medidor && M().RelojEnMarcha();
    // MnuTarifas carries true and is disabled during a call even when installed; MnuAcercaDe
    // carries false and depends on its installation alone.
    for (const auto &[id, esperaLlamada] : OrdenesVentanas)
        m_ordenes->Accion(QLatin1String(id))->setEnabled(Disponible(id) && !(esperaLlamada && enLlamada));
    ActualizaBotonPropiedades();
}

// Tells whether the command is installed, not whether its action is enabled at the moment.
bool frmPrincipal::Disponible(const char *id) const
{
    return m_ordenes->Instalada(QLatin1String(id));
}

// Sets the context menu for one row without showing it. The entries are shared between rows, so
// each of the three cases has to set the caption, all the enabled states and the default action;
// anything left out would keep the value of the previous row.
QMenu *frmPrincipal::PreparaMenuContexto(const QString &clave)
{
    // False without an engine, which also disables the start entry for a user's connection below.
    const bool habilitado = m_medidor && M().HabilitarControlLlamadas();
    mnuConectar->setVisible(true);
    if (clave == ClaveNuevaConexion()) {
        mnuConectar->setText(QStringLiteral("Crear"));
        mnuConectar->setEnabled(Disponible(OrdNuevaConexion));
        mnuEliminar->setEnabled(false);
        mnuPropiedades->setEnabled(false);
        mnuContexto->setDefaultAction(mnuConectar);
    } else if (EsTotal(clave)) {
        mnuConectar->setText(QStringLiteral("C&onectar"));
        mnuConectar->setEnabled(false);
        mnuEliminar->setEnabled(false);
        mnuPropiedades->setEnabled(Disponible(MnuPropiedades));
        mnuContexto->setDefaultAction(mnuPropiedades);
    } else {
        const QString caption = m_medidor ? M().TextoBotonInicio() : QString();
        mnuConectar->setText(caption.isEmpty() ? QStringLiteral("C&onectar") : caption);
        mnuConectar->setEnabled(Iniciable(clave) && habilitado);
        mnuEliminar->setEnabled(true);
        mnuPropiedades->setEnabled(Disponible(MnuPropiedades));
        mnuContexto->setDefaultAction(mnuConectar);
    }
    return mnuContexto;
}

// No menu during a call. popup returns at once, so nothing after it may count on a choice having
// been made; the position is in screen coordinates.
void frmPrincipal::MuestraMenuContexto(const QString &clave, const QPoint &global)
{
    if (!m_medidor || M().RelojEnMarcha())
        return;
    PreparaMenuContexto(clave)->popup(global);
}

void frmPrincipal::AplicaDisponibilidad(const Disponibilidad &d)
{
    // Stored first, because ActualizaBotonPropiedades reads m_disponibles at the end of this
    // method.
    m_disponibles = d;
    // With no connection to start the button keeps its plain caption.
    cmdInicio->setText(TextoInicio());
    qCDebug(lcMenus).noquote() << "cmdInicio" << d.textoInicio;
    ActualizaBotonInicio();
    mnuConfiguracion->setEnabled(d.comandos && Disponible(MnuConfiguracion));
    mnuTarifas->setEnabled(d.comandos && Disponible(MnuTarifas));
    // Disabling the submenu's own action closes the way to all three modes at once and leaves
    // their individual states alone.
    mnuModo->menuAction()->setEnabled(d.comandos);
    // The combo box is also locked while the current connection is greyed; HazActual sets that
    // flag before calling here.
    cboConexiones->setEnabled(d.comandos && !m_actualGris);
    ActualizaBotonPropiedades();
}

// Needs the engine's permission, a visible list, an installed command and a selected row that has
// properties. Totals pass; an empty key and the new-connection row do not.
void frmPrincipal::ActualizaBotonPropiedades()
{
    const QString clave = ClaveFilaSeleccionada();
    tbrPropiedades->setEnabled(m_disponibles.comandos && m_verLista && Disponible(MnuPropiedades)
        && !clave.isEmpty() && clave != ClaveNuevaConexion());
}

void frmPrincipal::ClickReloj()
{
    // Information on the active dial-up connection, when there is one.
    if (!m_medidor || !Disponible(OrdInformacionConexion) || M().ConexionATRActiva() == 0)
        return;
    // A window kept on top could cover the one the command opens, so it is lowered for the length
    // of the call. The local copy keeps the two SiempreEncima calls paired even if
    // m_siempreVisible changes meanwhile.
    const bool encima = m_siempreVisible;
    if (encima)
        SiempreEncima(this, false);
    m_ordenes->Ejecuta(QLatin1String(OrdInformacionConexion));
    if (encima)
        SiempreEncima(this, true);
}
