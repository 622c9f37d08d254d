#include "ui/ventanas.h"

#include "platform/clock.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

void EsperaMs(const Clock &reloj, int ms)
{
    const quint32 inicio = reloj.tickCount();
    const auto restante = [&] { return qint64(ms) - TicksEntre(inicio, reloj.tickCount()); };
    if (restante() < 0)
        return;

    QEventLoop bucle;
    QTimer sondeo;
    sondeo.setTimerType(Qt::PreciseTimer);
    sondeo.setSingleShot(true);
    // The clock is read again every few milliseconds: the tick counter, not
    // the timer, decides when the wait is over.
    const auto arma = [&] { sondeo.start(int(std::clamp<qint64>(restante() + 1, 1, 10))); };
    QObject::connect(&sondeo, &QTimer::timeout, &bucle, [&] {
        if (restante() < 0)
            bucle.quit();
        else
            arma();
    });
    arma();
    bucle.exec();
}

void SeleccionaTodo(QLineEdit *control)
{
    if (control)
        control->selectAll();
}

namespace {

/// Selects the text of its line edit after the focus event (and any mouse
/// press that brought it) has been handled, so the click does not undo it.
class SeleccionAlEntrar : public QObject
{
public:
    static constexpr const char *nombre = "SeleccionaTodoAlEntrar";

    explicit SeleccionAlEntrar(QLineEdit *control)
        : QObject(control)
        , m_control(control)
    {
        setObjectName(QLatin1String(nombre));
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_control && evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_control, [control = m_control] { control->selectAll(); });
        return false;
    }

private:
    QLineEdit *m_control;
};

} // namespace

void SeleccionaTodoAlEntrar(QLineEdit *control)
{
    // Found by name: the line edit has other helper objects as children.
    if (!control
        || control->findChild<QObject *>(
            QLatin1String(SeleccionAlEntrar::nombre), Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new SeleccionAlEntrar(control));
}

int BuscaEnLista(const QComboBox *lista, const QString &texto)
{
    if (!lista)
        return -1;
    return lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

int BuscaEnLista(const QListWidget *lista, const QString &texto)
{
    if (!lista)
        return -1;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto)
            return i;
    }
    return -1;
}

namespace {
QMargins Marco(const QWidget *ventana);
} // namespace

void CentraVentana(QWidget *ventana, const QWidget *sobre)
{
    if (!ventana)
        return;
    // A window not shown yet and never sized takes its layout's size only
    // when shown: take it now, so it is that size that gets centred.
    // (Not adjustSize(): it would cap a window at two thirds of the screen.)
    if (!ventana->isVisible() && !ventana->testAttribute(Qt::WA_Resized)) {
        ventana->ensurePolished();
        if (ventana->layout())
            ventana->layout()->activate();
        ventana->resize(ventana->sizeHint().expandedTo(ventana->minimumSize()));
    }
    const bool sobreVentana = sobre && sobre->isVisible() && !sobre->isMinimized();
    QScreen *pantalla = sobreVentana ? sobre->screen() : ventana->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect disponible = pantalla->availableGeometry();
    const QRect area = sobreVentana ? sobre->frameGeometry() : disponible;
    CabeEnPantalla(ventana);
    const QSize tamano = ventana->frameGeometry().size();
    // Kept inside with its frame too: a window not shown yet has none, but will have.
    const QSize fuera = ventana->size().grownBy(Marco(ventana));

    QPoint destino(
        area.x() + (area.width() - tamano.width()) / 2, area.y() + (area.height() - tamano.height()) / 2);
    // A window centred over one near the edge must not end up off the screen.
    destino.setX(std::max(disponible.left(), std::min(destino.x(), disponible.right() + 1 - fuera.width())));
    destino.setY(
        std::max(disponible.top(), std::min(destino.y(), disponible.bottom() + 1 - fuera.height())));
    ventana->move(destino);
}

void SiempreEncima(QWidget *ventana, bool activo)
{
    if (!ventana || ventana->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == activo)
        return;
    const bool visible = ventana->isVisible();
    const QRect geometria = ventana->geometry();
    // Changing the flags may recreate the native window, which hides it and
    // can forget where it was.
    ventana->setWindowFlag(Qt::WindowStaysOnTopHint, activo);
    ventana->setGeometry(geometria);
    if (visible && !ventana->isVisible())
        ventana->show();
}

CursorEspera::CursorEspera()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    QGuiApplication::restoreOverrideCursor();
}

FueraDeEncima::FueraDeEncima(QWidget *principal)
    : m_principal(principal)
    , m_encima(principal && principal->isVisible() && principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
{
    if (m_encima)
        SiempreEncima(m_principal, false);
}

FueraDeEncima::~FueraDeEncima()
{
    if (m_encima)
        SiempreEncima(m_principal, true);
}

QHBoxLayout *FilaBotones(std::initializer_list<QWidget *> botones)
{
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    for (QWidget *b : botones)
        fila->addWidget(b);
    return fila;
}

QRect AreaDisponible(const QWidget *ventana)
{
    QScreen *pantalla = ventana ? ventana->screen() : nullptr;
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect();
}

namespace {

/// The room the window manager's frame takes around \a ventana: measured
/// once the window is on screen, estimated before.
QMargins Marco(const QWidget *ventana)
{
    const QRect fuera = ventana->frameGeometry();
    const QRect dentro = ventana->geometry();
    if (fuera != dentro)
        return QMargins(dentro.left() - fuera.left(), dentro.top() - fuera.top(), fuera.right() - dentro.right(),
            fuera.bottom() - dentro.bottom());
    if (ventana->windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const int borde = 4;
    const int titulo = ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, ventana);
    return QMargins(borde, titulo + borde, borde, borde);
}

/// A scroll area whose size hint is its content's whole size, not Qt's
/// default cap of a few dozen lines.
class AreaDesplazable : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return widget()->sizeHint() + QSize(f, f);
    }

    QSize minimumSizeHint() const override
    {
        // Room for the bars and a little of the content.
        const int barra = verticalScrollBar()->sizeHint().width();
        return QSize(6 * barra, 4 * barra);
    }
};

} // namespace

void CabeEnPantalla(QWidget *ventana)
{
    if (!ventana)
        return;
    const QRect disponible = AreaDisponible(ventana);
    if (disponible.isEmpty())
        return;
    const QMargins marco = Marco(ventana);
    const QSize cabe = disponible.size().shrunkBy(marco);
    const QSize tamano = ventana->size();
    if (tamano.width() > cabe.width() || tamano.height() > cabe.height())
        ventana->resize(tamano.boundedTo(cabe).expandedTo(ventana->minimumSize()));

    const QSize fuera = ventana->size().grownBy(marco);
    QPoint esquina = ventana->pos(); // the frame's top left corner
    esquina.setX(std::max(disponible.left(), std::min(esquina.x(), disponible.right() + 1 - fuera.width())));
    esquina.setY(std::max(disponible.top(), std::min(esquina.y(), disponible.bottom() + 1 - fuera.height())));
    if (esquina != ventana->pos())
        ventana->move(esquina);
}

QScrollArea *Desplazable(QWidget *contenido)
{
    auto *area = new AreaDesplazable;
    area->setObjectName(contenido->objectName() + QStringLiteral("Desplazable"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The page's own controls take the focus, and the area follows them;
    // the area itself is no stop on the way.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(contenido);
    return area;
}
