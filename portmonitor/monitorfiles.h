#pragma once

#include <QString>

// OvrelMon's files and their forms: the settings file, the counters file of
// each port and the log, read and written in the code page with CR LF.

// What a counter display shows.
enum TCounterView : int {
    ViewTotal = 0,
    ViewToday = 1,
    ViewCurrentLast = 2, // "Current" during a call, "Last" otherwise
    ViewCalls = 3,
};

// The counters of one port, as its counters file holds them (ten lines in
// the order of the fields). The defaults are those taken when the file
// cannot be read.
struct TPortCounters {
    qint32 Total = 0; // seconds
    qint32 Today = 0; // seconds
    qint32 Last = 0; // seconds of the call in progress, or of the last one
    qint32 DayNumber = 0; // the day Today belongs to, days since 30 Dec 1899
    qint32 UpperView = ViewToday;
    qint32 LowerView = ViewCurrentLast;
    qint32 Top = 10; // main window position, pixels
    qint32 Left = 10;
    qint32 Calls = 0;
    qint32 StartMinimised = 1; // 1: minimise at start; anything else: do not

    bool operator==(const TPortCounters &) const = default;
};

// Bare names of the files, all in the working directory (or Monitor::Directory()).
namespace MonitorFiles {
inline const QString Settings = QStringLiteral("Monitor.txt");
inline const QString Log = QStringLiteral("Log.txt");
inline const QString OldLog = QStringLiteral("Old.txt");
// "Tiempo" + port digit + ".txt"
QString Counters(QChar port);
} // namespace MonitorFiles

// The files in one folder: reads them (false when a file is missing or
// not in its form) and writes them whole (a rewrite) or by appending (the
// log). The folder is the working directory when none is given.
class MonitorFileStore
{
public:
    explicit MonitorFileStore(const QString &dir = {});

    QString Directory() const { return m_dir; }
    QString FilePath(const QString &bareName) const;

    // Monitor.txt: the port watched ('1'..'4') and the owner line as it
    // stands (empty when missing). False when it cannot be read or names no port.
    bool ReadSettings(QChar *port, QString *owner) const;
    void WriteSettings(QChar port, const QString &owner) const;
    // The ten lines of the port's counters file; missing lines read as 0.
    // False when it cannot be read or a line does not begin with a number.
    bool ReadCounters(QChar port, TPortCounters *counters) const;
    void WriteCounters(QChar port, const TPortCounters &counters) const;

    // Appends \a part to Log.txt (created when missing), with CR LF when
    // \a lineEnd. A log that exists but cannot be opened is left as it is.
    void AppendLog(const QString &part, bool lineEnd) const;
    // Deletes Old.txt, renames Log.txt to Old.txt and creates an empty
    // Log.txt. False when Log.txt existed and could not be renamed: it is
    // then kept as it is, not emptied.
    bool StartNewLog() const;
    // Ends the log's last line with CR LF when it has no line end.
    void CloseDanglingLine() const;

private:
    void saveFile(const QString &bareName, const QStringList &lines) const;

    QString m_dir;
};
