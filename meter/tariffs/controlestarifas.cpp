#include "tariffs/controlestarifas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

class FiltroNumeros : public QObject
{
public:
    explicit FiltroNumeros(QLineEdit *control)
        : QObject(control)
        , m_control(control)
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
};

} // namespace

void SoloNumeros(QLineEdit *control)
{
    control->installEventFilter(new FiltroNumeros(control));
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
