#include "tariffs/frmtarifas.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "tariffs/calendariomes.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/edicion.h"
#include "tariffs/frmtramo.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <QVBoxLayout>

namespace {

enum Rol { RolClave = Qt::UserRole, RolCodigo };

/// Levels of the tree.
enum Nivel { NivelRaiz, NivelTarifa, NivelDia };

int NivelDe(const QTreeWidgetItem *nodo)
{
    int n = 0;
    for (const QTreeWidgetItem *p = nodo ? nodo->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

/// The in-place editor of a tariff's name: the window decides whether the
/// typed name is kept.
class DelegadoNombre : public QStyledItemDelegate
{
public:
    using Fin = std::function<void(const QModelIndex &, const QString &, bool &)>;
    DelegadoNombre(Fin fin, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_fin(std::move(fin))
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *linea = qobject_cast<QLineEdit *>(editor);
        if (!linea)
            return;
        bool acepta = false;
        const QString texto = LimpiaBlancos(linea->text());
        m_fin(index, texto, acepta);
        if (acepta)
            model->setData(index, texto, Qt::DisplayRole);
    }

private:
    Fin m_fin;
};

QIcon Icono(const char *normal, const char *elegido = nullptr)
{
    QIcon i;
    i.addFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(normal)), QSize(16, 16), QIcon::Normal);
    if (elegido)
        i.addFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(elegido)), QSize(16, 16), QIcon::Selected);
    return i;
}

} // namespace

// --- Opening ---------------------------------------------------------------------

bool AbreTarifas(QWidget *sobre, EntornoTarifas &entorno)
{
    if (entorno.config.ClaveRaiz == 0)
        return false;
    DialogoModal abierto(entorno.prompter);
    {
        const FueraDeEncima fuera(entorno.Principal);
        frmTarifas editor(entorno, sobre);
        CentraVentana(&editor, sobre);
        editor.exec();
    }
    // The bands may have changed under the band in force and the clock colours.
    if (!entorno.tramos.TarifaActual().isEmpty())
        entorno.tramos.RefrescaTramoActual(true);
    if (entorno.AplicaConfiguracion)
        entorno.AplicaConfiguracion(entorno.config);
    return true;
}

// --- The window ------------------------------------------------------------------

frmTarifas::frmTarifas(EntornoTarifas &entorno, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_e(entorno)
    , m_tarifas(entorno.tarifas)
{
    setObjectName(QStringLiteral("frmTarifas"));
    setProperty(PropiedadContextoAyuda, int(AyudaTarifas));
    setWindowTitle(QStringLiteral("Tarifas"));

    tabTarifas = new QTabWidget(this);
    tabTarifas->setObjectName(QStringLiteral("tabTarifas"));
    tabTarifas->setAccessibleName(QStringLiteral("Páginas de tarifas"));
    for (int i = 0; i < 2; ++i) {
        picFondo[i] = new QWidget;
        picFondo[i]->setObjectName(QStringLiteral("picFondo(%1)").arg(i + 1));
    }
    CreaPaginaTarifas(picFondo[0]);
    CreaPaginaFestivos(picFondo[1]);
    tabTarifas->addTab(picFondo[0], QStringLiteral("Tarifas"));
    tabTarifas->addTab(picFondo[1], QStringLiteral("Dias Festivos"));

    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAyuda = new QPushButton(TextoRecurso(232), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAyuda->setEnabled(bool(m_e.Ayuda));
    cmdAceptar->setAutoDefault(false);
    cmdAyuda->setAutoDefault(false);

    QHBoxLayout *botones = FilaBotones({cmdAceptar, cmdAyuda});
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(tabTarifas);
    capa->addLayout(botones);

    // Pop-up menus.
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
    mnuTramo->setDefaultAction(mnuTramoPropiedades);

    connect(mnuTarifaNueva, &QAction::triggered, this, &frmTarifas::TarifaNueva);
    connect(mnuTarifaCopiar, &QAction::triggered, this, &frmTarifas::TarifaCopiar);
    connect(mnuTarifaCambiarNombre, &QAction::triggered, this, &frmTarifas::TarifaCambiarNombre);
    connect(mnuTarifaEliminar, &QAction::triggered, this, &frmTarifas::TarifaEliminar);
    connect(mnuTramoPropiedades, &QAction::triggered, this, &frmTarifas::TramoPropiedades);
    connect(mnuTramoNuevo, &QAction::triggered, this, &frmTarifas::TramoNuevo);
    connect(mnuTramoEliminar, &QAction::triggered, this, &frmTarifas::TramoEliminar);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (!m_ocupado)
            accept();
    });
    connect(cmdAyuda, &QPushButton::clicked, this, &frmTarifas::Ayuda);
    connect(tabTarifas, &QTabWidget::currentChanged, this, &frmTarifas::CambiaPagina);

    // The keyboard's way through the window.
    QWidget::setTabOrder(txtPrecioPaso, txtIVA);
    QWidget::setTabOrder(txtIVA, chkAñadirIVA);
    QWidget::setTabOrder(chkAñadirIVA, trvTarifas);
    QWidget::setTabOrder(trvTarifas, livTramos);
    QWidget::setTabOrder(livTramos, cmdAceptar);
    QWidget::setTabOrder(cmdAceptar, cmdAyuda);

    // The load.
    LlenaArbolTarifas();
    txtPrecioPaso->setText(TextoNumeroCampo(m_e.config.PrecioPaso));
    txtIVA->setText(TextoNumeroCampo(m_e.config.IVA));
    chkAñadirIVA->setChecked(m_e.config.AñadirIVA);
    connect(chkAñadirIVA, &QCheckBox::toggled, this, [this](bool marcado) {
        CambiaValores([marcado](Configuracion &c) { c.AñadirIVA = marcado; });
    });
    MuestraAnio(m_e.clock.now().date().year());
    MuestraSemestre(0);
    picFondo[1]->setEnabled(false);

    // Never narrower than its controls need (the tree and the band list whole).
    setFixedSize(TwipsTamano(this, 8400, 6300).expandedTo(sizeHint()).expandedTo(minimumSizeHint()));
}

