#pragma once

// A desktop of its own for the end-to-end tests of the real programs: an
// Xvfb display on a number nobody uses, with openbox as window manager, the
// top-level windows found by title, and keys pressed through xpulsa.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <functional>

/// Waits, letting events run, until \a condicion holds; false after \a ms.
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

class EscritorioX
{
public:
    ~EscritorioX() { Para(); }

    /// Starts a display of its own; "" when it runs, else why it cannot (a
    /// program missing), for QSKIP.
    QString Arranca()
    {
        for (const char *programa : {"Xvfb", "openbox", "xwininfo", "xdpyinfo", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
                return QStringLiteral("%1 is not installed (./test.sh installs it)").arg(QLatin1String(programa));
        // Xvfb takes a display number nobody uses and says which, so tests
        // running side by side never meet on one display.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted())
            return QStringLiteral("Xvfb does not start");
        if (!Espera([this] { return m_xvfb.canReadLine(); }))
            return QStringLiteral("Xvfb does not say its display");
        m_display = ':' + m_xvfb.readLine().trimmed();
        const bool listo = Espera([this] {
            QProcess p;
            p.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), QString::fromLatin1(m_display)});
            return p.waitForFinished(5000) && p.exitCode() == 0;
        });
        if (!listo)
            return QStringLiteral("Xvfb does not answer");
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_wm.setProcessEnvironment(e);
        m_wm.start(QStringLiteral("openbox"), {});
        if (!m_wm.waitForStarted())
            return QStringLiteral("openbox does not start");
        QTest::qWait(500);
        return QString();
    }

    /// Ends \a otros (the programs under test), then the window manager and the display.
    void Para(std::initializer_list<QProcess *> otros = {})
    {
        const auto termina = [](QProcess *p) {
            if (p->state() == QProcess::NotRunning)
                return;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        };
        for (QProcess *p : otros)
            termina(p);
        termina(&m_wm);
        termina(&m_xvfb);
    }

    QByteArray Display() const { return m_display; }

    /**
     * The environment of telvora32 on this display, with its store, home and
     * run-time folder in \a dir, a Spanish locale, and \a dir's "bin" first
     * on the PATH (where the tests put a pppd that is installed, so nothing
     * warns that it is not, but never dials).
     */
    QProcessEnvironment EntornoTelvora(const QString &dir) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("TELVORA_STORE"), dir + QStringLiteral("/telvora.sqlite"));
        e.insert(QStringLiteral("HOME"), dir);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/run"));
        e.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
        e.remove(QStringLiteral("LC_ALL"));
        e.insert(QStringLiteral("PATH"), dir + QStringLiteral("/bin:") + e.value(QStringLiteral("PATH")));
        return e;
    }

    /// Top-level windows of \a programa whose title is exactly \a titulo.
    int Ventanas(const QString &titulo, const QString &programa = QStringLiteral("telvora32")) const
    {
        const QString arbol = Arbol();
        const QRegularExpression linea(QStringLiteral("\"%1\": \\(\"%2\" \"%2\"\\)")
                                           .arg(QRegularExpression::escape(titulo), programa));
        return int(arbol.count(linea));
    }

    /// True when the window manager has given the keyboard to a window of
    /// \a programa titled \a titulo.
    bool Activa(const QString &titulo, const QString &programa = QStringLiteral("telvora32")) const
    {
        const QRegularExpression linea(QStringLiteral("(0x[0-9a-f]+) \"%1( \u2014 Telvora)?\": \\(\"%2\" \"%2\"\\)")
                                           .arg(QRegularExpression::escape(titulo), programa));
        QList<qulonglong> ventanas;
        for (auto m = linea.globalMatch(Arbol()); m.hasNext();)
            ventanas << m.next().captured(1).toULongLong(nullptr, 16);
        QProcess p;
        p.start(QStringLiteral("xprop"), {QStringLiteral("-display"), QString::fromLatin1(m_display),
                                             QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            return false;
        // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x400110"
        const QString activa = QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char('#'), 1).trimmed();
        return ventanas.contains(activa.toULongLong(nullptr, 16));
    }

    /// Titles of the top-level windows whose class (the second part of
    /// WM_CLASS, which menu entries name) is \a clase.
    QStringList Titulos(const QString &clase) const
    {
        const QRegularExpression linea(QStringLiteral("0x[0-9a-f]+ \"([^\"]*)\": \\(\"[^\"]*\" \"%1\"\\)")
                                           .arg(QRegularExpression::escape(clase)));
        QStringList titulos;
        for (auto m = linea.globalMatch(Arbol()); m.hasNext();)
            titulos << m.next().captured(1);
        return titulos;
    }

    /// Presses \a teclas on the display with \a xpulsa, in \a entorno; its exit code.
    static int Pulsa(const QString &xpulsa, const QProcessEnvironment &entorno, const QStringList &teclas)
    {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.start(xpulsa, teclas);
        return p.waitForFinished(5000) ? p.exitCode() : -1;
    }

private:
    /// The display's window tree as xwininfo prints it.
    QString Arbol() const
    {
        QProcess p;
        // The walk fails when a window goes away under it: read the tree again.
        for (int intento = 0; intento < 5; ++intento) {
            p.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), QString::fromLatin1(m_display),
                                                    QStringLiteral("-root"), QStringLiteral("-tree")});
            if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                break;
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QByteArray m_display;
    QProcess m_xvfb, m_wm;
};

