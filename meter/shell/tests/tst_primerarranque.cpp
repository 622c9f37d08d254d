// The first start of the meter on a store that has just been created, on a
// real X server (Xvfb): the new-connection wizard opens by itself, is
// walked through its four pages by keyboard to make a BBS connection, and
// the main window comes up with that connection in its list, selected.
#include "connections/conexiones.h"
#include "connections/frmasistente.h"
#include "platform/carrierprobe.h"
#include "platform/clock.h"
#include "platform/dialupservice.h"
#include "platform/soundplayer.h"
#include "platform/sqlitestore.h"
#include "shell/aplicacion.h"
#include "base/configuracion.h"
#include "shell/frmprincipal.h"
#include "base/sistema.h"
#include "base/textos.h"
#include "testing/dobles.h"
#include "testing/scriptedprompter.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestPrimerArranque : public QObject
{
    Q_OBJECT

    QStringList m_paginas;
    QString m_error;

    /// Presses \a tecla where the keyboard focus is, as the user would.
    static void Pulsa(Qt::Key tecla)
    {
        QWidget *foco = QApplication::focusWidget();
        if (foco)
            QTest::keyClick(foco, tecla);
    }

    /// The wizard, once it is the active modal window.
    static frmAsistente *Asistente()
    {
        return qobject_cast<frmAsistente *>(QApplication::activeModalWidget());
    }

    /// The user's part: the four pages by keyboard, once the wizard is up.
    void Recorre(frmAsistente *a)
    {
        // With no window manager the program's own request gives it the focus.
        a->activateWindow();
        if (!QTest::qWaitForWindowActive(a)) {
            m_error = QStringLiteral("the wizard never got the keyboard");
            a->reject();
            return;
        }
        const auto titulo = [a] { return Hijo<QLabel>(a, QStringLiteral("lbl(0)"))->text(); };
        m_paginas << titulo();
        Pulsa(Qt::Key_Return);
        m_paginas << titulo();
        // The kind page starts on the voice option; BBS is the one above it.
        Pulsa(Qt::Key_Up);
        if (!Hijo<QRadioButton>(a, QStringLiteral("optTipoConexion(5)"))->isChecked())
            m_error = QStringLiteral("the Up key did not choose BBS");
        Pulsa(Qt::Key_Return);
        m_paginas << titulo();
        if (QApplication::focusWidget() != Hijo<QLineEdit>(a, QStringLiteral("txtNombre")))
            m_error = QStringLiteral("the name page does not start in the name box");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BBS Norte"));
        Pulsa(Qt::Key_Return);
        m_paginas << titulo();
        Pulsa(Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: run under Xvfb (xvfb-run)");
    }

    void asistenteYVentanaPrincipal()
    {
        QTemporaryDir dir;
        SqliteStore store;
        QVERIFY(store.Abre(dir.filePath(QStringLiteral("nuevo.sqlite"))));
        SystemClock reloj;
        ScriptedPrompter prompter;
        SonidoGrabado sonido;
        PortadoraFija portadora;
        AyudaGrabada ayuda;
        NullDialUpService ras;
        PlataformaAplicacion plataforma { store, reloj, prompter, sonido, portadora, ayuda, ras };
        plataforma.sondeo = [] { return InfoSistema { PlataformaLinux, 6.1f, false, true }; };
        Aplicacion app(plataforma);

        // The start-up runs on its own; the user acts once the wizard is up.
        QTimer espera;
        int vueltas = 0;
        connect(&espera, &QTimer::timeout, this, [&] {
            if (auto *a = Asistente()) {
                espera.stop();
                Recorre(a);
            } else if (++vueltas > 200) {
                espera.stop();
                m_error = QStringLiteral("the wizard did not open");
                if (QWidget *otra = QApplication::activeModalWidget())
                    otra->close();
            }
        });
        espera.start(100);
        QVERIFY(app.Inicio());
        QVERIFY2(m_error.isEmpty(), qPrintable(m_error));
        QCOMPARE(m_paginas,
            (QStringList { TextoRecurso(741), TextoRecurso(743), TextoRecurso(747), TextoRecurso(745) }));
        QVERIFY(!QApplication::activeModalWidget());

        // No dial-up service, and no tariff yet: the sample one was made for it.
        QCOMPARE(prompter.textos(), (QStringList { TextoRecurso(5017), TextoRecurso(5016) }));
        RegistroConexiones &conexiones = app.Conexiones();
        QCOMPARE(conexiones.CuentaConexiones(), 3);
        QCOMPARE(conexiones.ConexionActual.Nombre, QStringLiteral("BBS Norte"));
        QCOMPARE(conexiones.ConexionActual.TipoConexion, quint8(TipoBBS));
        QCOMPARE(conexiones.ConexionActual.Tarifa, QStringLiteral("TarifaEjemplo"));
        QVERIFY(conexiones.ConexionActual.FicheroLog.endsWith(QStringLiteral("/Logs/BBS Norte.LOG")));

        frmPrincipal *principal = app.Principal();
        QVERIFY(principal);
        QVERIFY(principal->isVisible());
        QVERIFY(principal->Lista()->FilaDeClave(QStringLiteral("BBS Norte")) >= 0);
    }
};

int main(int argc, char *argv[])
{
    // Without a display the test has nothing to run on; it says so and skips.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestPrimerArranque test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_primerarranque.moc"