frmTarifas::~frmTarifas() = default;

void frmTarifas::CreaPaginaTarifas(QWidget *pagina)
{
    txtPrecioPaso = new QLineEdit(pagina);
    txtPrecioPaso->setObjectName(QStringLiteral("txtPrecioPaso"));
    txtIVA = new QLineEdit(pagina);
    txtIVA->setObjectName(QStringLiteral("txtIVA"));
    for (QLineEdit *c : {txtPrecioPaso, txtIVA}) {
        c->setAlignment(Qt::AlignRight);
        c->setFixedWidth(TwipsX(pagina, 900));
        // The tax takes five characters as typed.
        SoloNumeros(c, c == txtIVA ? 5 : 0);
        SeleccionaTodoAlEntrar(c);
        c->installEventFilter(this);
    }
    chkAñadirIVA = new QCheckBox(QStringLiteral("Añadir Impuestos a los Gastos"), pagina);
    chkAñadirIVA->setObjectName(QStringLiteral("chkAñadirIVA"));

    auto *lPrecio = new QLabel(QStringLiteral("Precio del Paso:"), pagina);
    lPrecio->setBuddy(txtPrecioPaso);
    auto *lIVA = new QLabel(QStringLiteral("Impuestos:"), pagina);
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
    statusTitulos = new QWidget(pagina);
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

    trvTarifas = new QTreeWidget;
    trvTarifas->setObjectName(QStringLiteral("trvTarifas"));
    trvTarifas->setAccessibleName(QStringLiteral("Tarifas"));
    trvTarifas->setHeaderHidden(true);
    trvTarifas->setColumnCount(1);
    trvTarifas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvTarifas->setItemDelegate(new DelegadoNombre(
        [this](const QModelIndex &i, const QString &texto, bool &acepta) {
            FinRenombre(trvTarifas->itemFromIndex(i), texto, acepta);
        },
        trvTarifas));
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
    livTramos->setColumnWidth(0, TwipsX(pagina, 330));
    for (int c = 1; c <= 4; ++c)
        livTramos->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    livTramos->setColumnWidth(1, TwipsX(pagina, 620));
    livTramos->setColumnWidth(2, TwipsX(pagina, 620));
    livTramos->setColumnWidth(3, TwipsX(pagina, 1450));
    livTramos->setSortingEnabled(true);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
    // No header cut short, the sort arrow included.
    for (int c = 1; c <= 4; ++c)
        livTramos->setColumnWidth(c, std::max(livTramos->columnWidth(c), livTramos->header()->sectionSizeHint(c)));
    livTramos->viewport()->installEventFilter(this);
    livTramos->installEventFilter(this);

    lblFondolivTramos = new QFrame;
    lblFondolivTramos->setObjectName(QStringLiteral("lblFondolivTramos"));
    lblFondolivTramos->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *marco = new QVBoxLayout(lblFondolivTramos);
    marco->setContentsMargins(1, 1, 1, 1);
    marco->addWidget(livTramos);

    SizeBar = new QSplitter(Qt::Horizontal, pagina);
    SizeBar->setObjectName(QStringLiteral("SizeBar"));
    SizeBar->setChildrenCollapsible(false);
    SizeBar->addWidget(trvTarifas);
    SizeBar->addWidget(lblFondolivTramos);
    // The bar stays more than 800 twips from both edges.
    trvTarifas->setMinimumWidth(TwipsX(pagina, 800));
    lblFondolivTramos->setMinimumWidth(TwipsX(pagina, 800));
    // The tree wide enough for its longest day type under a tariff.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int dia = trvTarifas->fontMetrics().horizontalAdvance(QStringLiteral("Domingos y Festivos"))
        + 3 * trvTarifas->indentation() + trvTarifas->iconSize().width() + barra + 32;
    trvTarifas->setMinimumWidth(std::max(trvTarifas->minimumWidth(), dia));
    // And the band list wide enough for its columns: the window grows to both.
    int columnas = barra + 8;
    for (int c = 0; c < livTramos->columnCount(); ++c)
        columnas += livTramos->columnWidth(c);
    lblFondolivTramos->setMinimumWidth(std::max(lblFondolivTramos->minimumWidth(), columnas));
    SizeBar->setStretchFactor(1, 1);
    SizeBar->setSizes({TwipsX(pagina, 2900), TwipsX(pagina, 4900)});
    connect(SizeBar, &QSplitter::splitterMoved, this, &frmTarifas::AjustaTitulos);

    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(valores);
    capa->addSpacing(4);
    capa->addWidget(statusTitulos);
    capa->addWidget(SizeBar, 1);
    capa->setSpacing(0);

    connect(trvTarifas, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *nodo) { NodoElegido(nodo); });
    connect(trvTarifas, &QTreeWidget::itemCollapsed, this, [this] {
        if (NivelDe(trvTarifas->currentItem()) != NivelDia)
            livTramos->clear();
    });
    connect(livTramos, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *fila) { FilaPulsada(livTramos->indexOfTopLevelItem(fila)); });
    connect(livTramos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *fila) {
        if (fila)
            FilaPulsada(livTramos->indexOfTopLevelItem(fila));
    });
    connect(livTramos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *fila) {
        FilaPulsada(livTramos->indexOfTopLevelItem(fila));
        TramoPropiedades();
    });
}

