#include "monitor.h"

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kCaption = QStringLiteral(" Ovrel Port Monitor");
const QString kAll = QStringLiteral("All");

class SystemClock : public MonitorClock
{
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

// Views outside 0..3: the remainder of 4, or 0 when that is negative.
qint32 normalisedView(qint32 view)
{
    const qint32 v = view % 4;
    return v < 0 ? 0 : v;
}

// Milliseconds to whole seconds, halves to even.
qint32 roundedSeconds(qint64 ms)
{
    qint64 s = ms / 1000;
    qint64 r = ms % 1000;
    if (r < 0) {
        r += 1000;
        s -= 1;
    }
    if (r > 500 || (r == 500 && (s & 1)))
        ++s;
    return static_cast<qint32>(s);
}

} // namespace


Monitor::Monitor(const MonitorSetup &setup, QObject *parent)
    : QObject(parent)
    , m_files(setup.directory)
    , m_clock(setup.clock)
    , m_probe(setup.probe)
{
}

Monitor::~Monitor() = default;

void Monitor::SetWindow(MonitorWindow *window)
{
    m_window = window;
}

QDateTime Monitor::now() const
{
    static const SystemClock system;
    return (m_clock ? m_clock : &system)->Now();
}

bool Monitor::HasSetUpRights() const
{
    return Owner == kAll || UserName == Owner;
}

QString Monitor::PlatformUserName()
{
    const passwd *pw = getpwuid(geteuid());
    const QString name = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name).left(255) : QString();
    return name.isEmpty() ? QStringLiteral("Unkown") : name;
}

void Monitor::LoadMonitorSettings()
{
    QChar port;
    QString owner;
    if (!m_files.ReadSettings(&port, &owner)) {
        Port = u'1';
        Owner = kAll;
        SaveMonitorSettings();
        return;
    }
    Port = port;
    // A missing owner line would deny set-up to everybody, for good.
    Owner = owner.isEmpty() ? kAll : owner;
}

void Monitor::SaveMonitorSettings()
{
    m_files.WriteSettings(Port, Owner);
}

void Monitor::LoadCounters()
{
    LoadMonitorSettings();
    TPortCounters c;
    Counters = m_files.ReadCounters(Port, &c) ? c : TPortCounters();
    Counters.UpperView = normalisedView(Counters.UpperView);
    Counters.LowerView = normalisedView(Counters.LowerView);
    InUse = false;
    Current = 0;
    TotalBase = Counters.Total;
}

void Monitor::SaveCounters()
{
    m_files.WriteCounters(Port, Counters);
}

void Monitor::AppendLogPart(const QString &text, bool isEnd)
{
    // An end part whose start part is not in this file (a new log was started
    // during the call) still lands in its own columns.
    QString part = LineOpen ? text : QString(20, u' ') + text;
    if (isEnd)
        part += QStringLiteral("  ") + UserName.left(15);
    m_files.AppendLog(part, isEnd);
    if (isEnd)
        LineOpen = false;
    Q_EMIT logPartAppended();
}

bool Monitor::StartNewLog()
{
    const bool kept = m_files.StartNewLog();
    if (kept)
        LineOpen = false;
    Q_EMIT logPartAppended();
    return kept;
}

qint32 Monitor::todayBaseAfterMidnight(const QDateTime &t) const
{
    // Today counts only the part of a running call after midnight: the base
    // is minus the seconds the call ran before it (0 when idle).
    if (!InUse)
        return 0;
    return -qMax(0, roundedSeconds(StartTime.msecsTo(t.date().startOfDay())));
}

void Monitor::FormCreate()
{
    LoadCounters(); // reads Monitor.txt first
    // A start part left open by a program that was killed during a call is
    // closed here, so the next call gets a line of its own.
    m_files.CloseDanglingLine();
    if (m_window)
        m_window->MoveWindow(QPoint(Counters.Left, Counters.Top));
}

