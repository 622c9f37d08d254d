/*
 * Shows the monitor's counters in a small window that stays on top, and passes view changes, timer
 * ticks, activation and closing on to the Monitor, which does the counting. The Monitor answers
 * through the window interface it is given in the constructor: texts, icon, position and
 * minimising. The constructor builds the widgets first, then loads the saved state and starts the
 * timers. Once the end has begun, m_closing stops a second question, a second save and further
 * activation handling. A position asked for before the window has its frame stays pending after
 * the show, until the frame is there.
 */
#include "tprincipal.h"

#include "icons.h"
#include "prompter.h"
#include "taboutbox.h"
#include "historico.h"
#include "tconfiguration.h"
#include "thelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPrincipal::TPrincipal(Monitor &monitor, Prompter &prompter, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_monitor(monitor)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("TPrincipal"));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setAutoFillBackground(true);

    QFont counterFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    counterFont.setPointSize(18);
    counterFont.setBold(true);

    const auto display = [&](QGroupBox *&box, QLabel *&label, const char *boxName, const char *labelName) {
        box = new QGroupBox(this);
        box->setObjectName(QLatin1String(boxName));
        label = new QLabel(box);
        label->setObjectName(QLatin1String(labelName));
        label->setFont(counterFont);
        label->setAlignment(Qt::AlignCenter);
        // Room for hours of four digits, so the window, whose size follows its layout, does not
        // change width as the counter grows.
        label->setMinimumWidth(QFontMetrics(counterFont).horizontalAdvance(QStringLiteral(" 1234:00:00 ")));
        auto *l = new QVBoxLayout(box);
        l->addWidget(label);
    };
    display(GroupBox1, Label1, "GroupBox1", "Label1");
    display(GroupBox2, Label3, "GroupBox2", "Label3");

    Button4 = button(this, "Button4", QStringLiteral("<"));
    Button5 = button(this, "Button5", QStringLiteral(">"));
    Button7 = button(this, "Button7", QStringLiteral(">"));
    Button8 = button(this, "Button8", QStringLiteral("<"));
    for (QPushButton *b : { Button4, Button5, Button7, Button8 })
        b->setFixedWidth(b->sizeHint().height() + 4);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);

    Button6 = button(this, "Button6", QStringLiteral("&Log"));
    Button3 = button(this, "Button3", QStringLiteral("&Set Up"));
    Button2 = button(this, "Button2", QStringLiteral("&About"));
    Button1 = button(this, "Button1", QStringLiteral("&?"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(GroupBox1, 0, 0, 2, 1);
    grid->addWidget(Button4, 0, 1, Qt::AlignBottom);
    grid->addWidget(Button5, 1, 1, Qt::AlignTop);
    grid->addWidget(GroupBox2, 2, 0, 2, 1);
    grid->addWidget(Button8, 2, 1, Qt::AlignBottom);
    grid->addWidget(Button7, 3, 1, Qt::AlignTop);
    auto *row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addStretch();
    for (QPushButton *b : { Button6, Button3, Button2, Button1 })
        row->addWidget(b);
    grid->addLayout(row, 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The upper and lower pairs are mirrored: < steps forward above and back below.
    connect(Button4, &QPushButton::clicked, this, [this] { m_monitor.UpperViewNext(); });
    connect(Button5, &QPushButton::clicked, this, [this] { m_monitor.UpperViewPrevious(); });
    connect(Button7, &QPushButton::clicked, this, [this] { m_monitor.LowerViewNext(); });
    connect(Button8, &QPushButton::clicked, this, [this] { m_monitor.LowerViewPrevious(); });
    connect(Button6, &QPushButton::clicked, this, &TPrincipal::Button6Click);
    connect(Button3, &QPushButton::clicked, this, &TPrincipal::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TPrincipal::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TPrincipal::Button1Click);

    // The other windows are made once and shown modeless; they float over
    // the main window but keep their own taskbar-free frames.
    m_help = new THelp(this);
    m_about = new TAboutBox(this);
    m_configuration = new TConfiguration(m_monitor, m_prompter, this);
    m_historico = new THistorico(m_monitor, this);
    m_historico->SetPrompter(&m_prompter);

    // FormCreate() moves the window through MoveWindow(), so the Monitor must have the window
    // first; by now the labels exist for the texts it may send.
    m_monitor.SetWindow(this);
    m_monitor.FormCreate();
    m_caption = QStringLiteral(" Ovrel Port Monitor");
    setWindowTitle(m_caption);
    ShowIcon(MonitorIcon::Idle);
    m_monitor.RefreshDisplays();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { m_monitor.Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(15000);
    connect(Timer2, &QTimer::timeout, this, [this] { m_monitor.Timer2Timer(); });
    // Started last, so that no tick or periodic save comes before the counters are loaded.
    Timer1->start();
    Timer2->start();
}

TPrincipal::~TPrincipal()
{
    // The Monitor is only referred to and may live longer: it must not keep a pointer to a window
    // that is gone.
    m_monitor.SetWindow(nullptr);
}

QPoint TPrincipal::WindowPosition() const
{
    // The corner of the whole window, title bar and border included.
    return frameGeometry().topLeft();
}

void TPrincipal::MoveWindow(QPoint topLeft)
{
    // Top and Left place the whole window, title bar included.
    QScreen *screen = QGuiApplication::screenAt(topLeft);
    // screenAt() gives null for a point on no screen, such as a place saved on a second screen
    // that has since been removed.
    if (!screen)
        screen = this->screen();
    if (screen) {
        // Keep the title bar on the screen, and as much of the window as fits.
        const QRect area = screen->availableGeometry();
        // Before the first show the frame may not have its final size, so the size the layout asks
        // for counts as the least.
        const QSize size = frameGeometry().size().expandedTo(sizeHint());
        // right() is the last pixel inside, hence the + 1: on an area from 0 to 1919 a window 300
        // wide goes no further than 1620, so 1800 becomes 1620. With a window wider than the area,
        // the inner qMax makes both limits the left edge, as qBound needs a maximum not below its
        // minimum.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
    }
    move(topLeft);
    // Until the window manager has framed the window, X11 places the client
    // area at the point and the title bar above it: put the frame there
    // once its size is known.
    m_framePending = !isVisible() || frameGeometry().topLeft() == geometry().topLeft();
    m_framePosition = topLeft;
}

void TPrincipal::placeFrame()
{
    // Equal corners of frame and content mean that no frame has come yet. With the last test,
    // repeated calls do nothing once the window is in place.
    if (m_framePending && isVisible() && frameGeometry().topLeft() != geometry().topLeft()
        && frameGeometry().topLeft() != m_framePosition)
        move(m_framePosition);
}

void TPrincipal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No event says when the window manager has framed the window, and a
    // move asked while it is still placing the window may be undone: once
    // the frame is there, keep it at its place for a moment. Without a
    // window manager no frame comes and there is nothing to put in place.
    if (m_framePending) {
        auto *look = new QTimer(this);
        look->setInterval(20);
        connect(look, &QTimer::timeout, this, [this, look, tries = 0, framedAt = -1]() mutable {
            ++tries;
            if (framedAt < 0 && frameGeometry().topLeft() != geometry().topLeft())
                framedAt = tries;
            placeFrame();
            // At 20 ms a look, 50 looks hold the window in place for a second after the frame
            // came: seen on look 3, it ends on look 53. Without a frame it gives up after 500
            // looks, about ten seconds. Clearing the flag then lets the user drag the window
            // without its being pulled back.
            if ((framedAt >= 0 && tries - framedAt >= 50) || tries >= 500) {
                m_framePending = false;
                // deleteLater() because this runs inside the timer's own signal.
                look->deleteLater();
            }
        });
        look->start();
    }
}

void TPrincipal::ShowDisplays(const DisplayTexts &texts)
{
    m_caption = texts.Caption;
    m_applicationTitle = texts.ApplicationTitle;
    GroupBox1->setTitle(texts.UpperTitle);
    Label1->setText(texts.UpperCounter);
    GroupBox2->setTitle(texts.LowerTitle);
    Label3->setText(texts.LowerCounter);
    Label2->setText(texts.PortLabel);
    showTitle();
}

void TPrincipal::showTitle()
{
    // Minimised, the taskbar shows the counter; restored, the caption again.
    const QString title = isMinimized() && !m_applicationTitle.isEmpty() ? m_applicationTitle : m_caption;
    if (windowTitle() != title)
        setWindowTitle(title);
    if (windowIconText() != m_applicationTitle)
        setWindowIconText(m_applicationTitle);
}

void TPrincipal::ShowIcon(MonitorIcon icon)
{
    const QIcon picture = MonitorPicture(icon);
    setWindowIcon(picture);
    qApp->setWindowIcon(picture);
}

void TPrincipal::MinimiseApplication()
{
    // Asked from inside the activation, the window manager may still be
    // busy mapping and focusing the window: ask once that is over.
    QTimer::singleShot(0, this, [this] { showMinimized(); });
}

void TPrincipal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        showTitle();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing) {
        placeFrame();
        // The counters stay at 18 points bold: Label1 and Label3 have a font of their own, which
        // the group boxes' font does not replace.
        for (QWidget *w : { static_cast<QWidget *>(GroupBox1), static_cast<QWidget *>(GroupBox2),
                 static_cast<QWidget *>(Label2) }) {
            QFont f = w->font();
            f.setPointSize(10);
            f.setBold(w == Label2);
            w->setFont(f);
        }
        // Runs on every activation while the program is not closing; the Monitor itself sees to it
        // that only the first one minimises.
        m_monitor.FormActivate();
    }
}

