/*
 * Gives dialogs a common fixed frame and builds the row of icon and title; neither function keeps
 * state between calls.
 */
#include "dialogparts.h"

#include "icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

void SetFixedDialogFrame(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint turns off the default title bar buttons, so only what is named here
    // appears.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(false);
}

QHBoxLayout *ProductTitleRow(QWidget *parent, const QString &text, const QString &iconName,
                             const QString &labelName)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(iconName);
    icon->setPixmap(MonitorPicture(MonitorIcon::Idle).pixmap(48, 48));

    auto *label = new QLabel(text, parent);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);

    // The row has no parent yet: the caller must add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(label, 1);
    return row;
}
