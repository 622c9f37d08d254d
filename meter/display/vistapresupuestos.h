#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AvisoEscritorio;
class IconoBandeja;
class Medidor;
class Presupuestos;
class QLabel;
class QPushButton;
class frmBarraFlotante;

/**
 * \brief The hang-up countdown of a budget: a small window, kept on top
 * and never modal, with the seconds left and "No colgar".
 */
class frmCuentaAtras : public QWidget
{
    Q_OBJECT
public:
    explicit frmCuentaAtras(QWidget *parent = nullptr);
    /// Shows \a segundos left of the countdown that \a texto explains.
    void Muestra(int segundos, const QString &texto);

Q_SIGNALS:
    /// The user keeps the link.
    void cancelada();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QLabel *lblCuentaAtras;
    QPushButton *cmdNoColgar;
};

/// Where the budgets show.
struct SuperficiesPresupuesto {
    IconoBandeja *bandeja = nullptr; ///< the tray icon; null without one
    QWidget *principal = nullptr; ///< owns the countdown and the warning box
    QLabel *panelCoste = nullptr; ///< the status bar's cost panel
    std::function<frmBarraFlotante *()> barra; ///< the floating bar while it is shown
};

/**
 * Shows what \a presupuestos says: the warnings through an AvisoEscritorio,
 * the countdown in a frmCuentaAtras, and what is left of the budgets as
 * the tooltip of the status bar's and the floating bar's cost panels and
 * at the end of the tray tooltip. Everything made is owned by
 * superficies.principal; the AvisoEscritorio is returned for tests.
 */
AvisoEscritorio *EnlazaPresupuestos(Presupuestos &presupuestos, Medidor &medidor, const SuperficiesPresupuesto &s);
