#include "logtext.h"

#include "cp1252.h"

#include <QFile>

#include <limits>

void LogText::Load(const QString &path)
{
    m_bytes.clear();
    m_starts.clear();
    m_longest = 0;
    QFile file(path);
    if (!file.exists()) {
        // NewOnly: never truncate a log that appeared in the meantime.
        QFile created(path);
        created.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        return;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() >= std::numeric_limits<quint32>::max())
        return;
    // Read into one buffer of the right size, with room for the window's
    // closing lines, so that the text is never copied.
    m_bytes.reserve(file.size() + 16);
    m_bytes.resize(file.size());
    const qint64 n = file.read(m_bytes.data(), m_bytes.size());
    m_bytes.resize(qMax<qint64>(n, 0));
    index(0);
}

void LogText::AddLine(const QString &line)
{
    // An unterminated last line stays a line of its own (it is indexed
    // already); a last CR becomes CR LF, so the new line cannot join it.
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n'))
        m_bytes += '\n';
    const qsizetype from = m_bytes.size();
    m_bytes += Cp1252::encode(line);
    m_bytes += '\n';
    index(from);
}

void LogText::index(qsizetype from)
{
    // Lines that began before `from` are indexed already.
    qsizetype start = from;
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    for (qsizetype i = from; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        m_starts.append(quint32(start));
        m_longest = qMax(m_longest, i - start);
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size) {
        m_starts.append(quint32(start));
        m_longest = qMax(m_longest, size - start);
    }
}

qsizetype LogText::lineLength(qsizetype index) const
{
    const qsizetype start = m_starts.at(index);
    qsizetype end = index + 1 < m_starts.size() ? qsizetype(m_starts.at(index + 1)) : m_bytes.size();
    // Leave the line end out: CR LF, LF or CR (a line holds neither).
    while (end > start && (m_bytes.at(end - 1) == '\n' || m_bytes.at(end - 1) == '\r'))
        --end;
    return end - start;
}

QString LogText::Line(qsizetype index) const
{
    if (index < 0 || index >= m_starts.size())
        return {};
    return Cp1252::decode(QByteArray::fromRawData(m_bytes.constData() + m_starts.at(index), lineLength(index)));
}

TLogStatistics LogText::Statistics() const
{
    LogStatisticsCounter counter;
    for (qsizetype i = 0; i < m_starts.size(); ++i)
        counter.Add(Line(i));
    return counter.Result();
}
