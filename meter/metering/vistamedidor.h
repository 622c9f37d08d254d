#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

/**
 * \brief What the metering engine needs of the main window.
 *
 * The engine decides what is shown and when; the window only shows it. The
 * main window implements this interface, a test implements it with a
 * recorder. Every call comes on the user-interface thread, from the
 * metering tick or from a command handler the window forwarded. The engine
 * writes a text only when it changed, so an implementation can write
 * straight to its widgets.
 *
 * Colours are 0x00BBGGRR values. Lights are 0 (at rest), 1 (dialing) and
 * 2 (call metered): pictures imgBola and imgSemaforo of the window.
 */
class VistaMedidor
{
public:
    /// The controls whose state the engine sets, named after the widgets.
    enum class Control {
        cmdInicio, ///< start/stop button
        cboConexiones, ///< connection combo box
        BotonOpciones, ///< toolbar button 2
        BotonModoATR, ///< toolbar button 6 (pressed in dial-up networking mode)
        BotonModoBBS, ///< toolbar button 7 (pressed in modem carrier mode)
        BotonModoManual, ///< toolbar button 8 (pressed in manual mode)
        BotonPropiedades, ///< toolbar button 10
        mnuConfiguracion, ///< "&Configuración..."
        mnuTarifas, ///< "&Tarifas..."
        mnuModo, ///< "&Modo" submenu of "&Opciones"
        mnuModoATR, ///< "&Acceso telefónico a redes"
        mnuModoBBS, ///< "&BBS"
        mnuModoManual, ///< "&Manual"
        mnuDeshabilitar, ///< "&Deshabilitar" of "&Opciones"
        mnuMiniIconoModo, ///< tray menu "Modo"
        mnuMiniIconoModoATR, ///< tray menu "Acceso telefonico a redes"
        mnuMiniIconoModoBBS, ///< tray menu "BBS"
        mnuMiniIconoModoManual, ///< tray menu "Manual"
        mnuMiniIconoDeshabilitar, ///< tray menu "Deshabilitar"
    };

    /// Columns of the connection list the engine writes, by position.
    enum class Columna { Gasto = 1, Tiempo = 2, Llamadas = 3, Ultima = 4 };

    /// Picture of the tray icon: a light, or the sign shown while metering
    /// is switched off (imgProhibidoCP).
    static constexpr int ImagenProhibido = -1;

    virtual ~VistaMedidor() = default;

    // --- Metering timer ------------------------------------------------------
    /// Starts or stops the 500 ms timer that calls Medidor::Tick().
    virtual void TemporizadorMedicion(bool enMarcha) = 0;
    /// Lets pending window events run (while a long backlog of steps is
    /// charged, and once a dial-up call is connected). The engine never
    /// lets a tick run inside another.
    virtual void ProcesaEventos() { QCoreApplication::processEvents(); }

    // --- Status bar and floating bar ----------------------------------------
    /// Status panel 1 (time to the next step), 2 (steps), 3 (cost) or 4 (tariff).
    virtual void PanelEstado(int panel, const QString &texto) = 0;
    /// Status panel 5: the call-state light.
    virtual void LuzEstado(int luz) = 0;
    virtual bool BarraFlotanteVisible() const = 0;
    /// Floating bar panel "SigPaso", "Pasos" or "Coste".
    virtual void PanelBarraFlotante(const QString &clave, const QString &texto) = 0;
    /// Floating bar panel "Bola".
    virtual void LuzBarraFlotante(int luz) = 0;
    virtual void CierraBarraFlotante() = 0;

    // --- Window and tray -----------------------------------------------------
    virtual bool VentanaVisible() const = 0;
    virtual bool VentanaMinimizada() const = 0;
    /// Brings the main window up as the tray menu's "Abrir Telvora" does.
    virtual void AbreVentana() = 0;
    virtual void MinimizaVentana() = 0;
    virtual void CaptionVentana(const QString &texto) = 0;
    /// The window icon: the program's (metering on) or the disabled one.
    virtual void IconoVentana(bool medicionHabilitada) = 0;
    virtual bool BandejaActiva() const = 0;
    virtual void TooltipBandeja(const QString &texto) = 0;
    /// A light (0 to 2) or ImagenProhibido.
    virtual void ImagenBandeja(int imagen) = 0;
    /// Hourglass pointer on or off.
    virtual void CursorEspera(bool espera) { Q_UNUSED(espera); }

    // --- Controls ------------------------------------------------------------
    virtual void HabilitaControl(Control control, bool habilitado) = 0;
    /// Toolbar buttons: pressed; menu entries: checked.
    virtual void MarcaControl(Control control, bool marcado) = 0;
    /// Caption of the start button or of a menu entry.
    virtual void TextoControl(Control control, const QString &texto) = 0;

    // --- Connection list -----------------------------------------------------
    /// Writes one cell of the row keyed \a clave (a connection name,
    /// "Telvora" or "Hoy"); a row that is not there is left alone.
    virtual void CeldaLista(const QString &clave, Columna columna, const QString &texto) = 0;
    /// Finds the row whose text is \a nombre; when found selects it, scrolls
    /// it into view, selects the name in cboConexiones and returns the
    /// row's "Tarifa" column.
    virtual std::optional<QString> SeleccionaFila(const QString &nombre) = 0;
    /// Key of the selected row ("" when none): a connection name, "NC",
    /// "Telvora" or "Hoy".
    virtual QString ClaveFilaSeleccionada() const = 0;
    /// Rebuilds the list and the combo box from the store.
    virtual void ActualizaListaConexiones() = 0;

    // --- Other windows -------------------------------------------------------
    /// Opens the new-connection wizard, modally.
    virtual void AbreAsistenteConexiones() = 0;
    /// Starts a call on the current connection by its kind, as
    /// RegistroConexiones::ConectaConexion() does: dials a dial-up entry,
    /// opens the voice dialer, or starts metering at once.
    virtual void ConectaConexion() = 0;
    /// Starts the programs to be launched once a dial-up call is up.
    virtual void LanzaProgramas() = 0;
};
