#pragma once

#include "dialer/marcador.h"

#include <QDialog>

#include <functional>

class Clock;
class Medidor;
class ModemPort;
class PanelPresupuesto;
class Prompter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RegistroConexiones;
class Tarifas;

/// What the phone dialer needs of the rest of the program.
struct EntornoMarcador {
    RegistroConexiones &conexiones;
    Tarifas &tarifas;
    /// The settings in force, read.
    const Configuracion &config;
    /// The settings' door, which the dialing method chosen goes through.
    CambioConfiguracion CambiaConfiguracion;
    Prompter &prompter;
    const Clock &clock;
    ModemPort &modem;
    /// The metering engine that meters the call; null: nothing is metered.
    Medidor *medidor = nullptr;
    /// The main window: the dialer's owner, whose always-on-top state is
    /// set aside while the dialer is open; null when there is none.
    QWidget *Principal = nullptr;
    /// Refreshes the main window's row of the current connection.
    std::function<void()> RefrescaElemento;
    /// The quote of calls on the chosen tariff beneath the keypad.
    bool MuestraPresupuesto = true;
};

/**
 * \brief "Marcador": the number and tariff of the current voice connection,
 * a keypad and the dialing method; "&Marcar" dials and opens the talk
 * window (frmEstadoLlamada).
 *
 * The keypad types at the caret of the number box, replacing a selection;
 * its buttons take the focus only from the keyboard, so a click keeps the
 * caret and selection where they were.
 */
class frmMarcadorTelefono : public QDialog
{
    Q_OBJECT
public:
    explicit frmMarcadorTelefono(EntornoMarcador &entorno, QWidget *parent = nullptr);

    /// "&Marcar".
    void Marcar();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CreaControles();
    void Carga();
    void Tecla(int indice);
    /// The quote follows the tariff chosen.
    void Cotiza();
    /// The talk window; "&Hablar" starts metering the call.
    void Conversacion();

    EntornoMarcador &m_entorno;
    Marcador m_marcador;
    bool m_marcando = false;
    bool m_cerrado = false;

    QLabel *lblNumeroTelefono;
    QLineEdit *txtNumeroTelefono;
    QLabel *lblTarifa;
    QComboBox *cboTarifa;
    QPushButton *cmdMarcar;
    QPushButton *cmdNumero[12];
    QGroupBox *fraMarcarPor;
    QRadioButton *optMarcarPor[2];
    PanelPresupuesto *fraPresupuesto = nullptr;
};

/**
 * The dialer on the current voice connection, as a voice connection's
 * "Marcar" opens it: modal, centred on the screen, with the main window's
 * always-on-top state set aside meanwhile. When a call is being metered
 * once it has closed, the main window takes its presentation for a new
 * call (setting AlConectar). Always true.
 */
bool AbreMarcador(EntornoMarcador &entorno);