void TPrincipal::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        const auto answer = m_prompter.Ask(QStringLiteral(" Are you sure to Close Ovrel Port Monitor?   "),
            Prompter::Warning, Prompter::Yes | Prompter::No);
        // A signal may have ended the program while the question was open.
        if (m_closing) {
            event->accept();
            return;
        }
        if (answer != Prompter::Yes) {
            event->ignore();
            return;
        }
    }
    CloseWithoutAsking();
    event->accept();
}

void TPrincipal::CloseWithoutAsking()
{
    // closeEvent() and direct calls both end here, and quit() may send close events again; the
    // flag is set before the rest so that the work is done once.
    if (m_closing)
        return;
    m_closing = true;
    // No tick may come after FormClose(), which completes the log line of a running call and saves
    // the counters.
    Timer1->stop();
    Timer2->stop();
    m_monitor.FormClose();
    qApp->quit();
}

void TPrincipal::Button1Click()
{
    // show() changes nothing for a window already open, so the next two calls bring it forward
    // when it lies behind another.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TPrincipal::Button2Click()
{
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void TPrincipal::Button3Click()
{
    if (!m_monitor.HasSetUpRights()) {
        m_prompter.Ask(QStringLiteral(" You are not Allowed to Set Up Options   "), Prompter::Error, Prompter::Cancel);
        return;
    }
    m_configuration->show();
    m_configuration->raise();
    m_configuration->activateWindow();
}

void TPrincipal::Button6Click()
{
    // Set before show(), so that code run while the window opens already finds it true.
    m_monitor.LogViewOpen = true;
    m_historico->show();
    m_historico->raise();
    m_historico->activateWindow();
}
