#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct EntornoRAS;

/**
 * \brief The logon dialog of a dial-up entry: user name and password, the
 * choice of saving them, then the dial with its progress window.
 */
class frmLogon : public QDialog
{
    Q_OBJECT
public:
    frmLogon(EntornoRAS &entorno, QWidget *parent = nullptr);

    /// Fills the dialog from the entry at \a indice of the phonebook.
    void Inicia(int indice);

    QLineEdit *txtNombre;
    QLineEdit *txtContrasena;
    QCheckBox *chkGuardarContrasena;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;
    QPushButton *cmdEditarConexion;
    QLabel *lblEscriba;
    QLabel *lblNombre;
    QLabel *lblContraseña;
    QLabel *imgRas;

public Q_SLOTS:
    void Aceptar();

private:
    EntornoRAS &m_entorno;
    int m_indice = -1;
    QString m_entrada;
};
