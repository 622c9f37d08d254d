#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QWidget;

/// Names and frames \a dialog as a fixed-size window whose title bar has a
/// close button only.
void SetFixedDialogFrame(QDialog *dialog, const QString &objectName, const QString &caption);

/// A row with the program icon (a label named \a iconName) and \a text in
/// large bold type (a label named \a labelName), as the help window and the
/// about box open.
QHBoxLayout *ProductTitleRow(QWidget *parent, const QString &text, const QString &iconName,
                             const QString &labelName);
