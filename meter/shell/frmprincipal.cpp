#include "shell/frmprincipal.h"

#include "base/camposconexion.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "connections/filasconexiones.h"
#include "display/ctaskbar.h"
#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "metering/ordenesmedicion.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "ui/ordenes.h"
#include "ui/panelrecortado.h"
#include "ui/twips.h"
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

const QString ClaveNueva = ClaveNuevaConexion();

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

// --- frmPrincipal: the load --------------------------------------------------------------

frmPrincipal::frmPrincipal(Aplicacion &app, QWidget *parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_config(app.Config())
    , m_ordenes(new ConjuntoOrdenes(this))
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
    m_disponibles.textoDeshabilitar = TextoRecurso(1008);

    CreaMenus();
    CreaBandeja();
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
    DescargaBarra();
    if (m_medidor)
        M().FijaSuperficieReloj(nullptr);
}

void frmPrincipal::AsignaMedidor(Medidor *medidor)
{
    m_medidor = medidor;
    m_medidor->FijaSuperficieReloj(lblReloj);
    InstalaOrdenesMedicion(*m_ordenes, *m_medidor);
    ConectaMedidor();
    m_bandeja->Sigue(*m_medidor);
}

void frmPrincipal::ConectaMedidor()
{
    Medidor &m = *m_medidor;
    connect(&m, &Medidor::medicionCambiada, this, [this](bool habilitada) {
        if (habilitada)
            HiTimer1.start();
        else
            HiTimer1.stop();
        setWindowIcon(Icono(habilitada ? "telvora" : "prohibido"));
    });
    connect(&m, &Medidor::panelCambiado, this, &frmPrincipal::PanelEstado);
    connect(&m, &Medidor::luzCambiada, this, &frmPrincipal::LuzEstado);
    // While the floating bar stands in for the window it shows the same
    // figures, those the settings choose.
    connect(&m, &Medidor::panelCambiado, this, [this](int panel, const QString &texto) {
        if (!m_barra)
            return;
        const std::pair<bool, const char *> paneles[] = {
            {m_config.MuestraSigPaso, "SigPaso"}, {m_config.MuestraPasos, "Pasos"}, {m_config.MuestraCoste, "Coste"}};
        if (panel >= 1 && panel <= 3 && paneles[panel - 1].first) {
            m_barra->Panel(QLatin1String(paneles[panel - 1].second), texto);
            qCDebug(lcPrincipal).noquote() << "barra" << paneles[panel - 1].second << texto.trimmed();
        }
    });
    connect(&m, &Medidor::luzCambiada, this, [this](int luz) {
        if (m_barra)
            m_barra->Luz(luz);
    });
    connect(&m, &Medidor::tituloCambiado, this, [this](const QString &texto) {
        if (isMinimized())
            CaptionVentana(texto);
    });
    connect(&m, &Medidor::celdaCambiada, this, &frmPrincipal::CeldaLista);
    connect(&m, &Medidor::disponibilidadCambiada, this, &frmPrincipal::AplicaDisponibilidad);
    connect(&m, &Medidor::llamadaTerminada, this, &frmPrincipal::ActualizaListaConexiones);
    connect(&m, &Medidor::esperaCambiada, this, &frmPrincipal::CursorEspera);
    connect(&m, &Medidor::ventanaPedida, this, [this](bool minimizada) {
        if (!minimizada && m_barra) {
            BarraFlotante(false);
            return;
        }
        if (!isVisible())
            AbreVentana();
        if (minimizada)
            showMinimized();
    });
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
    // Installed by the reports (InstalaOrdenesInformes).
    mnuVer->addSeparator();
    mnuVer->addAction(m_ordenes->Declara(QStringLiteral("mnuInformes"), QStringLiteral("&Informes...")));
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
    // The commands of the shared set: declared here where the window places
    // them, installed and kept by their subsystems.
    auto orden = [this](QMenu *menu, const QString &texto, const char *nombre, bool marca = false) {
        QAction *a = m_ordenes->Declara(QLatin1String(nombre), texto, marca);
        menu->addAction(a);
        return a;
    };
    mnuConfiguracion = orden(mnuOpciones, QStringLiteral("&Configuración..."), "mnuConfiguracion");
    mnuTarifas = orden(mnuOpciones, QStringLiteral("&Tarifas..."), "mnuTarifas");
    mnuModo = mnuOpciones->addMenu(QStringLiteral("&Modo"));
    mnuModo->setObjectName(QStringLiteral("mnuModo"));
    mnuModoATR = orden(mnuModo, QStringLiteral("&Acceso telefónico a redes"), "mnuModoATR", true);
    mnuModoBBS = orden(mnuModo, QStringLiteral("&BBS"), "mnuModoBBS", true);
    mnuModoManual = orden(mnuModo, QStringLiteral("&Manual"), "mnuModoManual", true);
    mnuDeshabilitar = orden(mnuOpciones, TextoRecurso(1008), "mnuDeshabilitar");
    mnuOpciones->addSeparator();
    mnuGuardarConfiguracion =
        conmutable(mnuOpciones, QStringLiteral("&Guardar la configuracion al salir"), "mnuGuardarConfiguracion");
    connect(mnuOpciones, &QMenu::aboutToShow, this, &frmPrincipal::AbreMenuOpciones);
    m_ordenes->AlElegir(QStringLiteral("mnuConfiguracion"), [this] { m_app.Ejecuta(Orden::Opciones); });
    m_ordenes->AlElegir(QStringLiteral("mnuTarifas"), [this] { m_app.Ejecuta(Orden::Tarifas); });
    connect(mnuGuardarConfiguracion, &QAction::triggered, this,
        [this](bool marcado) { m_config.GuardarConfiguracionAlSalir = marcado; });

    mnuAyuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuTemasAyuda = orden(mnuAyuda, QStringLiteral("&Temas de Ayuda"), "mnuTemasAyuda");
    mnuBuscarAyuda = orden(mnuAyuda, QStringLiteral("&Buscar Ayuda sobre..."), "mnuBuscarAyuda");
    mnuUsoAyuda = orden(mnuAyuda, QStringLiteral("&Uso de la Ayuda"), "mnuUsoAyuda");
    mnuAyuda->addSeparator();
    mnuConsejo = orden(mnuAyuda, QStringLiteral("&Consejo..."), "mnuConsejo");
    mnuAyuda->addSeparator();
    mnuAcercaDe = orden(mnuAyuda, QStringLiteral("&Acerca de Telvora..."), "mnuAcercaDe");
    const std::pair<QAction *, Orden> ayudas[] = {{mnuTemasAyuda, Orden::AyudaTemas},
        {mnuBuscarAyuda, Orden::AyudaBuscar}, {mnuUsoAyuda, Orden::AyudaUso}, {mnuConsejo, Orden::Consejo},
        {mnuAcercaDe, Orden::AcercaDe}};
    for (const auto &[accion, ordenApp] : ayudas)
        connect(accion, &QAction::triggered, this, [this, o = ordenApp] { m_app.Ejecuta(o); });

    mnuContexto = new QMenu(this);
    mnuContexto->setObjectName(QStringLiteral("mnuContexto"));
    mnuConectar = entrada(mnuContexto, QStringLiteral("C&onectar"), "mnuConectar");
    mnuEliminar = entrada(mnuContexto, QStringLiteral("&Eliminar"), "mnuEliminar");
    mnuPropiedades = entrada(mnuContexto, QStringLiteral("P&ropiedades"), "mnuPropiedades");
    connect(mnuConectar, &QAction::triggered, this, &frmPrincipal::Conectar);
    connect(mnuEliminar, &QAction::triggered, this, &frmPrincipal::Eliminar);
    connect(mnuPropiedades, &QAction::triggered, this, &frmPrincipal::Propiedades);

    m_ordenes->Declara(QStringLiteral("mnuMiniIconoDeshabilitar"), TextoRecurso(1008));
}

