#include "historico.h"

#include "dialogparts.h"
#include "logprinter.h"
#include "logview.h"
#include "monitor.h"
#include "printpages.h"
#include "qtprompter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString Count(qint32 n)
{
    return QString::number(n).rightJustified(3, u' ');
}

// A bevelled panel holding one label, as each figure of the log window has.
QLabel *AddPanelLabel(QWidget *parent, QGridLayout *grid, int row, int column,
                      const QString &panelName, const QString &labelName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *label = new QLabel(panel);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(label);
    grid->addWidget(panel, row, column);
    return label;
}

} // namespace

THistorico::THistorico(Monitor &monitor, QWidget *parent)
    : QDialog(parent)
    , m_monitor(monitor)
    , m_ownPrompter(std::make_unique<QtPrompter>(this))
    , m_prompter(m_ownPrompter.get())
{
    SetFixedDialogFrame(this, QStringLiteral("THistorico"), QStringLiteral("Log"));

    const QFont logFont = LogFont(8);

    auto *Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(logFont);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);
    Label1->setText(ColumnHeader());

    Memo1 = new LogView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Log"));
    Memo1->setFont(logFont);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // Room for a full line (user name included) and twenty lines of calls.
        const QFontMetrics metrics(logFont);
        const int frame = 2 * (Memo1->frameWidth() + LogView::Margin);
        Memo1->setFixedSize(metrics.horizontalAdvance(QString(70, u'M')) + frame
                                + Memo1->verticalScrollBar()->sizeHint().width(),
                            metrics.lineSpacing() * 22 + frame);
    }

    // Line the column header up with the memo's text.
    auto *headerLayout = new QHBoxLayout(Panel2);
    const int textLeft = Memo1->frameWidth() + LogView::Margin;
    headerLayout->setContentsMargins(textLeft, 2, 0, 2);
    headerLayout->addWidget(Label1);

    auto *statistics = new QWidget(this);
    auto *grid = new QGridLayout(statistics);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    Label3 = AddPanelLabel(statistics, grid, 0, 0, QStringLiteral("Panel9"), QStringLiteral("Label3"));
    Label5 = AddPanelLabel(statistics, grid, 1, 0, QStringLiteral("Panel10"), QStringLiteral("Label5"));
    Label2 = AddPanelLabel(statistics, grid, 0, 1, QStringLiteral("Panel11"), QStringLiteral("Label2"));
    Label6 = AddPanelLabel(statistics, grid, 1, 1, QStringLiteral("Panel12"), QStringLiteral("Label6"));
    Label4 = AddPanelLabel(statistics, grid, 0, 2, QStringLiteral("Panel13"), QStringLiteral("Label4"));
    Label7 = AddPanelLabel(statistics, grid, 1, 2, QStringLiteral("Panel14"), QStringLiteral("Label7"));

    Button3 = new QPushButton(QStringLiteral("&Print"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("&New"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    connect(Button3, &QPushButton::clicked, this, &THistorico::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &THistorico::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &THistorico::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(Panel2);
    layout->addWidget(Memo1);
    layout->addSpacing(4);
    layout->addWidget(statistics);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetLabels();

    // Every line part the monitor writes shows at once while the window is open.
    connect(&m_monitor, &Monitor::logPartAppended, this, [this] {
        if (m_monitor.LogViewOpen && isVisible())
            LoadView();
    });
}

THistorico::~THistorico() = default;

void THistorico::SetPrompter(Prompter *prompter)
{
    m_prompter = prompter ? prompter : m_ownPrompter.get();
}

QStringList THistorico::MemoLines() const
{
    const LogText &text = Memo1->Text();
    QStringList lines;
    lines.reserve(text.LineCount());
    for (qsizetype i = 0; i < text.LineCount(); ++i)
        lines << text.Line(i);
    return lines;
}

QString THistorico::ColumnHeader()
{
    return QStringLiteral("Port Call   From       To       Date      Time    User");
}

void THistorico::LoadView()
{
    QScrollBar *bar = Memo1->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int position = bar->value();

    // The memo holds the file's bytes once and decodes the lines in sight:
    // a large log opens at once, in little more memory than its file.
    Memo1->Clear(); // the old text goes before the new one comes
    LogText log;
    log.Load(m_monitor.LogFilePath());
    m_statistics = log.Statistics();
    log.AddLine(QStringLiteral(" "));
    log.AddLine(QStringLiteral(" <EOF>"));
    Memo1->SetText(std::move(log));
    SetLabels();

    // A reload keeps the reader's place; one who was at the end stays there.
    bar->setValue(atEnd ? bar->maximum() : position);
}

void THistorico::SetLabels()
{
    const TLogStatistics &s = m_statistics;
    Label3->setText(QStringLiteral("Total Time: ") + FormatDuration(s.TotalSeconds));
    Label5->setText(QStringLiteral("Calls < 2 Min.: ") + Count(s.ShortCalls));
    Label2->setText(QStringLiteral("Num. Calls: ") + Count(s.Calls));
    Label6->setText(QStringLiteral("Calls > 1 Hour: ") + Count(s.LongCalls));
    Label4->setText(QStringLiteral("Average Call: ") + FormatDuration(s.AverageSeconds));
    Label7->setText(QStringLiteral("Rest of Calls: ") + Count(s.RestCalls));
}

void THistorico::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_monitor.LogViewOpen = true;
    LoadView();
    // Opened, the log shows its newest calls.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    if (!m_centred) {
        m_centred = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

void THistorico::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Closing by "&Close", Escape, the title bar or "&New" all end here.
    if (!event->spontaneous())
        m_monitor.LogViewOpen = false;
}

void THistorico::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Coming back to the window shows the log as it is now.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        LoadView();
}

void THistorico::Button1Click()
{
    if (!m_monitor.HasSetUpRights()) {
        m_prompter->Ask(QStringLiteral(" You are not Allowed to Set Up Options   "),
                        Prompter::Error, Prompter::Cancel);
        return;
    }
    if (m_prompter->Ask(QStringLiteral("Are you sure to Initialize the Log File ?   "),
                        Prompter::Confirmation, Prompter::Yes | Prompter::Cancel)
        != Prompter::Yes)
        return;
    const bool lineWasOpen = m_monitor.LineOpen;
    if (!m_monitor.StartNewLog()) {
        // The log stays as it was, so a call in progress goes on completing
        // its own line there.
        m_monitor.LineOpen = lineWasOpen;
        m_prompter->Ask(QStringLiteral(" The Log File could not be Saved as \"Old.txt\"; it has been left as it was  "),
                        Prompter::Error, Prompter::Ok);
        return;
    }
    m_prompter->Ask(QStringLiteral(" Old Log File has been Saved as \"Old.txt\"  "),
                    Prompter::Information, Prompter::Ok);
    Memo1->Clear();
    // The end part of a call in progress then lands in the new log with its
    // leading blanks in place of the start part it lacks.
    m_monitor.LineOpen = false;
    close();
}

void THistorico::Button2Click()
{
    close();
}

void THistorico::Button3Click()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), this);
    // The log always prints whole, summary included.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int copies = m_printer->copyCount();
    if (PrintLog(*m_printer, BuildPrintPages(MemoLines(), m_statistics), windowTitle()) < copies)
        m_prompter->Ask(QStringLiteral(" The Log could not be Printed   "), Prompter::Warning,
                        Prompter::Ok);
}
