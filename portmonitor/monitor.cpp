#include "monitor.h"

#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

QString MonitorFiles::Counters(QChar port)
{
    return QStringLiteral("Tiempo") + port + QStringLiteral(".txt");
}

QString FormatDuration(qint32 seconds)
{
    const qint32 h = seconds / 3600;
    const qint32 m = (seconds % 3600) / 60;
    const qint32 s = seconds % 60;
    return QString::number(h).rightJustified(2, u'0').rightJustified(3, u' ') + u':'
        + QString::number(m).rightJustified(2, u'0') + u':' + QString::number(s).rightJustified(2, u'0');
}

qint32 DayNumberOf(const QDate &date)
{
    return static_cast<qint32>(QDate(1899, 12, 30).daysTo(date));
}

QString ClockGroups(const QString &platformText, QChar separator)
{
    QStringList groups;
    QString group;
    const QString text = platformText + u'/';
    for (const QChar c : text) {
        if (c.isDigit()) {
            // Digits of any script are written as ASCII, so the log stays in the code page.
            group.append(QChar(u'0' + c.digitValue()));
            continue;
        }
        if (groups.size() < 3)
            groups.append(group.size() < 2 ? u'0' + group : group); // an empty group gives "0"
        group.clear();
    }
    while (groups.size() < 3)
        groups.append(QStringLiteral("00"));
    return groups.join(separator);
}

namespace {

// The fields of a locale's date or time format in their order, without its
// literal text: {'h', 'm', 's'} or {'d', 'M', 'y'}. Names of days and time
// zones are left out.
QList<QChar> formatFields(const QString &format, const QString &wanted)
{
    QList<QChar> fields;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') { // quoted literal text
            const qsizetype end = format.indexOf(u'\'', i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        const QChar field = c == u'H' ? u'h' : c;
        const bool dayName = field == u'd' && run > 2;
        if (wanted.contains(field) && !dayName && !fields.contains(field))
            fields.append(field);
        i += run;
    }
    return fields;
}

} // namespace

QString TimeTextFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    const QList<QChar> fields = formatFields(format, QStringLiteral("hms"));
    if (fields.size() != 3)
        return QStringLiteral("HH:mm:ss");
    // A 12-hour clock stays one: its marker is dropped from the text later.
    const bool twelve = format.contains(u'a', Qt::CaseInsensitive);
    QStringList parts;
    for (QChar f : fields)
        parts.append(f == u'h' ? (twelve ? QStringLiteral("h") : QStringLiteral("H")) : QString(2, f));
    return parts.join(u':') + (twelve ? QStringLiteral(" AP") : QString());
}

QString DateTextFormat(const QLocale &locale)
{
    const QList<QChar> fields = formatFields(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    if (fields.size() != 3)
        return QStringLiteral("dd/MM/yy");
    QStringList parts;
    for (QChar f : fields)
        parts.append(QString(2, f));
    return parts.join(u'/');
}

ClockTexts FormatClockTexts(const QDateTime &when, const QLocale &locale)
{
    return {
        ClockGroups(locale.toString(when.time(), TimeTextFormat(locale)), u':') + u' ',
        ClockGroups(locale.toString(when.date(), DateTextFormat(locale)), u'/'),
    };
}

Monitor::Monitor(QObject *parent)
    : QObject(parent)
{
}

Monitor::~Monitor() = default;

void Monitor::SetClock(MonitorClock *clock)
{
    m_clock = clock;
}

void Monitor::SetProbe(PortProbe *probe)
{
    m_probe = probe;
}

void Monitor::SetWindow(MonitorWindow *window)
{
    m_window = window;
}

void Monitor::SetDirectory(const QString &dir)
{
    m_dir = dir;
}

QString Monitor::FilePath(const QString &bareName) const
{
    return m_dir.isEmpty() ? bareName : QDir(m_dir).filePath(bareName);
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

void Monitor::saveFile(const QString &bareName, const QStringList &lines)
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

void Monitor::LoadMonitorSettings()
{
    QStringList lines;
    const bool read = readLines(FilePath(MonitorFiles::Settings), &lines);
    const QString first = lines.value(0);
    const QChar port = first.isEmpty() ? QChar() : first.at(0);
    if (!read || port < u'1' || port > u'4') {
        Port = u'1';
        Owner = kAll;
        SaveMonitorSettings();
        return;
    }
    Port = port;
    // A missing owner line would deny set-up to everybody, for good.
    Owner = lines.value(1).isEmpty() ? kAll : lines.value(1);
}

void Monitor::SaveMonitorSettings()
{
    saveFile(MonitorFiles::Settings, { QString(Port), Owner });
}

void Monitor::LoadCounters()
{
    LoadMonitorSettings();
    TPortCounters c;
    qint32 *fields[] = { &c.Total, &c.Today, &c.Last, &c.DayNumber, &c.UpperView,
        &c.LowerView, &c.Top, &c.Left, &c.Calls, &c.StartMinimised };
    QStringList lines;
    bool good = readLines(FilePath(MonitorFiles::Counters(Port)), &lines);
    for (int i = 0; good && i < 10; ++i) {
        if (i >= lines.size())
            *fields[i] = 0;
        else
            good = leadingNumber(lines.at(i), fields[i]);
    }
    Counters = good ? c : TPortCounters();
    Counters.UpperView = normalisedView(Counters.UpperView);
    Counters.LowerView = normalisedView(Counters.LowerView);
    InUse = false;
    Current = 0;
    TotalBase = Counters.Total;
}

void Monitor::SaveCounters()
{
    const TPortCounters &c = Counters;
    QStringList lines;
    for (qint32 v : { c.Total, c.Today, c.Last, c.DayNumber, c.UpperView, c.LowerView, c.Top, c.Left,
             c.Calls, c.StartMinimised })
        lines.append(QString::number(v));
    saveFile(MonitorFiles::Counters(Port), lines);
}

void Monitor::AppendLogPart(const QString &text, bool isEnd)
{
    // An end part whose start part is not in this file (a new log was started
    // during the call) still lands in its own columns.
    QString part = LineOpen ? text : QString(20, u' ') + text;
    if (isEnd)
        part += QStringLiteral("  ") + UserName.left(15);
    QFile f(LogFilePath());
    // Append creates the file when it is missing. A log that exists but cannot
    // be opened is left as it is rather than emptied.
    if (f.open(QIODevice::Append)) {
        f.write(Cp1252::encode(part));
        if (isEnd)
            f.write("\r\n");
        f.close();
    }
    if (isEnd)
        LineOpen = false;
    Q_EMIT logPartAppended();
}

bool Monitor::StartNewLog()
{
    QFile::remove(FilePath(MonitorFiles::OldLog));
    const QString log = LogFilePath();
    const bool kept = !QFile::exists(log) || QFile::rename(log, FilePath(MonitorFiles::OldLog));
    // A log that could not be kept as Old.txt is not emptied.
    if (kept) {
        QFile f(log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
        LineOpen = false;
    }
    Q_EMIT logPartAppended();
    return kept;
}

void Monitor::closeDanglingLine()
{
    QFile f(LogFilePath());
    if (!f.exists() || !f.open(QIODevice::ReadWrite) || f.size() == 0)
        return;
    f.seek(f.size() - 1);
    if (f.read(1) != "\n") {
        f.seek(f.size());
        f.write("\r\n");
    }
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
    closeDanglingLine();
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
