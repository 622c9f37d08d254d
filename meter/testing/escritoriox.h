#pragma once

// For the end-to-end tests that start the real programs: a private X server
// with a window manager, the windows on it, and the meter's usual world (a
// dial-up service that never dials, the sample store with its connections).

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <functional>

/// Waits, letting events run, until \a condicion holds; false after \a ms.
inline bool EsperaQue(const std::function<bool()> &condicion, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

/// Xvfb with openbox (so minimise and maximise really happen) on a display
/// nobody uses; both end with the object.
class EscritorioX
{
public:
    struct Ventana {
        QString nombre;
        QString instancia; ///< the first part of WM_CLASS
        QString clase;     ///< the second part, which menu entries name
    };

    /// The program the desktop needs and the machine lacks; empty when none.
    static QString Falta()
    {
        for (const char *programa : { "Xvfb", "openbox", "xwininfo", "xdpyinfo" })
            if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
                return QLatin1String(programa);
        return {};
    }

    ~EscritorioX()
    {
        for (QProcess *p : { &m_wm, &m_xvfb }) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    /// Starts both on the first free display from \a desde on.
    bool Inicia(int desde)
    {
        int n = desde;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        m_display = ':' + QByteArray::number(n);
        m_xvfb.start(QStringLiteral("Xvfb"), { Display(), QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        if (!m_xvfb.waitForStarted())
            return false;
        const bool listo = EsperaQue([this] {
            QProcess x;
            x.start(QStringLiteral("xdpyinfo"), { QStringLiteral("-display"), Display() });
            return x.waitForFinished(5000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
        });
        if (!listo)
            return false;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), Display());
        m_wm.setProcessEnvironment(e);
        m_wm.start(QStringLiteral("openbox"), {});
        if (!m_wm.waitForStarted())
            return false;
        QTest::qWait(500);
        return true;
    }

    /// The display's name, ":N".
    QString Display() const { return QString::fromLatin1(m_display); }

    /// Every window on the display that has a name and a class.
    QList<Ventana> Ventanas() const
    {
        QProcess p;
        // The walk fails when a window goes away under it: read the tree again.
        for (int intento = 0; intento < 5; ++intento) {
            p.start(QStringLiteral("xwininfo"), { QStringLiteral("-display"), Display(), QStringLiteral("-root"), QStringLiteral("-tree") });
            if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                break;
        }
        static const QRegularExpression linea(QStringLiteral("0x[0-9a-f]+ \"([^\"]*)\": \\(\"([^\"]*)\" \"([^\"]*)\"\\)"));
        QList<Ventana> ventanas;
        for (auto m = linea.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
            const auto v = m.next();
            ventanas.append({ v.captured(1), v.captured(2), v.captured(3) });
        }
        return ventanas;
    }

private:
    QByteArray m_display;
    QProcess m_xvfb, m_wm;
};

/// Writes \a bin/pppd: a dial-up service that is installed (so the meter does
/// not warn that it is missing) but never dials.
inline bool CreaPppdQueNoMarca(const QString &bin)
{
    QFile pppd(bin + QStringLiteral("/pppd"));
    if (!pppd.open(QIODevice::WriteOnly) || pppd.write("#!/bin/sh\nexit 4\n") < 0)
        return false;
    pppd.close();
    return pppd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

/// The REGEDIT4 sample store at \a muestra with its logs in \a logs and
/// billing periods long enough that none rolls over whatever day a test runs;
/// empty when it cannot be read.
inline QByteArray SemillaMuestra(const QString &muestra, const QString &logs)
{
    QFile f(muestra);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray reg = f.readAll();
    reg.replace("@LOGS@", logs.toUtf8());
    reg.replace("\"NumeroPeriodos\"=\"1\"", "\"NumeroPeriodos\"=\"999\"");
    return reg;
}