void frmTarifas::CreaPaginaFestivos(QWidget *pagina)
{
    auto *rejilla = new QGridLayout;
    rejilla->setSpacing(4);
    for (int m = 0; m < 12; ++m) {
        m_meses[m] = new VistaMes(CalendarioMes::ModoFestivos, pagina);
        m_meses[m]->setObjectName(QStringLiteral("calDiasFestivos(%1)").arg(m + 1));
        m_meses[m]->setAccessibleName(QLocale().standaloneMonthName(m + 1));
        m_meses[m]->setFestivos(m_tarifas.Festivos());
        // Both halves of the year take the same six places.
        rejilla->addWidget(m_meses[m], (m % 6) / 3, m % 3);
        connect(m_meses[m], &VistaMes::pulsado, this, [this, m](int dia) { PulsaMes(m + 1, dia); });
    }
    vsSemestre = new QScrollBar(Qt::Vertical, pagina);
    vsSemestre->setObjectName(QStringLiteral("vsSemestre"));
    vsSemestre->setRange(0, 1);
    vsSemestre->setPageStep(1);
    vsSemestre->setSingleStep(1);
    rejilla->addWidget(vsSemestre, 0, 3, 2, 1);
    connect(vsSemestre, &QScrollBar::valueChanged, this, &frmTarifas::MuestraSemestre);

    txtAno = new QLineEdit(pagina);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setReadOnly(true);
    txtAno->setAlignment(Qt::AlignRight);
    txtAno->setFixedWidth(txtAno->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    txtAno->installEventFilter(this);
    SeleccionaTodoAlEntrar(txtAno);
    vsAno = new BarraGiro(pagina);
    vsAno->setObjectName(QStringLiteral("vsAno"));
    vsAno->Rango(1996, 2050);
    vsAno->setFixedHeight(txtAno->sizeHint().height());
    connect(vsAno, &BarraGiro::numeroCambiado, this, &frmTarifas::MuestraAnio);
    auto *lAno = new QLabel(QStringLiteral("Año:"), pagina);
    lAno->setBuddy(txtAno);
    auto *anio = new QHBoxLayout;
    anio->addStretch();
    anio->addWidget(lAno);
    anio->addWidget(txtAno);
    anio->setSpacing(2);
    anio->addWidget(vsAno);

    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(anio);
    capa->addLayout(rejilla, 1);
}

void frmTarifas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    tabTarifas->setCurrentIndex(0);
    AjustaTitulos();
    txtPrecioPaso->setFocus();
}

