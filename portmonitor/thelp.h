#pragma once

#include <QDialog>

/**
 * \brief The help window: what the program measures and how to use it.
 *
 * Shown modeless from the main window's "&?"; "&Close" or Escape hides it.
 */
class THelp : public QDialog
{
    Q_OBJECT

public:
    explicit THelp(QWidget *parent = nullptr);

    /// The text shown in the window's memo.
    static QString HelpText();
};
