#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class HelpEngine;
class QCheckBox;
class QLabel;
class QPushButton;
struct Configuracion;

/**
 * \brief The tip of the day: one tip at a time, stepping round from the
 * last to the first and back.
 *
 * Only "Aceptar" (or Escape) stores the check box into MostraTip, as a
 * changed copy of the settings handed to \a aplica; closing the window from
 * its title bar leaves MostraTip as it was.
 */
class frmTip : public QDialog
{
    Q_OBJECT
public:
    using Aplica = std::function<void(const Configuracion &)>;

    /// Opens on the tip ConsejoInicial(\a azar) gives, \a azar in [0, 1).
    frmTip(const Configuracion &config, Aplica aplica, HelpEngine &ayuda, double azar, QWidget *parent = nullptr);

    /// The tip shown now (611 to 625).
    int Actual() const { return m_actual; }
    /// Shows tip \a numero, brought back into the tips first.
    void MuestraTip(int numero);

    QLabel *lblSabiasQue, *lblTip;
    QPushButton *cmdAceptar, *cmdSiguiente, *cmdAnterior, *cmdAyuda;
    QCheckBox *chkVerCadaVez;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void aceptar();

    const Configuracion &m_config;
    Aplica m_aplica;
    HelpEngine &m_ayuda;
    int m_actual = 0;
};

/// Shows the tip of the day over \a principal, modeless, and keeps it in
/// \a abierto; when \a abierto holds one already it comes to the front instead.
frmTip *MuestraConsejo(QPointer<frmTip> &abierto, QWidget *principal, const Configuracion &config,
    frmTip::Aplica aplica, HelpEngine &ayuda);
