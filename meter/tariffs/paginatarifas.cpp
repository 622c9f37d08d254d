/*
 * Builds and runs the tariffs page: price and tax fields on top, a tree of tariffs and their day
 * types on the left, and the bands of the selected day type on the right. Selecting a tree node
 * refills or empties the band list. Mouse and keyboard events pass through eventFilter, which
 * notes the band row in m_filaPulsada and opens a menu whose actions run the commands later. Edits
 * go to the tariffs object first, and the widgets are updated from the outcome. The tree's levels
 * decide which commands apply, so its shape of root, tariff and day type must be kept.
 */
#include "tariffs/paginatarifas.h"

#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "platform/prompter.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/delegadonombre.h"
#include "tariffs/edicion.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/tarifas.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Data kept in column 0 of the items. In the band list RolClave holds the band's name, by which
// FilaDe and NombreFila find rows. RolCodigo holds a day type's code, needed because the node's
// text may be a label instead of the code.
enum Rol { RolClave = Qt::UserRole, RolCodigo };

/// Levels of the tree.
enum Nivel { NivelRaiz, NivelTarifa, NivelDia };

// Counts the ancestors of a node: a day type has its tariff and the root above it, which gives 2,
// NivelDia. A null node gives 0, the same as the root, so a caller that must tell them apart has
// to test for null itself.
int NivelDe(const QTreeWidgetItem *nodo)
{
    int n = 0;
    for (const QTreeWidgetItem *p = nodo ? nodo->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

// The second picture is registered for the Selected mode, so the view swaps it in by itself when
// the item is selected.
QIcon Icono(const char *normal, const char *elegido = nullptr)
{
    QIcon i;
    i.addFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(normal)), QSize(16, 16), QIcon::Normal);
    if (elegido)
        i.addFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(elegido)), QSize(16, 16), QIcon::Selected);
    return i;
}

// Searches only the direct children of the single root, with an exact, case-sensitive match; null
// when the tree is empty or the name is not there.
QTreeWidgetItem *NodoTarifa(QTreeWidget *arbol, const QString &nombre)
{
    QTreeWidgetItem *raiz = arbol->topLevelItem(0);
    for (int i = 0; raiz && i < raiz->childCount(); ++i)
        if (raiz->child(i)->text(0) == nombre)
            return raiz->child(i);
    return nullptr;
}

} // namespace

PaginaTarifas::PaginaTarifas(EntornoTarifas &entorno, QWidget *parent)
    : QWidget(parent)
    , m_e(entorno)
    , m_tarifas(entorno.tarifas)
{
    setObjectName(QStringLiteral("picFondo(1)"));
    CreaControles();
    CreaMenus();

    // The keyboard's way through the page.
    QWidget::setTabOrder(txtPrecioPaso, txtIVA);
    QWidget::setTabOrder(txtIVA, chkAñadirIVA);
    QWidget::setTabOrder(chkAñadirIVA, trvTarifas);
    QWidget::setTabOrder(trvTarifas, livTramos);

    // The load.
    LlenaArbolTarifas();
    // The fields are filled from the settings here; a typed value is taken up only when the focus
    // leaves the field, in SaleCampo.
    txtPrecioPaso->setText(TextoNumeroCampo(m_e.config.PrecioPaso));
    txtIVA->setText(TextoNumeroCampo(m_e.config.IVA));
    chkAñadirIVA->setChecked(m_e.config.AñadirIVA);
    // Connected after setChecked, so that loading the stored value does not write it back as if
    // the user had changed it.
    connect(chkAñadirIVA, &QCheckBox::toggled, this,
        [this](bool marcado) { m_tarifas.CambiaAñadirIVA(marcado); });
}

