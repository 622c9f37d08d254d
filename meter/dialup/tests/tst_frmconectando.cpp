// The dial-up windows on a fake service: the progress window's states, its
// failure messages, Cancelar and the close box, its two heights; the logon
// dialog's password choice; the information window's speed row.
#include "base/textos.h"
#include "connections/conexiones.h"
#include "dialup/ficheropeer.h"
#include "dialup/frmconectando.h"
#include "dialup/frmentrada.h"
#include "dialup/frminfoconexion.h"
#include "dialup/frmlogon.h"
#include "dialup/ordenesras.h"
#include "dialup/rasengine.h"
#include "testing/rasfalso.h"
#include "testing/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../../connections/tests/mundoconexiones.h"

// Drives the dial-up windows without a phone line: a test fills the fake service's fields, opens a
// window on the environment held by Mundo, and moves the fake by hand. The window knows the fake
// only through the engine, so a state change has to pass through it. Results are read back from
// the window's own widgets, from the questions the prompter recorded, and from the dials, hang-ups
// and parameters kept by the fake. The tests that check the list of states share one order: put
// the call in activas, build the window on its handle, show it, then Tick once for the opening
// state before the first Mueve.
class TestFrmConectando : public QObject
{
    Q_OBJECT

    struct Mundo : MundoConexiones {
        // Declaration order matters here: the engine is built on the fake, and the environment on
        // the engine and the base's prompter and conexiones, so each must exist before the next
        // one and outlive it.
        RasFalso ras;
        RASEngine motor{ras};
        // Each value the windows pass to the environment's first callback, in order: 1 while
        // dialing, 0 once the call has failed or been cancelled.
        QList<int> luces;
        // Handles the progress window reports through the second callback. Not the same as
        // ras.marcados, which holds the dial requests with their user name and password.
        QList<DialUpService::Handle> marcados;
        EntornoRAS e{motor, prompter, conexiones, [this](int l) { luces << l; },
            [this](DialUpService::Handle h) { marcados << h; }, {}, nullptr};
    };

