#pragma once

#include "tariffs/presupuesto.h"

#include <QStringList>
#include <QWidget>

class Clock;
class QTimer;

/**
 * \brief "Presupuesto": what calls of 5, 10, 30 and 60 minutes would cost
 * if started now on a tariff, and, where a cheaper band starts within the
 * next day, from when and for how much; below, optionally, what the
 * connection's own calls have cost on average.
 *
 * The prices come from the tariff calculator through CalculaPresupuesto();
 * the panel works them out again when the band in force changes, and each
 * minute, since a call started a minute later may reach further into the
 * next band. It draws its small table itself, as one widget: it sits in
 * windows that must open at once (the dialer), and a grid of labels would
 * cost more than the window it is part of. Its texts are its tooltip and
 * its accessible description.
 */
class PanelPresupuesto : public QWidget
{
    Q_OBJECT
public:
    explicit PanelPresupuesto(const Clock &clock, QWidget *parent = nullptr);

    /// Quotes calls on \a tarifa with \a creditoS seconds of negotiation credit.
    void Muestra(const TarifaCalculo &tarifa, qint32 creditoS);
    /// Shows the averages of the connection's calls beneath the quote.
    void MuestraPromedio(const PromedioLlamadas &promedio);
    /// Works the quote out again for the clock's present moment.
    void Actualiza();

    /// The quote shown, one line per length ("10 min ahora: 1,32; ...").
    QStringList Lineas() const;
    /// The note beneath the quote: a tariff without bands for today, the averages.
    QStringList Notas() const { return m_notas; }
    const Presupuesto &Actual() const { return m_presupuesto; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void Mide();

    const Clock &m_clock;
    TarifaCalculo m_tarifa;
    qint32 m_credito = 0;
    Presupuesto m_presupuesto;
    /// The table as drawn: a header row, then one row per length, four columns.
    QList<QStringList> m_celdas;
    QStringList m_notas;
    QString m_nota;
    QString m_promedio;
    QList<int> m_anchos;
    QSize m_tamano;
    QTimer *m_reloj;
};