void PaginaTarifas::CreaControles()
{
    txtPrecioPaso = new QLineEdit(this);
    txtPrecioPaso->setObjectName(QStringLiteral("txtPrecioPaso"));
    txtIVA = new QLineEdit(this);
    txtIVA->setObjectName(QStringLiteral("txtIVA"));
    for (QLineEdit *c : {txtPrecioPaso, txtIVA}) {
        c->setAlignment(Qt::AlignRight);
        c->setFixedWidth(TwipsX(this, 900));
        // The tax takes five characters as typed.
        SoloNumeros(c, c == txtIVA ? 5 : 0);
        SeleccionaTodoAlEntrar(c);
        c->installEventFilter(this);
    }
    chkAñadirIVA = new QCheckBox(QStringLiteral("Añadir Impuestos a los Gastos"), this);
    chkAñadirIVA->setObjectName(QStringLiteral("chkAñadirIVA"));

    auto *lPrecio = new QLabel(QStringLiteral("Precio del Paso:"), this);
    lPrecio->setBuddy(txtPrecioPaso);
    auto *lIVA = new QLabel(QStringLiteral("Impuestos:"), this);
    lIVA->setBuddy(txtIVA);
    auto *valores = new QHBoxLayout;
    valores->addWidget(lPrecio);
    valores->addWidget(txtPrecioPaso);
    valores->addSpacing(12);
    valores->addWidget(lIVA);
    valores->addWidget(txtIVA);
    valores->addSpacing(12);
    valores->addWidget(chkAñadirIVA);
    valores->addStretch();

    // Column titles over the tree and the band list, as a two-panel bar.
    statusTitulos = new QWidget(this);
    statusTitulos->setObjectName(QStringLiteral("statusTitulos"));
    auto *titulos = new QHBoxLayout(statusTitulos);
    titulos->setContentsMargins(0, 0, 0, 0);
    titulos->setSpacing(0);
    const QString textos[2] = {QStringLiteral("Tarifas"), QStringLiteral("Tramos")};
    for (int i = 0; i < 2; ++i) {
        m_titulos[i] = new QLabel(textos[i], statusTitulos);
        m_titulos[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_titulos[i]->setIndent(4);
        titulos->addWidget(m_titulos[i]);
    }
    titulos->addStretch();

    // Created without a parent, like the band list below; the splitter and the frame's layout take
    // them over when they are added.
    trvTarifas = new QTreeWidget;
    trvTarifas->setObjectName(QStringLiteral("trvTarifas"));
    trvTarifas->setAccessibleName(QStringLiteral("Tarifas"));
    trvTarifas->setHeaderHidden(true);
    trvTarifas->setColumnCount(1);
    trvTarifas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate reports the end of an in-place edit to FinRenombre, which decides through
    // acepta whether the new text may stand.
    trvTarifas->setItemDelegate(new DelegadoNombre(
        [this](const QModelIndex &i, const QString &texto, bool &acepta) {
            FinRenombre(trvTarifas->itemFromIndex(i), texto, acepta);
        },
        trvTarifas));
    // Mouse events reach the viewport while key and context menu events reach the tree itself, so
    // the filter goes on both; the band list is treated the same way.
    trvTarifas->viewport()->installEventFilter(this);
    trvTarifas->installEventFilter(this);

    livTramos = new QTreeWidget;
    livTramos->setObjectName(QStringLiteral("livTramos"));
    livTramos->setAccessibleName(QStringLiteral("Tramos"));
    livTramos->setRootIsDecorated(false);
    livTramos->setAllColumnsShowFocus(true);
    livTramos->setHeaderLabels({QString(), QStringLiteral("Inicio"), QStringLiteral("Final"),
        QStringLiteral("Pasos Iniciales"), QStringLiteral("Duración Ciclo")});
    livTramos->header()->setSectionsMovable(false);
    livTramos->setColumnWidth(0, TwipsX(this, 330));
    for (int c = 1; c <= 4; ++c)
        livTramos->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    livTramos->setColumnWidth(1, TwipsX(this, 620));
    livTramos->setColumnWidth(2, TwipsX(this, 620));
    livTramos->setColumnWidth(3, TwipsX(this, 1450));
    livTramos->setSortingEnabled(true);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
    // Must come after the sort column is set and before the widths are added up below, as it can
    // widen the columns.
    AnchoTitulosTramos();
    livTramos->viewport()->installEventFilter(this);
    livTramos->installEventFilter(this);

    lblFondolivTramos = new QFrame;
    lblFondolivTramos->setObjectName(QStringLiteral("lblFondolivTramos"));
    lblFondolivTramos->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *marco = new QVBoxLayout(lblFondolivTramos);
    marco->setContentsMargins(1, 1, 1, 1);
    marco->addWidget(livTramos);

    SizeBar = new QSplitter(Qt::Horizontal, this);
    SizeBar->setObjectName(QStringLiteral("SizeBar"));
    SizeBar->setChildrenCollapsible(false);
    SizeBar->addWidget(trvTarifas);
    SizeBar->addWidget(lblFondolivTramos);
    // The bar stays more than 800 twips from both edges.
    trvTarifas->setMinimumWidth(TwipsX(this, 800));
    lblFondolivTramos->setMinimumWidth(TwipsX(this, 800));
    // The tree wide enough for its longest day type under a tariff.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Three indentation steps, one for each level down to the day types, plus the icon, the scroll
    // bar and some slack.
    const int dia = trvTarifas->fontMetrics().horizontalAdvance(QStringLiteral("Domingos y Festivos"))
        + 3 * trvTarifas->indentation() + trvTarifas->iconSize().width() + barra + 32;
    trvTarifas->setMinimumWidth(std::max(trvTarifas->minimumWidth(), dia));
    // And the band list wide enough for its columns: the window grows to both.
    int columnas = barra + 8;
    for (int c = 0; c < livTramos->columnCount(); ++c)
        columnas += livTramos->columnWidth(c);
    lblFondolivTramos->setMinimumWidth(std::max(lblFondolivTramos->minimumWidth(), columnas));
    SizeBar->setStretchFactor(1, 1);
    SizeBar->setSizes({TwipsX(this, 2900), TwipsX(this, 4900)});
    // The titles are plain labels outside the splitter, so they have to be told when the bar
    // between the panels moves.
    connect(SizeBar, &QSplitter::splitterMoved, this, &PaginaTarifas::AjustaTitulos);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(valores);
    capa->addSpacing(4);
    capa->addWidget(statusTitulos);
    capa->addWidget(SizeBar, 1);
    capa->setSpacing(0);

    connect(trvTarifas, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *nodo) { NodoElegido(nodo); });
    // Collapsing can leave the current node on something other than a day type; the band list is
    // then emptied so that it shows no bands without their owner.
    connect(trvTarifas, &QTreeWidget::itemCollapsed, this, [this] {
        if (NivelDe(trvTarifas->currentItem()) != NivelDia)
            livTramos->clear();
    });
    // itemClicked is needed besides currentItemChanged: a command sets m_filaPulsada back to -1,
    // and clicking the row that is already current sends no change of current item.
    connect(livTramos, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *fila) { FilaPulsada(livTramos->indexOfTopLevelItem(fila)); });
    connect(livTramos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *fila) {
        // The current item becomes null when the list is emptied; there is no row to note then.
        if (fila)
            FilaPulsada(livTramos->indexOfTopLevelItem(fila));
    });
    connect(livTramos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *fila) {
        // TramoPropiedades takes its row from m_filaPulsada, so the row has to be noted before the
        // call.
        FilaPulsada(livTramos->indexOfTopLevelItem(fila));
        TramoPropiedades();
    });
}

