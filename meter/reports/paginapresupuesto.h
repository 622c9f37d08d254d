#pragma once

#include "tariffs/presupuesto.h"

#include <QWidget>

class Clock;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class SemanaGrafico;

/**
 * \brief The reports window's "Presupuesto" page: for a call of a length
 * typed as 90s, 10m or 1h30m, started now or at a chosen moment, every
 * tariff's price side by side, cheapest first; below, the week at a
 * glance of one tariff for that length, with the holidays of the coming
 * weeks named. All prices come from the tariff calculator.
 */
class PaginaPresupuesto : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaPresupuesto(const Clock &clock, QWidget *parent = nullptr);

    /// The tariffs to compare, as the store has them now.
    void FijaTarifas(const QList<TarifaCalculo> &tarifas);
    /// Prices the call chosen again; a length that does not read says why.
    void Calcula();

    /// The comparison shown, cheapest first.
    const QList<PrecioTarifa> &Comparacion() const { return m_comparacion; }
    const SemanaTarifa &Semana() const { return m_semana; }

private:
    void CalculaSemana();

    const Clock &m_clock;
    QList<TarifaCalculo> m_tarifas;
    QList<PrecioTarifa> m_comparacion;
    SemanaTarifa m_semana;
    qint32 m_segundos = 600;
    QDateTime m_inicio;

    QLineEdit *txtDuracion;
    QRadioButton *optAhora;
    QRadioButton *optMomento;
    QDateTimeEdit *dtpMomento;
    QLabel *lblError;
    QTreeWidget *lvwPresupuesto;
    QComboBox *cboTarifaSemana;
    SemanaGrafico *grdSemana;
    QLabel *lblFestivos;
};