void frmTarifas::AjustaTitulos()
{
    const QList<int> anchos = SizeBar->sizes();
    if (anchos.size() < 2)
        return;
    m_titulos[0]->setFixedWidth(anchos[0] + SizeBar->handleWidth());
    m_titulos[1]->setFixedWidth(anchos[1]);
}

void frmTarifas::CambiaPagina(int indice)
{
    const CursorEspera espera;
    picFondo[m_tabAnterior]->setEnabled(false);
    picFondo[indice]->setEnabled(true);
    // F1 opens the topic of the tab shown, as "Ayuda" does.
    setProperty(PropiedadContextoAyuda, int(indice == 0 ? AyudaTarifas : AyudaFestivos));
    if (indice == 0) {
        txtPrecioPaso->setFocus();
    } else {
        MuestraAnio(m_e.clock.now().date().year());
        txtAno->setFocus();
    }
    m_tabAnterior = indice;
}

void frmTarifas::Ayuda()
{
    if (m_e.Ayuda)
        m_e.Ayuda(tabTarifas->currentIndex() == 0 ? AyudaTarifas : AyudaFestivos);
}

void frmTarifas::reject()
{
    // Esc and the window's close box close it as "Aceptar" does: every
    // change is already made.
    if (!m_ocupado)
        QDialog::reject();
}

// --- Price and tax -------------------------------------------------------------------

void frmTarifas::SaleCampo(QLineEdit *campo)
{
    if (m_ocupado)
        return;
    m_ocupado = true;
    const bool esPrecio = campo == txtPrecioPaso;
    float valor = 0.0f;
    if (LeeNumeroCampo(campo->text(), valor)) {
        CambiaValores([esPrecio, valor](Configuracion &c) { (esPrecio ? c.PrecioPaso : c.IVA) = valor; });
    } else {
        Mensaje(TextoRecurso(5007), QString(), Prompter::IconoExclamacion);
        campo->setFocus();
    }
    campo->setText(TextoNumeroCampo(esPrecio ? m_e.config.PrecioPaso : m_e.config.IVA));
    if (campo->hasFocus())
        campo->selectAll();
    m_ocupado = false;
}

void frmTarifas::CambiaValores(const std::function<void(Configuracion &)> &cambio)
{
    Configuracion copia = m_e.config;
    cambio(copia);
    if (copia.PrecioPaso == m_e.config.PrecioPaso && copia.IVA == m_e.config.IVA
        && copia.AñadirIVA == m_e.config.AñadirIVA)
        return;
    if (m_e.AplicaConfiguracion) {
        m_e.AplicaConfiguracion(copia);
        return;
    }
    m_tarifas.CambiaPrecioPaso(copia.PrecioPaso);
    m_tarifas.CambiaIVA(copia.IVA);
    m_tarifas.CambiaAñadirIVA(copia.AñadirIVA);
}

// --- Tree ------------------------------------------------------------------------------

void frmTarifas::LlenaArbolTarifas()
{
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

QString frmTarifas::RutaDiaSeleccionado() const
{
    const QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelDia)
        return QString();
    return Tarifas::RutaDiaTarifa(nodo->parent()->text(0), nodo->data(0, RolCodigo).toString());
}

void frmTarifas::NodoElegido(QTreeWidgetItem *nodo)
{
    if (NivelDe(nodo) == NivelDia && nodo)
        LlenaTramos(nodo);
    else
        livTramos->clear();
    m_filaPulsada = -1;
}

