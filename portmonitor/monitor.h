#pragma once

#include "clocktexts.h"
#include "monitorfiles.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QString>

// The state of OvrelMon for the whole run: the counters of the watched port,
// the settings, the call in progress, and the operations on its files. One
// object, made in main() and shared by reference by every window. The windows
// forward what the user did to it; it reaches the main window only through
// MonitorWindow.

inline constexpr qint32 SecondsPerDay = 86400;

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

// What the monitor works with for the whole run.
struct MonitorSetup {
    // The folder of the files: empty means the working directory.
    QString directory = {};
    // Without a clock the system's local time is used.
    MonitorClock *clock = nullptr;
    // Without a probe every port reads free.
    PortProbe *probe = nullptr;
};

class Monitor : public QObject
{
    Q_OBJECT
public:
    explicit Monitor(const MonitorSetup &setup = {}, QObject *parent = nullptr);
    ~Monitor() override;

    // The main window, made over the monitor, attaches itself here once it is
    // built and detaches before it goes; without one nothing is shown.
    void SetWindow(MonitorWindow *window);

    QString Directory() const { return m_files.Directory(); }
    QString FilePath(const QString &bareName) const { return m_files.FilePath(bareName); }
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
    void stepView(qint32 &view, int step); // views wrap: 3 + 1 is 0, 0 - 1 is 3
    qint32 todayBaseAfterMidnight(const QDateTime &t) const;

    MonitorFileStore m_files;
    MonitorClock *m_clock;
    PortProbe *m_probe;
    MonitorWindow *m_window = nullptr;
    bool m_closed = false;
};
