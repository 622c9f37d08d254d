/*
 * Starts programs detached and then acts on their windows over an X connection. Lanza queues each
 * started process in m_pendientes; a 250 ms timer looks for its window, applies the wanted state
 * once and drops the entry, or gives up after m_espera. CierraVentana uses the same search from
 * process id to window and then sends a close request. Without an X connection m_x stays null:
 * programs still start, but no window is sought.
 */
#include "platform/linuxdesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of a reply that xcb allocated with malloc. A failed request gives null, which
// the holder accepts, so callers test it before use.
template <typename T>
Respuesta<T> Toma(T *r)
{
    return Respuesta<T>(r, &std::free);
}

constexpr quint32 EstadoIconico = 3; // IconicState of WM_CHANGE_STATE
constexpr quint32 AnadeEstado = 1;   // _NET_WM_STATE_ADD
constexpr quint32 FuenteUsuario = 2; // the request comes from the user's own list, as a pager's would

} // namespace

LinuxDesktop::LinuxDesktop(const QByteArray &display, QObject *parent)
    : QObject(parent)
{
    const QByteArray nombre = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (!nombre.isEmpty()) {
        int pantalla = 0;
        m_x = xcb_connect(nombre.constData(), &pantalla);
        // xcb_connect does not return null on failure: only this check tells, and even a failed
        // connection has to be released with xcb_disconnect.
        if (xcb_connection_has_error(m_x)) {
            xcb_disconnect(m_x);
            m_x = nullptr;
        }
        if (m_x) {
            xcb_screen_iterator_t i = xcb_setup_roots_iterator(xcb_get_setup(m_x));
            // Steps to the screen the display name asks for: with ":0.1" pantalla is 1, so one
            // step is taken.
            for (; i.rem && pantalla > 0; --pantalla)
                xcb_screen_next(&i);
            m_raiz = i.rem ? i.data->root : 0;
            const xcb_query_extension_reply_t *res = xcb_get_extension_data(m_x, &xcb_res_id);
            m_conRes = res && res->present;
        }
    }
    m_vigia.setInterval(250);
    connect(&m_vigia, &QTimer::timeout, this, &LinuxDesktop::vigila);
}

LinuxDesktop::~LinuxDesktop()
{
    if (m_x)
        xcb_disconnect(m_x);
}

qint64 LinuxDesktop::Lanza(const QString &programa, const QStringList &argumentos, EstadoVentana estado)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, argumentos, QString(), &pid))
        return 0;
    if (m_x && pid > 0) {
        Pendiente p{pid, estado, {}};
        p.desde.start();
        m_pendientes.append(p);
        if (!m_vigia.isActive())
            m_vigia.start();
    }
    return pid;
}

bool LinuxDesktop::CierraVentana(qint64 pid)
{
    const quint32 ventana = VentanaDe(pid);
    if (!ventana)
        return false;
    // Only a window that takes the close box's request is asked; anything
    // else would mean killing the client.
    const quint32 protocolos = atomo("WM_PROTOCOLS");
    const quint32 borrar = atomo("WM_DELETE_WINDOW");
    if (!lista(ventana, protocolos, XCB_ATOM_ATOM).contains(borrar))
        return false;
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = ventana;
    e.type = protocolos;
    e.data.data32[0] = borrar;
    e.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(m_x, 0, ventana, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    xcb_flush(m_x);
    return true;
}

// Searches in two passes: first for a window of pid itself, then for one of any descendant, so a
// script that starts the real program is matched too. If process 100 started 120 and both have
// windows, the one of 100 wins wherever it stands in the list. Windows transient for another, such
// as dialogs, are left out.
quint32 LinuxDesktop::VentanaDe(qint64 pid)
{
    if (!m_x || pid <= 0)
        return 0;
    QList<QPair<quint32, qint64>> ventanas;
    for (const quint32 v : ventanasSuperiores()) {
        // An unknown owner gives 0, which cannot match: pid is above 0 here, and so are its
        // descendants.
        if (!tieneTransitoria(v))
            ventanas.append({v, pidDe(v)});
    }
    for (const auto &[v, suyo] : std::as_const(ventanas))
        if (suyo == pid) {
            descartaEventos();
            return v;
        }
    // Only then the children, which costs a look through /proc.
    descartaEventos();
    const QSet<qint64> suyos = familia(pid);
    for (const auto &[v, suyo] : std::as_const(ventanas))
        if (suyos.contains(suyo))
            return v;
    return 0;
}

void LinuxDesktop::vigila()
{
    // The index advances only past an entry that stays. After removing entry 0, the former entry 1
    // stands at 0 and is looked at next.
    for (int i = 0; i < m_pendientes.size();) {
        const Pendiente &p = m_pendientes.at(i);
        const quint32 v = VentanaDe(p.pid);
        if (v) {
            aplicaEstado(v, p.estado);
            m_pendientes.removeAt(i);
        } else if (p.desde.elapsed() > m_espera) {
            m_pendientes.removeAt(i); // no window came: nothing to arrange
        } else {
            ++i;
        }
    }
    if (m_pendientes.isEmpty())
        m_vigia.stop();
}

void LinuxDesktop::aplicaEstado(quint32 ventana, EstadoVentana estado)
{
    if (estado == VentanaMinimizada) {
        // Activating it would bring it back up: an iconified window only iconifies.
        mensajeRaiz(ventana, atomo("WM_CHANGE_STATE"), {EstadoIconico, 0, 0, 0, 0});
    } else {
        if (estado == VentanaMaximizada)
            mensajeRaiz(ventana, atomo("_NET_WM_STATE"),
                {AnadeEstado, atomo("_NET_WM_STATE_MAXIMIZED_VERT"), atomo("_NET_WM_STATE_MAXIMIZED_HORZ"),
                    FuenteUsuario, 0});
        mensajeRaiz(ventana, atomo("_NET_ACTIVE_WINDOW"), {FuenteUsuario, XCB_CURRENT_TIME, 0, 0, 0});
    }
    xcb_flush(m_x);
}

// The message goes to the root window and names the window concerned in its window field; the
// substructure masks bring it to the window manager. The caller has to flush.
void LinuxDesktop::mensajeRaiz(quint32 ventana, quint32 tipo, const quint32 (&datos)[5])
{
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = ventana;
    e.type = tipo;
    for (int i = 0; i < 5; ++i)
        e.data.data32[i] = datos[i];
    xcb_send_event(m_x, 0, m_raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&e));
}