// The menus belong to the page and the actions to their menus. They are opened with popup(), which
// returns at once, so a command runs later from its triggered signal and finds its target in the
// tree's current node and in m_filaPulsada.
void PaginaTarifas::CreaMenus()
{
    mnuTarifa = new QMenu(this);
    mnuTarifa->setObjectName(QStringLiteral("mnuTarifa"));
    const auto entrada = [](QMenu *m, const QString &texto, const char *nombre) {
        QAction *a = m->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    mnuTarifaNueva = entrada(mnuTarifa, QStringLiteral("&Nueva"), "mnuTarifaNueva");
    mnuTarifaCopiar = entrada(mnuTarifa, QStringLiteral("&Copiar"), "mnuTarifaCopiar");
    mnuTarifaCambiarNombre = entrada(mnuTarifa, QStringLiteral("Camb&iar nombre"), "mnuTarifaCambiarNombre");
    mnuTarifaEliminar = entrada(mnuTarifa, QStringLiteral("E&liminar"), "mnuTarifaEliminar");
    mnuTramo = new QMenu(this);
    mnuTramo->setObjectName(QStringLiteral("mnuTramo"));
    mnuTramoPropiedades = entrada(mnuTramo, QStringLiteral("P&ropiedades"), "mnuTramoPropiedades");
    mnuTramo->addSeparator();
    mnuTramoNuevo = entrada(mnuTramo, QStringLiteral("&Nuevo"), "mnuTramoNuevo");
    mnuTramoEliminar = entrada(mnuTramo, QStringLiteral("E&liminar"), "mnuTramoEliminar");
    // This only marks the entry as the default one; the double click itself is connected to
    // TramoPropiedades in CreaControles.
    mnuTramo->setDefaultAction(mnuTramoPropiedades);

    connect(mnuTarifaNueva, &QAction::triggered, this, &PaginaTarifas::TarifaNueva);
    connect(mnuTarifaCopiar, &QAction::triggered, this, &PaginaTarifas::TarifaCopiar);
    connect(mnuTarifaCambiarNombre, &QAction::triggered, this, &PaginaTarifas::TarifaCambiarNombre);
    connect(mnuTarifaEliminar, &QAction::triggered, this, &PaginaTarifas::TarifaEliminar);
    connect(mnuTramoPropiedades, &QAction::triggered, this, &PaginaTarifas::TramoPropiedades);
    connect(mnuTramoNuevo, &QAction::triggered, this, &PaginaTarifas::TramoNuevo);
    connect(mnuTramoEliminar, &QAction::triggered, this, &PaginaTarifas::TramoEliminar);
}

// The titles are fitted here because the splitter's sizes follow the real layout once the page is
// shown.
void PaginaTarifas::AlMostrar()
{
    AjustaTitulos();
    Enfoca();
}

void PaginaTarifas::Enfoca()
{
    txtPrecioPaso->setFocus();
}

// The band list closes the tab order set in the constructor.
QWidget *PaginaTarifas::UltimoControl() const
{
    return livTramos;
}

void PaginaTarifas::AjustaTitulos()
{
    const QList<int> anchos = SizeBar->sizes();
    if (anchos.size() < 2)
        return;
    // The first title also covers the splitter's handle, so the second starts where the band panel
    // does: with panels of 200 and 500 and a handle of 5, the titles measure 205 and 500.
    m_titulos[0]->setFixedWidth(anchos[0] + SizeBar->handleWidth());
    m_titulos[1]->setFixedWidth(anchos[1]);
}

// --- Price and tax -------------------------------------------------------------------

void PaginaTarifas::SaleCampo(QLineEdit *campo)
{
    // The warning and setFocus move the focus and can send another FocusOut while this call is
    // still running; the flag makes that inner call do nothing.
    if (m_ocupado)
        return;
    m_ocupado = true;
    const bool esPrecio = campo == txtPrecioPaso;
    float valor = 0.0f;
    if (LeeNumeroCampo(campo->text(), valor)) {
        if (esPrecio)
            m_tarifas.CambiaPrecioPaso(valor);
        else
            m_tarifas.CambiaIVA(valor);
    } else {
        Prompter::Mensaje aviso;
        aviso.texto = TextoRecurso(5007);
        aviso.icono = Prompter::IconoExclamacion;
        m_e.prompter.Pregunta(aviso);
        campo->setFocus();
    }
    // Both outcomes end by rewriting the field from the settings, so a rejected text is replaced
    // by the stored value and an accepted one is shown in the standard form.
    campo->setText(TextoNumeroCampo(esPrecio ? m_e.config.PrecioPaso : m_e.config.IVA));
    if (campo->hasFocus())
        campo->selectAll();
    m_ocupado = false;
}

// --- Tree ------------------------------------------------------------------------------

void PaginaTarifas::LlenaArbolTarifas()
{
    // With the tree's signals blocked NodoElegido is not called during the refill, which is why
    // the band list and m_filaPulsada are reset by hand in this method.
    const QSignalBlocker bloqueo(trvTarifas);
    trvTarifas->clear();
    livTramos->clear();
    auto *raiz = new QTreeWidgetItem(trvTarifas, {QStringLiteral("Tarifas")});
    raiz->setData(0, RolClave, QStringLiteral("raiz"));
    raiz->setIcon(0, Icono("tarifasraiz", "tarifasraizabierta"));
    for (const QString &tarifa : m_tarifas.ListaTarifas()) {
        auto *nodo = new QTreeWidgetItem(raiz, {tarifa});
        nodo->setData(0, RolClave, tarifa);
        nodo->setIcon(0, Icono("tarifa"));
        // Only tariff nodes are editable; the root and the day types are not renamed.
        nodo->setFlags(nodo->flags() | Qt::ItemIsEditable);
        for (const QString &codigo : m_tarifas.ListaDias(tarifa)) {
            const QString etiqueta = EtiquetaDia(codigo);
            auto *dia = new QTreeWidgetItem(nodo, {etiqueta.isEmpty() ? codigo : etiqueta});
            dia->setData(0, RolClave, tarifa + u'_' + codigo);
            dia->setData(0, RolCodigo, codigo);
            dia->setIcon(0, Icono("diatarifa"));
        }
    }
    raiz->setExpanded(true);
    trvTarifas->setCurrentItem(raiz);
    m_filaPulsada = -1;
}

// Gives an empty path unless a day type is selected, and callers use that as their test. NivelDia
// also guarantees that the node and its parent exist. The tariff is taken from the parent's text
// and the day type from its stored code.
QString PaginaTarifas::RutaDiaSeleccionado() const
{
    const QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelDia)
        return QString();
    return Tarifas::RutaDiaTarifa(nodo->parent()->text(0), nodo->data(0, RolCodigo).toString());
}

