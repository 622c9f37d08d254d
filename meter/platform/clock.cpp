#include "platform/clock.h"

SystemClock::SystemClock()
{
    m_timer.start();
}

quint32 SystemClock::tickCount() const
{
    // Start from the machine's boot-relative clock rather than 0 so that the
    // wrap at 2^32 ms happens when it would on the machine, not 49 days in.
    return static_cast<quint32>(m_timer.msecsSinceReference());
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