void frmTarifas::LlenaTramos(QTreeWidgetItem *)
{
    livTramos->clear();
    livTramos->setSortingEnabled(false);
    for (const auto &[nombre, texto] : m_tarifas.LeeTextosTramos(RutaDiaSeleccionado()))
        AnadeFilaTramo(nombre, texto);
    livTramos->setSortingEnabled(true);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
    // No header cut short, the sort arrow included.
    for (int c = 1; c <= 4; ++c)
        livTramos->setColumnWidth(c, std::max(livTramos->columnWidth(c), livTramos->header()->sectionSizeHint(c)));
    m_filaPulsada = -1;
}

void frmTarifas::AnadeFilaTramo(const QString &nombre, const QString &texto)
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

void frmTarifas::RefrescaFila(const QString &nombre, const QString &texto)
{
    const int f = FilaDe(nombre);
    if (f < 0)
        return;
    const QStringList celdas = CeldasTramo(texto);
    QTreeWidgetItem *fila = livTramos->topLevelItem(f);
    for (int c = 0; c < 4; ++c)
        fila->setText(c + 1, celdas.at(c));
}

int frmTarifas::FilaDe(const QString &nombre) const
{
    for (int i = 0; i < livTramos->topLevelItemCount(); ++i)
        if (livTramos->topLevelItem(i)->data(0, RolClave).toString() == nombre)
            return i;
    return -1;
}

QString frmTarifas::NombreFila(int fila) const
{
    const QTreeWidgetItem *f = livTramos->topLevelItem(fila);
    return f ? f->data(0, RolClave).toString() : QString();
}

void frmTarifas::FilaPulsada(int fila)
{
    m_filaPulsada = fila;
}

QMenu *frmTarifas::PreparaMenuTarifa()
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

QMenu *frmTarifas::PreparaMenuTramo()
{
    if (RutaDiaSeleccionado().isEmpty())
        return nullptr;
    const int filas = livTramos->topLevelItemCount();
    if (m_filaPulsada < 0 && filas > 0)
        return nullptr;
    mnuTramoPropiedades->setEnabled(m_filaPulsada >= 0);
    mnuTramoEliminar->setEnabled(filas > 1 && m_filaPulsada >= 0);
    return mnuTramo;
}

bool frmTarifas::eventFilter(QObject *o, QEvent *e)
{
    // Price and tax: checked when left.
    if ((o == txtPrecioPaso || o == txtIVA) && e->type() == QEvent::FocusOut) {
        SaleCampo(static_cast<QLineEdit *>(o));
        return false;
    }
    // The year: the Up and Down keys turn it.
    if (o == txtAno && e->type() == QEvent::KeyPress && vsAno->Flecha(static_cast<QKeyEvent *>(e)->key()))
        return true;

    // The tree: the right button opens the tariff menu on the selected node
    // without moving the selection.
    if (o == trvTarifas->viewport() && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
        if (QMenu *m = PreparaMenuTarifa())
            m->popup(static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
        return true;
    }
    if (o == trvTarifas && e->type() == QEvent::ContextMenu) {
        if (QMenu *m = PreparaMenuTarifa())
            m->popup(trvTarifas->viewport()->mapToGlobal(trvTarifas->visualItemRect(trvTarifas->currentItem()).center()));
        return true;
    }

    // The band list: the right button released (no shift) or the menu key
    // opens the band menu; Enter edits the band.
    if (o == livTramos->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton && !(m->modifiers() & Qt::ShiftModifier)) {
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
    return QDialog::eventFilter(o, e);
}

// --- Tariff commands ----------------------------------------------------------------------

bool frmTarifas::PideTexto(const QString &titulo, const QString &pregunta, QString &respuesta)
{
    if (m_e.PideTexto)
        return m_e.PideTexto(titulo, pregunta, respuesta);
    bool ok = false;
    respuesta = QInputDialog::getText(this, titulo, pregunta, QLineEdit::Normal, respuesta, &ok);
    return ok;
}

void frmTarifas::Mensaje(const QString &texto, const QString &titulo, int icono)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.titulo = titulo;
    m.icono = Prompter::Icono(icono);
    m_e.prompter.Pregunta(m);
}

bool frmTarifas::Confirma(const QString &texto, const QString &titulo)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.titulo = titulo;
    m.botones = Prompter::BotonesYesNo;
    m.icono = Prompter::IconoExclamacion;
    m.botonPorDefecto = 1; // No
    return m_e.prompter.Pregunta(m) == Prompter::Yes;
}

