#pragma once

#include "tariffs/presupuesto.h"

#include <QTableWidget>

/**
 * \brief The week at a glance as a coloured table: one row per day, one
 * column per hour, each cell what a call started at that full hour costs,
 * from green (the week's cheapest) to red (its dearest), the cheapest hours
 * in deep green. A holiday's row says so. It only shows a SemanaTarifa.
 */
class SemanaGrafico : public QTableWidget
{
    Q_OBJECT
public:
    explicit SemanaGrafico(QWidget *parent = nullptr);

    void Muestra(const SemanaTarifa &semana);

    QSize sizeHint() const override;
};
