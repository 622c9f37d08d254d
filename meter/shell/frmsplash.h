#pragma once

#include <QWidget>

class QLabel;

/**
 * \brief The picture shown while the meter starts: no border, no caption,
 * no task-bar button, centred on the screen.
 */
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    /// Centres the window on its screen and shows it drawn at once.
    void Muestra();

private:
    QLabel *imgSplash;
};
