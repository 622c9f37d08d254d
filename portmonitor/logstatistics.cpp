#include "logstatistics.h"

#include "cp1252.h"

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

TLogStatistics ComputeLogStatistics(const QStringList &lines)
{
    TLogStatistics s;
    qint64 total = 0;
    for (const QString &line : lines) {
        // The length column: hours at 41-43 (41 is a blank below 100 hours),
        // ":" at 44, minutes at 45-46, ":" at 47, seconds at 48-49.
        if (line.size() < 49 || line[43] != u':' || line[46] != u':')
            continue;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        const QStringView view(line);
        if (!ReadField(view.mid(40, 3), hours) || !ReadField(view.mid(44, 2), minutes)
            || !ReadField(view.mid(47, 2), seconds))
            continue;
        const qint64 d = qint64(hours) * 3600 + minutes * 60 + seconds;
        ++s.Calls;
        if (d > 3600)
            ++s.LongCalls;
        if (d < 120)
            ++s.ShortCalls;
        total += d;
    }
    s.TotalSeconds = qint32(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
    s.AverageSeconds = s.Calls > 0 ? qint32(total / s.Calls) : 0;
    s.RestCalls = s.Calls - s.ShortCalls - s.LongCalls;
    return s;
}

QStringList LoadLogLines(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        // NewOnly: never truncate a log that appeared in the meantime.
        QFile created(path);
        created.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = Cp1252::decode(file.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
