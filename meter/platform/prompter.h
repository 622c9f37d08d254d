#pragma once

#include <QString>

/**
 * \brief Every message box of the meter goes through this interface, so that
 * the logic never includes a window and tests can script the answers.
 */
class Prompter
{
public:
    enum Botones { BotonesOk, BotonesOkCancel, BotonesYesNo, BotonesYesNoCancel,
                   BotonesAbortRetryIgnore, BotonesRetryCancel };
    enum Icono { IconoNinguno, IconoCritico, IconoPregunta, IconoExclamacion, IconoInformacion };
    enum Respuesta { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    struct Mensaje {
        QString texto;
        QString titulo;                 ///< empty: the application's title
        Botones botones = BotonesOk;
        Icono icono = IconoNinguno;
        int botonPorDefecto = 0;        ///< index of the default button, from 0
        bool modalSistema = false;      ///< stays above every other window
        QString casilla;                ///< a check box under the text ("No volver a mostrar"); none when empty
        bool *casillaMarcada = nullptr; ///< where the box's state is left when it closes
    };

    virtual ~Prompter() = default;
    /// Shows the message and returns the button pressed. Closing the box
    /// without a button answers as RespuestaAlCerrar() says. Once
    /// FinPreguntas() was called no box is shown: that answer comes at once.
    virtual Respuesta Pregunta(const Mensaje &m) = 0;

    /// The answer of a box closed without a button: Cancel, else No, else
    /// Abort, else its only button.
    static Respuesta RespuestaAlCerrar(Botones b)
    {
        switch (b) {
        case BotonesOkCancel:
        case BotonesYesNoCancel:
        case BotonesRetryCancel: return Cancel;
        case BotonesYesNo: return No;
        case BotonesAbortRetryIgnore: return Abort;
        case BotonesOk: break;
        }
        return Ok;
    }

    /// The program is ending: from now on no box waits for the user, so
    /// nothing can hold the exit back.
    void FinPreguntas() { m_sinPreguntas = true; }
    bool PreguntasTerminadas() const { return m_sinPreguntas; }

    /// True while a box or any modal dialog of the meter is open; the metering
    /// tick holds back while it is.
    bool ModalAbierto() const { return m_modales > 0; }
    /// Dialogs that are not message boxes mark themselves open with this.
    void EntraModal() { ++m_modales; }
    void SaleModal() { if (m_modales > 0) --m_modales; }

private:
    int m_modales = 0;
    bool m_sinPreguntas = false;
};

/// Marks a modal dialog as open for as long as it lives.
class DialogoModal
{
public:
    explicit DialogoModal(Prompter &p) : m_p(p) { m_p.EntraModal(); }
    ~DialogoModal() { m_p.SaleModal(); }
    DialogoModal(const DialogoModal &) = delete;
    DialogoModal &operator=(const DialogoModal &) = delete;

private:
    Prompter &m_p;
};
