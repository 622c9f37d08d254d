#pragma once

#include <QScrollBar>

class QLineEdit;

/**
 * \brief Pieces the tariff editor and the band dialog both build.
 */

/**
 * Lets only digits, the locale's decimal separator and control keys into
 * \a control; any other key is refused with the system beep. The keypad's
 * decimal key types the locale's separator. With \a maximo above 0, a key
 * that would make the text longer than that is refused the same way
 * (the program's own texts may be longer, as "16,00" is for five).
 */
void SoloNumeros(QLineEdit *control, int maximo = 0);

/**
 * \brief A small vertical spinner bar whose up arrow raises its number, the
 * way the meter's number spinners turn. A QScrollBar lowers its value
 * upwards, so the bar holds the number negated.
 */
class BarraGiro : public QScrollBar
{
    Q_OBJECT
public:
    explicit BarraGiro(QWidget *parent = nullptr);

    void Rango(int minimo, int maximo);
    int Minimo() const { return -maximum(); }
    int Maximo() const { return -minimum(); }
    int Numero() const { return -value(); }
    /// Moves to \a numero, kept within the range.
    void PonNumero(int numero);
    /// The Up and Down keys of the box beside it: one more, one less, nothing
    /// at the ends. False for any other key.
    bool Flecha(int tecla);

Q_SIGNALS:
    void numeroCambiado(int numero);
};