QList<quint32> LinuxDesktop::ventanasSuperiores()
{
    const QList<quint32> clientes = lista(m_raiz, atomo("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!clientes.isEmpty())
        return clientes;
    // No window manager: the mapped children of the root, bottom first.
    QList<quint32> hijas;
    const auto arbol = Toma(xcb_query_tree_reply(m_x, xcb_query_tree(m_x, m_raiz), nullptr));
    if (!arbol)
        return hijas;
    const xcb_window_t *v = xcb_query_tree_children(arbol.get());
    for (int i = 0; i < xcb_query_tree_children_length(arbol.get()); ++i) {
        const auto a = Toma(xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, v[i]), nullptr));
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect)
            hijas << v[i];
    }
    return hijas;
}

// The X server is asked first, since it identifies a local client by itself; _NET_WM_PID, which
// the client writes, is the fallback. The result is 0 when neither gives a number.
qint64 LinuxDesktop::pidDe(quint32 ventana)
{
    if (m_conRes) {
        // Only the client's process id is asked for, so every value of the
        // reply is one.
        xcb_res_client_id_spec_t pedido{ventana, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const auto r = Toma(xcb_res_query_client_ids_reply(m_x, xcb_res_query_client_ids(m_x, 1, &pedido), nullptr));
        if (r) {
            for (auto i = xcb_res_query_client_ids_ids_iterator(r.get()); i.rem; xcb_res_client_id_value_next(&i))
                if (xcb_res_client_id_value_value_length(i.data) >= 1)
                    return *xcb_res_client_id_value_value(i.data);
        }
    }
    const QList<quint32> pid = lista(ventana, atomo("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.isEmpty() ? 0 : pid.constFirst();
}

bool LinuxDesktop::tieneTransitoria(quint32 ventana)
{
    return !lista(ventana, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
}

// Each name costs one round trip, then comes from m_atomos. A failed request returns 0 and is not
// cached, so the next call tries again.
quint32 LinuxDesktop::atomo(const char *nombre)
{
    const QByteArray clave(nombre);
    if (const auto i = m_atomos.constFind(clave); i != m_atomos.cend())
        return *i;
    const auto r = Toma(xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, quint16(clave.size()), nombre), nullptr));
    if (!r)
        return 0;
    m_atomos.insert(clave, r->atom);
    return r->atom;
}

// Nothing here reads events, so they are freed unread; otherwise they would pile up in the
// connection's queue.
void LinuxDesktop::descartaEventos()
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_x))
        std::free(e);
}

QList<quint32> LinuxDesktop::lista(quint32 ventana, quint32 propiedad, quint32 tipo)
{
    QList<quint32> valores;
    if (!propiedad)
        return valores;
    const auto r = Toma(
        xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, ventana, propiedad, tipo, 0, 4096), nullptr));
    // A missing property answers with type and format 0, so it fails this test as well.
    if (!r || r->format != 32 || r->type != tipo)
        return valores;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
    // The length is in bytes: three window numbers arrive as 12, so n is 3.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        valores << v[i];
    return valores;
}

QSet<qint64> LinuxDesktop::familia(qint64 pid)
{
    // Parent of every process, from /proc/N/stat (the name in parentheses
    // may hold blanks and parentheses: the fields follow its last ")").
    QHash<qint64, QList<qint64>> hijos;
    const QStringList procesos = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &n : procesos) {
        bool ok = false;
        const qint64 p = n.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(p));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.read(1024);
        const int fin = stat.lastIndexOf(')');
        if (fin < 0)
            continue;
        // Skipping the parenthesis and the blank after it leaves the state as field 0 and the
        // parent as field 1: "120 (sh) S 100" files 120 under 100.
        const QList<QByteArray> campos = stat.mid(fin + 2).split(' ');
        if (campos.size() > 1)
            hijos[campos.at(1).toLongLong()] << p;
    }
    QSet<qint64> todos{pid};
    QList<qint64> pendientes{pid};
    while (!pendientes.isEmpty()) {
        for (const qint64 h : hijos.value(pendientes.takeFirst()))
            if (!todos.contains(h)) {
                todos.insert(h);
                pendientes << h;
            }
    }
    return todos;
}
