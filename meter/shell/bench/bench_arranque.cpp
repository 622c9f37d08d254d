// How long each program takes from its start to its main window shown, on a
// desktop of its own (Xvfb with openbox), over several starts; and how much
// memory the meter, then the port monitor, holds once it sits idle. The
// window is watched from here over xcb, so a look costs a few round trips to
// the X server rather than a process.
//
// Without Xvfb or openbox it says so and measures nothing.

#include "../../testing/escritorio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kPresupuestoArranque = 0.5; // seconds
constexpr double kPresupuestoMemoria = 60.0; // MB
constexpr int kArranques = 10;
constexpr int kReposoMs = 5000;
constexpr int kEsperaVentanaMs = 10000;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The desktop's X server as seen from here: whether a process has its main
/// window up.
class ServidorX
{
public:
    ~ServidorX()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    /// Connects to \a display; false when it cannot.
    bool Conecta(const QByteArray &display)
    {
        m_c = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        m_raiz = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_lista = atomo("_NET_CLIENT_LIST");
        m_pid = atomo("_NET_WM_PID");
        m_nombre = atomo("_NET_WM_NAME");
        m_utf8 = atomo("UTF8_STRING");
        m_tipo = atomo("_NET_WM_WINDOW_TYPE");
        m_tipoSplash = atomo("_NET_WM_WINDOW_TYPE_SPLASH");
        return m_lista && m_pid && m_nombre && m_utf8 && m_tipo && m_tipoSplash;
    }

    /**
     * True when a window of process \a pid titled \a titulo is mapped and
     * viewable (its frame too). The start-up picture, which may carry the
     * same title, does not count. The window manager lists the windows it
     * manages on the root; each is asked its process, title, type and
     * state, all requests sent before the first answer is awaited.
     */
    bool Mostrada(qint64 pid, const QByteArray &titulo)
    {
        xcb_get_property_reply_t *lista = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_raiz, m_lista, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (!lista)
            return false;
        const auto *ventanas = static_cast<const xcb_window_t *>(xcb_get_property_value(lista));
        const int n = xcb_get_property_value_length(lista) / int(sizeof(xcb_window_t));
        struct Preguntas {
            xcb_get_property_cookie_t pid, nombre, tipo;
            xcb_get_window_attributes_cookie_t estado;
        };
        std::vector<Preguntas> preguntas;
        preguntas.reserve(n);
        for (int i = 0; i < n; ++i) {
            const xcb_window_t w = ventanas[i];
            preguntas.push_back({ xcb_get_property(m_c, 0, w, m_pid, XCB_ATOM_CARDINAL, 0, 1),
                xcb_get_property(m_c, 0, w, m_nombre, m_utf8, 0, 256),
                xcb_get_property(m_c, 0, w, m_tipo, XCB_ATOM_ATOM, 0, 8),
                xcb_get_window_attributes(m_c, w) });
        }
        free(lista);
        bool vista = false;
        for (const Preguntas &p : preguntas) {
            xcb_get_property_reply_t *rPid = xcb_get_property_reply(m_c, p.pid, nullptr);
            xcb_get_property_reply_t *rNombre = xcb_get_property_reply(m_c, p.nombre, nullptr);
            xcb_get_property_reply_t *rTipo = xcb_get_property_reply(m_c, p.tipo, nullptr);
            xcb_get_window_attributes_reply_t *rEstado
                = xcb_get_window_attributes_reply(m_c, p.estado, nullptr);
            const bool suya = rPid && xcb_get_property_value_length(rPid) == 4
                && *static_cast<const quint32 *>(xcb_get_property_value(rPid)) == quint32(pid);
            const bool titulada = rNombre
                && QByteArray(static_cast<const char *>(xcb_get_property_value(rNombre)),
                       xcb_get_property_value_length(rNombre))
                    == titulo;
            bool splash = false;
            if (rTipo) {
                const auto *tipos = static_cast<const xcb_atom_t *>(xcb_get_property_value(rTipo));
                const int t = xcb_get_property_value_length(rTipo) / int(sizeof(xcb_atom_t));
                splash = std::find(tipos, tipos + t, m_tipoSplash) != tipos + t;
            }
            vista = vista
                || (suya && titulada && !splash && rEstado && rEstado->map_state == XCB_MAP_STATE_VIEWABLE);
            free(rPid);
            free(rNombre);
            free(rTipo);
            free(rEstado);
        }
        return vista;
    }

private:
    xcb_atom_t atomo(const char *nombre)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_raiz = 0;
    xcb_atom_t m_lista = 0, m_pid = 0, m_nombre = 0, m_utf8 = 0, m_tipo = 0, m_tipoSplash = 0;
};

