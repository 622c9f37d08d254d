#pragma once

// Test doubles for the watch: a clock moved by hand, a port whose state the
// test sets, a main window that records what it was told, and scripted
// message boxes.

#include "monitor.h"
#include "prompter.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A temporary working folder with byte-exact reads and writes of its files.
class TestFolder : public QTemporaryDir
{
public:
    QByteArray read(const QString &name) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

class ManualClock : public MonitorClock
{
public:
    explicit ManualClock(QDateTime start)
        : m_now(std::move(start))
    {
    }
    QDateTime Now() const override { return m_now; }
    void setNow(const QDateTime &t) { m_now = t; }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

class FakeProbe : public PortProbe
{
public:
    bool busy = false;
    QList<QChar> probed;
    bool ProbePort(QChar port) override
    {
        probed.append(port);
        return busy;
    }
};

class RecorderWindow : public MonitorWindow
{
public:
    QPoint position { 10, 10 };
    QList<QPoint> moves;
    DisplayTexts last;
    int displays = 0;
    QList<MonitorIcon> icons;
    int minimised = 0;

    QPoint WindowPosition() const override { return position; }
    void MoveWindow(QPoint p) override
    {
        position = p;
        moves.append(p);
    }
    void ShowDisplays(const DisplayTexts &t) override
    {
        last = t;
        ++displays;
    }
    void ShowIcon(MonitorIcon i) override { icons.append(i); }
    void MinimiseApplication() override { ++minimised; }
};

// Answers from a list (else the first button offered) and records each text;
// `whileOpen` runs as if the box were open, for what the timers do meanwhile.
class ScriptedPrompter : public Prompter
{
public:
    QStringList asked;
    QList<Kind> kinds;
    QList<Button> answers;
    std::function<void()> whileOpen;

    Button Ask(const QString &text, Kind kind, int buttons) override
    {
        asked.append(text);
        kinds.append(kind);
        if (whileOpen)
            whileOpen();
        if (!answers.isEmpty())
            return answers.takeFirst();
        for (Button b : { Yes, No, Ok, Cancel }) {
            if (buttons & b)
                return b;
        }
        return Cancel;
    }
};

// n watch ticks, one second apart.
inline void runTicks(Monitor &monitor, ManualClock &clock, int n)
{
    for (int i = 0; i < n; ++i) {
        monitor.Timer1Timer();
        clock.advance(1);
    }
}

// The folder the watch tests start from: COM2 watched by everybody's leave;
// its counters at Total 1000, Today 600, Last 0 on day 46377 (21/12/2026),
// views Today over Last, window at (40, 30), 4 calls, not minimised.
inline bool seedPort2(const TestFolder &folder)
{
    return folder.write(QStringLiteral("Monitor.txt"), "2\r\nAll\r\n")
        && folder.write(QStringLiteral("Tiempo2.txt"), "1000\r\n600\r\n0\r\n46377\r\n1\r\n2\r\n30\r\n40\r\n4\r\n0\r\n");
}
