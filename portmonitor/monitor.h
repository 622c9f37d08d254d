#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QString>

// The state of OvrelMon for the whole run: the counters of the watched port,
// the settings, the call in progress, and the operations on its files. One
// object, made in main() and shared by reference by every window. The windows
// forward what the user did to it; it reaches the main window only through
// MonitorWindow.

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

inline constexpr qint32 SecondsPerDay = 86400;

// Hours right-aligned in at least 3 characters, then ":MM:SS":
// 0 -> " 00:00:00", 5:07:09 -> " 05:07:09", 1234 h -> "1234:00:00".
QString FormatDuration(qint32 seconds);

// Days since 30 December 1899 (1 January 1997 is 35431).
qint32 DayNumberOf(const QDate &date);

// The three digit groups of a platform time or date text, each at least two
// digits, joined by separator; later groups and every other character are
// dropped ("9:05:07 PM" -> "09:05:07", "1/2/1997" -> "01/02/1997").
QString ClockGroups(const QString &platformText, QChar separator);

// The locale's long time and short date forms reduced to their numeric
// fields, in the locale's order, two digits each (a 12-hour clock keeps its
// hours and marker): "HH:mm:ss", "h:mm:ss AP", "dd/MM/yy", "MM/dd/yy".
// Names of months, days and zones, and four-digit years, would move the
// log's fixed columns.
QString TimeTextFormat(const QLocale &locale);
QString DateTextFormat(const QLocale &locale);

// The time text (with one trailing blank) and the date text of a log line
// part: ClockGroups of the locale's time and date in those forms.
struct ClockTexts {
    QString Time; // "14:03:22 "
    QString Date; // "21/12/97"
};
ClockTexts FormatClockTexts(const QDateTime &when, const QLocale &locale = QLocale());

enum class MonitorIcon { Idle, BusyA, BusyB };

// Everything the main window shows, as built by RefreshDisplays.
struct DisplayTexts {
    QString Caption; // " Ovrel Port Monitor"
    QString UpperTitle; // " [ Today ] "
    QString UpperCounter; // "  05:07:09 "
    QString LowerTitle;
    QString LowerCounter;
    QString PortLabel; // "[2]"
    QString ApplicationTitle; // what the taskbar shows while minimised
};

// What the monitor needs of its main window.
class MonitorWindow
{
public:
    virtual ~MonitorWindow() = default;
    virtual QPoint WindowPosition() const = 0; // x = Left, y = Top
    virtual void MoveWindow(QPoint topLeft) = 0;
    virtual void ShowDisplays(const DisplayTexts &texts) = 0;
    virtual void ShowIcon(MonitorIcon icon) = 0;
    virtual void MinimiseApplication() = 0;
};

// The local date and time; tests substitute a manual clock.
class MonitorClock
{
public:
    virtual ~MonitorClock() = default;
    virtual QDateTime Now() const = 0;
};

// Whether another program holds a port; the Linux one is LinuxPortProbe.
class PortProbe
{
public:
    virtual ~PortProbe() = default;
    // port is '1'..'4'; true when the port is in use.
    virtual bool ProbePort(QChar port) = 0;
};

// Which counters the set-up dialog's "&Go" resets.
struct ResetBoxes {
    bool CurrentLast = false;
    bool Today = false;
    bool NumCalls = false;
    bool Total = false;
    bool FullReset = false;
    bool any() const { return CurrentLast || Today || NumCalls || Total || FullReset; }
};

class Monitor : public QObject
{
    Q_OBJECT
public:
    explicit Monitor(QObject *parent = nullptr);
    ~Monitor() override;

    // Collaborators. Without a clock the system's local time is used; without
    // a probe every port reads free; without a window nothing is shown.
    void SetClock(MonitorClock *clock);
    void SetProbe(PortProbe *probe);
    void SetWindow(MonitorWindow *window);