/// One program to start, where and how.
struct Programa {
    const char *nombre;
    QString ejecutable;
    QByteArray titulo;
    QProcessEnvironment entorno;
    QString carpeta;
};

/**
 * Starts \a prog in \a p and gives the seconds from the start until its
 * main window is shown; -1 and why in \a por when it never is. The program
 * is left running.
 */
double ArrancaHastaVentana(QProcess &p, const Programa &prog, ServidorX &x, QString &por)
{
    p.setProcessEnvironment(prog.entorno);
    p.setWorkingDirectory(prog.carpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(prog.ejecutable, {});
    if (!p.waitForStarted(5000)) {
        por = QStringLiteral("does not start: ") + p.errorString();
        return -1;
    }
    const qint64 pid = p.processId();
    while (!x.Mostrada(pid, prog.titulo)) {
        // Lets QProcess see an early end and read what the program says.
        QCoreApplication::processEvents();
        if (p.state() != QProcess::Running) {
            por = QStringLiteral("ended before showing its window: ") + QString::fromLocal8Bit(p.readAll());
            return -1;
        }
        if (t.elapsed() > kEsperaVentanaMs) {
            por = QStringLiteral("no window \"%1\" within %2 s: %3")
                      .arg(QString::fromUtf8(prog.titulo))
                      .arg(kEsperaVentanaMs / 1000)
                      .arg(QString::fromLocal8Bit(p.readAll()));
            return -1;
        }
        QThread::usleep(2000);
    }
    return double(t.nsecsElapsed()) / 1e9;
}

/// Ends the program in \a p as a logout does; false when SIGTERM does not end it.
bool Termina(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return true;
    ::kill(pid_t(p.processId()), SIGTERM);
    if (p.waitForFinished(10000))
        return true;
    p.kill();
    p.waitForFinished(3000);
    return false;
}

/// A field of /proc/PID/status in bytes ("VmRSS", "VmHWM"); -1 when missing.
qint64 CampoStatus(qint64 pid, const char *campo)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray &linea : status.readAll().split('\n')) {
        if (linea.startsWith(clave))
            return linea.mid(clave.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

/// kArranques starts of \a prog, each ended before the next; the median and
/// worst printed beside the budget. False, with why in \a por, when a start
/// could not be measured.
bool MideArranques(const Programa &prog, ServidorX &x, QString &por)
{
    std::vector<double> segundos;
    for (int i = 0; i < kArranques; ++i) {
        QProcess p;
        const double s = ArrancaHastaVentana(p, prog, x, por);
        const bool terminado = Termina(p);
        if (s < 0)
            return false;
        if (!terminado) {
            por = QStringLiteral("does not end on SIGTERM");
            return false;
        }
        segundos.push_back(s);
    }
    const double mediana = Mediana(segundos);
    const double peor = *std::max_element(segundos.begin(), segundos.end());
    std::printf(
        "%-10s start to window shown: median %6.3f s, worst %6.3f s over %d starts (budget %.1f s)  %s\n",
        prog.nombre, mediana, peor, kArranques, kPresupuestoArranque,
        peor <= kPresupuestoArranque ? "ok" : "OVER BUDGET");
    return true;
}

/// \a prog started once, left idle kReposoMs after its window is shown, its
/// resident memory printed, beside the budget when \a presupuesto is given.
bool MideReposo(const Programa &prog, ServidorX &x, double presupuesto, QString &por)
{
    QProcess p;
    if (ArrancaHastaVentana(p, prog, x, por) < 0) {
        Termina(p);
        return false;
    }
    QTest::qWait(kReposoMs);
    const qint64 rss = CampoStatus(p.processId(), "VmRSS");
    const qint64 pico = CampoStatus(p.processId(), "VmHWM");
    const bool terminado = Termina(p);
    if (rss < 0 || pico < 0) {
        por = QStringLiteral("cannot read /proc/%1/status").arg(p.processId());
        return false;
    }
    if (!terminado) {
        por = QStringLiteral("does not end on SIGTERM");
        return false;
    }
    std::printf("%-10s idle %d s: VmRSS %5.1f MB, peak VmHWM %5.1f MB", prog.nombre, kReposoMs / 1000,
        rss / 1e6, pico / 1e6);
    if (presupuesto > 0)
        std::printf(" (budget %.0f MB)  %s\n", presupuesto, rss / 1e6 <= presupuesto ? "ok" : "OVER BUDGET");
    else
        std::printf(" (for information)\n");
    return true;
}

/// The private folders every program gets here: nothing of the user's is read or written.
void Aisla(QProcessEnvironment &e, const QString &dir)
{
    e.insert(QStringLiteral("HOME"), dir);
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/.config"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/.local/share"));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), dir + QStringLiteral("/.cache"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/run"));
}

