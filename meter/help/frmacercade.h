#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/**
 * \brief The about box: the product line with this build's version and
 * word size, and where to learn more. A double click on an address opens
 * it with the desktop (a web page, or a new mail).
 */
class frmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget *parent = nullptr);

    QLabel *lblProductName, *lblMasInformacion;
    QLineEdit *txtWWW1, *txtWWW2, *txtDirEmail1, *txtDirEmail2;
    QPushButton *cmdAceptar;

    /// What a double click on \a control opens ("" for none).
    QString Destino(const QLineEdit *control) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
};
