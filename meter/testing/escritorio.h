#pragma once

// The real telvora32 on a desktop of its own: Xvfb with openbox, a temporary
// home and store seeded with telvora-reg, a dial-up service that is
// installed but never dials, keys pressed as a user's keyboard would, and
// the program's trace of its window (telvora.principal).
//
// For the end-to-end tests. The test target defines TELVORA32, TELVORA_REG
// and XPULSA as the paths of those programs.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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

class EscritorioPrueba
{
public:
    EscritorioPrueba() = default;
    EscritorioPrueba(const EscritorioPrueba &) = delete;
    EscritorioPrueba &operator=(const EscritorioPrueba &) = delete;
    ~EscritorioPrueba()
    {
        for (QProcess *p : {&meter, &m_wm, &m_xvfb}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    /// The tool the desktop needs and this machine lacks; "" when none.
    static QString Falta()
    {
        for (const char *programa : {"Xvfb", "openbox", "xwininfo", "xdpyinfo", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
                return QLatin1String(programa);
        return {};
    }

    /// Starts the X server, on a display nobody uses, and the window manager.
    bool Abre()
    {
        int n = 120;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        m_display = ":" + QByteArray::number(n);
        m_xvfb.start(QStringLiteral("Xvfb"), {QString::fromLatin1(m_display), QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted() || !Espera([this] {
                QProcess info;
                info.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), QString::fromLatin1(m_display)});
                return info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
            }))
            return false;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_wm.setProcessEnvironment(e);
        m_wm.start(QStringLiteral("openbox"), {});
        if (!m_wm.waitForStarted())
            return false;
        QTest::qWait(500);
        return true;
    }

    QString Ruta(const QString &nombre) const { return m_dir.filePath(nombre); }
    QString Logs() const { return Ruta(QStringLiteral("logs")); }

    /// What the programs run with; \a extra is added on top.
    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("TELVORA_STORE"), Ruta(QStringLiteral("telvora.sqlite")));
        e.insert(QStringLiteral("HOME"), m_dir.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), Ruta(QStringLiteral(".config")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), Ruta(QStringLiteral(".local/share")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), Ruta(QStringLiteral("run")));
        e.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
        e.remove(QStringLiteral("LC_ALL"));
        e.insert(QStringLiteral("PATH"), Ruta(QStringLiteral("bin")) + QLatin1Char(':') + e.value(QStringLiteral("PATH")));
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvora.principal.debug=true"));
        for (const QString &k : extra.keys())
            e.insert(k, extra.value(k));
        return e;
    }
    QProcessEnvironment extra;

    /**
     * Seeds the store with the REGEDIT4 file \a reg, "@LOGS@" standing for
     * the temporary log folder and every billing period made long enough
     * that none rolls over whatever day the test runs, after Prepara(true).
     */
    bool Siembra(const QString &reg, const std::function<void(QByteArray &)> &cambia = {})
    {
        if (!Prepara(true))
            return false;
        QFile muestra(reg);
        if (!muestra.open(QIODevice::ReadOnly))
            return false;
        QByteArray contenido = muestra.readAll();
        contenido.replace("@LOGS@", Logs().toUtf8());
        contenido.replace("\"NumeroPeriodos\"=\"1\"", "\"NumeroPeriodos\"=\"999\"");
        if (cambia)
            cambia(contenido);
        QFile semilla(Ruta(QStringLiteral("semilla.reg")));
        if (!semilla.open(QIODevice::WriteOnly))
            return false;
        semilla.write(contenido);
        semilla.close();
        QProcess importa;
        importa.setProcessEnvironment(Entorno());
        importa.start(QStringLiteral(TELVORA_REG), {QStringLiteral("import"), semilla.fileName()});
        return importa.waitForFinished(10000) && importa.exitCode() == 0;
    }

    /// The runtime folder, and with \a conRas a dial-up service (pppd) that
    /// is installed but never dials; the store is left to the program.
    bool Prepara(bool conRas)
    {
        if (!QDir().mkpath(Ruta(QStringLiteral("run"))) || !QDir().mkpath(Ruta(QStringLiteral("bin"))))
            return false;
        QFile::setPermissions(Ruta(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!conRas)
            return true;
        QFile pppd(Ruta(QStringLiteral("bin/pppd")));
        if (!pppd.open(QIODevice::WriteOnly))
            return false;
        pppd.write("#!/bin/sh\nexit 4\n");
        pppd.close();
        return pppd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// The store (or one key of it, by its full path) as telvora-reg exports it.
    QString Exporta(const QString &clave = {}) const
    {
        QProcess reg;
        reg.setProcessEnvironment(Entorno());
        reg.start(QStringLiteral(TELVORA_REG), clave.isEmpty() ? QStringList{QStringLiteral("export")}
                                                                : QStringList{QStringLiteral("export"), clave});
        if (!reg.waitForFinished(10000) || reg.exitCode() != 0)
            return {};
        return QString::fromUtf8(reg.readAllStandardOutput());
    }
    /// One connection record's key exported.
    QString Conexion(const QString &nombre) const
    {
        return Exporta(QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\") + nombre);
    }

    /// Starts telvora32 as \a p, its trace gathered.
    bool Lanza(QProcess &p)
    {
        p.setProcessEnvironment(Entorno());
        p.setProcessChannelMode(QProcess::SeparateChannels);
        if (&p == &meter)
            QObject::connect(&meter, &QProcess::readyReadStandardError, &meter, [this] { m_traza += meter.readAllStandardError(); });
        p.start(QStringLiteral(TELVORA32), {});
        return p.waitForStarted();
    }
    bool Lanza() { return Lanza(meter); }
    /// The program under test.
    QProcess meter;
    QString Traza() const { return QString::fromUtf8(m_traza); }
    /// Where \a texto last stands in the trace; -1 when it does not.
    int Ultima(const QString &texto) const { return int(Traza().lastIndexOf(texto)); }

    /// Presses keys on the display, as the user's keyboard would.
    int Pulsa(const QStringList &teclas) const
    {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        p.start(QStringLiteral(XPULSA), teclas);
        return p.waitForFinished(5000) ? p.exitCode() : -1;
    }

    /// Top-level windows of telvora32 with the title \a titulo.
    int Ventanas(const QString &titulo) const
    {
        const QRegularExpression linea(
            QStringLiteral("\"%1\": \\(\"telvora32\" \"telvora32\"\\)").arg(QRegularExpression::escape(titulo)));
        return int(Arbol().count(linea));
    }
    /// True when the window manager has given the keyboard to a window of
    /// telvora32 titled \a titulo.
    bool Activa(const QString &titulo) const
    {
        const QRegularExpression linea(
            QStringLiteral("(0x[0-9a-f]+) \"%1\": \\(\"telvora32\" \"telvora32\"\\)").arg(QRegularExpression::escape(titulo)));
        QList<qulonglong> ventanas;
        for (QRegularExpressionMatchIterator i = linea.globalMatch(Arbol()); i.hasNext();)
            ventanas << i.next().captured(1).toULongLong(nullptr, 16);
        QProcess p;
        p.start(QStringLiteral("xprop"), {QStringLiteral("-display"), QString::fromLatin1(m_display), QStringLiteral("-root"),
                                             QStringLiteral("_NET_ACTIVE_WINDOW")});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            return false;
        const QString activa = QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char('#'), 1).trimmed();
        return ventanas.contains(activa.toULongLong(nullptr, 16));
    }
    /// Waits for the window titled \a titulo to have the keyboard.
    bool EsperaActiva(const QString &titulo) const
    {
        return Espera([&] { return Activa(titulo); });
    }

    /// The display's window tree, as xwininfo lists it.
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

private:
    QTemporaryDir m_dir;
    QByteArray m_display;
    QProcess m_xvfb, m_wm;
    QByteArray m_traza;
};
