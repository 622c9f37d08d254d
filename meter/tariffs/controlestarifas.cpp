/*
 * Holds two helpers for number entry: a key filter that SoloNumeros hangs on a line edit, and a
 * vertical bar whose number grows upwards. The bar stores the negated number as its scroll value,
 * so code outside works with the number through Rango, PonNumero and Numero, and a value change
 * comes out as numeroCambiado with the sign turned back.
 */
#include "tariffs/controlestarifas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

class FiltroNumeros : public QObject
{
public:
    FiltroNumeros(QLineEdit *control, int maximo)
        : QObject(control)
        , m_control(control)
        , m_maximo(maximo)
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_control || e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString texto = k->text();
        if (texto.isEmpty() || texto.at(0).category() == QChar::Other_Control)
            return false;
        const QString separador = QLocale().decimalPoint();
        // Selected text is taken off because the key replaces it: with a limit of 5, "16,00" fully
        // selected counts as 0 and takes a digit, while unselected it counts as 5 and refuses one.
        // Control keys have returned earlier, so Backspace works in a full box.
        if (m_maximo > 0 && m_control->text().size() - m_control->selectedText().size() >= m_maximo) {
            QApplication::beep();
            return true;
        }
        if (texto.size() == 1 && texto.at(0) >= u'0' && texto.at(0) <= u'9')
            return false;
        if (texto == separador)
            return false;
        if ((k->modifiers() & Qt::KeypadModifier) && (texto == QLatin1String(".") || texto == QLatin1String(","))) {
            m_control->insert(separador);
            return true;
        }
        QApplication::beep();
        return true;
    }

private:
    QLineEdit *m_control;
    int m_maximo;
};

} // namespace

void SoloNumeros(QLineEdit *control, int maximo)
{
    control->installEventFilter(new FiltroNumeros(control, maximo));
}

BarraGiro::BarraGiro(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int v) { Q_EMIT numeroCambiado(-v); });
}

void BarraGiro::Rango(int minimo, int maximo)
{
    // The ends swap as they change sign: 1996 to 2050 becomes -2050 to -1996.
    setRange(-maximo, -minimo);
}

void BarraGiro::PonNumero(int numero)
{
    setValue(-qBound(Minimo(), numero, Maximo()));
}

bool BarraGiro::Flecha(int tecla)
{
    if (tecla == Qt::Key_Up) {
        if (Numero() < Maximo())
            PonNumero(Numero() + 1);
        return true;
    }
    if (tecla == Qt::Key_Down) {
        if (Numero() > Minimo())
            PonNumero(Numero() - 1);
        return true;
    }
    return false;
}
