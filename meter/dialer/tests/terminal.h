#pragma once

// A pseudo-terminal standing in for the modem's serial device: the program
// writes to its slave side (Ruta()), the test reads the master side and
// notes when each chunk arrived.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSocketNotifier>
#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <memory>

class Terminal
{
public:
    struct Llegada {
        qint64 ms; ///< since the terminal was made
        QByteArray bytes;
    };

    Terminal()
    {
        char nombre[256] = {};
        if (::openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0)
            return;
        m_ruta = QString::fromLocal8Bit(nombre);
        ::fcntl(m_maestro, F_SETFL, ::fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
        m_reloj.start();
        m_aviso = std::make_unique<QSocketNotifier>(m_maestro, QSocketNotifier::Read);
        QObject::connect(m_aviso.get(), &QSocketNotifier::activated, m_aviso.get(), [this] { Lee(); });
    }
    ~Terminal()
    {
        m_aviso.reset();
        // The slave stays open for the whole test, so that the terminal lives
        // on between the program's opens and closes.
        for (int fd : {m_esclavo, m_maestro})
            if (fd >= 0)
                ::close(fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool Valido() const { return !m_ruta.isEmpty(); }
    /// The device the program opens.
    QString Ruta() const { return m_ruta; }

    /// Everything the program wrote so far.
    QByteArray Leido()
    {
        Lee();
        QByteArray todo;
        for (const Llegada &l : std::as_const(m_llegadas))
            todo += l.bytes;
        return todo;
    }
    /// When the first byte of \a bytes arrived (ms), or -1 when it has not.
    qint64 Llegado(const QByteArray &bytes)
    {
        const qsizetype donde = Leido().indexOf(bytes);
        if (donde < 0)
            return -1;
        qsizetype fin = 0;
        for (const Llegada &l : std::as_const(m_llegadas)) {
            fin += l.bytes.size();
            if (donde < fin)
                return l.ms;
        }
        return -1;
    }

private:
    void Lee()
    {
        char b[512];
        for (;;) {
            const ssize_t n = ::read(m_maestro, b, sizeof b);
            if (n <= 0)
                break;
            m_llegadas << Llegada{m_reloj.elapsed(), QByteArray(b, n)};
        }
    }

    int m_maestro = -1;
    int m_esclavo = -1;
    QString m_ruta;
    QElapsedTimer m_reloj;
    std::unique_ptr<QSocketNotifier> m_aviso;
    QList<Llegada> m_llegadas;
};
