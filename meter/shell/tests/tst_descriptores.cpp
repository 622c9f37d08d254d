// What a child of the meter inherits: with everything the meter keeps open
// in a run (the signal catcher, the single-instance lock and its socket,
// the store and its journal, a call log, the dial-up service's watches, the
// modem port, the X connections), a child started by each path that starts
// one holds only 0, 1 and 2, and pppd its password pipe as well.
#include "dialup/ficheropeer.h"
#include "dialup/pppd.h"
#include "logs/archivolog.h"
#include "logs/visorlog.h"
#include "platform/linuxdesktop.h"
#include "platform/serialmodemport.h"
#include "platform/sqlitestore.h"
#include "shell/instanciaunica.h"
#include "shell/senales.h"
#include "testing/rasfalso.h"
#include "testing/scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// The program each row gets started, directly or through the pppd stub. It is the child that
// writes down its own open descriptors, so the test reads what was really inherited.
const QString Listador = QStringLiteral(LISTADESCRIPTORES);

} // namespace

// The descriptors are opened once in initTestCase and stay open through all the rows. Each row
// then starts one child and compares its listing with the set it may hold.
class TestDescriptores : public QObject
{
    Q_OBJECT

private:
    // Declared first, so it is destroyed last: the members below that have files in this folder
    // are gone before it is removed.
    QTemporaryDir m_dir;
    QString ruta(const char *n) const { return m_dir.filePath(QLatin1String(n)); }
    QString salida() const { return ruta("descriptores.txt"); }

    /// The descriptors of the last child that listed them, by number.
    QMap<int, QString> ultimoListado() const
    {
        // With no file the map is empty, which fails the comparison with 0, 1 and 2 instead of
        // passing unnoticed.
        QFile f(salida());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lineas = f.readAll().trimmed().split('\n');
        QMap<int, QString> m;
        // Each word is cut at its first '=', so "5=/tmp/a=b" gives 5 and "/tmp/a=b". A word with
        // no number before the '=' is dropped.
        for (const QByteArray &d : lineas.last().split(' '))
            if (const int i = d.indexOf('='); i > 0)
                m.insert(d.left(i).toInt(), QString::fromLocal8Bit(d.mid(i + 1)));
        return m;
    }

    static QString texto(const QMap<int, QString> &m)
    {
        QStringList l;
        for (auto i = m.cbegin(); i != m.cend(); ++i)
            l << QStringLiteral("%1=%2").arg(i.key()).arg(i.value());
        return l.join(u' ');
    }

    // Waits for whole lines by counting newlines, so a listing still being written is not taken. A
    // timeout returns from this helper only; the caller goes on to its own checks.
    void esperaListado(int veces)
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile f(salida());
                return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') >= veces;
            }(),
            10000);
    }

    // What the meter holds during a run.
    std::unique_ptr<InstanciaUnica> m_instancia;
    SqliteStore m_store;
    std::unique_ptr<ArchivoLog> m_log;
    // Goes to the constructor of m_ras, and is declared before it so that it outlives it.
    SecretosFalsos m_secretos;
    std::unique_ptr<PppdDialUpService> m_ras;
    std::unique_ptr<SerialModemPort> m_modem;
    std::unique_ptr<LinuxDesktop> m_escritorio;
    int m_maestro = -1;

