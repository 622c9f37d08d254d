#pragma once

#include <QString>
#include <qnamespace.h>

#include <initializer_list>

class Clock;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

/**
 * \brief Small window helpers shared by the meter's dialogs.
 */

/// The frame of the meter's dialogs: a caption with the system menu and the
/// close box, nothing to minimise or maximise.
inline constexpr Qt::WindowFlags BordeDialogo = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

/// Waits until more than \a ms milliseconds have passed on \a reloj's tick
/// counter, letting window and timer events run meanwhile.
void EsperaMs(const Clock &reloj, int ms);

/// Selects the whole text of \a control, the cursor at its end.
void SeleccionaTodo(QLineEdit *control);

/// Makes \a control select its whole text each time it gets the focus, by
/// keyboard or by mouse, as the meter's dialogs do for every text box.
void SeleccionaTodoAlEntrar(QLineEdit *control);

/// Index of the first item of \a lista whose text equals \a texto; -1 if none.
int BuscaEnLista(const QComboBox *lista, const QString &texto);
int BuscaEnLista(const QListWidget *lista, const QString &texto);

/// Places \a ventana centred over \a sobre when that window is shown and not
/// minimised, otherwise centred on the screen; always kept on that screen.
void CentraVentana(QWidget *ventana, const QWidget *sobre = nullptr);

/// The part of the screen \a ventana is on (or the primary screen) that
/// windows may use: the screen less its panels and docks.
class QRect AreaDisponible(const QWidget *ventana);

/**
 * Keeps the whole of \a ventana, its frame included, inside the available
 * area of its screen: a window larger than that area shrinks to it (down to
 * its minimum size), then any edge that lies outside is moved in. A window
 * not yet shown has no frame: a title bar and thin borders are allowed for.
 */
void CabeEnPantalla(QWidget *ventana);

/**
 * \a contenido inside a frameless scroll area that asks for the whole size
 * of its content: a page shows in full where the screen has room and
 * scrolls where it has not.
 */
class QScrollArea *Desplazable(QWidget *contenido);

/// A dialog's row of buttons, kept to the right in the order given.
class QHBoxLayout *FilaBotones(std::initializer_list<QWidget *> botones);

/// Makes \a ventana stay on top of other windows, or not, without moving,
/// resizing or hiding it.
void SiempreEncima(QWidget *ventana, bool activo);

/// The hourglass pointer for as long as it lives.
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

/// Sets aside the always-on-top state of \a principal (null: none) for as
/// long as it lives, so a dialog opened meanwhile is never hidden under it.
class FueraDeEncima
{
public:
    explicit FueraDeEncima(QWidget *principal);
    ~FueraDeEncima();
    FueraDeEncima(const FueraDeEncima &) = delete;
    FueraDeEncima &operator=(const FueraDeEncima &) = delete;

private:
    QWidget *m_principal;
    bool m_encima;
};
