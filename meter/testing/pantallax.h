#pragma once

// A private X display for the end-to-end tests: Xvfb with openbox on a
// display number nobody uses, the windows of telvora32 found by title, keys
// pressed as a user's keyboard would (xpulsa).

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>

/// Waits up to \a ms for \a condicion, letting events run.
inline bool Espera(const std::function<bool()> &condicion, int ms = 10000)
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

class PantallaX
{
public:
    PantallaX() = default;
    PantallaX(const PantallaX &) = delete;
    PantallaX &operator=(const PantallaX &) = delete;
    ~PantallaX() { Para(); }

    /// The programs a display needs, or "" when they are all there.
    static QString Falta()
    {
        for (const char *programa : {"Xvfb", "openbox", "xwininfo", "xdpyinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
                return QStringLiteral("%1 is not installed (./test.sh installs it)").arg(QLatin1String(programa));
        return {};
    }

    /// Starts Xvfb and openbox from display number \a desde on.
    bool Arranca(int desde)
    {
        int n = desde;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        m_display = ":" + QByteArray::number(n);
        m_xvfb.start(QStringLiteral("Xvfb"), {QString::fromLatin1(m_display), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted())
            return false;
        if (!Espera([this] {
                return QProcess::execute(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), Display()}) == 0;
            }))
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

    void Para()
    {
        for (QProcess *p : {&m_wm, &m_xvfb})
            Termina(*p);
    }

    /// Ends \a p politely, then for good.
    static void Termina(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    QString Display() const { return QString::fromLatin1(m_display); }

    /// Top-level windows of telvora32 titled \a titulo (dialogs may carry
    /// the program's name after their own title).
    int Ventanas(const QString &titulo) const
    {
        QProcess p;
        // The walk fails when a window goes away under it: read the tree again.
        for (int intento = 0; intento < 5; ++intento) {
            p.start(QStringLiteral("xwininfo"),
                {QStringLiteral("-display"), Display(), QStringLiteral("-root"), QStringLiteral("-tree")});
            if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                break;
        }
        const QString arbol = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression linea(QStringLiteral("\"%1( — Telvora)?\": \\(\"telvora32\" \"telvora32\"\\)")
                                           .arg(QRegularExpression::escape(titulo)));
        return int(arbol.count(linea));
    }

    /// Presses \a teclas (X keysym names) with \a xpulsa; its exit code.
    int Pulsa(const QString &xpulsa, const QStringList &teclas) const
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), Display());
        p.setProcessEnvironment(e);
        p.start(xpulsa, teclas);
        return p.waitForFinished(5000) ? p.exitCode() : -1;
    }

private:
    QByteArray m_display;
    QProcess m_xvfb, m_wm;
};
