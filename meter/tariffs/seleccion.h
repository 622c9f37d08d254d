#pragma once

#include "tariffs/calculo.h"
#include "tariffs/tramo.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Clock;
class Prompter;
class Tarifas;

/**
 * \brief The band in force for the current connection's tariff and the
 * length of the next step.
 *
 * TramosTarifa() holds the bands of the current tariff for today's day
 * type; it chooses TramoActual(), the band in force, whose colours paint
 * the call clock and which the windows show. What a call is charged is not
 * decided here: the tariff calculator prices it from TarifaParaCalculo(),
 * read afresh when the call starts (a call that runs past midnight keeps
 * the day type of the day it started on, while the clock colours follow
 * the new day).
 *
 * The time of day is read from the Clock: t = hour * 3600 + minute * 60 +
 * second. A band covers t when Inicio <= t <= Final, and the first band that
 * covers it wins, so at a boundary second the band ending there is chosen.
 *
 * Nothing is stored; everything is rebuilt from the store after a restart.
 */
class SeleccionTramo
{
public:
    SeleccionTramo(Tarifas &tarifas, Clock &clock, Prompter &prompter);
    SeleccionTramo(const SeleccionTramo &) = delete;
    SeleccionTramo &operator=(const SeleccionTramo &) = delete;

    /**
     * Makes \a tarifa (the selected connection's tariff) the current tariff,
     * loads its bands for today's day type into TramosTarifa (through the
     * memo of Tarifas::LeeTramos) and, when that succeeds, chooses the band in
     * force with SetTramoActual(). The result is that of SetTramoActual(),
     * false when the bands could not be loaded. The connection selection
     * calls it whenever the current connection is selected or reloaded.
     */
    bool CargaTarifaConexion(const QString &tarifa);

    /**
     * The clock colouring path, run on every metering tick while the clock
     * is coloured by tariff: the current tariff's bands for today's day type
     * (answered by the memo, so no store access but once per date change),
     * then SetTramoActual(). The clock then takes TramoActual().ColorFondo
     * and TramoActual().ColorDigitos.
     *
     * With \a forzar the bands are read from the store again: after the
     * tariff editor has changed them, so that the band in force, the
     * initial steps of the next call and the clock colours follow at once.
     */
    bool RefrescaTramoActual(bool forzar = false);

    /**
     * Chooses the band of TramosTarifa that covers the present time and
     * copies it into TramoActual(). When the date changed since the last
     * choice the table is first reloaded for the new day type.
     *
     * When no band covers the present time (a gap between bands, or a last
     * band ending before 24:00) it returns false, leaves TramoActual() as it
     * was and shows "error en SetTramoActual". The message is shown once per
     * gap: not again while the time stays uncovered, however often this is
     * called, but again once a band has covered the time and a later call
     * falls in a gap once more.
     */
    bool SetTramoActual();

    /// The current tariff as plain values for the tariff calculator, its
    /// bands read afresh from the store: what a call started now is charged on.
    TarifaCalculo TarifaParaCalculo() const;

    /// The band in force as last chosen; a fresh Tramo before the first choice.
    const Tramo &TramoActual() const { return m_tramoActual; }
    /// The bands that choose TramoActual().
    const TablaTramos &TramosTarifa() const { return m_tramosTarifa; }
    /// The date on which SetTramoActual() last reloaded TramosTarifa; null before.
    QDate FechaTramos() const { return m_fechaTramos; }
    /// The tariff of the current connection; "" before the first selection.
    const QString &TarifaActual() const { return m_tarifa; }

    /// Seconds after midnight of a local time, 0 to 86399.
    static qint32 SegundoDelDia(const QDateTime &momento);

private:
    Tarifas &m_tarifas;
    Clock &m_clock;
    Prompter &m_prompter;

    QString m_tarifa;
    TablaTramos m_tramosTarifa;
    Tramo m_tramoActual;
    QDate m_fechaTramos;
    bool m_avisoHueco = false; // "error en SetTramoActual" shown for the present gap
};
