#include "platform/clock.h"

#include <ctime>

quint32 SystemClock::tickCount() const
{
    // Milliseconds of the monotonic clock since boot, cut to 32 bits: the
    // count wraps at 2^32 ms when the machine's would, not 49 days after the
    // program started, and never jumps when the date or time is changed.
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<quint32>(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