namespace {

QTreeWidgetItem *NodoTarifa(QTreeWidget *arbol, const QString &nombre)
{
    QTreeWidgetItem *raiz = arbol->topLevelItem(0);
    for (int i = 0; raiz && i < raiz->childCount(); ++i)
        if (raiz->child(i)->text(0) == nombre)
            return raiz->child(i);
    return nullptr;
}

} // namespace

void frmTarifas::TarifaNueva()
{
    QString respuesta;
    if (!PideTexto(QStringLiteral("Nueva Tarifa"), QStringLiteral("Escriba el nombre de la Tarifa"), respuesta))
        return;
    const QString nombre = m_tarifas.ValidaNombreTarifa(respuesta);
    if (nombre.isEmpty())
        return;
    m_tarifas.CreaTarifa(nombre);
    LlenaArbolTarifas();
    if (QTreeWidgetItem *nodo = NodoTarifa(trvTarifas, nombre)) {
        trvTarifas->setCurrentItem(nodo);
        nodo->setExpanded(true);
    }
}

void frmTarifas::TarifaCopiar()
{
    const QTreeWidgetItem *origen = trvTarifas->currentItem();
    if (NivelDe(origen) != NivelTarifa)
        return;
    const QString fuente = origen->text(0);
    QString respuesta;
    if (!PideTexto(QStringLiteral("Copiar Tarifa"), QStringLiteral("Escriba el nombre de la nueva Tarifa "), respuesta))
        return;
    const QString nombre = m_tarifas.ValidaNombreTarifa(respuesta);
    if (nombre.isEmpty())
        return;
    if (!m_tarifas.CopiaTarifa(fuente, nombre)) {
        QApplication::beep();
        return;
    }
    LlenaArbolTarifas();
    if (QTreeWidgetItem *nodo = NodoTarifa(trvTarifas, nombre)) {
        trvTarifas->setCurrentItem(nodo);
        nodo->setExpanded(true);
    }
}

void frmTarifas::TarifaCambiarNombre()
{
    QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelTarifa)
        return;
    trvTarifas->editItem(nodo, 0);
}

void frmTarifas::FinRenombre(QTreeWidgetItem *nodo, const QString &texto, bool &acepta)
{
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
        LlenaTramos(trvTarifas->currentItem());
}

void frmTarifas::TarifaEliminar()
{
    QTreeWidgetItem *nodo = trvTarifas->currentItem();
    if (NivelDe(nodo) != NivelTarifa)
        return;
    const QString nombre = nodo->text(0);
    if (!Confirma(QStringLiteral("¿ Desea realmente eliminar la Tarifa %1 ?").arg(nombre), QStringLiteral("Eliminar Tarifa")))
        return;
    if (m_tarifas.BorraTarifa(nombre))
        delete nodo;
}

// --- Band commands ---------------------------------------------------------------------------

QString frmTarifas::DialogoTramo(const QString &texto, const std::function<void(frmTramo &)> &limites)
{
    frmTramo dialogo(m_e.config.CustomColors, m_e.prompter, this);
    if (m_e.Ayuda)
        dialogo.AyudaCon(m_e.Ayuda);
    dialogo.CargaTramo(texto);
    limites(dialogo);
    dialogo.adjustSize();
    CentraVentana(&dialogo, this);
    dialogo.exec();
    return dialogo.TramoResultado();
}

void frmTarifas::TramoPropiedades()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    const QString nombre = NombreFila(fila);
    QString texto;
    if (ruta.isEmpty() || nombre.isEmpty() || !m_tarifas.LeeTramo(ruta, nombre, texto))
        return;

    VecinosTramo v;
    LeeFila(ruta, fila - 1, v.nombreAnterior, v.anterior);
    LeeFila(ruta, fila + 1, v.nombreSiguiente, v.siguiente);
    const QString nuevo = DialogoTramo(texto, [&](frmTramo &d) {
        if (fila == 0)
            d.FijaInicio();
        d.Vecinos(v.anterior, v.siguiente);
    });
    if (!nuevo.isEmpty() && GrabaTramoConVecinos(m_tarifas, ruta, nombre, nuevo, v))
        MuestraTramo(nombre, nuevo, v);
}