// A null node counts as level 0 and empties the list. The noted row belonged to the former list,
// so it is dropped in both cases.
void PaginaTarifas::NodoElegido(QTreeWidgetItem *nodo)
{
    if (NivelDe(nodo) == NivelDia && nodo)
        LlenaTramos();
    else
        livTramos->clear();
    m_filaPulsada = -1;
}

void PaginaTarifas::LlenaTramos()
{
    livTramos->clear();
    // Sorting is off while the rows go in, so the list is not reordered at each cell that is set;
    // it is sorted once at the end.
    livTramos->setSortingEnabled(false);
    for (const auto &[nombre, texto] : m_tarifas.LeeTextosTramos(RutaDiaSeleccionado()))
        AnadeFilaTramo(nombre, texto);
    livTramos->setSortingEnabled(true);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
    AnchoTitulosTramos();
    // Clearing the list can change its current row and so note a row through FilaPulsada; the
    // reset therefore comes last.
    m_filaPulsada = -1;
}

void PaginaTarifas::AnchoTitulosTramos()
{
    // No header cut short, the sort arrow included.
    for (int c = 1; c <= 4; ++c)
        livTramos->setColumnWidth(c, std::max(livTramos->columnWidth(c), livTramos->header()->sectionSizeHint(c)));
}