    // The folder of the files: empty (the default) means the working directory.
    void SetDirectory(const QString &dir);
    QString Directory() const { return m_dir; }
    QString FilePath(const QString &bareName) const;
    QString LogFilePath() const { return FilePath(MonitorFiles::Log); }

    // --- state -----------------------------------------------------------
    TPortCounters Counters; // of the port in Port
    QChar Port = u'1'; // '1'..'4'
    QString Owner = QStringLiteral("All"); // "All" or the user who denied set-up to others
    QString UserName = QStringLiteral("Unkown"); // who runs the program
    bool InUse = false; // a call is in progress
    QDateTime StartTime; // local start of the call in progress
    qint32 Current = 0; // seconds of the call in progress
    qint32 TotalBase = 0;
    qint32 TodayBase = 0;
    bool LineOpen = false; // the log's last line holds a start part and no end part
    bool LogViewOpen = false; // the log window is open
    int IconPhase = 0;
    int PreviousIconPhase = 0;
    bool FirstActivation = true;

    // True when Owner is "All" or equals UserName exactly.
    bool HasSetUpRights() const;

    // The name of the user who runs the program, or "Unkown".
    static QString PlatformUserName();

    // --- files -----------------------------------------------------------
    void LoadMonitorSettings();
    void SaveMonitorSettings();
    // Loads Monitor.txt, then the counters of Port; ends with InUse false,
    // Current 0 and TotalBase = Total.
    void LoadCounters();
    void SaveCounters();
    // Appends a start part (no line end) or an end part (user name and CR LF
    // added) to Log.txt; then emits logPartAppended().
    void AppendLogPart(const QString &text, bool isEnd);
    // "New" of the log window: deletes Old.txt, renames Log.txt to Old.txt and
    // creates an empty Log.txt. Also clears LineOpen, so the end part of a
    // call in progress lands in the new log with its 20 leading spaces.
    // False when Log.txt existed and could not be renamed: it is then kept
    // as it is, not emptied, and LineOpen keeps its value.
    bool StartNewLog();

    // --- the watch and the main window's events -------------------------
    void FormCreate();
    void FormActivate();
    // Saves the counters and completes the line of a call in progress.
    // Runs once; later calls do nothing.
    void FormClose();
    void Timer1Timer(); // the watch tick, every second
    void Timer2Timer(); // the periodic save, every 15 seconds
    void StartCall();
    void EndCall();
    void RefreshDisplays();
    DisplayTexts Displays() const; // what RefreshDisplays shows
    void RecordWindowPosition(); // the window's Left and Top into Counters

    // The view buttons: the upper "<" and the lower ">" go to the next view.
    void UpperViewNext();
    void UpperViewPrevious();
    void LowerViewNext();
    void LowerViewPrevious();

    // --- set-up dialog ----------------------------------------------------
    // Watches another port; a call in progress gets its line completed first.
    void ChangePort(QChar port);
    void SetStartMinimised(bool ticked); // "Stars Minimized"
    void ShowViewInBoth(int view); // a reset box ticked shows its counter
    void SetDenySetUp(bool ticked); // "Deny Set Up Options to All Other Users"
    // The confirmed reset of "&Go". A call in progress gets its line
    // completed first, as a change of port does.
    void Reset(const ResetBoxes &boxes, bool startMinimisedTicked);

Q_SIGNALS:
    // After every part written to Log.txt, and after StartNewLog(): the log
    // window reloads when it is open.
    void logPartAppended();

private:
    QDateTime now() const;
    void writeEndPart(); // EndCall's steps 1 to 3
    void closeDanglingLine();
    void stepView(qint32 &view, int step); // views wrap: 3 + 1 is 0, 0 - 1 is 3
    qint32 todayBaseAfterMidnight(const QDateTime &t) const;
    void saveFile(const QString &bareName, const QStringList &lines);

    QString m_dir;
    MonitorClock *m_clock = nullptr;
    PortProbe *m_probe = nullptr;
    MonitorWindow *m_window = nullptr;
    bool m_closed = false;
};
