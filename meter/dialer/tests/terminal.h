#pragma once

// A pseudo-terminal standing in for the modem's serial device: the program
// writes to its slave side (Ruta()), the test reads the master side. A
// thread of its own reads, so each chunk is timed when it arrives, whatever
// the test is doing meanwhile.

#include "dialer/marcador.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

/// The bytes of these command lines, one after the other, as the modem gets them.
inline QByteArray Lineas(std::initializer_list<const char *> ordenes)
{
    QByteArray b;
    for (const char *o : ordenes)
        b += Marcador::LineaOrden(o);
    return b;
}

class Terminal
{
public:
    Terminal()
    {
        char nombre[256] = {};
        if (::openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0)
            return;
        m_ruta = QString::fromLocal8Bit(nombre);
        m_reloj.start();
        m_lector = std::thread([this] { Lee(); });
    }
    ~Terminal()
    {
        m_fin = true;
        if (m_lector.joinable())
            m_lector.join();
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
        const std::lock_guard<std::mutex> cierre(m_mutex);
        QByteArray todo;
        for (const Llegada &l : std::as_const(m_llegadas))
            todo += l.bytes;
        return todo;
    }
    /// When the first byte of \a bytes arrived (ms since the terminal was
    /// made), or -1 when it has not.
    qint64 Llegado(const QByteArray &bytes)
    {
        const qsizetype donde = Leido().indexOf(bytes);
        if (donde < 0)
            return -1;
        const std::lock_guard<std::mutex> cierre(m_mutex);
        qsizetype fin = 0;
        for (const Llegada &l : std::as_const(m_llegadas)) {
            fin += l.bytes.size();
            if (donde < fin)
                return l.ms;
        }
        return -1;
    }

private:
    struct Llegada {
        qint64 ms;
        QByteArray bytes;
    };

    void Lee()
    {
        char b[512];
        while (!m_fin) {
            pollfd p{m_maestro, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            const ssize_t n = ::read(m_maestro, b, sizeof b);
            if (n <= 0)
                continue;
            const std::lock_guard<std::mutex> cierre(m_mutex);
            m_llegadas << Llegada{m_reloj.elapsed(), QByteArray(b, n)};
        }
    }

    int m_maestro = -1;
    int m_esclavo = -1;
    QString m_ruta;
    QElapsedTimer m_reloj;
    std::thread m_lector;
    std::atomic<bool> m_fin = false;
    std::mutex m_mutex;
    QList<Llegada> m_llegadas;
};
