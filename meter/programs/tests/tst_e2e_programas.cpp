// The programs started with a connection on a real X display with a window
// manager: started in their window state, closed by their close request.
#include "platform/linuxdesktop.h"
#include "programs/programas.h"

#include "testing/escritorio.h"
#include "connections/tests/mundonucleo.h"

#include <QFile>
#include <QTest>

#include <csignal>

class TestE2EProgramas : public QObject
{
    Q_OBJECT

    /// The value of \a propiedad of window \a ventana as xprop prints it.
    QString propiedad(quint32 ventana, const char *propiedad)
    {
        QProcess p;
        p.start(QStringLiteral("xprop"), {QStringLiteral("-display"), QString::fromLatin1(m_x.Display()),
                                             QStringLiteral("-id"), QString::number(ventana), QLatin1String(propiedad)});
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static bool vivo(qint64 pid) { return QFile::exists(QStringLiteral("/proc/%1/stat").arg(pid)) && ::kill(pid_t(pid), 0) == 0; }

    EscritorioX m_x;

private Q_SLOTS:
    void initTestCase()
    {
        const QString falta = m_x.Arranca();
        if (!falta.isEmpty())
            QSKIP(qPrintable(falta));
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            QSKIP("xprop is not installed (./test.sh installs x11-utils)");
        // The programs started find the display through their environment.
        qputenv("DISPLAY", m_x.Display());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    void lanzaYCierra()
    {
        MundoNucleo m;
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        const QString informe = m.dir.filePath(QStringLiteral("cerradas.txt"));
        const QString param = QStringLiteral(" \"%1\"").arg(informe);
        QVERIFY(CreaPrograma(m.store, raiz, {"1 minimizada", VENTANITA, "Minimizada" + param, 1, true}));
        QVERIFY(CreaPrograma(m.store, raiz, {"2 falta", m.dir.filePath("no-esta"), {}, 0, true}));
        QVERIFY(CreaPrograma(m.store, raiz, {"3 maximizada", VENTANITA, "Maximizada" + param, 2, true}));
        QVERIFY(CreaPrograma(m.store, raiz, {"4 sin ventana", VENTANITA, "--sin-ventana", 0, true}));
        // No shell ever reads the parameters: what looks like a second command is an argument.
        const QString tocado = m.dir.filePath(QStringLiteral("tocado"));
        QVERIFY(CreaPrograma(m.store, raiz, {"5 eco", "/bin/echo", "hola; touch " + tocado + " && touch " + tocado, 0, false}));

        LinuxDesktop escritorio(m_x.Display());
        QVERIFY(escritorio.ConVentanas());
        Lanzador lanzador(m.store, raiz, escritorio, m.prompter);
        lanzador.LanzaProgramas();
        QCOMPARE(m.prompter.textos(), QStringList{"El Archivo\n" + m.dir.filePath("no-esta") + "\nno existe"});
        const QList<qint64> pids = lanzador.ProcesosLanzados();
        QCOMPARE(pids.size(), 4);
        const qint64 minimizada = pids.at(1), maximizada = pids.at(2), sinVentana = pids.at(3);

        // Each window in the state asked, as the window manager shows it.
        QVERIFY(Espera([&] {
            const quint32 v = escritorio.VentanaDe(minimizada);
            return v && propiedad(v, "WM_STATE").contains(QLatin1String("Iconic"));
        }));
        QVERIFY(Espera([&] {
            const quint32 v = escritorio.VentanaDe(maximizada);
            const QString estado = v ? propiedad(v, "_NET_WM_STATE") : QString();
            return estado.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
                && estado.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
        }));
        QCOMPARE(escritorio.VentanaDe(sinVentana), 0u);
        QVERIFY(!QFile::exists(tocado));

        // The end of the call: the windowed ones close by themselves, with
        // status 0; the one without a window is left running.
        lanzador.CierraProgramas();
        QVERIFY(Espera([&] { return !vivo(minimizada) && !vivo(maximizada); }));
        QFile f(informe);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList cerradas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        cerradas.sort();
        QCOMPARE(cerradas, (QStringList{"Maximizada 0", "Minimizada 0"}));
        QTest::qWait(300);
        QVERIFY(vivo(sinVentana));
        ::kill(pid_t(sinVentana), SIGTERM);
    }

    void cleanupTestCase() { m_x.Para(); }
};

QTEST_GUILESS_MAIN(TestE2EProgramas)
#include "tst_e2e_programas.moc"
