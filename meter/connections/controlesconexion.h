#pragma once

#include <QPixmap>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWidget;

/**
 * \brief Pieces the connection dialog and the wizard both build.
 */

/// The picture of a connection kind, \a lado pixels square; null for an unknown kind.
QPixmap ImagenTipoConexion(int tipo, int lado = 32);

/// A label with text number \a texto, named \a nombre, whose mnemonic focuses \a control.
QLabel *Etiqueta(int texto, QWidget *control, QWidget *padre, const char *nombre);

/**
 * The scroll bar of the number of billing periods: 999 at its top, 1 at
 * its bottom, so that its up arrow adds one. It holds the number negated;
 * NumeroPeriodosDeBarra() and PonNumeroPeriodos() translate.
 */
QScrollBar *CreaBarraPeriodos(QWidget *padre);
int NumeroPeriodosDeBarra(const QScrollBar *barra);
/// Shows \a numero on the bar, kept within 1 to 999.
void PonNumeroPeriodos(QScrollBar *barra, int numero);
/// The Up and Down keys of the number box: one more, one less. False for other keys.
bool FlechaNumeroPeriodos(QScrollBar *barra, int tecla);

/// The billing period and log controls both windows show, named as the
/// windows name them, with the rows that keep each box beside its button.
struct ControlesPeriodo {
    QLineEdit *txtPeriodoInicio; ///< read-only, set from the calendar
    QToolButton *imgCalendario;
    QLineEdit *txtNumeroPeriodos; ///< read-only, set from the scroll bar
    QScrollBar *vsNumeroPeriodos;
    QComboBox *cboPeriodoDuracion; ///< the five units
    QLineEdit *txtFicheroLog;
    QPushButton *cmdFicheroLog; ///< "..."
    QHBoxLayout *filaInicio; ///< start box and calendar
    QHBoxLayout *filaNumero; ///< number box and its scroll bar
    QHBoxLayout *filaLog; ///< log box and "..."
};
ControlesPeriodo CreaControlesPeriodo(QWidget *padre);
/// The width of the start and number rows, box and button: the unit list
/// that goes under them takes it too, so the three end together.
int AnchoFilaPeriodo(const ControlesPeriodo &c);
