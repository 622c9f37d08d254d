#include "monitorfiles.h"

#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The lines of a text file in the code page; false when it cannot be read.
bool readLines(const QString &path, QStringList *lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = Cp1252::decode(f.readAll());
    if (f.error() != QFile::NoError)
        return false;
    // An empty file has no lines at all, not one blank line.
    *lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines->removeLast();
    for (QString &l : *lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return true;
}

// A signed decimal number after leading blanks; the rest of the line is
// ignored. False when the line does not begin with one (or it overflows).
bool leadingNumber(const QString &line, qint32 *value)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < line.size() && (line.at(i) == u'-' || line.at(i) == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < line.size() && line.at(i) >= u'0' && line.at(i) <= u'9')
        ++i;
    if (i == digits)
        return false;
    bool ok = false;
    const int v = line.mid(start, i - start).toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

} // namespace

QString MonitorFiles::Counters(QChar port)
{
    return QStringLiteral("Tiempo") + port + QStringLiteral(".txt");
}

MonitorFileStore::MonitorFileStore(const QString &dir)
    : m_dir(dir)
{
}

QString MonitorFileStore::FilePath(const QString &bareName) const
{
    return m_dir.isEmpty() ? bareName : QDir(m_dir).filePath(bareName);
}

void MonitorFileStore::saveFile(const QString &bareName, const QStringList &lines) const
{
    // Written beside and renamed over the old file, so a crash leaves either
    // the old or the new content, never half of it.
    QSaveFile f(FilePath(bareName));
    // In a folder where only the file itself may be written, write it in place.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += Cp1252::encode(l) + "\r\n";
    f.write(bytes);
    f.commit();
}

bool MonitorFileStore::ReadSettings(QChar *port, QString *owner) const
{
    QStringList lines;
    const bool read = readLines(FilePath(MonitorFiles::Settings), &lines);
    const QString first = lines.value(0);
    const QChar p = first.isEmpty() ? QChar() : first.at(0);
    if (!read || p < u'1' || p > u'4')
        return false;
    *port = p;
    *owner = lines.value(1);
    return true;
}

void MonitorFileStore::WriteSettings(QChar port, const QString &owner) const
{
    saveFile(MonitorFiles::Settings, { QString(port), owner });
}

bool MonitorFileStore::ReadCounters(QChar port, TPortCounters *counters) const
{
    TPortCounters &c = *counters;
    qint32 *fields[] = { &c.Total, &c.Today, &c.Last, &c.DayNumber, &c.UpperView,
        &c.LowerView, &c.Top, &c.Left, &c.Calls, &c.StartMinimised };
    QStringList lines;
    bool good = readLines(FilePath(MonitorFiles::Counters(port)), &lines);
    for (int i = 0; good && i < 10; ++i) {
        if (i >= lines.size())
            *fields[i] = 0;
        else
            good = leadingNumber(lines.at(i), fields[i]);
    }
    return good;
}

void MonitorFileStore::WriteCounters(QChar port, const TPortCounters &c) const
{
    QStringList lines;
    for (qint32 v : { c.Total, c.Today, c.Last, c.DayNumber, c.UpperView, c.LowerView, c.Top, c.Left,
             c.Calls, c.StartMinimised })
        lines.append(QString::number(v));
    saveFile(MonitorFiles::Counters(port), lines);
}

void MonitorFileStore::AppendLog(const QString &part, bool lineEnd) const
{
    QFile f(FilePath(MonitorFiles::Log));
    // Append creates the file when it is missing. A log that exists but cannot
    // be opened is left as it is rather than emptied.
    if (f.open(QIODevice::Append)) {
        f.write(Cp1252::encode(part));
        if (lineEnd)
            f.write("\r\n");
        f.close();
    }
}

bool MonitorFileStore::StartNewLog() const
{
    QFile::remove(FilePath(MonitorFiles::OldLog));
    const QString log = FilePath(MonitorFiles::Log);
    const bool kept = !QFile::exists(log) || QFile::rename(log, FilePath(MonitorFiles::OldLog));
    // A log that could not be kept as Old.txt is not emptied.
    if (kept) {
        QFile f(log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    }
    return kept;
}

void MonitorFileStore::CloseDanglingLine() const
{
    QFile f(FilePath(MonitorFiles::Log));
    if (!f.exists() || !f.open(QIODevice::ReadWrite) || f.size() == 0)
        return;
    f.seek(f.size() - 1);
    if (f.read(1) != "\n") {
        f.seek(f.size());
        f.write("\r\n");
    }
}