void frmTarifas::TramoNuevo()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    if (ruta.isEmpty())
        return;

    // A day type left without bands gets a first band for the whole day.
    VecinosTramo v;
    QString texto = QStringLiteral("0;86400;1;180000");
    const bool vacia = livTramos->topLevelItemCount() == 0;
    if (!vacia) {
        if (!LeeFila(ruta, fila, v.nombreAnterior, v.anterior))
            return;
        LeeFila(ruta, fila + 1, v.nombreSiguiente, v.siguiente);
        texto = TextoTramoNuevo(v.anterior, v.siguiente);
    }
    const QString nuevo = DialogoTramo(texto, [&](frmTramo &d) {
        if (vacia) {
            d.FijaInicio();
            return;
        }
        d.LimitaTramoNuevo(v.anterior, v.siguiente);
        d.Vecinos(v.anterior, v.siguiente);
    });
    if (nuevo.isEmpty())
        return;
    const QString nombre = m_tarifas.NuevoNombreTramo(ruta);
    if (!nombre.isEmpty() && GrabaTramoConVecinos(m_tarifas, ruta, nombre, nuevo, v))
        MuestraTramo(nombre, nuevo, v);
}

bool frmTarifas::LeeFila(const QString &ruta, int fila, QString &nombre, QString &texto)
{
    nombre = NombreFila(fila);
    if (nombre.isEmpty() || !m_tarifas.LeeTramo(ruta, nombre, texto)) {
        nombre.clear();
        return false;
    }
    return true;
}

void frmTarifas::MuestraTramo(const QString &nombre, const QString &texto, const VecinosTramo &v)
{
    if (FilaDe(nombre) < 0)
        AnadeFilaTramo(nombre, texto);
    else
        RefrescaFila(nombre, texto);
    if (!v.nombreAnterior.isEmpty())
        RefrescaFila(v.nombreAnterior, v.anterior);
    if (!v.nombreSiguiente.isEmpty())
        RefrescaFila(v.nombreSiguiente, v.siguiente);
    livTramos->sortByColumn(1, Qt::AscendingOrder);
}

void frmTarifas::TramoEliminar()
{
    const int fila = m_filaPulsada;
    m_filaPulsada = -1;
    const QString ruta = RutaDiaSeleccionado();
    const QString nombre = NombreFila(fila);
    if (ruta.isEmpty() || nombre.isEmpty() || livTramos->topLevelItemCount() < 2)
        return;
    if (!Confirma(QStringLiteral("¿ Desea realmente eliminar el Tramo ?"), QStringLiteral("Eliminar Tramo")))
        return;
    if (m_tarifas.BorraTramo(ruta, nombre))
        delete livTramos->takeTopLevelItem(fila);
}

// --- Holidays ---------------------------------------------------------------------------------

void frmTarifas::MuestraAnio(int anio)
{
    const CursorEspera espera;
    anio = qBound(vsAno->Minimo(), anio, vsAno->Maximo());
    if (vsAno->Numero() != anio) {
        vsAno->PonNumero(anio); // comes back here through its signal
        return;
    }
    txtAno->setText(QString::number(anio));
    for (int m = 1; m <= 12; ++m) {
        PreparaMes(m_meses[m - 1]->grid, m, anio);
        m_meses[m - 1]->update();
    }
}

void frmTarifas::MuestraSemestre(int semestre)
{
    for (int m = 0; m < 12; ++m) {
        const bool visible = (m < 6) == (semestre == 0);
        m_meses[m]->setVisible(visible);
        m_meses[m]->setEnabled(visible);
    }
}

void frmTarifas::PulsaMes(int mes, int dia)
{
    // A press outside the month's days marks nothing.
    if (dia == 0)
        return;
    const CalendarioMes &grid = m_meses[mes - 1]->grid;
    // The list and its text live with the tariffs; the settings are told.
    m_tarifas.CambiaFestivo(NumeroDia(QDate(grid.fecha.year(), grid.fecha.month(), dia)));
    if (m_e.AplicaConfiguracion)
        m_e.AplicaConfiguracion(m_e.config);
    for (VistaMes *v : m_meses)
        v->setFestivos(m_tarifas.Festivos());
}
