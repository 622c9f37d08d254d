#include "shell/frmprincipal.h"

#include "connections/conexiones.h"
#include "ui/twips.h"
#include "metering/medidor.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "ui/ventanas.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

Q_LOGGING_CATEGORY(lcPrincipal, "telvora.principal", QtWarningMsg)

namespace {

using Control = VistaMedidor::Control;

const QString ClaveNueva = QStringLiteral("NC");

bool EsTotal(const QString &clave)
{
    return clave == NombreTotalPeriodo() || clave == NombreTotalHoy();
}

/// A row of a stored user connection (not the totals, not "Nueva Conexión").
bool EsConexionDeUsuario(const QString &clave)
{
    return !clave.isEmpty() && clave != ClaveNueva && !EsTotal(clave);
}

QColor ColorDeBGR(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QIcon Icono(const char *nombre)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(nombre)));
}

/// The list pictures by kind: index = TipoConexion, keyed as the kinds are.
QIcon IconoTipo(int tipo)
{
    switch (tipo) {
    case TipoNueva: return Icono("nc");
    case TipoPeriodo: return Icono("periodo");
    case TipoHoy: return Icono("hoy");
    case TipoRAS: return Icono("ras");
    case TipoBBS: return Icono("bbs");
    case TipoVoz: return Icono("voz");
    case TipoFax: return Icono("fax");
    default: return Icono("nc");
    }
}

/// The same picture drawn as the toolkit draws a disabled one, at both list sizes.
QIcon IconoGris(const QIcon &icono)
{
    QIcon gris;
    for (int lado : {16, 32})
        gris.addPixmap(icono.pixmap(QSize(lado, lado), QIcon::Disabled));
    return gris;
}

QString TextoGasto(double gasto)
{
    return AlineaDerecha(FormatoNumero(gasto, QStringLiteral("###,###0.00")), 10);
}

/// The band of lines drawn across the top of the window above the toolbar:
/// one in the button-shadow colour and one pixel lower in the highlight colour.
class MarcoBarra : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
    }
};

} // namespace

// --- EtiquetaReloj ------------------------------------------------------------------

EtiquetaReloj::EtiquetaReloj(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblReloj"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QFont f = font();
    f.setPointSize(24);
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("Monospace"));
    f.setBold(true);
    setFont(f);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setText(QStringLiteral("00:00:00"));
    AplicaColores();
}

void EtiquetaReloj::FijaColorFondo(quint32 color)
{
    m_fondo = color;
    AplicaColores();
}

void EtiquetaReloj::FijaColorDigitos(quint32 color)
{
    m_digitos = color;
    AplicaColores();
}

void EtiquetaReloj::AplicaColores()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorDeBGR(m_fondo));
    p.setColor(QPalette::WindowText, ColorDeBGR(m_digitos));
    setPalette(p);
}

void EtiquetaReloj::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton)
        Q_EMIT Pulsado();
}

// --- ListaConexiones ------------------------------------------------------------------

ListaConexiones::ListaConexiones(QWidget *parent)
    : QWidget(parent)
    , m_modelo(new QStandardItemModel(0, NumColumnas, this))
    , m_seleccion(new QItemSelectionModel(m_modelo, this))
    , m_iconos(new QListView(this))
    , m_detalles(new QTreeView(this))
    , m_pila(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("livConexiones"));
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Conexión"), QStringLiteral("Gasto"),
        QStringLiteral("Tiempo"), QStringLiteral("Llamadas"), QStringLiteral("Última"), QStringLiteral("Tarifa"),
        QStringLiteral("Archivo log")});
    m_modelo->setSortRole(RolOrden);

    m_iconos->setObjectName(QStringLiteral("livConexionesIconos"));
    m_iconos->setViewMode(QListView::IconMode);
    m_iconos->setIconSize(QSize(32, 32));
    m_iconos->setResizeMode(QListView::Adjust);
    m_iconos->setMovement(QListView::Static);
    m_iconos->setWordWrap(true);
    m_iconos->setGridSize(QSize(84, 64));
    m_iconos->setUniformItemSizes(true);

    m_detalles->setObjectName(QStringLiteral("livConexionesDetalles"));
    m_detalles->setRootIsDecorated(false);
    m_detalles->setItemsExpandable(false);
    m_detalles->setUniformRowHeights(true);
    m_detalles->setIconSize(QSize(16, 16));
    m_detalles->setAllColumnsShowFocus(true);
    m_detalles->header()->setSectionsClickable(true);
    m_detalles->header()->setSortIndicatorShown(false);
    m_detalles->header()->setStretchLastSection(true);
    connect(m_detalles->header(), &QHeaderView::sectionClicked, this, &ListaConexiones::OrdenaPorColumna);

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_iconos), static_cast<QAbstractItemView *>(m_detalles)})
        Prepara(v);
    m_pila->setContentsMargins(0, 0, 0, 0);
    m_pila->addWidget(m_iconos);
    m_pila->addWidget(m_detalles);

    connect(m_seleccion, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &actual) {
        if (!m_programatico && actual.isValid())
            Q_EMIT FilaElegida(ClaveDeFila(actual.row()));
    });
}

void ListaConexiones::Prepara(QAbstractItemView *v)
{
    v->setModel(m_modelo);
    v->setSelectionModel(m_seleccion);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->setFrameShape(QFrame::NoFrame);
    v->installEventFilter(this);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            Q_EMIT FilaActivada(ClaveDeFila(i.row()));
    });
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &pos) {
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            return;
        const QModelIndex i = v->indexAt(pos);
        if (i.isValid())
            Q_EMIT MenuContextoPedido(ClaveDeFila(i.row()), v->viewport()->mapToGlobal(pos));
    });
}