    /// With $TELVORA_SHOTS set, saves a picture of \a w there.
    static void foto(QWidget &w, const char *nombre)
    {
        const QString dir = qEnvironmentVariable("TELVORA_SHOTS");
        // grab renders the widget itself, so the picture needs neither a screenshot program nor an
        // unobstructed window.
        if (!dir.isEmpty())
            w.grab().save(dir + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
    }

    // The lines of the state list, oldest first. It reads the items and not what is on screen, so
    // it also works once the window has closed or while the details are folded.
    static QStringList historia(const frmConectando &w)
    {
        QStringList l;
        for (int i = 0; i < w.lstEstado->count(); ++i)
            l << w.lstEstado->item(i)->text();
        return l;
    }

private Q_SLOTS:
    void conectaPasoAPaso()
    {
        Mundo m;
        // Handle 7 is already in state 0 when the window opens: this test follows a call under way
        // and does not dial.
        m.ras.activas = {{7, QStringLiteral("Casa"), 0}};
        frmConectando w(m.e, 7, QStringLiteral("Casa"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Conectando con Casa"));
        w.show();
        QCOMPARE(m.marcados, QList<DialUpService::Handle>{7});
        // The window opens folded. The details button changes the height, the button's text and
        // the list's visibility together, so all three are checked after the click.
        QCOMPARE(w.AltoTwips(), frmConectando::AltoSinDetalles);
        QVERIFY(!w.lstEstado->isVisible());
        w.cmdDetalles->click();
        QCOMPARE(w.AltoTwips(), frmConectando::AltoConDetalles);
        QCOMPARE(w.cmdDetalles->text(), TextoRecurso(903));
        QVERIFY(w.lstEstado->isVisible());
        // The opening state is picked up by this Tick and gives the first line, resource 10000.
        // The later states arrive through Mueve with no further Tick from the test: 2 adds
        // "Tratando de conectarse", 3 "Conectado al dispositivo", and EstadoConectado the last
        // line and closes the window.
        w.Tick();
        m.ras.Mueve(7, 2);
        m.ras.Mueve(7, 3);
        foto(w, "frmConectando");
        m.ras.Mueve(7, DialUpService::EstadoConectado);
        QVERIFY(!w.isVisible());
        QCOMPARE(historia(w),
            (QStringList{TextoRecurso(10000), "Tratando de conectarse al dispositivo: /dev/ttyS1, Tipo: modem ...",
                "Conectado al dispositivo: /dev/ttyS1, Tipo: modem", "Conectado"}));
        QCOMPARE(w.lblEstado->text(), QStringLiteral("Estado: Conectado"));
        QVERIFY(m.prompter.preguntas.isEmpty());
        // A successful window closes without hanging up; the call must outlive it.
        QVERIFY(m.ras.colgadas.isEmpty());
    }

    void fallo_data()
    {
        QTest::addColumn<quint32>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("busy line") << 676u
                                   << "No es posible establecer la conexión de Acceso telefónico a redes.\r\nCompruebe la "
                                      "configuración.\r\n\r\nError 676: La línea está ocupada.";
        // The fake has a text for 676 only, so 630 reaches the window with no description and the
        // expected message is resource 904, not the one that carries the code and its text.
        QTest::newRow("modem silent") << 630u << TextoRecurso(904, {QStringLiteral("|1"), QStringLiteral("\r\n")});
    }
    void fallo()
    {
        QFETCH(quint32, codigo);
        QFETCH(QString, texto);
        Mundo m;
        m.ras.textos = {{676, QStringLiteral("La línea está ocupada.")}};
        m.ras.activas = {{7, QStringLiteral("Casa"), 0}};
        frmConectando w(m.e, 7, QStringLiteral("Casa"));
        w.show();
        w.Tick();
        m.ras.Mueve(7, 2);
        // The failure comes as the same state 2 with an error code, so the window has to react to
        // the code even though the state has not changed.
        m.ras.Mueve(7, 2, codigo);
        QVERIFY(!w.isVisible());
        // Checked before the indexing below: QCOMPARE leaves the test on a mismatch, so an empty
        // list is never indexed.
        QCOMPARE(m.prompter.preguntas.size(), 1);
        QCOMPARE(m.prompter.preguntas[0].texto, texto);
        QCOMPARE(m.prompter.preguntas[0].titulo, TextoRecurso(906));
        QCOMPARE(m.prompter.preguntas[0].icono, Prompter::IconoExclamacion);
        QCOMPARE(m.ras.colgadas, QList<DialUpService::Handle>{7});
        QCOMPARE(m.luces.last(), 0);
        // Only the first two lines are compared, which leaves open what the failure itself adds to
        // the list.
        QCOMPARE(historia(w).mid(0, 2), (QStringList{TextoRecurso(10000),
            "Tratando de conectarse al dispositivo: /dev/ttyS1, Tipo: modem ..."}));
    }

    void dispositivoDesconocido()
    {
        // A service that does not know the device says so instead of leaving a blank.
        Mundo m;
        // The last field is the device, given here as an empty string. The other tests leave it
        // out and get the fake's /dev/ttyS1.
        m.ras.activas = {{7, QStringLiteral("Casa"), 0, 0, QString()}};
        frmConectando w(m.e, 7, QStringLiteral("Casa"));
        w.show();
        w.cmdDetalles->click();
        w.Tick();
        m.ras.Mueve(7, 2);
        foto(w, "frmConectando-sin-dispositivo");
        // value(1) gives an empty string if the second line is not there, so a short list fails
        // the comparison instead of asserting.
        QCOMPARE(historia(w).value(1),
            QStringLiteral("Tratando de conectarse al dispositivo: %1, Tipo: modem ...").arg(TextoRecurso(5013)));
    }

    void cajaDeCierreEsCancelar()
    {
        Mundo m;
        m.ras.activas = {{7, QStringLiteral("Casa"), 0}};
        frmConectando w(m.e, 7, QStringLiteral("Casa"));
        w.show();
        QCOMPARE(m.luces, QList<int>{1}); // dialing
        w.close();
        QVERIFY(w.isVisible()); // until the next tick
        // The first close is turned into a cancel: the line is hung up at once, but the window
        // stays to show "Desconectando...".
        QCOMPARE(m.ras.colgadas, QList<DialUpService::Handle>{7});
        QCOMPARE(w.lblEstado->text(), QStringLiteral("Estado: Desconectando..."));
        // Asked again (the session ending), it goes: the line is already hung up.
        w.close();
        QVERIFY(!w.isVisible());
        // Still one hang-up after two closes: the second must not hang up handle 7 again.
        QCOMPARE(m.ras.colgadas.size(), 1);
        QCOMPARE(m.luces.last(), 0);
        QVERIFY(m.prompter.preguntas.isEmpty());
    }

    void logonGuardaOMantiene_data()
    {
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<bool>("hayAlmacen");
        QTest::newRow("ticked") << true << true;
        QTest::newRow("unticked") << false << true;
        QTest::newRow("ticked, no keyring") << true << false;
    }
    void logonGuardaOMantiene()
    {
        QFETCH(bool, guardar);
        QFETCH(bool, hayAlmacen);
        Mundo m;
        m.conexiones.ConexionActual.Nombre = QStringLiteral("Casa");
        m.ras.entradas = {QStringLiteral("Casa")};
        // The entry starts with a saved user name and password, so a password that was kept can be
        // told from one that was replaced.
        m.ras.parametros[QStringLiteral("Casa")] = {QStringLiteral("Casa"), QStringLiteral("viejo"),
            QStringLiteral("vieja"), {}, {}, {}, true};
        if (!hayAlmacen)
            m.ras.errorGuardar = 624;
        m.ras.textos = {{624, QStringLiteral("sin depósito")}};
        frmLogon w(m.e);
        w.Inicia(m.motor.Entradas().BuscaEntrada(QStringLiteral("Casa")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Conectar a Casa"));
        QCOMPARE(w.txtNombre->text(), QStringLiteral("viejo"));
        QCOMPARE(w.txtContrasena->text(), QStringLiteral("vieja"));
        QCOMPARE(w.txtContrasena->echoMode(), QLineEdit::Password);
        w.txtNombre->setText(QStringLiteral("nuevo"));
        w.txtContrasena->setText(QStringLiteral("nueva"));
        w.chkGuardarContrasena->setChecked(guardar);
        w.show();
        foto(w, "frmLogon");
        // The progress window comes up; the connection goes up at once.
        QTimer::singleShot(0, &m.ras, [&] { m.ras.Mueve(100, DialUpService::EstadoConectado); });
        // The timer above is queued first because it fires only when an event loop runs, which
        // happens inside this call while the progress window is up. Its handle 100 must be the one
        // the fake gives to the first dial.
        w.Aceptar();
        QCOMPARE(m.ras.marcados.size(), 1);
        QCOMPARE(m.ras.marcados[0].usuario, QStringLiteral("nuevo"));
        QCOMPARE(m.ras.marcados[0].contrasena, QStringLiteral("nueva"));
        const DialUpService::ParametrosEntrada g = m.ras.parametros.value(QStringLiteral("Casa"));
        // Only ticked with a working keyring stores "nueva". Unticked leaves "vieja" in place and
        // does not erase it; ticked with error 624 also leaves "vieja", and shows the service's
        // text as the one question. The dial uses "nueva" in all three rows.
        const bool guardado = guardar && hayAlmacen;
        QCOMPARE(g.contrasena, guardado ? QStringLiteral("nueva") : QStringLiteral("vieja"));
        QCOMPARE(m.prompter.preguntas.size(), hayAlmacen ? 0 : 1);
        if (!hayAlmacen)
            QCOMPARE(m.prompter.preguntas[0].texto, QStringLiteral("sin depósito"));
        // The program remembers the user's choice, not the outcome: with no keyring the save
        // fails, yet the setting is still true.
        QCOMPARE(m.conexiones.GuardarContraseñas, guardar);
        // The typed password must not stay in the box once the logon is done.
        QVERIFY(w.txtContrasena->text().isEmpty());
    }

    void conectarSinEntradaNoHaceNada()
    {
        Mundo m;
        m.conexiones.ConexionActual.Nombre = QStringLiteral("Borrada");
        // The current connection names an entry the fake does not have, so the call returns false
        // before any dial and without a message.
        QVERIFY(!ConectaConexionRAS(m.e));
        QVERIFY(m.prompter.preguntas.isEmpty());
        QVERIFY(m.ras.marcados.isEmpty());
        QVERIFY(!MuestraInfoConexion(m.e)); // no connection up
    }

    void dialogoDeEntrada()
    {
        Mundo m;
        m.ras.entradas = {QStringLiteral("Casa")};
        // An empty name opens the dialog for a new entry; a name, as further down, opens that
        // entry for editing.
        frmEntrada w(m.motor, m.prompter, QString(), 2);
        QCOMPARE(w.cboPuerto->currentText(), QStringLiteral("/dev/ttyS1"));
        w.show();
        foto(w, "frmEntrada");
        // A name already in the phonebook is refused; the service refuses a bad one.
        w.txtEntrada->setText(QStringLiteral("Casa"));
        w.Guardar();
        QCOMPARE(m.prompter.preguntas.size(), 1);
        QVERIFY(w.isVisible());
        w.txtEntrada->setText(QStringLiteral("Nueva"));
        w.txtTelefono->setText(QStringLiteral("908123"));
        w.optPulsos->setChecked(true);
        w.txtUsuario->setText(QStringLiteral("ana"));
        m.ras.errorEscribir = QStringLiteral("/etc/ppp/peers/Nueva: Permiso denegado");
        w.Guardar();
        QCOMPARE(m.prompter.preguntas.size(), 2);
        QVERIFY(m.prompter.preguntas[1].texto.contains(m.ras.errorEscribir));
        m.ras.errorEscribir.clear();
        // The same window saves on the third try with what was typed before the refusal, so a
        // failed write must leave the dialog open and its fields untouched.
        w.Guardar();
        QVERIFY(!w.isVisible());
        const DialUpService::DatosEntrada d = m.ras.datos.value(QStringLiteral("Nueva"));
        QCOMPARE(d.telefono, QStringLiteral("908123"));
        QVERIFY(d.pulsos);
        QCOMPARE(d.usuario, QStringLiteral("ana"));
        QCOMPARE(d.dispositivo, QStringLiteral("/dev/ttyS1"));

        // An entry whose chat cannot tell a busy line from no answer is said
        // when it is opened; one without that fault shows nothing.
        const FicheroPeer vieja = LeePeer("/dev/ttyS1 57600\nuser ana\n"
                                          "connect '/usr/sbin/chat -v ABORT BUSY \"\" ATZ OK ATDT912345678 CONNECT'\n");
        m.ras.entradas << QStringLiteral("Vieja");
        m.ras.datos[QStringLiteral("Vieja")] = vieja;
        // The warning is set on the fake's data by hand, from the same peer text the label is
        // compared with below. The telephone box gets 912345678 from the ATDT912345678 in that
        // text.
        m.ras.datos[QStringLiteral("Vieja")].aviso = AvisoPeer(vieja);
        {
            frmEntrada d(m.motor, m.prompter, QStringLiteral("Vieja"), 2);
            d.show();
            foto(d, "frmEntrada-aviso");
            // The label is created only for an entry with a warning, so the pointer is tested
            // before it is used; in the new entry's dialog it stays null.
            QVERIFY(d.lblAviso);
            QVERIFY(d.lblAviso->isVisible());
            QCOMPARE(d.lblAviso->text(), AvisoPeer(vieja));
            QCOMPARE(d.txtTelefono->text(), QStringLiteral("912345678"));
        }
        QVERIFY(!w.lblAviso);

        // Editing an entry that is gone reports it.
        QVERIFY(!EditaEntradaRAS(nullptr, m.motor, m.prompter, QStringLiteral("Borrada"), 2));
        // The failed edit only returns false and leaves its error in the engine. This call shows
        // it, so it has to come after the edit and before anything else that could replace the
        // error.
        MuestraErrorRAS(m.motor, m.prompter);
        QCOMPARE(m.prompter.preguntas.last().titulo, QStringLiteral("Error: 623"));
    }

    void informacionSinVelocidad_data()
    {
        QTest::addColumn<QString>("velocidad");
        QTest::addColumn<int>("alto");
        // The cast makes the stored type match the int column; Qt Test stops the run when a row's
        // value has another type.
        QTest::newRow("speed known") << "33600" << int(frmInfoConexion::AltoCompleto);
        QTest::newRow("no speed") << "" << int(frmInfoConexion::AltoSinVelocidad);
    }
    void informacionSinVelocidad()
    {
        QFETCH(QString, velocidad);
        QFETCH(int, alto);
        // A Connection filled in by hand is enough here: the window takes its data from it and
        // needs no service or engine.
        Connection c;
        c.EntryName = QStringLiteral("Casa");
        c.State = DialUpService::EstadoConectado;
        c.DeviceName = QStringLiteral("/dev/ttyS1");
        c.IPAddress = QStringLiteral("10.0.0.2");
        c.Velocidad = velocidad;
        frmInfoConexion w(c);
        QCOMPARE(w.windowTitle(), QStringLiteral("Información de la Conexión Casa"));
        QCOMPARE(w.txtEstadoConexion->text(), QStringLiteral("Conectado"));
        QCOMPARE(w.txtLANA->text(), QStringLiteral("0"));
        QCOMPARE(w.AltoTwips(), alto);
        w.show();
        foto(w, velocidad.isEmpty() ? "frmInfoConexion-sin-velocidad" : "frmInfoConexion");
        // Without a speed the caption is emptied and the window takes its shorter height, so no
        // blank row is left.
        QCOMPARE(w.lblVelocidad->text(), velocidad.isEmpty() ? QString() : QStringLiteral("Velocidad:"));
    }
};

// Widgets need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestFrmConectando)
#include "tst_frmconectando.moc"
