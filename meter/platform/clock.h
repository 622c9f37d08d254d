#pragma once

#include <QDateTime>
#include <QtGlobal>

/**
 * \brief Where the meter reads time: a millisecond tick counter for call
 * timing and the local date and time for bands and dates.
 *
 * The tick count wraps at 2^32 ms (about 49.7 days), so two tick counts are
 * only ever compared through their signed 32-bit difference (TicksEntre).
 */
class Clock
{
public:
    virtual ~Clock() = default;
    virtual quint32 tickCount() const = 0;
    virtual QDateTime now() const = 0;
};

/// Signed milliseconds from \a desde to \a hasta, correct across the wrap.
constexpr qint32 TicksEntre(quint32 desde, quint32 hasta)
{
    return static_cast<qint32>(hasta - desde);
}

/// The machine's monotonic clock and local time.
class SystemClock : public Clock
{
public:
    quint32 tickCount() const override;
    QDateTime now() const override;
};