bool ListaConexiones::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_iconos || o == m_detalles)) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        const int fila = FilaActual();
        if (fila >= 0 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            Q_EMIT FilaActivada(ClaveDeFila(fila));
            return true;
        }
        if (fila >= 0 && tecla == Qt::Key_Delete) {
            Q_EMIT FilaSuprimida(ClaveDeFila(fila));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

QAbstractItemView *ListaConexiones::VistaActiva() const
{
    return m_vista == 3 ? static_cast<QAbstractItemView *>(m_detalles) : m_iconos;
}

void ListaConexiones::Vista(int listView)
{
    m_vista = listView == 3 ? 3 : 0;
    const bool teniaFoco = m_iconos->hasFocus() || m_detalles->hasFocus();
    m_pila->setCurrentWidget(VistaActiva());
    if (m_vista == 0)
        m_iconos->doItemsLayout(); // arranged afresh
    if (teniaFoco)
        VistaActiva()->setFocus();
    const QModelIndex i = m_seleccion->currentIndex();
    if (i.isValid())
        VistaActiva()->scrollTo(i);
}

int ListaConexiones::FilaDeClave(const QString &clave) const
{
    for (int f = 0; f < m_modelo->rowCount(); ++f)
        if (m_modelo->item(f, 0)->data(RolClave).toString() == clave)
            return f;
    return -1;
}

int ListaConexiones::FilaDeTexto(const QString &texto) const
{
    for (int f = 0; f < m_modelo->rowCount(); ++f)
        if (m_modelo->item(f, 0)->text() == texto)
            return f;
    return -1;
}

QString ListaConexiones::ClaveDeFila(int fila) const
{
    const QStandardItem *i = m_modelo->item(fila, 0);
    return i ? i->data(RolClave).toString() : QString();
}

int ListaConexiones::FilaActual() const
{
    const QModelIndex i = m_seleccion->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListaConexiones::SeleccionaFila(int fila)
{
    m_programatico = true;
    if (fila < 0 || fila >= m_modelo->rowCount()) {
        m_seleccion->clear();
    } else {
        const QModelIndex i = m_modelo->index(fila, 0);
        m_seleccion->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        VistaActiva()->scrollTo(i);
    }
    m_programatico = false;
}

void ListaConexiones::Celda(int fila, int columna, const QString &texto)
{
    QStandardItem *i = m_modelo->item(fila, columna);
    if (!i)
        return;
    i->setText(texto);
    i->setData(ClaveOrden(columna, texto), RolOrden);
}

QVariant ListaConexiones::ClaveOrden(int columna, const QString &texto)
{
    // Figures, times and dates sort by their value; an empty cell first.
    const QString t = texto.trimmed();
    constexpr double vacio = -1e300;
    bool ok = false;
    switch (columna) {
    case ColGasto:
    case ColLlamadas: {
        const double v = QLocale().toDouble(t, &ok);
        return ok ? v : vacio;
    }
    case ColTiempo: {
        const qint64 s = LeeTiempo(t);
        return s >= 0 ? double(s) : vacio;
    }
    case ColUltima: {
        QDateTime momento;
        return LeeFechaHora(t, momento) ? NumeroFechaHora(momento) : vacio;
    }
    default: return t.toCaseFolded();
    }
}

QString ListaConexiones::TextoCelda(int fila, int columna) const
{
    const QStandardItem *i = m_modelo->item(fila, columna);
    return i ? i->text() : QString();
}

void ListaConexiones::OrdenaPorColumna(int columna)
{
    if (columna == m_columnaOrden)
        m_sentido = m_sentido == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sentido = Qt::AscendingOrder;
    m_columnaOrden = columna;
    ReaplicaOrden();
}

void ListaConexiones::ReaplicaOrden()
{
    if (m_columnaOrden < 0)
        return;
    m_programatico = true;
    m_modelo->sort(m_columnaOrden, m_sentido);
    m_programatico = false;
    const QModelIndex i = m_seleccion->currentIndex();
    if (i.isValid())
        VistaActiva()->scrollTo(i);
}

void ListaConexiones::OlvidaOrden()
{
    m_columnaOrden = -1;
    m_sentido = Qt::AscendingOrder;
}

// --- frmPrincipal: the load --------------------------------------------------------------

frmPrincipal::frmPrincipal(Aplicacion &app, QWidget *parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_config(app.Config())
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Aplicacion::Titulo());
    setWindowIcon(Icono("telvora"));
    // F1 anywhere in the window opens its help topic.
    setProperty(PropiedadContextoAyuda, int(AyudaPrincipal));

    HiTimer1.setObjectName(QStringLiteral("HiTimer1"));
    HiTimer1.setTimerType(Qt::PreciseTimer);
    HiTimer1.setInterval(500);
    connect(&HiTimer1, &QTimer::timeout, this, [this] {
        if (m_medidor)
            m_medidor->Tick();
    });

    CreaMenus();
    CreaControles();
    CreaBarraHerramientas();
    CreaBarraEstado();

    m_anchoMinimo = Tw(4020, Qt::Horizontal);
    // The window as loaded: status bar shown, toolbar and list hidden,
    // 3300 twips high; the clock takes what the other controls leave.
    m_marcoTbr->hide();
    lblFondo->hide();
    const int fijo = menuBar()->sizeHint().height() + m_altoEstado;
    m_altoSuperior = std::max(m_panelSuperior->sizeHint().height(), Tw(3300) - fijo);
    m_panelSuperior->setMinimumHeight(m_altoSuperior);
    m_altoVentana = AltoSinLista();
    resize(std::max(m_anchoMinimo, Tw(m_config.Width, Qt::Horizontal)), m_altoVentana);
    AplicaLimites();

    ActualizaOrdenes();
    lblReloj->FijaColorFondo(m_config.BackColorReloj);
    lblReloj->FijaColorDigitos(m_config.ForeColorReloj);
    livConexiones->Vista(m_config.ListView);
}

frmPrincipal::~frmPrincipal()
{
    HiTimer1.stop();
}

void frmPrincipal::AsignaMedidor(Medidor *medidor)
{
    m_medidor = medidor;
    m_medidor->Reloj.Canvas(lblReloj);
}

void frmPrincipal::CreaMenus()
{
    auto entrada = [this](QMenu *menu, const QString &texto, const char *nombre) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    auto conmutable = [&](QMenu *menu, const QString &texto, const char *nombre) {
        QAction *a = entrada(menu, texto, nombre);
        a->setCheckable(true);
        return a;
    };

    mnuArchivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    mnuSalir = entrada(mnuArchivo, QStringLiteral("&Salir"), "mnuSalir");
    connect(mnuSalir, &QAction::triggered, this, [this] { PideCierre(OrigenCierre::Menu); });

    mnuVer = menuBar()->addMenu(QStringLiteral("&Ver"));
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    mnuBarraHerramientas = conmutable(mnuVer, QStringLiteral("Barra de &Herramientas"), "mnuBarraHerramientas");
    mnuConexiones = conmutable(mnuVer, QStringLiteral("&Conexiones"), "mnuConexiones");
    mnuBarraEstado = conmutable(mnuVer, QStringLiteral("Barra de &Estado"), "mnuBarraEstado");
    mnuVer->addSeparator();
    mnuSiempreVisible = conmutable(mnuVer, QStringLiteral("Siempre &Visible"), "mnuSiempreVisible");
    mnuBarraFlotante = conmutable(mnuVer, QStringLiteral("Barra &Flotante al miminizar"), "mnuBarraFlotante");
    mnuEmpezar = mnuVer->addMenu(QStringLiteral("Em&pezar"));
    mnuEmpezar->setObjectName(QStringLiteral("mnuEmpezar"));
    mnuMinimizado = conmutable(mnuEmpezar, QStringLiteral("&Minimizado"), "mnuMinimizado");
    mnuMiniIcono = conmutable(mnuEmpezar, QStringLiteral("Mini&Icono"), "mnuMiniIcono");
    connect(mnuVer, &QMenu::aboutToShow, this, &frmPrincipal::AbreMenuVer);
    connect(mnuBarraHerramientas, &QAction::triggered, this, [this] { VerBarraHerramientas(!m_verTbr); });
    connect(mnuConexiones, &QAction::triggered, this, [this] { VerConexiones(!m_verLista); });
    connect(mnuBarraEstado, &QAction::triggered, this, [this] { VerBarraEstado(!m_verEstado); });
    connect(mnuSiempreVisible, &QAction::triggered, this, [this] { SiempreVisible(!m_siempreVisible); });
    connect(mnuBarraFlotante, &QAction::triggered, this,
        [this](bool marcado) { m_config.BarraFlotanteAlMinimizar = marcado; });
    connect(mnuMinimizado, &QAction::triggered, this, [this](bool m) { EligeEmpezar(1, m); });
    connect(mnuMiniIcono, &QAction::triggered, this, [this](bool m) { EligeEmpezar(3, m); });

    mnuOpciones = menuBar()->addMenu(QStringLiteral("&Opciones"));
    mnuOpciones->setObjectName(QStringLiteral("mnuOpciones"));
    mnuConfiguracion = entrada(mnuOpciones, QStringLiteral("&Configuración..."), "mnuConfiguracion");
    mnuTarifas = entrada(mnuOpciones, QStringLiteral("&Tarifas..."), "mnuTarifas");
    mnuModo = mnuOpciones->addMenu(QStringLiteral("&Modo"));
    mnuModo->setObjectName(QStringLiteral("mnuModo"));
    mnuModoATR = conmutable(mnuModo, QStringLiteral("&Acceso telefónico a redes"), "mnuModoATR");
    mnuModoBBS = conmutable(mnuModo, QStringLiteral("&BBS"), "mnuModoBBS");
    mnuModoManual = conmutable(mnuModo, QStringLiteral("&Manual"), "mnuModoManual");
    mnuDeshabilitar = entrada(mnuOpciones, TextoRecurso(1008), "mnuDeshabilitar");
    mnuOpciones->addSeparator();
    mnuGuardarConfiguracion =
        conmutable(mnuOpciones, QStringLiteral("&Guardar la configuracion al salir"), "mnuGuardarConfiguracion");
    connect(mnuOpciones, &QMenu::aboutToShow, this, &frmPrincipal::AbreMenuOpciones);
    connect(mnuConfiguracion, &QAction::triggered, this, [this] { m_app.Ejecuta(Orden::Opciones); });
    connect(mnuTarifas, &QAction::triggered, this, [this] { m_app.Ejecuta(Orden::Tarifas); });
    connect(mnuDeshabilitar, &QAction::triggered, this, [this] { M().ConmutaControlLlamadas(); });
    connect(mnuGuardarConfiguracion, &QAction::triggered, this,
        [this](bool marcado) { m_config.GuardarConfiguracionAlSalir = marcado; });

    mnuAyuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuTemasAyuda = entrada(mnuAyuda, QStringLiteral("&Temas de Ayuda"), "mnuTemasAyuda");
    mnuBuscarAyuda = entrada(mnuAyuda, QStringLiteral("&Buscar Ayuda sobre..."), "mnuBuscarAyuda");
    mnuUsoAyuda = entrada(mnuAyuda, QStringLiteral("&Uso de la Ayuda"), "mnuUsoAyuda");
    mnuAyuda->addSeparator();
    mnuConsejo = entrada(mnuAyuda, QStringLiteral("&Consejo..."), "mnuConsejo");
    mnuAyuda->addSeparator();
    mnuAcercaDe = entrada(mnuAyuda, QStringLiteral("&Acerca de Telvora..."), "mnuAcercaDe");
    const std::pair<QAction *, Orden> ayudas[] = {{mnuTemasAyuda, Orden::AyudaTemas},
        {mnuBuscarAyuda, Orden::AyudaBuscar}, {mnuUsoAyuda, Orden::AyudaUso}, {mnuConsejo, Orden::Consejo},
        {mnuAcercaDe, Orden::AcercaDe}};
    for (const auto &[accion, orden] : ayudas)
        connect(accion, &QAction::triggered, this, [this, orden = orden] { m_app.Ejecuta(orden); });

    mnuContexto = new QMenu(this);
    mnuContexto->setObjectName(QStringLiteral("mnuContexto"));
    mnuConectar = entrada(mnuContexto, QStringLiteral("C&onectar"), "mnuConectar");
    mnuEliminar = entrada(mnuContexto, QStringLiteral("&Eliminar"), "mnuEliminar");
    mnuPropiedades = entrada(mnuContexto, QStringLiteral("P&ropiedades"), "mnuPropiedades");
    connect(mnuConectar, &QAction::triggered, this, &frmPrincipal::Conectar);
    connect(mnuEliminar, &QAction::triggered, this, &frmPrincipal::Eliminar);
    connect(mnuPropiedades, &QAction::triggered, this, &frmPrincipal::Propiedades);

    // The tray menu's mode and metering entries keep their state here; the
    // tray icon shows this menu.
    mnuMiniIconoModo = new QMenu(QStringLiteral("Modo"), this);
    mnuMiniIconoModo->setObjectName(QStringLiteral("mnuMiniIconoModo"));
    mnuMiniIconoModoATR = conmutable(mnuMiniIconoModo, QStringLiteral("Acceso telefonico a redes"), "mnuMiniIconoModoATR");
    mnuMiniIconoModoBBS = conmutable(mnuMiniIconoModo, QStringLiteral("BBS"), "mnuMiniIconoModoBBS");
    mnuMiniIconoModoManual = conmutable(mnuMiniIconoModo, QStringLiteral("Manual"), "mnuMiniIconoModoManual");
    mnuMiniIconoDeshabilitar = new QAction(TextoRecurso(1008), this);
    mnuMiniIconoDeshabilitar->setObjectName(QStringLiteral("mnuMiniIconoDeshabilitar"));
    connect(mnuMiniIconoDeshabilitar, &QAction::triggered, this, [this] { M().ConmutaControlLlamadas(); });
}

void frmPrincipal::CreaBarraHerramientas()
{
    tbr = new QToolBar(m_marcoTbr);
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setIconSize(QSize(16, 16));
    tbr->setMovable(false);
    tbr->setFloatable(false);
    tbr->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto boton = [this](const char *icono, const QString &texto, const char *nombre, bool conmutable = false) {
        QAction *a = tbr->addAction(Icono(icono), texto);
        a->setObjectName(QLatin1String(nombre));
        a->setToolTip(texto);
        a->setCheckable(conmutable);
        return a;
    };
    // Positions 1, 3, 5, 9 and 13 are separators; the first is a gap.
    auto *hueco = new QWidget(tbr);
    hueco->setFixedWidth(Tw(60, Qt::Horizontal));
    tbr->addWidget(hueco);
    tbrOpciones = boton("opciones", QStringLiteral("Opciones"), "tbrOpciones");
    tbr->addSeparator();
    tbrSiempreVisible = boton("siemprevisible", QStringLiteral("Siempre visible"), "tbrSiempreVisible", true);
    tbr->addSeparator();
    tbrModoATR = boton("modoatr", QStringLiteral("Modo Acceso telefónico a redes"), "tbrModoATR", true);
    tbrModoBBS = boton("modobbs", QStringLiteral("Modo BBS"), "tbrModoBBS", true);
    tbrModoManual = boton("modomanual", QStringLiteral("Modo Manual"), "tbrModoManual", true);
    tbr->addSeparator();
    tbrPropiedades = boton("propiedades", QStringLiteral("Propiedades"), "tbrPropiedades");
    tbrIconosGrandes = boton("iconosgrandes", QStringLiteral("Iconos Grandes"), "tbrIconosGrandes", true);
    tbrDetalles = boton("detalles", QStringLiteral("Detalles"), "tbrDetalles", true);
    tbr->addSeparator();
    tbrAyuda = boton("ayuda", QStringLiteral("Ayuda"), "tbrAyuda");

    auto *vistas = new QActionGroup(this);
    vistas->addAction(tbrIconosGrandes);
    vistas->addAction(tbrDetalles);

    tbrPropiedades->setEnabled(false);
    connect(tbrOpciones, &QAction::triggered, this, [this] { m_app.Ejecuta(Orden::Opciones); });
    connect(tbrSiempreVisible, &QAction::triggered, this, [this](bool m) { SiempreVisible(m); });
    connect(tbrPropiedades, &QAction::triggered, this, &frmPrincipal::Propiedades);
    // The mode entries of both menus and the mode buttons; a pressed mode
    // button stays pressed when pressed again.
    const std::pair<QAction *, quint8> modos[] = {{mnuModoATR, Medidor::ModoATR}, {mnuModoBBS, Medidor::ModoBBS},
        {mnuModoManual, Medidor::ModoManual}, {mnuMiniIconoModoATR, Medidor::ModoATR},
        {mnuMiniIconoModoBBS, Medidor::ModoBBS}, {mnuMiniIconoModoManual, Medidor::ModoManual},
        {tbrModoATR, Medidor::ModoATR}, {tbrModoBBS, Medidor::ModoBBS}, {tbrModoManual, Medidor::ModoManual}};
    for (const auto &[accion, modo] : modos)
        connect(accion, &QAction::triggered, this, [this, modo = modo] { M().Modo(modo); });
    connect(tbrIconosGrandes, &QAction::triggered, this, [this] { VistaLista(0); });
    connect(tbrDetalles, &QAction::triggered, this, [this] { VistaLista(3); });
    connect(tbrAyuda, &QAction::triggered, this, [this] { m_app.Ejecuta(Orden::AyudaTemas); });

    auto *l = new QVBoxLayout(m_marcoTbr);
    // The two lines, then the buttons: the toolbar's height plus 60 twips.
    l->setContentsMargins(0, Tw(60), 0, 0);
    l->setSpacing(0);
    l->addWidget(tbr);
    m_altoTbr = tbr->sizeHint().height() + Tw(60);
    m_marcoTbr->setFixedHeight(m_altoTbr);
}

void frmPrincipal::CreaControles()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPrincipal"));
    setCentralWidget(central);
    auto *columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_marcoTbr = new MarcoBarra(central);
    m_marcoTbr->setObjectName(QStringLiteral("marcoTbr"));
    columna->addWidget(m_marcoTbr);

    m_panelSuperior = new QWidget(central);
    m_panelSuperior->setObjectName(QStringLiteral("panelSuperior"));
    auto *rejilla = new QGridLayout(m_panelSuperior);
    const int margen = Tw(90, Qt::Horizontal);
    rejilla->setContentsMargins(margen, margen, margen, margen);
    rejilla->setSpacing(margen);

    lblReloj = new EtiquetaReloj(m_panelSuperior);
    lblReloj->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lblReloj->setMinimumHeight(lblReloj->fontMetrics().height() + Tw(240));
    connect(lblReloj, &EtiquetaReloj::Pulsado, this, &frmPrincipal::ClickReloj);

    cmdInicio = new QPushButton(TextoRecurso(1003), m_panelSuperior);
    cmdInicio->setObjectName(QStringLiteral("cmdInicio"));
    cmdInicio->setDefault(true);
    QFont negrita = cmdInicio->font();
    negrita.setBold(true);
    cmdInicio->setFont(negrita);
    // Wide enough for its longest caption, so the layout does not jump.
    cmdInicio->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(TextoRecurso(1002)) + Tw(360, Qt::Horizontal));
    connect(cmdInicio, &QPushButton::clicked, this, [this] {
        if (m_medidor)
            m_medidor->ClickInicio();
    });

    cboConexiones = new QComboBox(m_panelSuperior);
    cboConexiones->setObjectName(QStringLiteral("cboConexiones"));
    cboConexiones->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(cboConexiones, &QComboBox::activated, this,
        [this](int i) { CambiaCaptioncmdInicio(cboConexiones->itemText(i)); });

    rejilla->addWidget(lblReloj, 0, 0, 1, 2);
    rejilla->addWidget(cboConexiones, 1, 0);
    rejilla->addWidget(cmdInicio, 1, 1);
    columna->addWidget(m_panelSuperior);

    // The white frame behind the list, 60 twips larger than it.
    lblFondo = new QFrame(central);
    lblFondo->setObjectName(QStringLiteral("lblFondo"));
    lblFondo->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblFondo->setAutoFillBackground(true);
    QPalette blanco = lblFondo->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::Base, Qt::white);
    lblFondo->setPalette(blanco);
    auto *marco = new QVBoxLayout(lblFondo);
    marco->setContentsMargins(Tw(30, Qt::Horizontal), Tw(30), Tw(30, Qt::Horizontal), Tw(30));
    livConexiones = new ListaConexiones(lblFondo);
    marco->addWidget(livConexiones);
    auto *envoltura = new QWidget(central);
    auto *le = new QVBoxLayout(envoltura);
    le->setContentsMargins(margen, 0, margen, margen);
    le->addWidget(lblFondo);
    lblFondo->setProperty("envoltura", QVariant::fromValue<QObject *>(envoltura));
    columna->addWidget(envoltura, 1);
    envoltura->setObjectName(QStringLiteral("marcoLista"));
    envoltura->hide();

    // The columns' widths, each at least as wide as its title in this font.
    const int anchos[] = {1520, 700, 646, 571, 1340, 500};
    QTreeView *detalles = livConexiones->VistaDetalles();
    for (int c = 0; c < 6; ++c)
        detalles->setColumnWidth(c, std::max(Tw(anchos[c], Qt::Horizontal), detalles->header()->sectionSizeHint(c)));

    connect(livConexiones, &ListaConexiones::FilaElegida, this, &frmPrincipal::FilaElegida);
    connect(livConexiones, &ListaConexiones::FilaActivada, this, [this](const QString &) {
        if (m_medidor && !M().RelojEnMarcha && M().HabilitarControlLlamadas())
            Conectar();
    });
    connect(livConexiones, &ListaConexiones::FilaSuprimida, this, [this](const QString &) { Eliminar(); });
    connect(livConexiones, &ListaConexiones::MenuContextoPedido, this, &frmPrincipal::MuestraMenuContexto);

    setTabOrder(cmdInicio, cboConexiones);
    setTabOrder(cboConexiones, livConexiones->VistaIconos());
    setTabOrder(livConexiones->VistaIconos(), livConexiones->VistaDetalles());
}