private Q_SLOTS:
    void initTestCase()
    {
        // What this test inherited from whoever started it is not the meter's.
        if (DIR *d = opendir("/proc/self/fd")) {
            // Marks the descriptors close-on-exec but leaves them open here. This has to come
            // before the meter's own are opened, or it would mark those too and hide a leak. "."
            // and ".." turn into 0 and are skipped with the standard three; the directory's own
            // descriptor goes with closedir.
            while (const dirent *e = readdir(d))
                if (const int fd = atoi(e->d_name); fd > 2 && fd != dirfd(d))
                    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            closedir(d);
        }
        // Set before any child starts, since a child gets its environment when it is started.
        qputenv("LISTADESCRIPTORES_SALIDA", salida().toLocal8Bit());

        QVERIFY(CapturaSenales(this, [] {}));
        m_instancia = std::make_unique<InstanciaUnica>(ruta("run"));
        QVERIFY(m_instancia->Adquiere());
        QString error;
        QVERIFY2(m_store.Abre(ruta("config/Telvora-2.0.sqlite"), &error), qPrintable(error));
        KeyValueStore::Key k = 0;
        QVERIFY(m_store.CreaClave(KeyValueStore::ClaveUsuarioActual, QStringLiteral("prueba"), k));
        QVERIFY(m_store.GrabaTexto(k, QStringLiteral("valor"), QStringLiteral("x")));
        m_log = std::make_unique<ArchivoLog>(ruta("logs/casa.LOG"));
        QVERIFY(m_log->CreaCarpeta() && m_log->Abre());

        QVERIFY(QDir().mkpath(ruta("peers")) && QDir().mkpath(ruta("ppprun")));
        qputenv("TELVORA_PPP_PEERS", ruta("peers").toLocal8Bit());
        qputenv("TELVORA_PPP_RUN", ruta("ppprun").toLocal8Bit());
        FicheroPeer p;
        p.dispositivo = QStringLiteral("/dev/ttyS1");
        p.telefono = QStringLiteral("5551234");
        // Named after the entry that the pppd row dials.
        QFile peer(QDir(ruta("peers")).filePath(QStringLiteral("Proveedor")));
        QVERIFY(peer.open(QIODevice::WriteOnly));
        peer.write(EscribePeer(QStringLiteral("Proveedor"), p));
        peer.close();
        m_ras = std::make_unique<PppdDialUpService>(
            PppdDialUpService::Rutas { QStringLiteral(STUB_PPPD), ruta("peers"), ruta("ppprun") },
            m_secretos);

        // The modem port on a pseudo-terminal, held open as while the dialer dials.
        int esclavo = -1;
        char nombre[128] = {};
        // The master end belongs to the test, not to the meter, so it is marked close-on-exec and
        // cannot show up in a listing. It stays open because the port needs a live other end. The
        // slave is closed here, as the port opens it again by name.
        QVERIFY(::openpty(&m_maestro, &esclavo, nombre, nullptr, nullptr) == 0);
        ::fcntl(m_maestro, F_SETFD, FD_CLOEXEC);
        ::close(esclavo);
        qputenv("TELVORA_COM2", nombre);
        m_modem = std::make_unique<SerialModemPort>();
        QVERIFY(m_modem->Abre(2));

        m_escritorio = std::make_unique<LinuxDesktop>();
    }

    void cleanupTestCase()
    {
        // The port is closed first, while the other end of its terminal still exists.
        m_modem.reset();
        if (m_maestro >= 0)
            ::close(m_maestro);
    }

    void hijoSinDescriptoresAjenos_data()
    {
        QTest::addColumn<QString>("camino");
        QTest::newRow("a program started with a connection") << "programa";
        QTest::newRow("the log's editor") << "editor";
        QTest::newRow("pkexec writing a peer file") << "pkexec";
        QTest::newRow("pppd dialing") << "pppd";
    }

    void hijoSinDescriptoresAjenos()
    {
        QFETCH(QString, camino);
        // Each row starts with no file, so a count of one line can only come from its own child.
        QFile::remove(salida());
        int tubo = -1;
        if (camino == QLatin1String("programa")) {
            QVERIFY(m_escritorio->Lanza(Listador, { QStringLiteral("--uno") }, Desktop::VentanaNormal) > 0);
        } else if (camino == QLatin1String("editor")) {
            ScriptedPrompter prompter;
            QVERIFY(AbreEnEditor(Listador, m_log->Ruta(), prompter));
        } else if (camino == QLatin1String("pkexec")) {
            // No one, root included, creates files in /proc: the write goes
            // through the elevator.
            PppdDialUpService enProc(PppdDialUpService::Rutas { QStringLiteral(STUB_PPPD),
                                         QStringLiteral("/proc/self"), ruta("ppprun") },
                m_secretos);
            // The lister takes the elevator's place, so it inherits just what the elevator would.
            enProc.Elevador = Listador;
            QString error;
            QCOMPARE(
                enProc.EscribeEntrada(QStringLiteral("Otra"), DialUpService::DatosEntrada {}, error), 0u);
        } else {
            qputenv("PPPD_STUB_DESCRIPTORES", Listador.toLocal8Bit());
            qputenv("PPPD_STUB_ESCENARIO", "conecta");
            DialUpService::Handle h = 0;
            QCOMPARE(
                m_ras->Dial(
                    { QStringLiteral("Proveedor"), {}, QStringLiteral("ana"), QStringLiteral("clave") }, h),
                0u);
            // The listing must be there before hanging up, which could end the child before it has
            // written.
            esperaListado(1);
            m_ras->HangUp(h);
            // Waits until the connection is gone, so that it does not run on past this row.
            QTRY_VERIFY(m_ras->EnumConnections().isEmpty());
            qunsetenv("PPPD_STUB_DESCRIPTORES");
        }
        esperaListado(1);
        QMap<int, QString> vistos = ultimoListado();
        if (camino == QLatin1String("pppd")) {
            // Its password pipe: the one descriptor beyond the three.
            for (auto i = vistos.cbegin(); i != vistos.cend(); ++i)
                if (i.key() > 2 && i.value().startsWith(QLatin1String("pipe:")))
                    tubo = i.key();
            // Only one pipe is excused. The map runs in ascending order, so with pipes at 5 and 7
            // tubo ends as 7, and the 5 left behind fails the comparison below.
            QVERIFY2(tubo > 2, qPrintable(texto(vistos)));
            vistos.remove(tubo);
        }
        // Equality works both ways: an extra descriptor fails, and so does a missing 0, 1 or 2.
        QVERIFY2(QSet<int>(vistos.keyBegin(), vistos.keyEnd()) == (QSet<int> { 0, 1, 2 }),
            qPrintable(texto(vistos)));
    }
};

QTEST_MAIN(TestDescriptores)
#include "tst_descriptores.moc"
