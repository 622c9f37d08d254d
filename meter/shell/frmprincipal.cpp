#include "shell/frmprincipal.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "connections/filasconexiones.h"
#include "metering/ordenesmedicion.h"
#include "platform/helpengine.h"
#include "shell/superficies.h"
#include "ui/iconos.h"
#include "ui/ordenes.h"
#include "ui/panelrecortado.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

/// The band of lines drawn across the top of the window above the toolbar:
/// one in the button-shadow colour and one pixel lower in the highlight colour.
class MarcoBarra : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The 60-twip top margin set in CreaBarraHerramientas keeps the buttons clear of these two
    // rows of pixels.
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
    , m_ordenes(&app.Ordenes())
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Aplicacion::Titulo());
    setWindowIcon(IconoRecurso("telvora"));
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
    CreaControles();
    m_superficies = new SuperficiesPrincipal(m_app, *this, *m_ordenes, *lblReloj);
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
    connect(m_ordenes, &ConjuntoOrdenes::instalacionCambiada, this, &frmPrincipal::ActualizaOrdenes);
    lblReloj->FijaColorFondo(m_config.BackColorReloj);
    lblReloj->FijaColorDigitos(m_config.ForeColorReloj);
    livConexiones->Vista(m_config.ListView);
}

frmPrincipal::~frmPrincipal()
{
    HiTimer1.stop();
    delete m_superficies;
    if (m_medidor)
        M().FijaSuperficieReloj(nullptr);
}

void frmPrincipal::AsignaMedidor(Medidor *medidor)
{
    m_medidor = medidor;
    m_medidor->FijaSuperficieReloj(lblReloj);
    InstalaOrdenesMedicion(*m_ordenes, *m_medidor);
    ConectaMedidor();
    m_superficies->Sigue(*m_medidor);
}

void frmPrincipal::ConectaMedidor()
{
    Medidor &m = *m_medidor;
    connect(&m, &Medidor::medicionCambiada, this, [this](bool habilitada) {
        if (habilitada)
            HiTimer1.start();
        else
            HiTimer1.stop();
        setWindowIcon(IconoRecurso(habilitada ? "telvora" : "prohibido"));
    });
    connect(&m, &Medidor::panelCambiado, this, &frmPrincipal::PanelEstado);
    connect(&m, &Medidor::luzCambiada, this, &frmPrincipal::LuzEstado);
    connect(&m, &Medidor::tituloCambiado, this, [this](const QString &texto) {
        if (isMinimized())
            CaptionVentana(texto);
    });
    connect(&m, &Medidor::celdaCambiada, this, &frmPrincipal::CeldaLista);
    connect(&m, &Medidor::disponibilidadCambiada, this, &frmPrincipal::AplicaDisponibilidad);
    connect(&m, &Medidor::llamadaTerminada, this, &frmPrincipal::ActualizaListaConexiones);
    connect(&m, &Medidor::esperaCambiada, this, &frmPrincipal::CursorEspera);
    connect(&m, &Medidor::ventanaPedida, this, [this](bool minimizada) {
        if (!minimizada && BarraFlotante()) {
            BarraFlotante(false);
            return;
        }
        if (!isVisible())
            AbreVentana();
        if (minimizada)
            showMinimized();
    });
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

// Uses the registry's current connection. When it has no name, or no row in the list, the start
// button is disabled instead.
void frmPrincipal::SeleccionaUltimaConexion()
{
    CambiaCaptioncmdInicio(m_app.Conexiones().ConexionActual.Nombre);
}

// With the start button disabled the focus goes to the list, provided it is shown; otherwise it
// stays where Qt put it.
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
    // A twip is 1/1440 of an inch, so at 96 dots per inch 4020 twips are 268 pixels. The axis is
    // passed along because the two resolutions may differ.
    return o == Qt::Horizontal ? TwipsX(this, twips) : TwipsY(this, twips);
}