// Column 0 carries the band's name and the four cells go to columns 1 to 4. CeldasTramo has to
// return at least four strings, since at() must not be given an index past the end.
void PaginaTarifas::AnadeFilaTramo(const QString &nombre, const QString &texto)
{
    auto *fila = new QTreeWidgetItem(livTramos);
    fila->setText(0, nombre);
    fila->setData(0, RolClave, nombre);
    const QStringList celdas = CeldasTramo(texto);
    for (int c = 0; c < 4; ++c) {
        fila->setText(c + 1, celdas.at(c));
        fila->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void PaginaTarifas::RefrescaFila(const QString &nombre, const QString &texto)
{
    const int f = FilaDe(nombre);
    if (f < 0)
        return;
    const QStringList celdas = CeldasTramo(texto);
    // The item is fetched once, before any cell is set: with sorting on, a new text in the sort
    // column can move the row, and the index f would then point at another band.
    QTreeWidgetItem *fila = livTramos->topLevelItem(f);
    for (int c = 0; c < 4; ++c)
        fila->setText(c + 1, celdas.at(c));
}

// Returns -1 for a name not in the list, by which MuestraTramo tells a new band from an edited
// one.
int PaginaTarifas::FilaDe(const QString &nombre) const
{
    for (int i = 0; i < livTramos->topLevelItemCount(); ++i)
        if (livTramos->topLevelItem(i)->data(0, RolClave).toString() == nombre)
            return i;
    return -1;
}

// A row out of range, -1 included, gives a null item and so an empty name. The band commands rely
// on this instead of checking the index.
QString PaginaTarifas::NombreFila(int fila) const
{
    const QTreeWidgetItem *f = livTramos->topLevelItem(fila);
    return f ? f->data(0, RolClave).toString() : QString();
}

void PaginaTarifas::FilaPulsada(int fila)
{
    m_filaPulsada = fila;
}

// Returns the menu with its entries set for the current node, or null when there is none or it is
// a day type. On the root only the new tariff entry stays enabled.
QMenu *PaginaTarifas::PreparaMenuTarifa()
{
    const QTreeWidgetItem *nodo = trvTarifas->currentItem();
    const int nivel = NivelDe(nodo);
    // The root always offers "&Nueva", even with every tariff deleted.
    if (!nodo || nivel == NivelDia)
        return nullptr;
    const bool tarifa = nivel == NivelTarifa;
    mnuTarifaCopiar->setEnabled(tarifa);
    mnuTarifaCambiarNombre->setEnabled(tarifa);
    mnuTarifaEliminar->setEnabled(tarifa);
    return mnuTarifa;
}

QMenu *PaginaTarifas::PreparaMenuTramo()
{
    if (RutaDiaSeleccionado().isEmpty())
        return nullptr;
    const int filas = livTramos->topLevelItemCount();
    // Without a noted row the menu opens only on an empty list, where a first band can be added.
    if (m_filaPulsada < 0 && filas > 0)
        return nullptr;
    mnuTramoPropiedades->setEnabled(m_filaPulsada >= 0);
    // Deleting needs a second band to remain: with one row the entry is off, with two it is on if
    // a row is noted. TramoEliminar applies the same limit.
    mnuTramoEliminar->setEnabled(filas > 1 && m_filaPulsada >= 0);
    return mnuTramo;
}

bool PaginaTarifas::eventFilter(QObject *o, QEvent *e)
{
    // Price and tax: checked when left.
    if ((o == txtPrecioPaso || o == txtIVA) && e->type() == QEvent::FocusOut) {
        SaleCampo(static_cast<QLineEdit *>(o));
        // The event goes on to the field, which still has to handle losing the focus.
        return false;
    }
    // The tree: the right button opens the tariff menu on the selected node
    // without moving the selection.
    if (o == trvTarifas->viewport() && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
        if (QMenu *m = PreparaMenuTarifa())
            m->popup(static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
        // The press is consumed so that the current node stays the same, since the tariff commands
        // act on the current node and not on the one under the pointer.
        return true;
    }
    if (o == trvTarifas && e->type() == QEvent::ContextMenu) {
        // A menu is returned only when there is a current node, so there is always an item whose
        // rectangle can be measured.
        if (QMenu *m = PreparaMenuTarifa())
            m->popup(trvTarifas->viewport()->mapToGlobal(trvTarifas->visualItemRect(trvTarifas->currentItem()).center()));
        return true;
    }

    // The band list: the right button released (no shift) or the menu key
    // opens the band menu; Enter edits the band.
    if (o == livTramos->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton && !(m->modifiers() & Qt::ShiftModifier)) {
            // A release on the empty area below the rows leaves m_filaPulsada as it was, and
            // PreparaMenuTramo decides whether a menu fits.
            if (QTreeWidgetItem *fila = livTramos->itemAt(m->position().toPoint()))
                FilaPulsada(livTramos->indexOfTopLevelItem(fila));
            if (QMenu *menu = PreparaMenuTramo())
                menu->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    if (o == livTramos && e->type() == QEvent::ContextMenu) {
        if (livTramos->currentItem())
            FilaPulsada(livTramos->indexOfTopLevelItem(livTramos->currentItem()));
        if (QMenu *menu = PreparaMenuTramo()) {
            // With no current row the rectangle is null and the menu opens at the list's top left
            // corner.
            const QRect r = livTramos->currentItem() ? livTramos->visualItemRect(livTramos->currentItem()) : QRect();
            menu->popup(livTramos->viewport()->mapToGlobal(r.center()));
        }
        return true;
    }
    if (o == livTramos && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && livTramos->currentItem()) {
            FilaPulsada(livTramos->indexOfTopLevelItem(livTramos->currentItem()));
            TramoPropiedades();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Uses the environment's own prompt when one is set and a Qt input box otherwise. respuesta goes
// in as the initial text and comes out as the answer; false means cancelled.
bool PaginaTarifas::PideTexto(const QString &titulo, const QString &pregunta, QString &respuesta)
{
    if (m_e.PideTexto)
        return m_e.PideTexto(titulo, pregunta, respuesta);
    bool ok = false;
    respuesta = QInputDialog::getText(window(), titulo, pregunta, QLineEdit::Normal, respuesta, &ok);
    return ok;
}

bool PaginaTarifas::Confirma(const QString &texto, const QString &titulo)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.titulo = titulo;
    m.botones = Prompter::BotonesYesNo;
    m.icono = Prompter::IconoExclamacion;
    m.botonPorDefecto = 1; // No
    // Any answer other than Yes counts as a refusal.
    return m_e.prompter.Pregunta(m) == Prompter::Yes;
}

// --- Tariff commands ----------------------------------------------------------------------

QString PaginaTarifas::PideNombreTarifa(const QString &titulo, const QString &pregunta)
{
    QString respuesta;
    if (!PideTexto(titulo, pregunta, respuesta))
        return QString();
    return m_tarifas.ValidaNombreTarifa(respuesta);
}

// Rebuilds the whole tree, so node pointers taken earlier are no longer valid. If the tariff is
// not in the new tree, the root stays selected.
void PaginaTarifas::MuestraTarifaNueva(const QString &nombre)
{
    LlenaArbolTarifas();
    if (QTreeWidgetItem *nodo = NodoTarifa(trvTarifas, nombre)) {
        trvTarifas->setCurrentItem(nodo);
        nodo->setExpanded(true);
    }
}

void PaginaTarifas::TarifaNueva()
{
    const QString nombre = PideNombreTarifa(QStringLiteral("Nueva Tarifa"), QStringLiteral("Escriba el nombre de la Tarifa"));
    if (nombre.isEmpty())
        return;
    m_tarifas.CreaTarifa(nombre);
    MuestraTarifaNueva(nombre);
}

void PaginaTarifas::TarifaCopiar()
{
    const QTreeWidgetItem *origen = trvTarifas->currentItem();
    // This also covers having no current node, as NivelDe gives 0 for null.
    if (NivelDe(origen) != NivelTarifa)
        return;
    const QString fuente = origen->text(0);
    const QString nombre =
        PideNombreTarifa(QStringLiteral("Copiar Tarifa"), QStringLiteral("Escriba el nombre de la nueva Tarifa "));
    if (nombre.isEmpty())
        return;
    if (!m_tarifas.CopiaTarifa(fuente, nombre)) {
        QApplication::beep();
        return;
    }
    MuestraTarifaNueva(nombre);
}

void PaginaTarifas::TarifaCambiarNombre()
{
    QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelTarifa)
        return;
    // The tree has no edit triggers, so this call is what opens the editor; the outcome arrives in
    // FinRenombre.
    trvTarifas->editItem(nodo, 0);
}

void PaginaTarifas::FinRenombre(QTreeWidgetItem *nodo, const QString &texto, bool &acepta)
{
    // Refusal is the starting answer, so every early return below keeps the old name; only a
    // rename the store has carried out sets it to true.
    acepta = false;
    if (NivelDe(nodo) != NivelTarifa)
        return;
    const QString anterior = nodo->text(0);
    if (texto == anterior)
        return;
    if (texto.isEmpty()) {
        QApplication::beep();
        return;
    }
    // A name that differs only in letter case is this tariff's own.
    const QString nombre = m_tarifas.ValidaNombreTarifa(texto, anterior);
    if (nombre.isEmpty())
        return;
    if (!m_tarifas.RenombraTarifa(anterior, nombre)) {
        QApplication::beep();
        return;
    }
    acepta = true;
    // The day types are reached through the tariff's node text.
    if (trvTarifas->currentItem() && trvTarifas->currentItem()->parent() == nodo)
        LlenaTramos();
}

void PaginaTarifas::TarifaEliminar()
{
    QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelTarifa)
        return;
    const QString nombre = nodo->text(0);
    if (!Confirma(QStringLiteral("¿ Desea realmente eliminar la Tarifa %1 ?").arg(nombre), QStringLiteral("Eliminar Tarifa")))
        return;
    // Deleting the item also takes its day types out of the tree, so no refill is needed; if the
    // store refuses, the node stays.
    if (m_tarifas.BorraTarifa(nombre))
        delete nodo;
}
