#pragma once

#include "base/conexion.h"
#include "connections/entornoconexiones.h"

#include <QDialog>

class PanelPresupuesto;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

/**
 * \brief The connection dialog: every stored value of one connection
 * record, its totals included, so that the user can correct or reset them.
 *
 * It edits the register's ConexionEditada in place and keeps a copy taken
 * when it opens: Cancel puts that copy back, "Aceptar" writes the record
 * to the store. Each text box checks what was typed when it is left; a
 * refused text is reported, the stored value is shown again and the focus
 * goes back to the box. The rows shown and the window's height follow the
 * record's kind (the totals records have no tariff, "Hoy" no log either).
 */
class frmConexion : public QDialog
{
    Q_OBJECT
public:
    explicit frmConexion(EntornoConexiones &entorno, QWidget *parent = nullptr);

    /// The window's height in twips, its title bar and borders included
    /// as they were where the dialog was first drawn.
    int AltoTwips() const;
    /// What the title bar and borders add to the height of the client area.
    static constexpr int MarcoVentana = 360;

    /// Height of the window in twips for a record of kind \a tipo.
    static int AlturaPorTipo(int tipo);

    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CreaControles();
    void Carga();
    void Dispone(int tipo);
    void Acepta();
    void MuestraTotales();

    /// The check of a text box that is being left; false when it refused.
    bool CompruebaCampo(QLineEdit *campo);
    bool SaleUltimaConexion();
    void Rehusa(QLineEdit *campo, const QString &texto);

    void EligeFicheroLog();
    void VerLog();
    void EligeFechaInicio();
    void CambiaNumeroPeriodos();
    void PropiedadesATR();
    /// The quote of the record's tariff beside its totals.
    void Cotiza();

    EntornoConexiones &m_entorno;
    Conexion &m_editada;
    Conexion m_copia;
    bool m_comprobando = false;
    bool m_rehusado = false;

    QLabel *imgTipoConexion;
    QLabel *lblTipoConexion;
    QLabel *lblTarifa;
    QComboBox *cboTarifa;
    QLabel *lblNumeroTelefono;
    QLineEdit *txtNumeroTelefono;
    QGroupBox *fraLog;
    QLineEdit *txtFicheroLog;
    QPushButton *cmdFicheroLog;
    QLineEdit *txtPeriodoInicio;
    QToolButton *imgCalendario;
    QLineEdit *txtNumeroPeriodos;
    QScrollBar *vsNumeroPeriodos;
    QComboBox *cboPeriodoDuracion;
    QGroupBox *fraGastos;
    QLineEdit *txtUltimaConexion;
    QLineEdit *txtTiempoAcumulado;
    QLineEdit *txtNumeroLlamadas;
    QLineEdit *txtGasto;
    QPushButton *cmdPorpiedadesATR;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;
    PanelPresupuesto *fraPresupuesto;
    QPushButton *cmdPresupuesto;
};

/**
 * Opens the connection dialog on \a registro, modally and centred on
 * \a owner, and copies the result back into \a registro (as it was, when
 * the user cancelled). The main window does not stay on top meanwhile,
 * and its item of the selected connection is refreshed afterwards.
 */
void PropiedadesConexion(QWidget *owner, Conexion &registro, EntornoConexiones &entorno);