// Without the list the window has a fixed size, taken from m_altoVentana, so that member must be
// up to date before the call. With the list both limits are set again, because setFixedSize() had
// also lowered the maximum.
void frmPrincipal::AplicaLimites()
{
    if (!m_verLista) {
        setFixedSize(m_anchoMinimo, m_altoVentana);
        return;
    }
    setMinimumSize(m_anchoMinimo, Tw(3300));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Changes the height by delta pixels: a window 300 high that gains a toolbar of 30 becomes 330.
// Without the list, AplicaLimites does the resizing by fixing the new height.
void frmPrincipal::CambiaAlto(int delta)
{
    m_altoVentana = height() + delta;
    AplicaLimites();
    if (m_verLista) {
        // The limits were released just before, otherwise an earlier fixed size would block this
        // resize. The height really obtained is then read back, as it may differ from the one
        // asked for.
        resize(width(), std::max(m_altoVentana, minimumHeight()));
        m_altoVentana = height();
    }
}

void frmPrincipal::MuestraBarra(bool ver, bool Configuracion::*ajuste, bool &visible, QAction *marca, QWidget *barra, int alto)
{
    if (m_config.*ajuste != ver)
        m_app.CambiaConfiguracion([ajuste, ver](Configuracion &c) { c.*ajuste = ver; });
    marca->setChecked(ver);
    if (ver == visible)
        return;
    visible = ver;
    barra->setVisible(ver);
    CambiaAlto(ver ? alto : -alto);
}

void frmPrincipal::VerBarraHerramientas(bool ver)
{
    MuestraBarra(ver, &Configuracion::VerBarraHerramientas, m_verTbr, mnuBarraHerramientas, m_marcoTbr, m_altoTbr);
}

void frmPrincipal::VerBarraEstado(bool ver)
{
    MuestraBarra(ver, &Configuracion::VerBarraEstado, m_verEstado, mnuBarraEstado, pnlStatus, m_altoEstado);
}

void frmPrincipal::VerConexiones(bool ver)
{
    if (m_config.VerConexiones != ver)
        m_app.CambiaConfiguracion([ver](Configuracion &c) { c.VerConexiones = ver; });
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

// Uses the panel's remembered height, not its current one, because with the list shown the panel
// is smaller.
int frmPrincipal::AltoSinLista() const
{
    return menuBar()->sizeHint().height() + (m_verTbr ? m_altoTbr : 0) + m_altoSuperior
        + (m_verEstado ? m_altoEstado : 0);
}

void frmPrincipal::SiempreVisible(bool activo)
{
    m_siempreVisible = activo;
    if (m_config.SiempreVisible != activo)
        m_app.CambiaConfiguracion([activo](Configuracion &c) { c.SiempreVisible = activo; });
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
    const qint16 vista = listView == 3 ? 3 : 0;
    if (m_config.ListView != vista)
        m_app.CambiaConfiguracion([vista](Configuracion &c) { c.ListView = vista; });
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
    // For a maximised window the size it would return to is saved. Otherwise pos() includes the
    // window frame and size() does not, which is what move() and resize() in AplicaVista expect
    // back. The numbers are stored in twips, so they hold at another screen resolution.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    c.Left = PixelesATwipsX(this, normal.x());
    c.Top = PixelesATwipsY(this, normal.y());
    c.Width = PixelesATwipsX(this, normal.width());
    c.Height = PixelesATwipsY(this, normal.height());
    c.ListView = livConexiones->Vista();
}

// --- What the engine reports ---------------------------------------------------------------------

void frmPrincipal::ActualizaBotonInicio()
{
    const bool enLlamada = m_medidor && M().RelojEnMarcha();
    cmdInicio->setEnabled(m_disponibles.inicio && (enLlamada || Iniciable(ClaveFilaSeleccionada())));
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
    m_paneles[4]->setPixmap(IconoRecurso(bolas[i]).pixmap(QSize(16, 16), devicePixelRatioF()));
    m_paneles[4]->setProperty("luz", i);
}

void frmPrincipal::AbreVentana()
{
    // show() would leave a minimised window minimised, hence the separate case.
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

// Qt stacks these cursors, so each call with true needs exactly one with false. The engine's
// esperaCambiada signal uses this method too and has to keep the same balance.
void frmPrincipal::CursorEspera(bool espera)
{
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// --- The surfaces that stand in for the window -------------------------------------------------

void frmPrincipal::BarraFlotante(bool activo) { m_superficies->BarraFlotante(activo); }
bool frmPrincipal::BarraFlotante() const { return m_superficies->BarraFlotante(); }
frmBarraFlotante *frmPrincipal::Barra() const { return m_superficies->Barra(); }
void frmPrincipal::ConMiniIcono(bool activo) { m_superficies->ConMiniIcono(activo); }
bool frmPrincipal::ConMiniIcono() const { return m_superficies->ConMiniIcono(); }
bool frmPrincipal::BandejaActiva() const { return ConMiniIcono(); }
IconoBandeja &frmPrincipal::Bandeja() const { return m_superficies->Bandeja(); }
void frmPrincipal::CierraSuperficies() { m_superficies->Cierra(); }
QString frmPrincipal::TextoInicio() const
{
    // With no connection to start the button keeps its plain caption.
    return m_disponibles.textoInicio.isEmpty() ? TextoRecurso(1003) : m_disponibles.textoInicio;
}
bool frmPrincipal::InicioHabilitado() const { return cmdInicio->isEnabled(); }

// --- Window events -----------------------------------------------------------------------------

void frmPrincipal::PideCierre(OrigenCierre origen)
{
    // A close event cannot say who asked for it, so the origin is left here for closeEvent to pick
    // up.
    m_origenCierre = origen;
    close();
}

void frmPrincipal::closeEvent(QCloseEvent *e)
{
    const OrigenCierre origen = m_origenCierre;
    // The origin serves one request only. It goes back to the window's own close box, so a later
    // click there is not mistaken for the menu.
    m_origenCierre = OrigenCierre::CajaCierre;
    // m_cerrando marks a request in progress. If PeticionCierre itself causes this window to be
    // closed, that inner event is accepted at once and the question is not asked again.
    if (m_app.Saliendo() || m_cerrando) {
        e->accept();
        return;
    }
    m_cerrando = true;
    // The application decides. When it says no, the event is ignored and the window stays open.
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
    // The old state is compared with the new one because maximising is a state change as well; it
    // matches neither branch below.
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
    if (BarraFlotante()) {
        m_superficies->VuelveBarra();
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
        M().FijaRelojVisible(BarraFlotante());
}

void frmPrincipal::keyPressEvent(QKeyEvent *e)
{
    // The start button is the window's default: Enter presses it wherever
    // the focus is, but in the list, which takes Enter for itself.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && cmdInicio->isEnabled()) {
        // click() emits the same signal as the mouse, so both take one path. With the button
        // disabled the key goes on to the base class instead.
        cmdInicio->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}
