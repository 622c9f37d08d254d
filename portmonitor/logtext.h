#pragma once

#include "logstatistics.h"

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * \brief A log's text as the log window shows it, held as the file's own
 * bytes with an index of where each line starts.
 *
 * One byte a character (Windows-1252), so a large log takes little more
 * memory than its file; a line is decoded only when it is asked for. Lines
 * split as a text view splits them: at CR LF, LF or CR, an unterminated
 * last line being a line of its own.
 */
class LogText
{
public:
    /// Reads the log at \a path. A missing file is created empty; a file
    /// that exists but cannot be read is left as it is and gives no lines.
    void Load(const QString &path);

    /// Adds a line at the end, as the log window adds its closing lines.
    void AddLine(const QString &line);

    qsizetype LineCount() const { return m_starts.size(); }
    QString Line(qsizetype index) const;
    /// Characters in the longest line.
    qsizetype LongestLine() const { return m_longest; }

    /// The statistics of the lines, the added ones included.
    TLogStatistics Statistics() const;

private:
    void index(qsizetype from);
    qsizetype lineLength(qsizetype index) const;

    QByteArray m_bytes;
    QList<quint32> m_starts; // where each line begins in m_bytes
    qsizetype m_longest = 0;
};
