#pragma once

#include "platform/desktop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

struct xcb_connection_t;

/**
 * \brief The Linux desktop: programs start with QProcess::startDetached
 * (never through a shell), and their windows are found and driven over
 * X11 with xcb.
 *
 * A window belongs to a process when the X Resource extension names that
 * process as the window's client, or else when the window's _NET_WM_PID
 * says so; the process's children count as the process (a launcher that
 * starts the real program). The top-level windows are those the window
 * manager lists in _NET_CLIENT_LIST, in the order they were mapped (the
 * mapped children of the root without a window manager), less the dialogs
 * that belong to another window (WM_TRANSIENT_FOR).
 *
 * The window state is asked of the window manager once the window is
 * managed, as a pager would: iconify with WM_CHANGE_STATE, maximise with
 * _NET_WM_STATE, focus with _NET_ACTIVE_WINDOW. A close is the close box's
 * request, WM_DELETE_WINDOW through WM_PROTOCOLS, sent only to a window
 * that takes it.
 *
 * Without an X display (a Wayland session without Xwayland, say) programs
 * still start; their windows keep the state they open in and are not
 * closed.
 */
class LinuxDesktop : public QObject, public Desktop
{
    Q_OBJECT
public:
    /// Connects to X display \a display; empty: $DISPLAY.
    explicit LinuxDesktop(const QByteArray &display = {}, QObject *parent = nullptr);
    ~LinuxDesktop() override;

    qint64 Lanza(const QString &programa, const QStringList &argumentos, EstadoVentana estado) override;
    bool CierraVentana(qint64 pid) override;

    /// An X display is there to find windows on.
    bool ConVentanas() const { return m_x != nullptr; }
    /// The first top-level window of \a pid or of one of its children; 0 when none.
    quint32 VentanaDe(qint64 pid);
    /// How long a started program's window is waited for, in milliseconds.
    void EsperaVentana(int ms) { m_espera = ms; }

private:
    struct Pendiente {
        qint64 pid;
        EstadoVentana estado;
        QElapsedTimer desde;
    };
    void vigila();
    void aplicaEstado(quint32 ventana, EstadoVentana estado);
    void mensajeRaiz(quint32 ventana, quint32 tipo, const quint32 (&datos)[5]);
    QList<quint32> ventanasSuperiores();
    qint64 pidDe(quint32 ventana);
    bool tieneTransitoria(quint32 ventana);
    quint32 atomo(const char *nombre);
    QList<quint32> lista(quint32 ventana, quint32 propiedad, quint32 tipo);
    static QSet<qint64> familia(qint64 pid);
    /// Drops what the server sent unasked (errors of windows that went away).
    void descartaEventos();

    xcb_connection_t *m_x = nullptr;
    quint32 m_raiz = 0;
    bool m_conRes = false;
    int m_espera = 30000;
    QList<Pendiente> m_pendientes;
    QHash<QByteArray, quint32> m_atomos;
    QTimer m_vigia;
};