void frmPrincipal::CreaBandeja()
{
    IconoBandeja::Acciones a;
    a.abrir = [this] { AbreDesdeBandeja(); };
    a.conectar = [this] {
        SeleccionaUltimaConexion();
        Conectar();
    };
    a.cerrar = [this] { PideCierre(OrigenCierre::Bandeja); };
    a.textoInicio = [this] { return cmdInicio->text(); };
    a.inicioHabilitado = [this] { return cmdInicio->isEnabled(); };
    a.conexionActual = [this] { return m_app.Conexiones().ConexionActual.Nombre; };
    std::unique_ptr<CTaskBar> taskbar = m_app.FabricaBandeja ? m_app.FabricaBandeja() : std::make_unique<CTaskBar>();
    m_bandeja = new IconoBandeja(*m_ordenes, std::move(a), std::move(taskbar), this);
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
    // A button of a shared command: the command with the button's picture.
    auto botonOrden = [this](const char *de, const char *icono, const QString &texto, const char *nombre) {
        QAction *a = m_ordenes->Variante(QLatin1String(de), QLatin1String(nombre), texto, Icono(icono));
        tbr->addAction(a);
        return a;
    };
    // Positions 1, 3, 5, 9 and 13 are separators; the first is a gap.
    auto *hueco = new QWidget(tbr);
    hueco->setFixedWidth(Tw(60, Qt::Horizontal));
    tbr->addWidget(hueco);
    tbrOpciones = botonOrden("mnuConfiguracion", "opciones", QStringLiteral("Opciones"), "tbrOpciones");
    tbr->addSeparator();
    tbrSiempreVisible = boton("siemprevisible", QStringLiteral("Siempre visible"), "tbrSiempreVisible", true);
    tbr->addSeparator();
    tbrModoATR = botonOrden("mnuModoATR", "modoatr", QStringLiteral("Modo Acceso telefónico a redes"), "tbrModoATR");
    tbrModoBBS = botonOrden("mnuModoBBS", "modobbs", QStringLiteral("Modo BBS"), "tbrModoBBS");
    tbrModoManual = botonOrden("mnuModoManual", "modomanual", QStringLiteral("Modo Manual"), "tbrModoManual");
    tbr->addSeparator();
    tbrPropiedades = boton("propiedades", QStringLiteral("Propiedades"), "tbrPropiedades");
    tbrIconosGrandes = boton("iconosgrandes", QStringLiteral("Iconos Grandes"), "tbrIconosGrandes", true);
    tbrDetalles = boton("detalles", QStringLiteral("Detalles"), "tbrDetalles", true);
    tbr->addSeparator();
    tbrAyuda = botonOrden("mnuTemasAyuda", "ayuda", QStringLiteral("Ayuda"), "tbrAyuda");
    // Last, so that a window of the stored width still shows the buttons above.
    tbr->addSeparator();
    botonOrden("mnuInformes", "informes", QStringLiteral("Informes"), "tbrInformes");

    auto *vistas = new QActionGroup(this);
    vistas->addAction(tbrIconosGrandes);
    vistas->addAction(tbrDetalles);

    tbrPropiedades->setEnabled(false);
    connect(tbrSiempreVisible, &QAction::triggered, this, [this](bool m) { SiempreVisible(m); });
    connect(tbrPropiedades, &QAction::triggered, this, &frmPrincipal::Propiedades);
    connect(tbrIconosGrandes, &QAction::triggered, this, [this] { VistaLista(0); });
    connect(tbrDetalles, &QAction::triggered, this, [this] { VistaLista(3); });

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
    cboConexiones->setAccessibleName(QStringLiteral("Conexión"));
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
        if (m_medidor && !M().RelojEnMarcha() && M().HabilitarControlLlamadas())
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
        // The tariff's name shows its beginning, and all of it as a tooltip.
        auto *p = i == 3 ? new PanelRecortado(pnlStatus) : new QLabel(pnlStatus);
        p->setObjectName(QStringLiteral("pnlStatus%1").arg(i + 1));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i != 3)
            p->setAlignment(i == 1 || i == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        if (i < 3)
            p->setFixedWidth(p->fontMetrics().horizontalAdvance(muestras[i]) + Tw(150, Qt::Horizontal));
        else if (i == 3)
            p->setIndent(p->fontMetrics().horizontalAdvance(u' '));
        else
            p->setFixedWidth(Tw(22 * 15, Qt::Horizontal));
        pnlStatus->addPermanentWidget(p, i == 3 ? 1 : 0);
        m_paneles[i] = p;
    }
    // The light's panel keeps the same gap from the window's right edge as
    // the first panel from its left, so its frame is never cut.
    pnlStatus->setContentsMargins(0, 0, Tw(45, Qt::Horizontal), 0);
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
    // Every toolbar button in sight, none behind the overflow arrow.
    if (m_verTbr && width() < m_marcoTbr->sizeHint().width()) {
        const int ancho = m_marcoTbr->sizeHint().width();
        if (m_verLista)
            resize(ancho, height());
        else
            setFixedSize(ancho, height());
    }
    if (m_config.Left == 0 && m_config.Top == 0)
        CentraVentana(this);
    else
        move(Tw(m_config.Left, Qt::Horizontal), Tw(m_config.Top));
    // Whatever was stored, and on whatever screen: all four edges inside it.
    CabeEnPantalla(this);
}

