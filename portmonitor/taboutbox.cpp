/*
 * Builds the about box once in its constructor: a title row from ProductTitleRow above a centred
 * "&OK" button that closes the dialog. The widgets are children of the dialog and are deleted with
 * it.
 */
#include "taboutbox.h"

#include "dialogparts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("TAboutBox"), QStringLiteral("About"));

    auto *OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(ProductTitleRow(this, QStringLiteral("Ovrel Port Monitor"),
                                      QStringLiteral("ProgramIcon"), QStringLiteral("ProductName")));
    layout->addSpacing(16);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