void frmPrincipal::CreaBarraEstado()
{
    pnlStatus = statusBar();
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setSizeGripEnabled(false);
    // Panels: time to the next step, steps, cost, tariff, call-state light.
    // Each keeps its width whatever it shows, wide enough for its usual
    // figures; the figures are right-aligned, so a long one loses its
    // padding first, and the tariff takes what is left.
    const QString muestras[] = {QStringLiteral("00:00"), QStringLiteral("9999"), QStringLiteral("9.999,99")};
    for (int i = 0; i < 5; ++i) {
        auto *p = new QLabel(pnlStatus);
        p->setObjectName(QStringLiteral("pnlStatus%1").arg(i + 1));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(i == 1 || i == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        if (i < 3)
            p->setFixedWidth(p->fontMetrics().horizontalAdvance(muestras[i]) + Tw(150, Qt::Horizontal));
        else if (i == 3)
            p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        else
            p->setFixedWidth(Tw(22 * 15, Qt::Horizontal));
        pnlStatus->addPermanentWidget(p, i == 3 ? 1 : 0);
        m_paneles[i] = p;
    }
    LuzEstado(0);
    m_altoEstado = pnlStatus->sizeHint().height();
    pnlStatus->setFixedHeight(m_altoEstado);
}

// --- Start-up ------------------------------------------------------------------------------

void frmPrincipal::AplicaVista()
{
    VerBarraHerramientas(m_config.VerBarraHerramientas);
    VerConexiones(m_config.VerConexiones);
    VerBarraEstado(m_config.VerBarraEstado);
    mnuGuardarConfiguracion->setChecked(m_config.GuardarConfiguracionAlSalir);
    SiempreVisible(m_config.SiempreVisible);
    // A list shown at the last exit comes back at the size it had.
    if (m_verLista) {
        const int alto = std::max(height(), Tw(m_config.Height));
        resize(std::max(m_anchoMinimo, Tw(m_config.Width, Qt::Horizontal)), alto);
    }
    if (m_config.Left == 0 && m_config.Top == 0)
        CentraVentana(this);
    else
        move(Tw(m_config.Left, Qt::Horizontal), Tw(m_config.Top));
}

void frmPrincipal::DeshabilitaModoBBS()
{
    m_bbsDisponible = false;
    for (QAction *a : {tbrModoBBS, mnuModoBBS, mnuMiniIconoModoBBS})
        a->setEnabled(false);
}

void frmPrincipal::SeleccionaUltimaConexion()
{
    CambiaCaptioncmdInicio(m_app.Conexiones().ConexionActual.Nombre);
}

void frmPrincipal::FocoInicial()
{
    if (cmdInicio->isEnabled())
        cmdInicio->setFocus();
    else if (m_verLista)
        livConexiones->VistaActiva()->setFocus();
}

// --- View ------------------------------------------------------------------------------------

int frmPrincipal::Tw(int twips, Qt::Orientation o) const
{
    return o == Qt::Horizontal ? TwipsX(this, twips) : TwipsY(this, twips);
}

void frmPrincipal::AplicaLimites()
{
    if (!m_verLista) {
        setFixedSize(m_anchoMinimo, m_altoVentana);
        return;
    }
    setMinimumSize(m_anchoMinimo, Tw(3300));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void frmPrincipal::CambiaAlto(int delta)
{
    m_altoVentana = height() + delta;
    AplicaLimites();
    if (m_verLista) {
        resize(width(), std::max(m_altoVentana, minimumHeight()));
        m_altoVentana = height();
    }
}

void frmPrincipal::MuestraBarra(bool ver, bool &ajuste, bool &visible, QAction *marca, QWidget *barra, int alto)
{
    ajuste = ver;
    marca->setChecked(ver);
    if (ver == visible)
        return;
    visible = ver;
    barra->setVisible(ver);
    CambiaAlto(ver ? alto : -alto);
}

void frmPrincipal::VerBarraHerramientas(bool ver)
{
    MuestraBarra(ver, m_config.VerBarraHerramientas, m_verTbr, mnuBarraHerramientas, m_marcoTbr, m_altoTbr);
}

void frmPrincipal::VerBarraEstado(bool ver)
{
    MuestraBarra(ver, m_config.VerBarraEstado, m_verEstado, mnuBarraEstado, pnlStatus, m_altoEstado);
}

void frmPrincipal::VerConexiones(bool ver)
{
    m_config.VerConexiones = ver;
    mnuConexiones->setChecked(ver);
    if (ver == m_verLista)
        return;
    auto *envoltura = lblFondo->parentWidget();
    const QMargins m = envoltura->layout()->contentsMargins();
    // The list comes back 1095 twips high in its frame, which is 60 twips
    // larger; hidden, the window keeps only what is above and below it.
    const int conLista = Tw(1095) + 2 * Tw(30) + m.top() + m.bottom();
    m_verLista = ver;
    lblFondo->setVisible(ver);
    envoltura->setVisible(ver);
    // Without the list the clock takes the room; with it, the list does.
    m_panelSuperior->setMinimumHeight(ver ? 0 : m_altoSuperior);
    m_panelSuperior->setSizePolicy(QSizePolicy::Preferred, ver ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    CambiaAlto(ver ? conLista : AltoSinLista() - height());
    for (QAction *a : {tbrIconosGrandes, tbrDetalles})
        a->setEnabled(ver);
    if (!ver)
        tbrPropiedades->setEnabled(false);
}

int frmPrincipal::AltoSinLista() const
{
    return menuBar()->sizeHint().height() + (m_verTbr ? m_altoTbr : 0) + m_altoSuperior
        + (m_verEstado ? m_altoEstado : 0);
}

void frmPrincipal::SiempreVisible(bool activo)
{
    m_siempreVisible = activo;
    m_config.SiempreVisible = activo;
    mnuSiempreVisible->setChecked(activo);
    tbrSiempreVisible->setChecked(activo);
    SiempreEncima(this, activo);
}

bool frmPrincipal::SiempreVisible() const
{
    return m_siempreVisible;
}

void frmPrincipal::VistaLista(int listView)
{
    m_config.ListView = listView == 3 ? 3 : 0;
    tbrIconosGrandes->setChecked(m_config.ListView == 0);
    tbrDetalles->setChecked(m_config.ListView == 3);
    livConexiones->Vista(m_config.ListView);
    // The totals cells are kept only in the details view: write them all now.
    if (m_config.ListView == 3 && m_medidor) {
        M().ReiniciaInformacion();
        M().ActualizaInformacion();
    }
}

void frmPrincipal::GuardaGeometria(Configuracion &c) const
{
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    auto twipsX = [this](int px) { return qRound(px * 1440.0 / logicalDpiX()); };
    c.Left = twipsX(normal.x());
    c.Top = PixelesATwipsY(this, normal.y());
    c.Width = twipsX(normal.width());
    c.Height = PixelesATwipsY(this, normal.height());
    c.ListView = livConexiones->Vista();
}

void frmPrincipal::AbreMenuVer()
{
    mnuBarraHerramientas->setChecked(m_config.VerBarraHerramientas);
    mnuBarraFlotante->setChecked(m_config.BarraFlotanteAlMinimizar);
    mnuConexiones->setChecked(m_config.VerConexiones);
    mnuBarraEstado->setChecked(m_config.VerBarraEstado);
    mnuMinimizado->setChecked(m_config.WinEstadoInicial == 1);
    mnuMiniIcono->setChecked(m_config.WinEstadoInicial == 3);
}

void frmPrincipal::AbreMenuOpciones()
{
    mnuModoBBS->setEnabled(tbrModoBBS->isEnabled());
    mnuGuardarConfiguracion->setChecked(m_config.GuardarConfiguracionAlSalir);
}

void frmPrincipal::EligeEmpezar(int estado, bool marcado)
{
    m_config.WinEstadoInicial = marcado ? quint8(estado) : 0;
    mnuMinimizado->setChecked(m_config.WinEstadoInicial == 1);
    mnuMiniIcono->setChecked(m_config.WinEstadoInicial == 3);
}

void frmPrincipal::ActualizaOrdenes()
{
    const bool enLlamada = m_medidor && M().RelojEnMarcha;
    const std::pair<QAction *, Orden> ordenes[] = {{mnuTemasAyuda, Orden::AyudaTemas},
        {mnuBuscarAyuda, Orden::AyudaBuscar}, {mnuUsoAyuda, Orden::AyudaUso}, {mnuConsejo, Orden::Consejo},
        {mnuAcercaDe, Orden::AcercaDe}, {tbrAyuda, Orden::AyudaTemas}};
    for (const auto &[accion, orden] : ordenes)
        accion->setEnabled(Disponible(orden));
    for (QAction *a : {tbrOpciones, mnuConfiguracion})
        a->setEnabled(!enLlamada && Disponible(Orden::Opciones));
    mnuTarifas->setEnabled(!enLlamada && Disponible(Orden::Tarifas));
    mnuBarraFlotante->setEnabled(Disponible(Orden::BarraFlotante));
    mnuMiniIcono->setEnabled(Disponible(Orden::Bandeja));
}

bool frmPrincipal::Disponible(Orden orden) const
{
    return m_app.Disponible(orden);
}

// --- The connection list ---------------------------------------------------------------------

void frmPrincipal::EscribeCeldas(int fila, const Conexion &r)
{
    livConexiones->Celda(fila, ListaConexiones::ColGasto, TextoGasto(r.Gasto));
    livConexiones->Celda(fila, ListaConexiones::ColTiempo, FormatoTiempo(r.TiempoAcumulado));
    livConexiones->Celda(fila, ListaConexiones::ColLlamadas, FormatoNumero(r.NumeroLlamadas, QStringLiteral("###,###0")));
    livConexiones->Celda(fila, ListaConexiones::ColUltima, TextoFechaGeneral(r.UltimaConexion));
    livConexiones->Celda(fila, ListaConexiones::ColTarifa, r.Tarifa);
    livConexiones->Celda(fila, ListaConexiones::ColArchivoLog, r.FicheroLog);
}

void frmPrincipal::AnadeFila(const QString &clave, const QString &texto, int tipo, bool gris, const Conexion *r)
{
    QList<QStandardItem *> celdas;
    for (int c = 0; c < ListaConexiones::NumColumnas; ++c) {
        auto *i = new QStandardItem;
        i->setEditable(false);
        if (c == ListaConexiones::ColGasto || c == ListaConexiones::ColLlamadas)
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (gris)
            i->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        celdas << i;
    }
    const QIcon icono = IconoTipo(tipo);
    celdas[0]->setIcon(gris ? IconoGris(icono) : icono);
    celdas[0]->setData(clave, ListaConexiones::RolClave);
    celdas[0]->setData(tipo, ListaConexiones::RolTipo);
    celdas[0]->setData(gris, ListaConexiones::RolGris);
    celdas[0]->setToolTip(texto);
    livConexiones->Modelo()->appendRow(celdas);
    const int fila = livConexiones->Modelo()->rowCount() - 1;
    for (int c = 0; c < ListaConexiones::NumColumnas; ++c)
        livConexiones->Celda(fila, c, c == ListaConexiones::ColConexion ? texto : QString());
    if (r)
        EscribeCeldas(fila, *r);
}

void frmPrincipal::ActualizaListaConexiones()
{
    CursorEspera(true);
    RegistroConexiones &reg = m_app.Conexiones();
    const int seleccionada = livConexiones->FilaActual();
    const QString recordada = seleccionada >= 0 ? livConexiones->TextoCelda(seleccionada, 0) : reg.ConexionActual.Nombre;

    const QList<Conexion> registros = reg.ListaConexiones();
    m_entradasRAS = m_app.Sistema.RASDisponible ? m_app.EntradasTelefonicas() : QStringList();

    livConexiones->Modelo()->removeRows(0, livConexiones->Modelo()->rowCount());
    cboConexiones->clear();
    for (const Conexion &r : registros) {
        if (r.TipoConexion < TipoRAS || r.TipoConexion > TipoFax || r.Nombre.isEmpty())
            continue;
        const bool gris = r.TipoConexion == TipoRAS
            && (!m_app.Sistema.RASDisponible || !m_entradasRAS.contains(r.Nombre));
        AnadeFila(r.Nombre, r.Nombre, r.TipoConexion, gris, &r);
        cboConexiones->addItem(r.Nombre);
    }
    AnadeFila(NombreTotalPeriodo(), TextoTipoConexion(TipoPeriodo), TipoPeriodo, false, &reg.TotalPeriodo);
    AnadeFila(NombreTotalHoy(), TextoTipoConexion(TipoHoy), TipoHoy, false, &reg.TotalHoy);
    AnadeFila(ClaveNueva, QStringLiteral("Nueva Conexión"), TipoNueva, false, nullptr);
    livConexiones->ReaplicaOrden();
    cboConexiones->setCurrentIndex(-1);
    if (!m_columnasAjustadas) {
        // The figures' columns as wide as their texts the first time there are some.
        m_columnasAjustadas = true;
        QTreeView *detalles = livConexiones->VistaDetalles();
        for (int c = ListaConexiones::ColConexion; c <= ListaConexiones::ColUltima; ++c) {
            const int minimo = detalles->columnWidth(c);
            detalles->resizeColumnToContents(c);
            detalles->setColumnWidth(c, std::max(minimo, detalles->columnWidth(c)));
        }
    }

    if (lcPrincipal().isDebugEnabled()) {
        for (int f = 0; f < livConexiones->Modelo()->rowCount(); ++f) {
            QStringList columnas;
            for (int c = 0; c < ListaConexiones::NumColumnas; ++c)
                columnas << livConexiones->TextoCelda(f, c);
            qCDebug(lcPrincipal).noquote() << "fila" << livConexiones->ClaveDeFila(f) << columnas.join(QLatin1Char('|'))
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

void frmPrincipal::RefrescaFilaSeleccionada()
{
    const int f = livConexiones->FilaActual();
    const QString clave = livConexiones->ClaveDeFila(f);
    const RegistroConexiones &reg = m_app.Conexiones();
    if (clave == NombreTotalPeriodo())
        EscribeCeldas(f, reg.TotalPeriodo);
    else if (clave == NombreTotalHoy())
        EscribeCeldas(f, reg.TotalHoy);
    else if (EsConexionDeUsuario(clave) && clave == reg.ConexionActual.Nombre)
        EscribeCeldas(f, reg.ConexionActual);
}

bool frmPrincipal::FilaGris(const QString &clave) const
{
    const int f = livConexiones->FilaDeClave(clave);
    return f >= 0 && livConexiones->Modelo()->item(f, 0)->data(ListaConexiones::RolGris).toBool();
}

bool frmPrincipal::Iniciable(const QString &clave) const
{
    if (!EsConexionDeUsuario(clave) || FilaGris(clave))
        return false;
    const int f = livConexiones->FilaDeClave(clave);
    const int tipo = f >= 0 ? livConexiones->Modelo()->item(f, 0)->data(ListaConexiones::RolTipo).toInt() : 0;
    // A voice call needs the dialer, a dial-up call the dialing window.
    if (tipo == TipoVoz)
        return Disponible(Orden::Marcador);
    if (tipo == TipoRAS && m_medidor && M().Modo() != Medidor::ModoManual)
        return Disponible(Orden::MarcaRAS);
    return true;
}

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

void frmPrincipal::CeldaLista(const QString &clave, Columna columna, const QString &texto)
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
    if (M().RelojEnMarcha) {
        SeleccionaFila(reg.ConexionActual.Nombre);
        return;
    }
    cboConexiones->setCurrentIndex(cboConexiones->findText(clave));
    if (clave == ClaveNueva) {
        mnuConectar->setText(QStringLiteral("Crear"));
        cmdInicio->setEnabled(false);
        tbrPropiedades->setEnabled(false);
        return;
    }
    if (EsTotal(clave)) {
        mnuConectar->setText(QStringLiteral("C&onectar"));
        tbrPropiedades->setEnabled(m_verLista && Disponible(Orden::Propiedades));
        cmdInicio->setEnabled(false);
        PanelEstado(4, QString());
        return;
    }
    HazActual(clave);
}

bool frmPrincipal::HazActual(const QString &nombre)
{
    RegistroConexiones &reg = m_app.Conexiones();
    const Conexion anterior = reg.ConexionActual;
    if (!reg.SeleccionaConexion(nombre)) {
        reg.ConexionActual = anterior;
        Prompter::Mensaje m;
        m.texto = QStringLiteral("error en CambiaCaptioncmdInicio");
        m_app.Avisos().Pregunta(m);
        if (!anterior.Nombre.isEmpty())
            SeleccionaFila(anterior.Nombre);
        return false;
    }
    M().SeleccionaItem(nombre);
    M().CambiaModo();
    const bool gris = FilaGris(nombre);
    cboConexiones->setEnabled(!gris);
    // In carrier mode the carrier alone starts and ends calls.
    if (M().Modo() != Medidor::ModoBBS)
        cmdInicio->setEnabled(Iniciable(nombre) && M().HabilitarControlLlamadas());
    const QString caption = M().TextoBotonInicio();
    TextoControl(Control::cmdInicio, caption);
    mnuConectar->setText(caption.isEmpty() ? QStringLiteral("C&onectar") : caption);
    tbrPropiedades->setEnabled(m_verLista && Disponible(Orden::Propiedades));
    PanelEstado(4, reg.ConexionActual.Tarifa);
    return true;
}

void frmPrincipal::CambiaCaptioncmdInicio(const QString &clave)
{
    if (!m_medidor || M().RelojEnMarcha)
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
    if (clave == ClaveNueva) {
        mnuConectar->setText(QStringLiteral("Crear"));
        cmdInicio->setEnabled(false);
        return;
    }
    // Neither totals record is a connection one can call.
    if (EsTotal(clave)) {
        cmdInicio->setEnabled(false);
        return;
    }
    HazActual(clave);
}

QMenu *frmPrincipal::PreparaMenuContexto(const QString &clave)
{
    const bool habilitado = m_medidor && M().HabilitarControlLlamadas();
    mnuConectar->setVisible(true);
    if (clave == ClaveNueva) {
        mnuConectar->setText(QStringLiteral("Crear"));
        mnuConectar->setEnabled(Disponible(Orden::NuevaConexion));
        mnuEliminar->setEnabled(false);
        mnuPropiedades->setEnabled(false);
        mnuContexto->setDefaultAction(mnuConectar);
    } else if (EsTotal(clave)) {
        mnuConectar->setText(QStringLiteral("C&onectar"));
        mnuConectar->setEnabled(false);
        mnuEliminar->setEnabled(false);
        mnuPropiedades->setEnabled(Disponible(Orden::Propiedades));
        mnuContexto->setDefaultAction(mnuPropiedades);
    } else {
        const QString caption = m_medidor ? M().TextoBotonInicio() : QString();
        mnuConectar->setText(caption.isEmpty() ? QStringLiteral("C&onectar") : caption);
        mnuConectar->setEnabled(Iniciable(clave) && habilitado);
        mnuEliminar->setEnabled(true);
        mnuPropiedades->setEnabled(Disponible(Orden::Propiedades));
        mnuContexto->setDefaultAction(mnuConectar);
    }
    return mnuContexto;
}

void frmPrincipal::MuestraMenuContexto(const QString &clave, const QPoint &global)
{
    if (!m_medidor || M().RelojEnMarcha)
        return;
    PreparaMenuContexto(clave)->popup(global);
}

void frmPrincipal::Conectar()
{
    if (!m_medidor)
        return;
    if (M().RelojEnMarcha) {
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
    ConectaConexion();
    if (M().RelojEnMarcha)
        M().AlConectar();
}

void frmPrincipal::Eliminar()
{
    if (!m_medidor || M().RelojEnMarcha)
        return;
    const QString clave = ClaveFilaSeleccionada();
    if (!EsConexionDeUsuario(clave))
        return;
    RegistroConexiones &reg = m_app.Conexiones();
    Prompter::Mensaje m;
    m.texto = TextoRecurso(1006, {QStringLiteral("|1"), clave});
    m.botones = Prompter::BotonesYesNoCancel;
    m.icono = Prompter::IconoExclamacion;
    m.botonPorDefecto = 1;
    if (m_app.Avisos().Pregunta(m) != Prompter::Yes)
        return;
    if (!reg.BorraConexion(clave))
        return;
    if (reg.ConexionActual.Nombre == clave)
        reg.ConexionActual.Nombre.clear();
    livConexiones->Modelo()->removeRow(livConexiones->FilaDeClave(clave));
    const int enCombo = cboConexiones->findText(clave);
    if (enCombo >= 0)
        cboConexiones->removeItem(enCombo);
    livConexiones->SeleccionaFila(livConexiones->FilaDeClave(NombreTotalPeriodo()));
    FilaElegida(NombreTotalPeriodo());
}

void frmPrincipal::Propiedades()
{
    if (m_medidor && M().RelojEnMarcha)
        return;
    if (m_app.Ejecuta(Orden::Propiedades))
        ActualizaListaConexiones();
}

void frmPrincipal::AbreAsistenteConexiones()
{
    m_app.AbreAsistente();
}

void frmPrincipal::ConectaConexion()
{
    m_app.Conexiones().ConectaConexion();
}

void frmPrincipal::ClickReloj()
{
    // Information on the active dial-up connection, when there is one.
    if (!m_medidor || !Disponible(Orden::InformacionConexion) || M().ConexionATRActiva() == 0)
        return;
    const bool encima = m_siempreVisible;
    if (encima)
        SiempreEncima(this, false);
    m_app.Ejecuta(Orden::InformacionConexion);
    if (encima)
        SiempreEncima(this, true);
}

// --- VistaMedidor --------------------------------------------------------------------------------

void frmPrincipal::TemporizadorMedicion(bool enMarcha)
{
    if (enMarcha)
        HiTimer1.start();
    else
        HiTimer1.stop();
}

void frmPrincipal::PanelEstado(int panel, const QString &texto)
{
    if (panel >= 1 && panel <= 4)
        m_paneles[panel - 1]->setText(texto);
}

void frmPrincipal::LuzEstado(int luz)
{
    static const char *const bolas[] = {"bola0", "bola1", "bola2"};
    const int i = std::clamp(luz, 0, 2);
    m_paneles[4]->setPixmap(Icono(bolas[i]).pixmap(QSize(16, 16), devicePixelRatioF()));
    m_paneles[4]->setProperty("luz", i);
}

bool frmPrincipal::VentanaVisible() const
{
    return isVisible();
}

bool frmPrincipal::VentanaMinimizada() const
{
    return isMinimized();
}

void frmPrincipal::AbreVentana()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void frmPrincipal::MinimizaVentana()
{
    showMinimized();
}

void frmPrincipal::CaptionVentana(const QString &texto)
{
    // A minimised window with none of the figures chosen still carries the
    // program's name, so the task bar does not show a nameless entry.
    setWindowTitle(texto.isEmpty() ? Aplicacion::Titulo() : texto);
}

void frmPrincipal::IconoVentana(bool medicionHabilitada)
{
    setWindowIcon(Icono(medicionHabilitada ? "telvora" : "prohibido"));
}

void frmPrincipal::CursorEspera(bool espera)
{
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QAction *frmPrincipal::Accion(Control control) const
{
    switch (control) {
    case Control::BotonOpciones: return tbrOpciones;
    case Control::BotonModoATR: return tbrModoATR;
    case Control::BotonModoBBS: return tbrModoBBS;
    case Control::BotonModoManual: return tbrModoManual;
    case Control::BotonPropiedades: return tbrPropiedades;
    case Control::mnuConfiguracion: return mnuConfiguracion;
    case Control::mnuTarifas: return mnuTarifas;
    case Control::mnuModo: return mnuModo->menuAction();
    case Control::mnuModoATR: return mnuModoATR;
    case Control::mnuModoBBS: return mnuModoBBS;
    case Control::mnuModoManual: return mnuModoManual;
    case Control::mnuDeshabilitar: return mnuDeshabilitar;
    case Control::mnuMiniIconoModo: return mnuMiniIconoModo->menuAction();
    case Control::mnuMiniIconoModoATR: return mnuMiniIconoModoATR;
    case Control::mnuMiniIconoModoBBS: return mnuMiniIconoModoBBS;
    case Control::mnuMiniIconoModoManual: return mnuMiniIconoModoManual;
    case Control::mnuMiniIconoDeshabilitar: return mnuMiniIconoDeshabilitar;
    case Control::cmdInicio:
    case Control::cboConexiones: return nullptr;
    }
    return nullptr;
}

QWidget *frmPrincipal::Widget(Control control) const
{
    switch (control) {
    case Control::cmdInicio: return cmdInicio;
    case Control::cboConexiones: return cboConexiones;
    default: return nullptr;
    }
}

void frmPrincipal::HabilitaControl(Control control, bool habilitado)
{
    switch (control) {
    case Control::cmdInicio: {
        // The button starts only what can be started from the selected row;
        // during a call it always stops it.
        const bool enLlamada = m_medidor && M().RelojEnMarcha;
        cmdInicio->setEnabled(habilitado && (enLlamada || Iniciable(ClaveFilaSeleccionada())));
        return;
    }
    case Control::BotonOpciones:
    case Control::mnuConfiguracion: habilitado = habilitado && Disponible(Orden::Opciones); break;
    case Control::mnuTarifas: habilitado = habilitado && Disponible(Orden::Tarifas); break;
    case Control::BotonPropiedades:
        habilitado = habilitado && m_verLista && Disponible(Orden::Propiedades)
            && !ClaveFilaSeleccionada().isEmpty() && ClaveFilaSeleccionada() != ClaveNueva;
        break;
    case Control::BotonModoBBS:
    case Control::mnuModoBBS:
    case Control::mnuMiniIconoModoBBS: habilitado = habilitado && m_bbsDisponible; break;
    default: break;
    }
    if (QWidget *w = Widget(control))
        w->setEnabled(habilitado);
    else if (QAction *a = Accion(control))
        a->setEnabled(habilitado);
}

void frmPrincipal::MarcaControl(Control control, bool marcado)
{
    if (QAction *a = Accion(control)) {
        a->setCheckable(true);
        a->setChecked(marcado);
    }
}

void frmPrincipal::TextoControl(Control control, const QString &texto)
{
    if (control == Control::cmdInicio) {
        // With no connection to start the button keeps its plain caption.
        cmdInicio->setText(texto.isEmpty() ? TextoRecurso(1003) : texto);
        qCDebug(lcPrincipal).noquote() << "cmdInicio" << texto;
        return;
    }
    if (QAction *a = Accion(control))
        a->setText(texto);
}

// --- Window events -----------------------------------------------------------------------------

void frmPrincipal::PideCierre(OrigenCierre origen)
{
    m_origenCierre = origen;
    close();
}

void frmPrincipal::closeEvent(QCloseEvent *e)
{
    const OrigenCierre origen = m_origenCierre;
    m_origenCierre = OrigenCierre::CajaCierre;
    if (m_app.Saliendo() || m_cerrando) {
        e->accept();
        return;
    }
    m_cerrando = true;
    const bool sigue = m_app.PeticionCierre(origen);
    m_cerrando = false;
    if (sigue)
        e->accept();
    else
        e->ignore();
}

void frmPrincipal::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !m_medidor)
        return;
    const auto *cambio = static_cast<QWindowStateChangeEvent *>(e);
    const bool eraMinimizada = cambio->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !eraMinimizada)
        AlMinimizar();
    else if (!isMinimized() && eraMinimizada)
        AlRestaurar();
}

void frmPrincipal::AlMinimizar()
{
    CaptionVentana(M().TextoTitulo());
    M().ReiniciaInformacion();
    M().ActualizaInformacion();
    // The floating bar keeps the clock on screen while the window is away.
    M().RelojVisible = m_config.BarraFlotanteAlMinimizar && Disponible(Orden::BarraFlotante);
    if (M().RelojVisible)
        m_app.Ejecuta(Orden::BarraFlotante);
}

void frmPrincipal::AlRestaurar()
{
    setWindowTitle(Aplicacion::Titulo() + QLatin1Char(' '));
    if (m_siempreVisible)
        SiempreEncima(this, true);
    M().RelojVisible = isVisible();
    if (M().RelojEnMarcha) {
        M().ReiniciaInformacion();
        M().ActualizaInformacion();
    }
}

void frmPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_medidor && !isMinimized())
        M().RelojVisible = true;
}

void frmPrincipal::hideEvent(QHideEvent *e)
{
    QMainWindow::hideEvent(e);
    if (m_medidor && !e->spontaneous())
        M().RelojVisible = false;
}

void frmPrincipal::keyPressEvent(QKeyEvent *e)
{
    // The start button is the window's default: Enter presses it wherever
    // the focus is, but in the list, which takes Enter for itself.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && cmdInicio->isEnabled()) {
        cmdInicio->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}
