#pragma once

#include "base/configuracion.h"
#include "platform/keyvaluestore.h"

#include <QDialog>

#include <functional>

class BarraGiro;
class MuestraReloj;
class Prompter;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ProgramasConexion;
class SoundPlayer;

/**
 * \brief What the options dialog needs of the rest of the program.
 */
struct EntornoOpciones {
    /// The settings in force; the dialog reads them here and never writes
    /// them itself.
    const Configuracion &config;
    /// The store of the program list.
    KeyValueStore &store;
    Prompter &prompter;
    /// Plays the chosen sounds on request.
    SoundPlayer &sonido;
    /// The door for changed settings: each change is handed over at once as
    /// a changed copy of \a config. Empty: the dialog only shows them.
    std::function<void(const Configuracion &)> AplicaConfiguracion = {};
    /// Opens a help topic by its context number; empty: no help offered.
    std::function<void(int)> Ayuda = {};
    /// The main window, whose always-on-top state is set aside while the
    /// dialog is open; null when there is none.
    QWidget *Principal = nullptr;
    /// The file picker (owner, starting path, filter type): the path chosen,
    /// or "" when cancelled. Empty: the meter's file picker.
    std::function<QString(QWidget *, const QString &, int)> EligeArchivo = {};
    /// The colour picker (owner, present colour, custom colours): the colour
    /// chosen, or the present one when cancelled. Empty: the meter's.
    std::function<quint32(QWidget *, quint32, QString &)> EligeColor = {};
    /// The program dialog (owner, program name or "" for a new one). Empty:
    /// the meter's program dialog.
    std::function<bool(QWidget *, const QString &)> EditaPrograma = {};
};

/**
 * Opens the options dialog modally over \a sobre, with the metering tick
 * held back and the main window off top meanwhile. When it closes, the
 * settings are applied once more so the clock takes its colours. False when
 * the settings' root key is not open.
 */
bool AbreOpciones(QWidget *sobre, EntornoOpciones &entorno);

/**
 * \brief The options dialog: the serial port, the call times, the sounds,
 * the editor and folders ("General"); the window states, the clock
 * colours, the programs started with a connection and the figures shown
 * while minimised ("Pantalla").
 *
 * Every control hands its change to the settings the moment it changes, so
 * the rest of the program follows at once (the main clock's colour changes
 * while the dialog is open). "Aceptar" keeps the changes; "Cancelar",
 * Escape and the close box put back the settings the dialog opened with.
 * The program list is written to the store at once by the program dialog
 * and the deletion, and is not put back.
 */
class frmOpciones : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpciones(EntornoOpciones &entorno, QWidget *parent = nullptr);

    /// The list of the programs started with a dial-up connection.
    ProgramasConexion &Programas() const { return *livProgramas; }
    /// The colour menu's commands.
    void ColorDigitos();
    void ColorFondo();

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CreaPaginaGeneral(QWidget *pagina);
    void CreaPaginaPantalla(QWidget *pagina);
    void Carga();
    /// Names the device behind COM\a puerto below the port choice, and
    /// says when it is missing or not the user's to open.
    void MuestraDispositivo(int puerto);
    void CambiaPagina(int indice);
    /// Hands the settings, changed by \a cambio, to the door.
    void Cambia(const std::function<void(Configuracion &)> &cambio);
    /// A number box with its spin bar from \a minimo to \a maximo; \a alCambiar
    /// stores the spin bar's value.
    QLineEdit *CajaNumero(const char *nombre, BarraGiro *&barra, int minimo, int maximo,
        const std::function<void(Configuracion &, int)> &alCambiar);
    void CambiaNumero(QLineEdit *caja, BarraGiro *barra, const std::function<void(Configuracion &, int)> &alCambiar);
    /// The "..." of \a caja: the picker with \a filtro; the folder boxes
    /// take the chosen file's folder.
    void EligeArchivo(QLineEdit *caja, int filtro, bool carpeta);
    void SaleCarpeta(QLineEdit *caja);
    void MuestraColores();
    void EligeColorReloj(bool fondo);

    EntornoOpciones &m_e;
    Configuracion m_instantanea;

    QTabWidget *tabOpciones;
    QWidget *picFondo[2];
    QRadioButton *optPuerto[4];
    QLabel *lblDispositivo = nullptr; ///< the device behind the chosen port
    QLineEdit *txtTiempoNegociacion, *txtTiempoDescartar, *txtMinutos;
    BarraGiro *vsTiempoNegociacion, *vsTiempoDescartar, *vsMinutos;
    QCheckBox *chkSonidoInicio, *chkSonidoFin, *chkAviso;
    QLineEdit *txtSonidoInicio, *txtSonidoFin, *txtSonidoAviso;
    QPushButton *cmdSonidoInicio, *cmdSonidoFin, *cmdSonidoAviso;
    QPushButton *cmdEscucharInicio, *cmdEscucharFin, *cmdEscucharAviso;
    QLineEdit *txtEditor, *txtHelpDir, *txtLogsDir;
    QPushButton *cmdEditor, *cmdHelpDir, *cmdLogsDir;
    QCheckBox *chkActLogsCadaPaso;
    QComboBox *cboWinEstadoInicial, *cboAlConectar;
    QCheckBox *chkBarraFlotanteAlMinimizar, *chkMostraTip, *chkColoresRelojSegunTarifa, *chkOcultaConectado;
    MuestraReloj *lblReloj;
    ProgramasConexion *livProgramas;
    QCheckBox *chkMuestraTiempo, *chkMuestraSigPaso, *chkMuestraPasos, *chkMuestraCoste, *chkMuestraTarifa,
        *chkMuestraConexion;
    QPushButton *cmdAceptar, *cmdCancelar, *cmdAyuda;
    QMenu *mnuColor;
    QAction *mnuColorDigitos, *mnuColorFondo;

    int m_tabIndex = 1;
    bool m_cargando = false;
    bool m_ocupado = false;
};
