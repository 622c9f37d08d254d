#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/**
 * \brief "Estado de la llamada": shown once the modem has dialed, until the
 * user either picks up the handset and talks or hangs up.
 *
 * exec() returns Hablar or Colgar; closing the window is hanging up.
 */
class frmEstadoLlamada : public QDialog
{
    Q_OBJECT
public:
    enum Eleccion { Colgar = QDialog::Rejected, Hablar = QDialog::Accepted };

    explicit frmEstadoLlamada(QWidget *parent = nullptr);

private:
    QLabel *imgTelefono;
    QLabel *lblHablar;
    QLabel *lblColgar;
    QPushButton *cmdHablar;
    QPushButton *cmdColgar;
};