void frmPrincipal::DeshabilitaModoBBS()
{
    mnuModoBBS->setEnabled(false);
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
    ActualizaBotonPropiedades();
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
    c.Left = PixelesATwipsX(this, normal.x());
    c.Top = PixelesATwipsY(this, normal.y());
    c.Width = PixelesATwipsX(this, normal.width());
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
    const bool enLlamada = m_medidor && M().RelojEnMarcha();
    const std::pair<QAction *, Orden> ordenes[] = {{mnuTemasAyuda, Orden::AyudaTemas},
        {mnuBuscarAyuda, Orden::AyudaBuscar}, {mnuUsoAyuda, Orden::AyudaUso}, {mnuConsejo, Orden::Consejo},
        {mnuAcercaDe, Orden::AcercaDe}};
    for (const auto &[accion, orden] : ordenes)
        accion->setEnabled(Disponible(orden));
    mnuConfiguracion->setEnabled(!enLlamada && Disponible(Orden::Opciones));
    mnuTarifas->setEnabled(!enLlamada && Disponible(Orden::Tarifas));
    mnuBarraFlotante->setEnabled(Disponible(Orden::BarraFlotante));
    mnuMiniIcono->setEnabled(Disponible(Orden::Bandeja));
    ActualizaBotonPropiedades();
}