void Monitor::FormActivate()
{
    const qint32 today = DayNumberOf(now().date());
    if (today != Counters.DayNumber) {
        Counters.Today = 0;
        TodayBase = todayBaseAfterMidnight(now());
        Counters.DayNumber = today;
    }
    RefreshDisplays();
    IconPhase = 0;
    RecordWindowPosition();
    if (FirstActivation && Counters.StartMinimised == 1 && m_window)
        m_window->MinimiseApplication();
    FirstActivation = false;
}

void Monitor::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    RecordWindowPosition();
    SaveCounters();
    if (InUse)
        writeEndPart();
}

void Monitor::Timer1Timer()
{
    const bool busy = m_probe ? m_probe->ProbePort(Port) : false;
    if (!busy && InUse)
        EndCall();
    else if (busy && !InUse)
        StartCall();

    const QDateTime t = now();
    const qint32 today = DayNumberOf(t.date());
    if (today != Counters.DayNumber) {
        Counters.Today = 0;
        TodayBase = todayBaseAfterMidnight(t);
        Counters.DayNumber = today;
        RefreshDisplays();
        RecordWindowPosition();
        SaveCounters();
    }

    if (!InUse && IconPhase != 0) {
        IconPhase = 0;
        if (m_window)
            m_window->ShowIcon(MonitorIcon::Idle);
    }

    if (InUse) {
        // Elapsed real time, so a change to or from summer time mid-call
        // neither adds nor removes an hour.
        Current = roundedSeconds(StartTime.msecsTo(t));
        Counters.Total = TotalBase + Current;
        Counters.Today = TodayBase + Current;
        RefreshDisplays();
        Counters.Last = Current;
        IconPhase = ((Current % 3) + 3) % 3 + 1;
        if (IconPhase != PreviousIconPhase) {
            if (m_window)
                m_window->ShowIcon(IconPhase == 3 ? MonitorIcon::BusyB : MonitorIcon::BusyA);
            PreviousIconPhase = IconPhase;
        }
    }
}

void Monitor::Timer2Timer()
{
    RecordWindowPosition();
    SaveCounters();
}

void Monitor::StartCall()
{
    Counters.Calls += 1;
    const ClockTexts texts = FormatClockTexts(now());
    const QString part = QStringLiteral("  ") + Port + QStringLiteral("  ")
        + QString::number(Counters.Calls).rightJustified(4, u' ') + QStringLiteral("  ") + texts.Time;
    LineOpen = true;
    AppendLogPart(part, false);
    RecordWindowPosition();
    SaveCounters();
    InUse = true;
    StartTime = now();
    Counters.Last = 0;
    TodayBase = Counters.Today;
    Current = 0;
    if (m_window)
        m_window->ShowIcon(MonitorIcon::BusyA);
}

void Monitor::writeEndPart()
{
    const QString duration = FormatDuration(Counters.Last);
    const ClockTexts texts = FormatClockTexts(now());
    AppendLogPart(u' ' + texts.Time + u' ' + texts.Date + u' ' + duration, true);
}

void Monitor::EndCall()
{
    writeEndPart();
    RecordWindowPosition();
    SaveCounters();
    InUse = false;
    TotalBase = Counters.Total;
    if (m_window)
        m_window->ShowIcon(MonitorIcon::Idle);
    RefreshDisplays();
}

