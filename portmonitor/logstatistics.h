#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

/**
 * \brief The summary of the calls in a log.
 */
struct TLogStatistics
{
    qint32 Calls = 0;          ///< lines whose call length reads cleanly
    qint32 ShortCalls = 0;     ///< calls shorter than 120 seconds
    qint32 LongCalls = 0;      ///< calls longer than 3600 seconds
    qint32 RestCalls = 0;      ///< Calls - ShortCalls - LongCalls
    qint32 TotalSeconds = 0;   ///< sum of the call lengths
    qint32 AverageSeconds = 0; ///< TotalSeconds div Calls, 0 without calls

    bool operator==(const TLogStatistics &) const = default;
};

/**
 * Summarises the lines of a log. A line counts as a call when its length
 * column (positions 41-49, counting from 1, colons at 44 and 47) holds
 * three fields that each read cleanly as a decimal number after leading
 * blanks; any other line (an unfinished call, a header, a damaged line) is
 * skipped entirely, so it adds nothing to any figure.
 */
TLogStatistics ComputeLogStatistics(const QStringList &lines);

/**
 * \brief Adds up TLogStatistics one line at a time, for logs read in pieces.
 */
class LogStatisticsCounter
{
public:
    void Add(QStringView line);
    TLogStatistics Result() const;

private:
    TLogStatistics m_sums; // Calls, ShortCalls, LongCalls
    qint64 m_total = 0;
};

/**
 * The lines of the log file at \a path, split as a text view splits them
 * (at CR LF, LF or CR; an unterminated last line is a line of its own),
 * decoded from Windows-1252. A missing file is created empty. A file that
 * exists but cannot be read is left as it is and gives no lines.
 */
QStringList LoadLogLines(const QString &path);

