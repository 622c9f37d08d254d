#pragma once

#include "connections/limitegasto.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct EntornoConexiones;

/**
 * \brief The budget of one connection, or of "Periodo Actual": limits on
 * money and time per billing period, the share that warns first, the
 * warning's sound and, for dial-up links, hanging up at the limit and
 * before a step the idle link would not use.
 *
 * Opened from the connection dialog. "Aceptar" checks the boxes and writes
 * the budget to the record's key at once; a box that does not read is
 * said and keeps the dialog open; Cancel leaves the store as it was.
 */
class frmPresupuesto : public QDialog
{
    Q_OBJECT
public:
    /// For the record \a nombre of kind \a tipo.
    frmPresupuesto(EntornoConexiones &entorno, const QString &nombre, int tipo, QWidget *parent = nullptr);

    /// The budget as the boxes show it now.
    const LimitesConexion &Editado() const { return m_p; }

private:
    void Muestra();
    void Acepta();
    bool Lee();
    void Rehusa(QLineEdit *campo, int texto);

    EntornoConexiones &m_entorno;
    QString m_nombre;
    LimitesConexion m_p;

    QLineEdit *txtLimiteGasto;
    QLineEdit *txtLimiteTiempo;
    QSpinBox *spnAviso;
    QLineEdit *txtSonido;
    QPushButton *cmdSonido;
    QCheckBox *chkColgarAlLimite;
    QGroupBox *fraInactiva;
    QSpinBox *spnSegundosInactiva;
    QSpinBox *spnSegundosAntesPaso;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;
};
