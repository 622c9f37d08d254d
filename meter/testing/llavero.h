#pragma once

// A Secret Service of the tests' own: a private session bus with
// gnome-keyring on it, its login keyring created and unlocked, so the
// keyring client is tried against the real thing and never touches the
// user's keyring.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

class LlaveroPrivado
{
public:
    ~LlaveroPrivado() { Para(); }

    /// Starts the bus and the keyring, whose files go under \a carpeta;
    /// "" once the keyring answers on the bus, else why not (for QSKIP).
    QString Arranca(const QString &carpeta)
    {
        for (const char *p : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"})
            if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
                return QStringLiteral("%1 is not installed: no Secret Service to test against").arg(QLatin1String(p));
        m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(5000))
            return QStringLiteral("dbus-daemon does not start");
        m_direccion = m_bus.readLine().trimmed();
        if (m_direccion.isEmpty())
            return QStringLiteral("dbus-daemon does not say its address");

        QProcessEnvironment e = Entorno();
        e.insert(QStringLiteral("HOME"), carpeta);
        e.insert(QStringLiteral("XDG_DATA_HOME"), carpeta + QStringLiteral("/data"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta);
        m_llavero.setProcessEnvironment(e);
        // Creates and unlocks the login keyring with the password on its
        // input; the daemon it starts stays on the bus until the bus ends.
        m_llavero.start(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_llavero.waitForStarted())
            return QStringLiteral("gnome-keyring-daemon does not start");
        m_llavero.write("clave-del-llavero");
        m_llavero.closeWriteChannel();
        if (!m_llavero.waitForFinished(10000))
            return QStringLiteral("gnome-keyring-daemon does not unlock its keyring");

        // The Secret Service takes a moment to claim its name on the bus.
        QElapsedTimer t;
        t.start();
        while (!Responde()) {
            if (t.elapsed() > 10000)
                return QStringLiteral("the Secret Service does not answer on the private bus");
            QThread::msleep(100);
        }
        return {};
    }

    /// The private bus's address, for DBUS_SESSION_BUS_ADDRESS.
    QByteArray Direccion() const { return m_direccion; }

    /// The system environment with the private bus as the session bus.
    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(m_direccion));
        return e;
    }

    /// Ends the bus; the keyring daemon leaves with it.
    void Para()
    {
        for (QProcess *p : {&m_llavero, &m_bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
    }

private:
    bool Responde() const
    {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        p.start(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                QStringLiteral("string:org.freedesktop.secrets")});
        return p.waitForFinished(5000) && p.readAllStandardOutput().contains("boolean true");
    }

    QProcess m_bus, m_llavero;
    QByteArray m_direccion;
};
