/*
 * Lays out the set-up controls and hands each click straight to the shared Monitor, which holds
 * the settings; the dialog keeps no copy of them. Data flows back when the window becomes active:
 * FormActivate then sets the controls from the monitor. Resets are the exception to acting at
 * once, as ticking a box only changes the displayed view until "&Go" is pressed and confirmed.
 */
#include "tconfiguration.h"

#include "monitor.h"
#include "prompter.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Works for widgets whose constructor takes a text and a parent. The object name makes the control
// reachable through findChild.
template<typename T>
T *named(QWidget *parent, const QString &name, const QString &text)
{
    auto *w = new T(text, parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// Both references are kept, so the monitor and the prompter must outlive the dialog.
TConfiguration::TConfiguration(Monitor &monitor, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_monitor(monitor)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("TConfiguration"));
    setWindowTitle(QStringLiteral("Set Up"));
    setModal(false);

    RadioGroup1 = named<QGroupBox>(this, QStringLiteral("RadioGroup1"), QStringLiteral("  Configuration  "));
    auto *ports = new QGridLayout(RadioGroup1);
    for (int i = 0; i < 4; ++i) {
        RadioButton[i] = named<QRadioButton>(RadioGroup1, QStringLiteral("RadioButton%1").arg(i + 1),
            QStringLiteral("Com %1").arg(i + 1));
        // Two per row: Com 3 (i = 2) lands in row 1, column 0.
        ports->addWidget(RadioButton[i], i / 2, i % 2);
        // The clicked signal fires for the user's clicks but not for setChecked(), so code that
        // sets a button must call ChangePort itself. The same holds for the check boxes below.
        connect(RadioButton[i], &QRadioButton::clicked, this, [this, i] { ChangePort(i); });
    }
    CheckBox5 = named<QCheckBox>(RadioGroup1, QStringLiteral("CheckBox5"), QStringLiteral("Stars Minimized"));
    ports->addWidget(CheckBox5, 2, 0, 1, 2);

    RadioGroup2 = named<QGroupBox>(this, QStringLiteral("RadioGroup2"), QStringLiteral(" Reset"));
    auto *resets = new QGridLayout(RadioGroup2);
    CheckBox1 = named<QCheckBox>(RadioGroup2, QStringLiteral("CheckBox1"), QStringLiteral("Current/Last"));
    CheckBox2 = named<QCheckBox>(RadioGroup2, QStringLiteral("CheckBox2"), QStringLiteral("Today"));
    CheckBox4 = named<QCheckBox>(RadioGroup2, QStringLiteral("CheckBox4"), QStringLiteral("Num. Calls"));
    CheckBox6 = named<QCheckBox>(RadioGroup2, QStringLiteral("CheckBox6"), QStringLiteral("Total"));
    CheckBox3 = named<QCheckBox>(RadioGroup2, QStringLiteral("CheckBox3"), QStringLiteral("Full Reset"));
    Button3 = named<QPushButton>(RadioGroup2, QStringLiteral("Button3"), QStringLiteral("&Go"));
    Button2 = named<QPushButton>(RadioGroup2, QStringLiteral("Button2"), QStringLiteral("C&ancel"));
    int row = 0;
    for (QCheckBox *c : { CheckBox1, CheckBox2, CheckBox4, CheckBox6, CheckBox3 })
        resets->addWidget(c, row++, 0);
    resets->addWidget(Button3, 0, 1);
    resets->addWidget(Button2, 1, 1);

    CheckBox7 = named<QCheckBox>(this, QStringLiteral("CheckBox7"),
        QStringLiteral("Deny Set Up Options to All Other Users"));
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Close"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(RadioGroup1);
    groups->addWidget(RadioGroup2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox7);
    bottom->addStretch();
    bottom->addWidget(Button1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Push buttons in a QDialog are auto-default, so Enter could otherwise press "&Go" or another
    // button by accident.
    for (QPushButton *b : { Button3, Button2 })
        b->setAutoDefault(false);
    Button1->setAutoDefault(false);

    // A reset box ticked shows, in both displays, the counter it resets.
    const struct {
        QCheckBox *box;
        int view;
    } shows[] = {
        { CheckBox1, ViewCurrentLast },
        { CheckBox2, ViewToday },
        { CheckBox4, ViewCalls },
        { CheckBox6, ViewTotal },
        { CheckBox3, ViewTotal },
    };
    for (const auto &s : shows) {
        // The view is captured by value because the table and s are gone by the time a box is
        // clicked. Unticking leaves the displays as they are.
        connect(s.box, &QCheckBox::clicked, this, [this, view = s.view](bool checked) {
            if (checked)
                m_monitor.ShowViewInBoth(view);
        });
    }
    connect(CheckBox5, &QCheckBox::clicked, this, &TConfiguration::CheckBox5Click);
    connect(CheckBox7, &QCheckBox::clicked, this, &TConfiguration::CheckBox7Click);
    connect(Button3, &QPushButton::clicked, this, &TConfiguration::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TConfiguration::Button2Click);
    // Escape rejects the dialog, which closes it as "&Close" does.
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
}

// Runs at each showing, so a dialog the user has moved is centred again the next time it opens.
// The base class goes first, and the frame rectangle is used because move() places the frame,
// title bar included.
void TConfiguration::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TConfiguration::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only the gain refreshes the
    // controls.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TConfiguration::FormActivate()
{
    // The controls show the monitor's state again. As a click would, the
    // port button rewrites the counters file and the two boxes store their
    // value when their state changes: the same content as before.
    untickResetBoxes();
    // Port '1' gives index 0 and '4' gives 3. A character that is not a digit gives -2, and then
    // no port button is touched.
    const int current = m_monitor.Port.digitValue() - 1;
    if (current >= 0 && current < 4) {
        RadioButton[current]->setChecked(true);
        ChangePort(current);
    }
    const bool minimised = m_monitor.Counters.StartMinimised == 1;
    // Calling the handler only on a difference avoids storing an unchanged value at each
    // activation.
    if (CheckBox5->isChecked() != minimised) {
        CheckBox5->setChecked(minimised);
        CheckBox5Click(minimised);
    }
    // This only ever ticks the box; with Owner "All" it is left as it stands.
    if (m_monitor.Owner != QLatin1String("All") && !CheckBox7->isChecked()) {
        CheckBox7->setChecked(true);
        CheckBox7Click(true);
    }
}

// Takes the button index, 0 to 3, and turns it into the port digit: index 2 becomes '3'. Both a
// click and FormActivate come through here.
void TConfiguration::ChangePort(int index)
{
    const QChar port(u'1' + index);
    // The port already watched only has its counters rewritten; the boxes
    // the user ticked stay as they are.
    const bool otherPort = port != m_monitor.Port;
    // The comparison above has to come first, since this call changes the monitor's Port.
    m_monitor.ChangePort(port);
    if (!otherPort)
        return;
    // StartMinimised is stored with each port's counters, so the new port may bring another value.
    // Setting the box here does not write it back, as setChecked() emits no clicked signal.
    CheckBox5->setChecked(m_monitor.Counters.StartMinimised == 1);
    untickResetBoxes();
}

void TConfiguration::CheckBox5Click(bool checked)
{
    m_monitor.SetStartMinimised(checked);
}

void TConfiguration::CheckBox7Click(bool checked)
{
    m_monitor.SetDenySetUp(checked);
}

// Clears the boxes without changing the displayed view, because their handlers listen to clicked
// only.
void TConfiguration::untickResetBoxes()
{
    for (QCheckBox *c : { CheckBox1, CheckBox2, CheckBox4, CheckBox6, CheckBox3 })
        c->setChecked(false);
}

// Drops the pending choices and leaves the dialog open; nothing already applied is undone.
void TConfiguration::Button2Click()
{
    untickResetBoxes();
}

void TConfiguration::Button3Click()
{
    // Filled by position, so the order must match the fields of ResetBoxes, which is why CheckBox3
    // (full reset) comes last. The ticks are copied before the question is asked: closing the
    // message box can activate this dialog again, and FormActivate clears them.
    const ResetBoxes boxes { CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox4->isChecked(),
        CheckBox6->isChecked(), CheckBox3->isChecked() };
    if (boxes.any()) {
        const auto answer = m_prompter.Ask(
            QStringLiteral("Are you sure to Reset Port ") + m_monitor.Port + u'?', Prompter::Confirmation,
            Prompter::Yes | Prompter::Cancel);
        if (answer == Prompter::Yes) {
            m_monitor.Reset(boxes, CheckBox5->isChecked());
            setWindowTitle(QStringLiteral(" Ovrel Port Monitor"));
        }
    }
    // Reached on every path, so a refused question also discards the ticks and a new reset starts
    // from empty boxes.
    untickResetBoxes();
}