bool frmPrincipal::Disponible(Orden orden) const
{
    return m_app.Disponible(orden);
}

// --- The connection list ---------------------------------------------------------------------

void frmPrincipal::EscribeCeldas(int fila, const Conexion &r)
{
    livConexiones->Celda(fila, ListaConexiones::ColGasto, TextoGastoAlineado(r.Gasto));
    livConexiones->Celda(fila, ListaConexiones::ColTiempo, FormatoTiempo(r.TiempoAcumulado));
    livConexiones->Celda(fila, ListaConexiones::ColLlamadas, FormatoNumero(r.NumeroLlamadas, QStringLiteral("###,###0")));
    livConexiones->Celda(fila, ListaConexiones::ColUltima, TextoFechaGeneral(r.UltimaConexion));
    livConexiones->Celda(fila, ListaConexiones::ColTarifa, r.Tarifa);
    livConexiones->Celda(fila, ListaConexiones::ColArchivoLog, r.FicheroLog);
}

void frmPrincipal::AnadeFila(const FilaConexion &f)
{
    QList<QStandardItem *> celdas;
    for (int c = 0; c < ListaConexiones::NumColumnas; ++c) {
        auto *i = new QStandardItem;
        i->setEditable(false);
        if (c == ListaConexiones::ColGasto || c == ListaConexiones::ColLlamadas)
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.gris)
            i->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        celdas << i;
    }
    const QIcon icono = IconoTipo(f.tipo);
    celdas[0]->setIcon(f.gris ? IconoGris(icono) : icono);
    celdas[0]->setData(f.clave, ListaConexiones::RolClave);
    celdas[0]->setData(f.tipo, ListaConexiones::RolTipo);
    celdas[0]->setData(f.gris, ListaConexiones::RolGris);
    celdas[0]->setToolTip(f.texto);
    livConexiones->Modelo()->appendRow(celdas);
    const int fila = livConexiones->Modelo()->rowCount() - 1;
    for (int c = 0; c < ListaConexiones::NumColumnas; ++c)
        livConexiones->Celda(fila, c, c == ListaConexiones::ColConexion ? f.texto : QString());
    if (f.tipo != TipoNueva)
        EscribeCeldas(fila, f.registro);
}

