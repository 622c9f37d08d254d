/*
 * Builds the help dialog in its constructor: a title row, a read-only memo and a close button,
 * stacked in one vertical layout. The text comes from the static HelpText(), so it can be read
 * without creating a window. The widgets are children of the dialog, which deletes them.
 */
#include "thelp.h"

#include "dialogparts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

THelp::THelp(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("THelp"), QStringLiteral("Help"));

    auto *Memo1 = new QPlainTextEdit(HelpText(), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Help text"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(400, 250);

    auto *Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter presses this button, since the read-only memo does not take the key for a line break.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ProductTitleRow(this, QStringLiteral("Ovrel Port Monitor "),
                                      QStringLiteral("Image1"), QStringLiteral("Label1")));
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for and cannot be resized, so the memo's
    // minimum size sets how much text shows before it scrolls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString THelp::HelpText()
{
    return QStringLiteral(
        "Ovrel Port Monitor watches the use of your communication ports, COM1 to COM4.\n"
        "\n"
        "All you have to do is choose, under \"Set Up\", the port to which your modem "
        "is attached.\n"
        "\n"
        "The time measured is the time during which another program holds that port "
        "open, so it includes the time spent dialling, not only the time you are "
        "connected.\n"
        "\n"
        "Each call is written to the log, which \"Log\" shows with a summary and can "
        "print.\n"
        "\n"
        "When the program is minimised, its taskbar entry shows the counted time in "
        "place of the title of the task.");
}
