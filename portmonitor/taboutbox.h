#pragma once

#include <QDialog>

/**
 * \brief The about box: the product name and the program icon.
 *
 * Shown modeless from the main window's "&About"; "&OK" or Escape hides it.
 */
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
};
