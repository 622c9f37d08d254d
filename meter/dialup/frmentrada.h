#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class Prompter;
class RASEngine;

/**
 * \brief A dial-up entry's own dialog: name, modem port and speed, number
 * with tone or pulse dialing, user name. Saving writes the entry through
 * the dial-up service (pppd's peer file).
 */
class frmEntrada : public QDialog
{
    Q_OBJECT
public:
    /// \a nombre empty: a new entry.
    frmEntrada(RASEngine &motor, Prompter &prompter, const QString &nombre, int puertoCOM, QWidget *parent = nullptr);

    QLineEdit *txtEntrada, *txtTelefono, *txtUsuario;
    QComboBox *cboPuerto, *cboVelocidad;
    QRadioButton *optTonos, *optPulsos;
    /// What the stored entry does that keeps a dial from being followed
    /// (a chat without -s); none when nothing.
    QLabel *lblAviso = nullptr;

public Q_SLOTS:
    void Guardar();

private:
    RASEngine &m_motor;
    Prompter &m_prompter;
    bool m_nueva;
};