void frmPrincipal::ActualizaListaConexiones()
{
    CursorEspera(true);
    RegistroConexiones &reg = m_app.Conexiones();
    const int seleccionada = livConexiones->FilaActual();
    const QString recordada = seleccionada >= 0 ? livConexiones->TextoCelda(seleccionada, 0) : reg.ConexionActual.Nombre;

    const QStringList entradasRAS = m_app.Sistema().RASDisponible ? m_app.EntradasTelefonicas() : QStringList();
    const QList<FilaConexion> filas = FilasConexiones(reg, m_app.Sistema(), entradasRAS);

    livConexiones->Modelo()->removeRows(0, livConexiones->Modelo()->rowCount());
    cboConexiones->clear();
    for (const FilaConexion &f : filas) {
        AnadeFila(f);
        if (EsConexionDeUsuario(f.clave))
            cboConexiones->addItem(f.clave);
    }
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
    const int f = livConexiones->FilaDeClave(clave);
    const int tipo = f >= 0 ? livConexiones->Modelo()->item(f, 0)->data(ListaConexiones::RolTipo).toInt() : 0;
    CondicionesInicio c;
    c.modoManual = !m_medidor || M().Modo() == Medidor::ModoManual;
    c.marcadorDisponible = Disponible(Orden::Marcador);
    c.marcaRASDisponible = Disponible(Orden::MarcaRAS);
    return FilaIniciable(clave, tipo, FilaGris(clave), c);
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
        PanelEstado(4, QString());
        return;
    }
    HazActual(clave);
}

bool frmPrincipal::HazActual(const QString &nombre)
{
    RegistroConexiones &reg = m_app.Conexiones();
    if (!HazConexionActual(reg, m_app.Avisos(), nombre)) {
        if (!reg.ConexionActual.Nombre.isEmpty())
            SeleccionaFila(reg.ConexionActual.Nombre);
        return false;
    }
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
    if (!m_medidor || M().RelojEnMarcha())
        return;
    PreparaMenuContexto(clave)->popup(global);
}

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
    if (M().RelojEnMarcha())
        M().AlConectar();
}

void frmPrincipal::Eliminar()
{
    if (!m_medidor || M().RelojEnMarcha())
        return;
    const QString clave = ClaveFilaSeleccionada();
    if (!EliminaConexion(m_app.Conexiones(), m_app.Avisos(), clave))
        return;
    livConexiones->Modelo()->removeRow(livConexiones->FilaDeClave(clave));
    const int enCombo = cboConexiones->findText(clave);
    if (enCombo >= 0)
        cboConexiones->removeItem(enCombo);
    livConexiones->SeleccionaFila(livConexiones->FilaDeClave(NombreTotalPeriodo()));
    FilaElegida(NombreTotalPeriodo());
}