/**
 * The meter's world in \a dir for an end-to-end test: its run-time folder, a
 * pppd in dir/bin that is installed (so nothing warns that it is not) but
 * never dials, and the store seeded through \a telvoraReg, run in \a entorno,
 * with the sample store \a muestra (its logs in dir/logs, billing periods
 * long enough that none rolls over whatever day the test runs) followed by
 * \a mas. Returns "" when all is ready, else what failed.
 */
inline QString PreparaMundoTelvora(const QString &dir, const QString &muestra, const QString &telvoraReg,
    const QProcessEnvironment &entorno, const QByteArray &mas = {})
{
    const QString run = dir + QStringLiteral("/run");
    if (!QDir().mkpath(run) || !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !QDir().mkpath(dir + QStringLiteral("/bin")))
        return QStringLiteral("cannot make the folders in ") + dir;
    QFile pppd(dir + QStringLiteral("/bin/pppd"));
    if (!pppd.open(QIODevice::WriteOnly) || pppd.write("#!/bin/sh\nexit 4\n") < 0)
        return QStringLiteral("cannot write ") + pppd.fileName();
    pppd.close();
    pppd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QFile f(muestra);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + muestra;
    QByteArray reg = f.readAll();
    reg.replace("@LOGS@", (dir + QStringLiteral("/logs")).toUtf8());
    reg.replace("\"NumeroPeriodos\"=\"1\"", "\"NumeroPeriodos\"=\"999\"");
    reg.append(mas);
    QProcess importa;
    importa.setProcessEnvironment(entorno);
    importa.setProcessChannelMode(QProcess::MergedChannels);
    importa.start(telvoraReg, {QStringLiteral("import"), QStringLiteral("-")});
    importa.write(reg);
    importa.closeWriteChannel();
    if (!importa.waitForFinished(10000) || importa.exitStatus() != QProcess::NormalExit || importa.exitCode() != 0)
        return QStringLiteral("telvora-reg import failed: ") + QString::fromUtf8(importa.readAll());
    return QString();
}

/// The store as `telvora-reg export [\a clave]` prints it, run through
/// \a telvoraReg in \a entorno; "" when the export fails.
inline QString ExportaAlmacen(const QString &telvoraReg, const QProcessEnvironment &entorno, const QString &clave = {})
{
    QProcess reg;
    reg.setProcessEnvironment(entorno);
    reg.start(telvoraReg, clave.isEmpty() ? QStringList{QStringLiteral("export")}
                                          : QStringList{QStringLiteral("export"), clave});
    if (!reg.waitForFinished(10000) || reg.exitCode() != 0)
        return {};
    return QString::fromUtf8(reg.readAllStandardOutput());
}
