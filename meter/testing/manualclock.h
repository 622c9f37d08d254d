#pragma once

#include "platform/clock.h"

/// A clock that moves only when a test moves it: tick count and local time
/// advance together.
class ManualClock : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 1, 5), QTime(12, 0)),
                         quint32 tick = 1000)
        : m_now(start), m_tick(tick) {}

    quint32 tickCount() const override { return m_tick; }
    QDateTime now() const override { return m_now; }

    void advance(qint64 ms) { m_tick += static_cast<quint32>(ms); m_now = m_now.addMSecs(ms); }
    void setNow(const QDateTime &now) { m_now = now; }
    void setTick(quint32 tick) { m_tick = tick; }

private:
    QDateTime m_now;
    quint32 m_tick;
};