void frmPrincipal::Propiedades()
{
    if (m_medidor && M().RelojEnMarcha())
        return;
    if (m_app.Ejecuta(Orden::Propiedades))
        ActualizaListaConexiones();
}

void frmPrincipal::AbreAsistenteConexiones()
{
    m_app.AbreAsistente();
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

// --- What the engine reports ---------------------------------------------------------------------

void frmPrincipal::AplicaDisponibilidad(const Disponibilidad &d)
{
    m_disponibles = d;
    // With no connection to start the button keeps its plain caption.
    cmdInicio->setText(d.textoInicio.isEmpty() ? TextoRecurso(1003) : d.textoInicio);
    qCDebug(lcPrincipal).noquote() << "cmdInicio" << d.textoInicio;
    ActualizaBotonInicio();
    mnuConfiguracion->setEnabled(d.comandos && Disponible(Orden::Opciones));
    mnuTarifas->setEnabled(d.comandos && Disponible(Orden::Tarifas));
    mnuModo->menuAction()->setEnabled(d.comandos);
    cboConexiones->setEnabled(d.comandos && !m_actualGris);
    ActualizaBotonPropiedades();
}

void frmPrincipal::ActualizaBotonInicio()
{
    const bool enLlamada = m_medidor && M().RelojEnMarcha();
    cmdInicio->setEnabled(m_disponibles.inicio && (enLlamada || Iniciable(ClaveFilaSeleccionada())));
}

void frmPrincipal::ActualizaBotonPropiedades()
{
    const QString clave = ClaveFilaSeleccionada();
    tbrPropiedades->setEnabled(m_disponibles.comandos && m_verLista && Disponible(Orden::Propiedades)
        && !clave.isEmpty() && clave != ClaveNueva);
}

void frmPrincipal::PanelEstado(int panel, const QString &texto)
{
    if (panel == 4)
        static_cast<PanelRecortado *>(m_paneles[3])->PonTexto(texto);
    else if (panel >= 1 && panel <= 3)
        m_paneles[panel - 1]->setText(texto);
}

void frmPrincipal::LuzEstado(int luz)
{
    static const char *const bolas[] = {"bola0", "bola1", "bola2"};
    const int i = std::clamp(luz, 0, 2);
    m_paneles[4]->setPixmap(Icono(bolas[i]).pixmap(QSize(16, 16), devicePixelRatioF()));
    m_paneles[4]->setProperty("luz", i);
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

void frmPrincipal::CaptionVentana(const QString &texto)
{
    // A minimised window with none of the figures chosen still carries the
    // program's name, so the task bar does not show a nameless entry.
    setWindowTitle(texto.isEmpty() ? Aplicacion::Titulo() : texto);
}

void frmPrincipal::CursorEspera(bool espera)
{
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// --- Floating bar and tray icon -----------------------------------------------------------------

void frmPrincipal::BarraFlotante(bool activo)
{
    if (activo == bool(m_barra))
        return;
    qCDebug(lcPrincipal) << "barra flotante" << activo;
    if (activo) {
        const RegistroConexiones &reg = m_app.Conexiones();
        m_barra = std::make_unique<frmBarraFlotante>(m_config, lblReloj->ColorFondo(), lblReloj->ColorDigitos(),
            reg.ConexionActual.Tarifa, reg.ConexionActual.Nombre, m_paneles[4]->property("luz").toInt());
        m_barra->Reloj()->setText(lblReloj->text());
        connect(m_barra.get(), &frmBarraFlotante::restaurarPedido, this, [this] { BarraFlotante(false); });
        connect(m_barra.get(), &frmBarraFlotante::cerrarPedido, this, [this] {
            if (ConMiniIcono())
                m_barra->hide();
            else
                BarraFlotante(false);
        });
        connect(m_barra.get(), &frmBarraFlotante::siempreVisibleCambiado, this,
            [this](bool v) { m_config.SiempreVisibleBarraFlotante = v; });
        connect(m_barra.get(), &frmBarraFlotante::ayudaPedida, this,
            [this](int contexto) { MuestraAyuda(m_app.Ayuda(), m_barra.get(), ComandoAyuda::Emergente, contexto); });
        m_barra->show();
        if (m_config.MuestraPasos)
            m_barra->Panel(QStringLiteral("Pasos"), m_paneles[1]->text());
        if (m_config.MuestraCoste)
            m_barra->Panel(QStringLiteral("Coste"), m_paneles[2]->text());
        if (m_config.MuestraSigPaso)
            m_barra->Panel(QStringLiteral("SigPaso"), m_medidor ? M().TextoSigPaso() : m_paneles[0]->text());
        m_barra->SiempreVisible(m_config.SiempreVisibleBarraFlotante);
        hide();
        if (m_medidor) {
            M().FijaRelojVisible(true);
            M().FijaSuperficieReloj(m_barra->Reloj());
        }
        return;
    }
    DescargaBarra();
    // The window was hidden while minimised: it comes back in its normal state.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    showNormal();
    raise();
    activateWindow();
    if (m_medidor) {
        M().FijaSuperficieReloj(lblReloj);
        M().FijaRelojVisible(true);
    }
}

void frmPrincipal::DescargaBarra()
{
    if (!m_barra)
        return;
    const QPoint p = m_barra->PosicionTwips();
    m_config.LeftBF = p.x();
    m_config.TopBF = p.y();
    if (m_medidor && M().Reloj().Canvas() == m_barra->Reloj())
        M().FijaSuperficieReloj(lblReloj);
    m_barra->SoloOcultarAlCerrar(false);
    m_barra->close();
    // The request to leave may come from inside the bar's own handlers.
    m_barra.release()->deleteLater();
}

void frmPrincipal::ConMiniIcono(bool activo)
{
    m_bandeja->ConMiniIcono(activo);
    if (m_bandeja->ConMiniIcono())
        LuzEstado(0);
}

bool frmPrincipal::ConMiniIcono() const
{
    return m_bandeja->ConMiniIcono();
}

bool frmPrincipal::BandejaActiva() const
{
    return ConMiniIcono();
}

void frmPrincipal::AbreDesdeBandeja()
{
    if (m_barra) {
        m_barra->show();
        m_barra->raise();
        m_barra->activateWindow();
        return;
    }
    AbreVentana();
    SeleccionaUltimaConexion();
}

void frmPrincipal::CierraSuperficies()
{
    DescargaBarra();
    if (m_bandeja->ConMiniIcono())
        m_bandeja->ConMiniIcono(false);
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
    M().FijaRelojVisible(m_config.BarraFlotanteAlMinimizar);
    // Once the minimising is over: the window is hidden as the bar comes up.
    if (M().RelojVisible())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                BarraFlotante(true);
        });
}

void frmPrincipal::AlRestaurar()
{
    setWindowTitle(Aplicacion::Titulo() + QLatin1Char(' '));
    // While the floating bar stands in for the window, the window goes away
    // again and the bar comes up.
    if (m_barra) {
        QTimer::singleShot(0, this, [this] {
            if (!m_barra)
                return;
            hide();
            m_barra->show();
            m_barra->raise();
        });
        return;
    }
    if (m_siempreVisible)
        SiempreEncima(this, true);
    M().FijaRelojVisible(isVisible());
    if (M().RelojEnMarcha()) {
        M().ReiniciaInformacion();
        M().ActualizaInformacion();
    }
}

void frmPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_medidor && !isMinimized())
        M().FijaRelojVisible(true);
}

void frmPrincipal::hideEvent(QHideEvent *e)
{
    QMainWindow::hideEvent(e);
    // In floating-bar mode the bar shows the clock instead.
    if (m_medidor && !e->spontaneous())
        M().FijaRelojVisible(m_barra != nullptr);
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