int NoMide(const char *que, const QString &por)
{
    std::fprintf(stderr, "bench_arranque: cannot measure %s: %s\n", que, qPrintable(por));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const char *programa : { "Xvfb", "openbox", "xwininfo", "xdpyinfo", "xprop" }) {
        if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty()) {
            std::printf("bench_arranque: skipped, %s is not installed (./test.sh installs it)\n", programa);
            return 0;
        }
    }
    EscritorioX escritorio;
    const QString falta = escritorio.Arranca();
    if (!falta.isEmpty())
        return NoMide("the start-up", falta);
    ServidorX x;
    if (!x.Conecta(escritorio.Display()))
        return NoMide("the start-up",
            QStringLiteral("no xcb connection to ") + QString::fromLatin1(escritorio.Display()));

    // The meter on the sample store, with a pppd that is there but never
    // dials, so no box about a missing one stands in front of the window.
    QTemporaryDir dirMeter;
    Programa meter { "telvora32", QStringLiteral(TELVORA32), "Telvora",
        escritorio.EntornoTelvora(dirMeter.path()), dirMeter.path() };
    Aisla(meter.entorno, dirMeter.path());
    const QString sinMundo = PreparaMundoTelvora(
        dirMeter.path(), QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG), meter.entorno);
    if (!sinMundo.isEmpty())
        return NoMide("telvora32", sinMundo);

    // The port monitor in a folder of its own, watching a pseudo-terminal
    // that nobody holds, so it sits idle; not minimised at start, so its
    // window stays up.
    QTemporaryDir dirMonitor;
    const int maestro = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (maestro < 0 || grantpt(maestro) != 0 || unlockpt(maestro) != 0)
        return NoMide("ovrelmon", QStringLiteral("no pseudo-terminal for its port"));
    const QString puerto = QString::fromLocal8Bit(ptsname(maestro));
    QFile monitorTxt(dirMonitor.filePath(QStringLiteral("Monitor.txt")));
    QFile tiempo1(dirMonitor.filePath(QStringLiteral("Tiempo1.txt")));
    if (!monitorTxt.open(QIODevice::WriteOnly) || monitorTxt.write("1\r\nAll\r\n") < 0
        || !tiempo1.open(QIODevice::WriteOnly)
        || tiempo1.write("0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n10\r\n10\r\n0\r\n0\r\n") < 0)
        return NoMide("ovrelmon", QStringLiteral("cannot write its files in ") + dirMonitor.path());
    monitorTxt.close();
    tiempo1.close();
    Programa monitor { "ovrelmon", QStringLiteral(OVRELMON), " Ovrel Port Monitor",
        QProcessEnvironment::systemEnvironment(), dirMonitor.path() };
    Aisla(monitor.entorno, dirMonitor.path());
    QDir().mkpath(dirMonitor.filePath(QStringLiteral("run")));
    QFile::setPermissions(
        dirMonitor.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    monitor.entorno.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(escritorio.Display()));
    monitor.entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (int n = 1; n <= 4; ++n)
        monitor.entorno.insert(QStringLiteral("OVRELMON_COM%1").arg(n), puerto);

    std::printf("on Xvfb with openbox, display %s\n", escritorio.Display().constData());
    QString por;
    if (!MideArranques(meter, x, por))
        return NoMide("telvora32", por);
    if (!MideReposo(meter, x, kPresupuestoMemoria, por))
        return NoMide("telvora32", por);
    if (!MideArranques(monitor, x, por))
        return NoMide("ovrelmon", por);
    if (!MideReposo(monitor, x, 0, por))
        return NoMide("ovrelmon", por);
    ::close(maestro);
    return 0;
}
