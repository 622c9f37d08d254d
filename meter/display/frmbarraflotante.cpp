/*
 * Lays out a borderless strip with a copy of the clock and a row of labels, and turns mouse and
 * keyboard input on it into signals. The constructor fixes the sizes once, from the panels the
 * settings choose; later calls change text, light and stacking but not the size. Each panel
 * carries its key as object name, and Panel, TextoPanel, TienePanel and Luz find it by that name,
 * so setting a key without a panel does nothing. Mouse input comes through an event filter on the
 * clock, so dragging works from the clock and not from the panels.
 */
#include "display/frmbarraflotante.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "metering/etiquetareloj.h"
#include "metering/panelesbarra.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

/// Space to the right of a tariff's or connection's name in its panel.
const QString Relleno = QStringLiteral("    ");

QPixmap PixmapLuz(const QWidget *w, int luz)
{
    static const char *const bolas[] = { "bola0", "bola1", "bola2" };
    // A value outside 0 to 2 takes the nearest picture, which keeps the index inside the array: 5
    // gives bola2, -1 gives bola0.
    const int i = std::clamp(luz, 0, 2);
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(bolas[i])))
        .pixmap(QSize(16, 16), w->devicePixelRatioF());
}

} // namespace

frmBarraFlotante::frmBarraFlotante(ConjuntoOrdenes &ordenes, const Configuracion &config, quint32 fondo,
    quint32 digitos, const QString &tarifa, const QString &conexion, int luz, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_luz(luz)
{
    setObjectName(QStringLiteral("frmBarraFlotante"));
    setWindowTitle(QStringLiteral("Telvora"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);

    lblReloj = new EtiquetaReloj(this);
    QFont f = lblReloj->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    lblReloj->setFont(f);
    lblReloj->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblReloj->setLineWidth(1);
    lblReloj->FijaColorFondo(fondo);
    lblReloj->FijaColorDigitos(digitos);
    // Wide enough for the digits with a margin, as high as a status bar line.
    const QSize texto = lblReloj->fontMetrics().size(0, QStringLiteral("00:00:00"));
    // With 15 twips to the pixel the clock is at least 73 by 25 pixels; a larger font widens it to
    // the digits plus 12 pixels and heightens it to the text plus 6.
    lblReloj->setFixedSize(std::max(TwipsX(this, 1095), texto.width() + TwipsX(this, 180)),
        std::max(TwipsY(this, 375), texto.height() + TwipsY(this, 90)));
    // An even margin all round: what the bar adds to the clock and the panels.
    lblReloj->move(TwipsX(this, 45), TwipsY(this, 45));
    // The clock receives the mouse events over it, so the bar sees them by filtering.
    lblReloj->installEventFilter(this);
    lblReloj->setCursor(Qt::SizeAllCursor);

    // The panels side by side with nothing between them, so the strip is
    // exactly as wide as the panels shown.
    pnlStatus = new QWidget(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto *fila = new QHBoxLayout(pnlStatus);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    const Qt::Alignment cifra = Qt::AlignRight | Qt::AlignVCenter;
    for (const PanelBarra &b : PanelesBarra(config)) {
        const QLatin1String clave(b.clave);
        if (clave == QLatin1String("SigPaso"))
            anadePanel(b.clave, 530, false, Qt::AlignCenter, QString());
        else if (clave == QLatin1String("Pasos"))
            anadePanel(b.clave, 500, false, cifra, QString());
        else if (clave == QLatin1String("Coste"))
            anadePanel(b.clave, 850, false, cifra, QString());
        else if (clave == QLatin1String("Tarifa"))
            anadePanel(b.clave, 500, true, Qt::AlignCenter, tarifa + Relleno);
        else if (clave == QLatin1String("Conexion"))
            anadePanel(b.clave, 500, true, Qt::AlignCenter, conexion + Relleno);
        else
            anadePanel(b.clave, 315, true, Qt::AlignCenter, QString());
    }
    // After the loop, because Luz looks the "Bola" label up by name; it also brings m_luz into 0
    // to 2.
    Luz(luz);

    // The status bar holds exactly the panels shown; the bar is fitted
    // around the clock at its left and the panels to its right.
    int ancho = 0;
    // anadePanel gave each label a fixed width, so the sum of the minimum widths is the exact
    // width of the strip.
    for (QLabel *p : pnlStatus->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        ancho += p->minimumWidth();
    const int alto = std::max(pnlStatus->sizeHint().height(), TwipsY(this, 300));
    pnlStatus->setFixedSize(ancho, alto);
    const QSize reloj = lblReloj->size();
    // The 120 twips across are the 45 left of the clock, the 30 between clock and strip and 45 at
    // the right; the 90 down are 45 above and 45 below.
    setFixedSize(ancho + reloj.width() + TwipsX(this, 120), reloj.height() + TwipsY(this, 90));
    // A strip lower than the clock is centred on it; a higher one starts level with its top
    // instead of at a negative offset.
    pnlStatus->move(lblReloj->x() + reloj.width() + TwipsX(this, 30), lblReloj->y() + std::max(0, (reloj.height() - alto) / 2));

    mnuPUBarraFlotante = new QMenu(this);
    mnuPUBarraFlotante->setObjectName(QStringLiteral("mnuPUBarraFlotante"));
    // The actions come from ordenes and stay in its care: QMenu::addAction does not take
    // ownership.
    auto entrada = [this, &ordenes](const char *id) {
        QAction *a = ordenes.Accion(QLatin1String(id));
        mnuPUBarraFlotante->addAction(a);
        return a;
    };
    mnuBarraFlotanteRestaurar = entrada(IdsOrdenes::MnuBarraFlotanteRestaurar);
    mnuBarraFlotanteCerrar = entrada(IdsOrdenes::MnuBarraFlotanteCerrar);
    mnuPUBarraFlotante->addSeparator();
    mnuBarraFlotanteSiempreVisible = entrada(IdsOrdenes::MnuBarraFlotanteSiempreVisible);
    mnuPUBarraFlotante->setDefaultAction(mnuBarraFlotanteRestaurar);
    connect(mnuBarraFlotanteRestaurar, &QAction::triggered, this, &frmBarraFlotante::restaurarPedido);
    connect(mnuBarraFlotanteCerrar, &QAction::triggered, this, &frmBarraFlotante::cerrarPedido);
    // triggered comes from the user and not from setChecked, so SiempreVisible can tick the action
    // without reporting a change back.
    connect(mnuBarraFlotanteSiempreVisible, &QAction::triggered, this, [this](bool marcado) {
        SiempreVisible(marcado);
        Q_EMIT siempreVisibleCambiado(marcado);
    });

    move(TwipsX(this, config.LeftBF), TwipsY(this, config.TopBF));
    m_estado = windowState();
}

void frmBarraFlotante::paintEvent(QPaintEvent *)
{
    // The bar has no title bar: a raised edge of its own marks it out.
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Adds one panel at the right end of the strip, so the order of the calls is the order on screen;
// pnlStatus must have its layout by then. The width is settled here from the text given, and a
// text set later through Panel does not alter it. With 15 twips to the pixel, a fitted panel of
// 500 twips is about 33 pixels wide or its text plus 4, whichever is larger.
void frmBarraFlotante::anadePanel(
    const char *clave, int anchoMinimo, bool ajustado, Qt::Alignment alineacion, const QString &texto)
{
    auto *p = new QLabel(texto, pnlStatus);
    p->setObjectName(QLatin1String(clave));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(alineacion);
    int ancho = TwipsX(this, anchoMinimo);
    if (ajustado) // sized to its content, never below its minimum
        ancho = std::max(ancho, p->sizeHint().width() + TwipsX(this, 60));
    p->setFixedWidth(ancho);
    pnlStatus->layout()->addWidget(p);
}

void frmBarraFlotante::Panel(const QString &clave, const QString &texto)
{
    if (auto *p = pnlStatus->findChild<QLabel *>(clave, Qt::FindDirectChildrenOnly))
        p->setText(texto);
}

QString frmBarraFlotante::TextoPanel(const QString &clave) const
{
    const auto *p = pnlStatus->findChild<QLabel *>(clave, Qt::FindDirectChildrenOnly);
    return p ? p->text() : QString();
}

bool frmBarraFlotante::TienePanel(const QString &clave) const
{
    return pnlStatus->findChild<QLabel *>(clave, Qt::FindDirectChildrenOnly) != nullptr;
}

void frmBarraFlotante::Luz(int luz)
{
    // The value is kept even when the settings leave "Bola" out, so Luz() still answers.
    m_luz = std::clamp(luz, 0, 2);
    if (auto *p = pnlStatus->findChild<QLabel *>(QStringLiteral("Bola"), Qt::FindDirectChildrenOnly)) {
        p->setPixmap(PixmapLuz(this, m_luz));
        p->setProperty("luz", m_luz);
    }
}

void frmBarraFlotante::SiempreVisible(bool activo)
{
    m_siempreVisible = activo;
    mnuBarraFlotanteSiempreVisible->setChecked(activo);
    SiempreEncima(this, activo);
}

QPoint frmBarraFlotante::PosicionTwips() const
{
    const QPoint p = pos();
    return QPoint(PixelesATwipsX(this, p.x()), PixelesATwipsY(this, p.y()));
}

// Handles the mouse for the clock. A press is only noted and passed on; true is returned just
// where a drag, the menu or a restore begins, so that the clock does not handle that event as
// well.
bool frmBarraFlotante::eventFilter(QObject *o, QEvent *e)
{
    if (o != lblReloj)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            m_pulsado = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove: {
        // Pressed and moved: the window manager drags the bar with the
        // pointer. Waiting for the move keeps a double click a double click.
        const auto *m = static_cast<QMouseEvent *>(e);
        // The distance counts both axes: 6 pixels across and 5 down make 11. windowHandle() is
        // null until the native window exists, and without one there is nothing to move.
        if ((m->buttons() & Qt::LeftButton) && windowHandle()
            && (m->globalPosition().toPoint() - m_pulsado).manhattanLength() >= QApplication::startDragDistance()) {
            windowHandle()->startSystemMove();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton) {
            mnuPUBarraFlotante->popup(m->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            Q_EMIT restaurarPedido();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void frmBarraFlotante::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        Q_EMIT ayudaPedida(AyudaBarraFlotante);
        return;
    }
    // Covers an Alt+F4 that arrives as a key press; one that the window manager turns into a close
    // request ends in closeEvent.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        hide();
        return;
    }
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) {
        mnuPUBarraFlotante->popup(mapToGlobal(lblReloj->geometry().center()));
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmBarraFlotante::closeEvent(QCloseEvent *e)
{
    // A close from the window manager (Alt+F4) only hides the bar: the
    // mode stays on and the program goes on.
    if (m_soloOcultar) {
        // ignore() refuses the close. For a real close, SoloOcultarAlCerrar(false) has to be
        // called first.
        e->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(e);
}

void frmBarraFlotante::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The new state is stored before SiempreVisible runs, so a further event with the same state
    // does not set the stacking again.
    if (e->type() == QEvent::WindowStateChange && windowState() != m_estado) {
        m_estado = windowState();
        SiempreVisible(m_siempreVisible);
    }
}
