#include "logstatistics.h"

#include "logtext.h"

#include <QFile>

#include <limits>

namespace {

// Reads a fixed-width field as a decimal number after leading blanks.
// Anything else (no digit, a sign, a letter, a trailing blank) does not
// read cleanly: a call length is never negative and never partly legible.
bool ReadField(QStringView field, int &value)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ')
        ++i;
    if (i == field.size())
        return false;
    int result = 0;
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c.unicode() - u'0');
    }
    value = result;
    return true;
}

} // namespace

void LogStatisticsCounter::Add(QStringView line)
{
    // The length column: hours at 41-43 (41 is a blank below 100 hours),
    // ":" at 44, minutes at 45-46, ":" at 47, seconds at 48-49.
    if (line.size() < 49 || line[43] != u':' || line[46] != u':')
        return;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!ReadField(line.mid(40, 3), hours) || !ReadField(line.mid(44, 2), minutes)
        || !ReadField(line.mid(47, 2), seconds))
        return;
    const qint64 d = qint64(hours) * 3600 + minutes * 60 + seconds;
    ++m_sums.Calls;
    if (d > 3600)
        ++m_sums.LongCalls;
    if (d < 120)
        ++m_sums.ShortCalls;
    m_total += d;
}

TLogStatistics LogStatisticsCounter::Result() const
{
    TLogStatistics s = m_sums;
    s.TotalSeconds = qint32(qMin<qint64>(m_total, std::numeric_limits<qint32>::max()));
    s.AverageSeconds = s.Calls > 0 ? qint32(m_total / s.Calls) : 0;
    s.RestCalls = s.Calls - s.ShortCalls - s.LongCalls;
    return s;
}

TLogStatistics ComputeLogStatistics(const QStringList &lines)
{
    LogStatisticsCounter counter;
    for (const QString &line : lines)
        counter.Add(line);
    return counter.Result();
}

QStringList LoadLogLines(const QString &path)
{
    LogText log;
    log.Load(path);
    QStringList lines;
    lines.reserve(log.LineCount());
    for (qsizetype i = 0; i < log.LineCount(); ++i)
        lines << log.Line(i);
    return lines;
}
