#pragma once

#include "tariffs/calendariomes.h"

#include <QDialog>

class Prompter;
class QScrollBar;

/**
 * \brief The date picker: one month grid, a small scroll bar in its title
 * area that moves a month back or forward, "Aceptar" and "Cancelar".
 *
 * Page Up and Page Down move a month (a day missing from the target month
 * rolls over into the month after it: 31 January gives 3 March), the arrows
 * move a day or a week, a press picks a day and a double click accepts.
 */
class frmCal : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QDate Fecha READ Fecha WRITE setFecha)
public:
    explicit frmCal(QWidget *parent = nullptr);

    /// The picker's result: the date it was given until "Aceptar" is pressed.
    QDate Fecha() const { return m_resultado; }
    void setFecha(const QDate &fecha);

    /// The date shown and selected on the grid.
    QDate FechaMostrada() const { return m_vista->grid.fecha; }
    VistaMes *vista() const { return m_vista; }

    /// Moves the grid \a meses months (negative: back), keeping the day
    /// number and letting it roll over into the next month when missing.
    static QDate MueveMeses(const QDate &fecha, int meses);

    /// Shows the picker modally centred over \a sobre on \a fecha and returns
    /// the date chosen, or \a fecha when it is cancelled.
    static QDate EligeFecha(QWidget *sobre, const QDate &fecha, Prompter &prompter);

    /// Width in pixels of the window's raised border.
    static constexpr int AnchoBorde = 3;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Acepta();
    void Muestra(const QDate &fecha);

    VistaMes *m_vista;
    QScrollBar *m_barra;
    QDate m_resultado;
};