DisplayTexts Monitor::Displays() const
{
    struct View {
        QString name;
        qint32 seconds;
    };
    const auto view = [this](qint32 v) -> View {
        switch (v) {
        case ViewTotal:
            return { QStringLiteral("Total"), Counters.Total };
        case ViewToday:
            return { QStringLiteral("Today"), Counters.Today };
        case ViewCurrentLast:
            return InUse ? View { QStringLiteral("Current"), Current } : View { QStringLiteral("Last"), Counters.Last };
        default:
            return { QStringLiteral("Calls"), 0 };
        }
    };
    const auto title = [&](qint32 v) { return QStringLiteral(" [ ") + view(v).name + QStringLiteral(" ] "); };
    const auto counter = [&](qint32 v) {
        return v == ViewCalls ? QString(6, u' ') + QString::number(Counters.Calls)
                              : u' ' + FormatDuration(view(v).seconds) + u' ';
    };
    DisplayTexts d;
    d.Caption = kCaption;
    d.UpperTitle = title(Counters.UpperView);
    d.UpperCounter = counter(Counters.UpperView);
    d.LowerTitle = title(Counters.LowerView);
    d.LowerCounter = counter(Counters.LowerView);
    d.PortLabel = u'[' + QString(Port) + u']';
    d.ApplicationTitle = Counters.UpperView == ViewCalls
        ? QStringLiteral(" Num. Calls: ") + QString::number(Counters.Calls)
        : u' ' + view(Counters.UpperView).name + u':' + FormatDuration(view(Counters.UpperView).seconds);
    return d;
}

void Monitor::RefreshDisplays()
{
    if (m_window)
        m_window->ShowDisplays(Displays());
}

void Monitor::RecordWindowPosition()
{
    if (!m_window)
        return;
    const QPoint p = m_window->WindowPosition();
    Counters.Left = p.x();
    Counters.Top = p.y();
}

void Monitor::stepView(qint32 &view, int step)
{
    view = (view + step + 4) % 4;
    RefreshDisplays();
}

void Monitor::UpperViewNext()
{
    stepView(Counters.UpperView, +1);
}

void Monitor::UpperViewPrevious()
{
    stepView(Counters.UpperView, -1);
}

void Monitor::LowerViewNext()
{
    stepView(Counters.LowerView, +1);
}

void Monitor::LowerViewPrevious()
{
    stepView(Counters.LowerView, -1);
}

void Monitor::ChangePort(QChar port)
{
    RecordWindowPosition();
    SaveCounters();
    if (port == Port)
        return;
    if (InUse)
        writeEndPart(); // the line ends with the old port's digit at its start
    Port = port;
    SaveMonitorSettings();
    LoadCounters();
    if (m_window)
        m_window->MoveWindow(QPoint(Counters.Left, Counters.Top));
    SaveCounters();
    RefreshDisplays();
}

void Monitor::SetStartMinimised(bool ticked)
{
    Counters.StartMinimised = ticked ? 1 : 0;
    SaveCounters();
}

void Monitor::ShowViewInBoth(int view)
{
    Counters.UpperView = view;
    Counters.LowerView = view;
    RefreshDisplays();
}

void Monitor::SetDenySetUp(bool ticked)
{
    Owner = ticked ? UserName : kAll;
    SaveMonitorSettings();
}

void Monitor::Reset(const ResetBoxes &boxes, bool startMinimisedTicked)
{
    // The reload below ends the call in memory; its line is completed first
    // so the next call does not start on the same line.
    if (InUse)
        writeEndPart();
    TPortCounters &c = Counters;
    if (boxes.CurrentLast) {
        c.Last = 0;
        c.UpperView = ViewCurrentLast;
    }
    if (boxes.Today) {
        c.Today = 0;
        TodayBase = 0;
        c.UpperView = ViewToday;
    }
    if (boxes.NumCalls) {
        c.UpperView = ViewCalls;
        c.Calls = 0;
    }
    if (boxes.Total) {
        c.UpperView = ViewTotal;
        c.Total = 0;
    }
    if (boxes.FullReset) {
        c.UpperView = ViewTotal;
        c.Calls = 0;
        c.Last = 0;
        c.Today = 0;
        TodayBase = 0;
        c.Total = 0;
    }
    c.StartMinimised = startMinimisedTicked ? 1 : 3;
    SaveCounters();
    LoadCounters();
    if (m_window)
        m_window->MoveWindow(QPoint(Counters.Left, Counters.Top));
    RefreshDisplays();
}
