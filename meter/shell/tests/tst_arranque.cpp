// Start-up and exit of the meter on a temporary store, the single-instance
// guard and the platform probes.

#include "mundoprincipal.h"

#include "logs/logs.h"
#include "shell/instanciaunica.h"
#include "base/sistema.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "testing/hijo.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

#include <stdexcept>

// Drives complete start-ups and exits of the meter on a temporary store, and checks what the user
// is told, which window appears and what stays stored. Most tests build their own MundoPrincipal,
// so nothing carries over from one test or data row to the next. Where a stored value matters, the
// order is Siembra, Graba, Arranca, so that the value is in place when the start reads it; the
// results are then read from the prompter, the window and Valor. A slot ending in _data fills the
// rows for the slot of the same name, which Qt Test runs once per row. The first tests need no
// window: they take the version parser, the pppd search and the instance lock by themselves.
class TestArranque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test. Text and numbers that go through the default
    // locale then come out the same whatever the language of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void version_data();
    void version();
    void buscaPppd();
    void instanciaUnica();
    void bloqueoAbandonado();
    void unaCopiaPorAlmacen();

    void raizAusente();
    void sinConexionDeUsuario_data();
    void sinConexionDeUsuario();
    void sinMarcadoTelefonico();
    void errorDeArranque();
    void estadoInicial_data();
    void estadoInicial();
    void posicionInicial_data();
    void posicionInicial();
    void cierreDuranteLlamada_data();
    void cierreDuranteLlamada();
    void guardarAlSalir_data();
    void guardarAlSalir();
    void aplicaConfiguracion();
    void ayudaYConsejo();
};

// The minor number is read as the digits after the point, not as tenths: "5.15.0-91-generic" gives
// 5.15, where 5 + 15/10 would give 6.5. What follows the second number is ignored.
void TestArranque::version_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<float>("version");
    QTest::newRow("debian") << "6.1.0-18-amd64" << 6.1f;
    QTest::newRow("menor de dos cifras") << "5.15.0-91-generic" << 5.15f;
    // A minor of zero is still a minor, so this gives 4; the next row has no minor at all and
    // gives 0, the same as an empty text.
    QTest::newRow("menor cero") << "4.0" << 4.0f;
    QTest::newRow("sin menor") << "6" << 0.0f;
    QTest::newRow("vacío") << "" << 0.0f;
}

void TestArranque::version()
{
    QFETCH(QString, release);
    QFETCH(float, version);
    // QCOMPARE allows floats a small relative difference, which absorbs the rounding of 5.15.
    // Against an expected 0 that margin is nil, so the rows without a version need a true zero.
    QCOMPARE(VersionDeTexto(release), version);
}

void TestArranque::buscaPppd()
{
    // Three folders for the search: one without the file, one with an executable pppd and one
    // whose pppd lacks the execute permission.
    QTemporaryDir sin, con, noEjecutable;
    QFile f(con.filePath(QStringLiteral("pppd")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile g(noEjecutable.filePath(QStringLiteral("pppd")));
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.close();

    // A file of the right name is not enough: without the execute permission it is passed over,
    // and a search that finds nothing returns an empty string.
    QCOMPARE(BuscaPppd({sin.path(), noEjecutable.path()}), QString());
    // The empty entry in the middle must not stop the search or match anything; the folder after
    // it is still looked at.
    QCOMPARE(BuscaPppd({sin.path(), QString(), con.path()}), QFileInfo(f).absoluteFilePath());
    // Distributions keep it in the system folders, often outside a user's PATH.
    QVERIFY(RutasPppd().contains(QStringLiteral("/usr/sbin")));
    // These two probe the real machine the test runs on, not a fake, so they hold only where the
    // platform offers a readable port.
    QVERIFY(SondeaSistema().Plataforma != PlataformaSinPuerto);
    QVERIFY(SondeaSistema().LecturaPuertoDisponible);
}

void TestArranque::instanciaUnica()
{
    QTemporaryDir dir;
    // Held by pointer so that the test chooses the moment the first copy ends. Objects in one
    // process count as separate copies here, so no second program is needed.
    auto primera = std::make_unique<InstanciaUnica>(dir.path());
    QVERIFY(primera->Adquiere());
    // The spy has to be in place before the second copy calls, or the signal would be missed.
    QSignalSpy llamadas(primera.get(), &InstanciaUnica::ActivacionPedida);

    InstanciaUnica segunda(dir.path());
    QVERIFY(!segunda.Adquiere());
    QVERIFY(segunda.ActivaPrimera());
    // The call reaches the first copy through the event loop, so the check waits for it instead of
    // looking once.
    QTRY_COMPARE(llamadas.size(), 1);

    // Once the first has ended the next start is the first again.
    primera.reset();
    InstanciaUnica tercera(dir.path());
    QVERIFY(tercera.Adquiere());
    QVERIFY(!InstanciaUnica(dir.path()).Adquiere());
}

void TestArranque::bloqueoAbandonado()
{
    // A lock left behind by a copy that was killed does not keep the meter out.
    QProcess muerto;
    // A command that ends at once gives a process that is no longer running when the lock is
    // written.
    muerto.start(QStringLiteral("true"));
    QVERIFY(muerto.waitForFinished());
    // QProcess reports 0 when no program is running, and then the fixed number is written instead.
    // The test relies on no live process having the number that goes into the file.
    const qint64 pid = muerto.processId() ? muerto.processId() : 999999;
    QTemporaryDir dir;
    InstanciaUnica instancia(dir.path());
    QFile f(instancia.RutaBloqueo());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The lock holds three lines: process number, program name and host name. The host has to be
    // this machine's, because a process number can only be checked on the machine that gave it
    // out.
    f.write(QByteArray::number(pid) + "\ntelvora32\n" + QHostInfo::localHostName().toUtf8() + "\n");
    f.close();
    QVERIFY(instancia.Adquiere());
}

void TestArranque::unaCopiaPorAlmacen()
{
    // Two runtime folders (another session, another environment) on one
    // store: the second copy is refused all the same; another store is not.
    QTemporaryDir a, b, almacenes;
    // The folder "nueva" has not been created, as on a first start, and the lock on the store must
    // be obtained all the same.
    const QString almacen = almacenes.filePath(QStringLiteral("nueva/Telvora-2.0.sqlite"));
    auto primera = std::make_unique<InstanciaUnica>(a.path());
    QVERIFY(primera->Adquiere(almacen));
    QVERIFY(!InstanciaUnica(b.path()).Adquiere(almacen));
    // The temporaries in these lines give up their locks at the end of each statement, so folder b
    // is free again for the next one. The refusal just above can therefore come only from the
    // store, and the success after the reset only from the first copy having gone.
    QVERIFY(InstanciaUnica(b.path()).Adquiere(almacenes.filePath(QStringLiteral("otro.sqlite"))));
    primera.reset();
    QVERIFY(InstanciaUnica(b.path()).Adquiere(almacen));
}

void TestArranque::raizAusente()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    // The store is seeded first and then loses just its root record, so the start fails on that
    // record and not on an empty store.
    QVERIFY(w.store.BorraClave(KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz()));
    QVERIFY(!w.Arranca());
    QCOMPARE(w.prompter.textos(), QStringList{TextoRecurso(5002)});
    QCOMPARE(w.prompter.preguntas.first().icono, Prompter::IconoCritico);
    QVERIFY(!w.app->Principal());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
}

void TestArranque::sinConexionDeUsuario_data()
{
    QTest::addColumn<int>("asistente"); // 0 none, 1 creates nothing, 2 creates a connection
    QTest::addColumn<bool>("arranca");
    QTest::newRow("sin asistente") << 0 << false;
    QTest::newRow("asistente cancelado") << 1 << false;
    QTest::newRow("asistente crea una") << 2 << true;
}

void TestArranque::sinConexionDeUsuario()
{
    QFETCH(int, asistente);
    QFETCH(bool, arranca);
    MundoPrincipal w;
    // A new store is opened here instead of the seeded sample, so there is no user connection and
    // the start has to ask for the wizard.
    QVERIFY(w.store.Abre(w.dir.filePath(QStringLiteral("nuevo.sqlite"))));
    w.Crea();
    QVERIFY(w.Graba(QStringLiteral("Inicio"), QStringLiteral("WinEstadoInicial"), QStringLiteral("1")));
    int abierto = 0;
    // With an empty handler the command exists but nothing answers it; the start then fails
    // without a message, unlike a wizard that was opened and closed.
    if (asistente == 0)
        w.app->Ordenes().Instala(QLatin1String(IdsOrdenes::OrdNuevaConexion), {});
    else
        w.app->Ordenes().Instala(QLatin1String(IdsOrdenes::OrdNuevaConexion), [&] {
            ++abierto;
            // The && stops before CreaConexion when the row is 1, so the cancelled wizard returns
            // false and leaves the store untouched. Only row 2 creates "Oficina" and returns true,
            // which lets the start go on.
            return asistente == 2 && w.R().CreaConexion(QStringLiteral("Oficina"), TipoFax);
        });
    QCOMPARE(w.Arranca(), arranca);
    QCOMPARE(abierto, asistente > 0 ? 1 : 0);
    QCOMPARE(bool(w.app->Principal()), arranca);
    // The two totals records exist from the first start on.
    QVERIFY(w.R().ExisteConexion(QStringLiteral("Telvora")));
    QVERIFY(w.R().ExisteConexion(QStringLiteral("Hoy")));
    if (!arranca) {
        // A wizard closed with nothing made says why the program ends.
        QCOMPARE(w.prompter.textos(),
            asistente == 1 ? QStringList{Aplicacion::TextoSinConexionAlArrancar()} : QStringList{});
        return;
    }
    // The window shows after the first start's wizard, whatever the start-up
    // state stored (minimised here); that state is kept for the next start.
    QVERIFY(w.W().isVisible() && !w.W().isMinimized());
    QCOMPARE(w.app->Config().WinEstadoInicial, 1);
    // The new connection has no tariff yet: the sample one is offered and made.
    QCOMPARE(w.prompter.textos(), QStringList{TextoRecurso(5016)});
    QVERIFY(w.W().Lista()->FilaDeClave(QStringLiteral("Oficina")) >= 0);
}

void TestArranque::sinMarcadoTelefonico()
{
    MundoPrincipal w;
    // Set before Arranca, because the start takes the probe's result and decides on the warning
    // from it.
    w.sistema.RASDisponible = false;
    QVERIFY(w.Arranca());
    QCOMPARE(w.prompter.textos(), QStringList{TextoRecurso(5017)});
    QCOMPARE(w.prompter.preguntas.first().icono, Prompter::IconoExclamacion);
    QVERIFY(!w.app->Sistema().RASDisponible);

    // Left unticked, the next start says it again; ticked, it is stored and
    // the start after says nothing.
    QCOMPARE(w.prompter.preguntas.first().casilla, QStringLiteral("No volver a mostrar"));
    QCOMPARE(w.Valor(QStringLiteral("General"), QStringLiteral("NoAvisarSinMarcado")), QString());
    // Two more starts follow the unticked one. The first still warns, since nothing was stored,
    // and ticks the box; the second finds the stored "-1" and stays silent. The application is
    // destroyed before each, so the choice can travel only through the store.
    for (const bool marca : {true, false}) {
        w.app.reset();
        w.prompter.preguntas.clear();
        w.prompter.marcaCasillas = marca;
        QVERIFY(w.Arranca());
        QCOMPARE(w.prompter.textos(), marca ? QStringList{TextoRecurso(5017)} : QStringList());
    }
    QCOMPARE(w.Valor(QStringLiteral("General"), QStringLiteral("NoAvisarSinMarcado")), QStringLiteral("-1"));
    // Taken back by the user (an import of "0"), the box shows again.
    QVERIFY(w.Graba(QStringLiteral("General"), QStringLiteral("NoAvisarSinMarcado"), QStringLiteral("0")));
    w.app.reset();
    w.prompter.preguntas.clear();
    QVERIFY(w.Arranca());
    QCOMPARE(w.prompter.textos(), QStringList{TextoRecurso(5017)});
}

void TestArranque::errorDeArranque()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    w.Crea();
    // The platform is handed over as a record, which lets the test swap the probe for one that
    // throws before a second Aplicacion is built on the same fakes.
    PlataformaAplicacion p{w.store, w.clock, w.prompter, w.sonido, w.portadora, w.ayuda, w.ras};
    p.sondeo = []() -> InfoSistema { throw std::runtime_error("sondeo roto"); };
    p.conSplash = false;
    Aplicacion app(p);
    // The exception must not come out to the caller: Inicio turns it into a critical message
    // carrying the exception's own text, returns false and leaves no main window.
    QVERIFY(!app.Inicio());
    QCOMPARE(w.prompter.textos(), QStringList{QStringLiteral("Se ha producido el error 14\n(sondeo roto).")});
    QCOMPARE(w.prompter.preguntas.first().icono, Prompter::IconoCritico);
    QVERIFY(!app.Principal());
}

void TestArranque::estadoInicial_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("minimizada");
    QTest::addColumn<int>("despues");
    QTest::newRow("normal") << "0" << false << 0;
    QTest::newRow("minimizada") << "1" << true << 1;
    // No tray icon to go to: the window opens, and opens so next time.
    QTest::newRow("bandeja sin bandeja") << "3" << false << 0;
}

void TestArranque::estadoInicial()
{
    QFETCH(QString, estado);
    QFETCH(bool, minimizada);
    QFETCH(int, despues);
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    QVERIFY(w.Graba(QStringLiteral("Inicio"), QStringLiteral("WinEstadoInicial"), estado));
    QVERIFY(w.Arranca());
    QVERIFY(w.W().isVisible());
    // The window system may report the minimised state a little after the window is shown, hence
    // the waiting comparison.
    QTRY_COMPARE(w.W().isMinimized(), minimizada);
    // A start state that cannot be honoured is replaced: 3 becomes 0, while 1 was honoured and
    // stays 1.
    QCOMPARE(int(w.app->Config().WinEstadoInicial), despues);
    // The last connection is current whatever the window's state.
    QCOMPARE(w.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QVERIFY(w.M().HabilitarControlLlamadas());
}

void TestArranque::posicionInicial_data()
{
    // The text is left, top, width and height in twips. Left and top are corrected separately:
    // "-300,1200" becomes 0,1200 and "1500,99000" becomes 1500,0, so the good coordinate is kept.
    QTest::addColumn<QString>("posicion");
    QTest::addColumn<bool>("centrada");
    QTest::addColumn<QPoint>("twips");
    QTest::newRow("0,0 centra") << "0,0,4020,3300" << true << QPoint();
    QTest::newRow("guardada") << "1500,900,6600,5400" << false << QPoint(1500, 900);
    QTest::newRow("fuera por la izquierda") << "-300,1200,2000,2000" << false << QPoint(0, 1200);
    QTest::newRow("bajo el borde inferior") << "1500,99000,6600,5400" << false << QPoint(1500, 0);
    // With these values a sum such as left plus width overflows 32 bits. The expected result is a
    // centred window that still fits the screen.
    QTest::newRow("medidas de 32 bits") << "2147483647,2147483647,2147483647,2147483647" << true << QPoint();
}

void TestArranque::posicionInicial()
{
    QFETCH(QString, posicion);
    QFETCH(bool, centrada);
    QFETCH(QPoint, twips);
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    QVERIFY(w.Graba(QStringLiteral("Pantalla"), QStringLiteral("Posicion"), posicion));
    QVERIFY(w.Arranca());

    frmPrincipal &v = w.W();
    if (centrada) {
        const QRect pantalla = v.screen()->availableGeometry();
        // Centred before it was shown, when its frame was not known yet; a
        // window as tall as the screen leaves room for the title bar it gets.
        const QPoint desvio = v.frameGeometry().center() - pantalla.center();
        const int holgura = v.height() > pantalla.height() - 40 ? 20 : 3;
        QVERIFY2(qAbs(desvio.x()) <= 3 && qAbs(desvio.y()) <= holgura, qPrintable(QStringLiteral("%1,%2").arg(desvio.x()).arg(desvio.y())));
    } else {
        // The stored position is in twips and the window's in pixels, so the expected point is
        // converted with the same window before comparing.
        QCOMPARE(v.pos(), QPoint(TwipsX(&v, twips.x()), TwipsY(&v, twips.y())));
    }
    // A stored width below the minimum is raised: the row with 2000 twips must still give at least
    // 4020, which is 268 pixels at 15 twips a pixel.
    QVERIFY(v.width() >= TwipsX(&v, 4020));
    // Never larger than the screen and wholly on it, whatever was stored.
    QVERIFY(v.screen()->availableGeometry().contains(v.frameGeometry()));
}

void TestArranque::cierreDuranteLlamada_data()
{
    QTest::addColumn<int>("origen");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("pregunta");
    QTest::addColumn<bool>("cierra");
    QTest::newRow("no") << int(OrigenCierre::Menu) << int(Prompter::No) << true << false;
    QTest::newRow("cancelar") << int(OrigenCierre::CajaCierre) << int(Prompter::Cancel) << true << false;
    QTest::newRow("sí") << int(OrigenCierre::Menu) << int(Prompter::Yes) << true << true;
    // The end of the session asks nothing, so -1 means that no answer is queued.
    QTest::newRow("fin de la sesión") << int(OrigenCierre::Sesion) << -1 << false << true;
}

void TestArranque::cierreDuranteLlamada()
{
    QFETCH(int, origen);
    QFETCH(int, respuesta);
    QFETCH(bool, pregunta);
    QFETCH(bool, cierra);
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    QTest::mouseClick(Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio")), Qt::LeftButton);
    QVERIFY(w.M().RelojEnMarcha());
    // The fake clock moves only when told to; the Tick after it makes the meter take in the
    // elapsed time before the close.
    w.clock.advance(60000);
    w.M().Tick();

    // The answer is queued before the close is asked for, because the question is put and answered
    // inside that call.
    if (respuesta >= 0)
        w.prompter.respuestas << Prompter::Respuesta(respuesta);
    if (OrigenCierre(origen) == OrigenCierre::Sesion)
        w.app->FinSesion();
    else
        w.W().PideCierre(OrigenCierre(origen));

    const QString texto1009 = TextoRecurso(1009, {QStringLiteral("|1"), QStringLiteral("Telvora")});
    QCOMPARE(w.prompter.textos().contains(texto1009), pregunta);
    if (pregunta) {
        const Prompter::Mensaje &m = w.prompter.preguntas.last();
        QCOMPARE(m.botones, Prompter::BotonesYesNoCancel);
        QCOMPARE(m.botonPorDefecto, 1);
        QCOMPARE(m.titulo, QStringLiteral("Telvora"));
    }
    QCOMPARE(w.M().RelojEnMarcha(), !cierra);
    QCOMPARE(w.app->Terminado(), cierra);
    // The list collects the exit codes handed out, so a single 0 also shows that the program ended
    // just once; a refused close leaves it empty.
    QCOMPARE(w.terminado, cierra ? QList<int>{0} : QList<int>{});
    QCOMPARE(w.W().isVisible(), !cierra);
    if (!cierra)
        return;

    // The call is counted and logged, with the settings of the run.
    QCOMPARE(w.Valor(QStringLiteral("Conexiones\\Fax Oficina"), QStringLiteral("NumeroLlamadas")), QStringLiteral("2"));
    QCOMPARE(w.Valor(QStringLiteral("Conexiones\\Telvora"), QStringLiteral("NumeroLlamadas")), QStringLiteral("13"));
    QCOMPARE(w.Valor(QStringLiteral("Conexiones"), QStringLiteral("ConexionUltima")), QStringLiteral("Fax Oficina"));
    QFile log(w.Logs() + QStringLiteral("/fax.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray contenido = log.readAll();
    // The log is made of 81-byte records. Ten of them make 810 bytes, and the new call is the
    // last, starting at byte 9 * 81 = 729.
    QCOMPARE(contenido.size(), 10 * 81);
    QVERIFY(contenido.mid(9 * 81).contains("Metropol"));
}

void TestArranque::guardarAlSalir_data()
{
    QTest::addColumn<bool>("guardar");
    QTest::addColumn<bool>("rehusa"); // the store refuses every write at exit
    QTest::newRow("guarda") << true << false;
    QTest::newRow("no guarda") << false << false;
    QTest::newRow("guarda, rehusado") << true << true;
    QTest::newRow("no guarda, rehusado") << false << true;
}

void TestArranque::guardarAlSalir()
{
    QFETCH(bool, guardar);
    QFETCH(bool, rehusa);
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    const QString antes = w.Valor(QStringLiteral("Pantalla"), QStringLiteral("Posicion"));
    const QString guardarAntes = w.Valor(QStringLiteral("General"), QStringLiteral("GuardarConfiguracionAlSalir"));
    w.app->CambiaConfiguracion([guardar](Configuracion &c) { c.GuardarConfiguracionAlSalir = guardar; });
    w.W().move(w.W().pos() + QPoint(45, 30));
    w.W().VerBarraHerramientas(false);
    // Messages from the start are dropped, so that what is compared later comes from the exit.
    w.prompter.preguntas.clear();
    // Writes fail only around the close: the start has already written normally, and the flag is
    // lowered again before the stored values are read.
    w.contado.fallanEscrituras = rehusa;
    // The close box ends the program when there is no tray icon to go to.
    w.W().close();
    QVERIFY(w.app->Terminado());
    w.contado.fallanEscrituras = false;

    // A store that refused the settings is said, not taken for saved.
    QCOMPARE(w.prompter.textos(),
        rehusa ? QStringList{Aplicacion::TextoConfiguracionSinGuardar(QStringLiteral("disco lleno"))} : QStringList());
    if (rehusa) {
        QCOMPARE(w.Valor(QStringLiteral("Pantalla"), QStringLiteral("Posicion")), antes);
        QCOMPARE(w.Valor(QStringLiteral("General"), QStringLiteral("GuardarConfiguracionAlSalir")), guardarAntes);
        return;
    }

    const QString despues = w.Valor(QStringLiteral("Pantalla"), QStringLiteral("Posicion"));
    QCOMPARE(w.Valor(QStringLiteral("General"), QStringLiteral("GuardarConfiguracionAlSalir")),
        guardar ? QStringLiteral("-1") : QStringLiteral("0"));
    if (guardar) {
        // At 15 twips a pixel the move of 45,30 adds 675,450, so 2175,1950 corresponds to a window
        // that started at 1500,1500.
        QCOMPARE(despues.section(QLatin1Char(','), 0, 1), QStringLiteral("2175,1950"));
        QCOMPARE(w.Valor(QStringLiteral("Pantalla"), QStringLiteral("VerBarraHerramientas")), QStringLiteral("0"));
        QCOMPARE(w.Valor(QStringLiteral("Pantalla"), QStringLiteral("ListView")), QStringLiteral("3"));
    } else {
        QCOMPARE(despues, antes);
        // The toolbar was hidden on screen, but without saving the stored value still says it is
        // visible.
        QCOMPARE(w.Valor(QStringLiteral("Pantalla"), QStringLiteral("VerBarraHerramientas")), QStringLiteral("-1"));
    }
}

void TestArranque::aplicaConfiguracion()
{
    // A dialog hands in an edited copy: the derived values follow at once,
    // and the windows learn of it from one signal.
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    QSignalSpy cambios(w.app.get(), &Aplicacion::configuracionCambiada);
    Configuracion copia = w.app->Config();
    copia.IVA = 21;
    copia.AñadirIVA = true;
    copia.PuertoCOM = 3;
    copia.ColoresRelojSegunTarifa = false;
    copia.BackColorReloj = 0x0000FF;
    copia.ForeColorReloj = 0xFFFFFF;
    copia.HelpDir = QStringLiteral("/opt/ayuda/");
    // Editing the copy must not touch the settings in use; they change only when the copy is
    // handed in.
    QCOMPARE(w.app->Config().PuertoCOM == 3, false);
    w.app->AplicaConfiguracion(copia);

    QCOMPARE(cambios.count(), 1);
    QCOMPARE(w.app->Config().IVA, 21.0f);
    // The factor is derived, not copied: with the tax added, 1 + 21/100 = 1.21.
    QCOMPARE(w.app->Config().FactorIVA, 1.21f);
    QCOMPARE(w.M().PuertoSerie(), 3);
    // The register follows the port: COM3 conventionally starts at 0x3E8 and its modem status
    // register lies 6 above, at 0x3EE.
    QCOMPARE(w.M().RegistroEstadoModem(), quint16(0x3EE));
    auto *reloj = Hijo<EtiquetaReloj>(&w.W(), QStringLiteral("lblReloj"));
    QVERIFY(reloj);
    // The fixed colours apply because ColoresRelojSegunTarifa was switched off in the copy;
    // otherwise the band's colours would rule.
    QCOMPARE(reloj->ColorFondo(), 0x0000FFu);
    QCOMPARE(reloj->ColorDigitos(), 0xFFFFFFu);
    QCOMPARE(w.ayuda.fichero, QStringLiteral("/opt/ayuda/Telvora.qhc"));
}

void TestArranque::ayudaYConsejo()
{
    // Without the help collection the start says so and goes on; with
    // MostraTip the tip of the day opens over the main window.
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    QVERIFY(w.Graba(QStringLiteral("Inicio"), QStringLiteral("MostraTip"), QStringLiteral("-1")));
    QVERIFY(w.Graba(QStringLiteral("General"), QStringLiteral("HelpDir"), QStringLiteral("/no/existe/")));
    w.ayuda.ficheroExiste = false;
    QVERIFY(w.Arranca());
    QCOMPARE(w.ayuda.fichero, QStringLiteral("/no/existe/Telvora.qhc"));
    QCOMPARE(w.prompter.textos(),
        QStringList{QStringLiteral("No se encuentra fichero de Ayuda\n/no/existe/Telvora.qhc\nLa Ayuda no estará disponible.")});
    QCOMPARE(w.prompter.preguntas.first().icono, Prompter::IconoExclamacion);
    // The tip is a child of the main window and not modal, so Arranca returns with it still open
    // and the test can work on it afterwards.
    auto *tip = w.W().findChild<QDialog *>(QStringLiteral("frmTip"));
    QVERIFY(tip && tip->isVisible());
    QVERIFY(!tip->isModal());
    // Its "Aceptar" hands the choice to the settings door.
    QSignalSpy cambios(w.app.get(), &Aplicacion::configuracionCambiada);
    Hijo<QCheckBox>(tip, QStringLiteral("chkVerCadaVez"))->setChecked(false);
    Hijo<QPushButton>(tip, QStringLiteral("cmdAceptar"))->click();
    QVERIFY(!w.app->Config().MostraTip);
    QCOMPARE(cambios.count(), 1);

    // The help menu, the toolbar's button and F1 reach the help engine.
    w.ayuda.peticiones.clear();
    // The order matters, as the requests are checked by position below. The toolbar button, last
    // here, asks for the contents just like the first menu entry.
    for (const char *nombre : {"mnuTemasAyuda", "mnuBuscarAyuda", "mnuUsoAyuda", "tbrAyuda"}) {
        auto *accion = w.Orden(QLatin1String(nombre));
        QVERIFY2(accion && accion->isEnabled(), nombre);
        accion->trigger();
    }
    QCOMPARE(w.ayuda.peticiones.size(), 4);
    QCOMPARE(w.ayuda.peticiones.at(0).comando, ComandoAyuda::Contenido);
    QCOMPARE(w.ayuda.peticiones.at(1).comando, ComandoAyuda::Buscar);
    QVERIFY(w.ayuda.peticiones.at(1).palabra.isEmpty());
    QCOMPARE(w.ayuda.peticiones.at(2).comando, ComandoAyuda::Uso);
    QCOMPARE(w.ayuda.peticiones.at(3).comando, ComandoAyuda::Contenido);
    QCOMPARE(w.W().property(PropiedadContextoAyuda).toInt(), int(AyudaPrincipal));
    // F1 on the floating bar: its topic as a popup near the bar.
    w.W().BarraFlotante(true);
    QWidget *barra = nullptr;
    // The floating bar is a window of its own, so it is looked for among the top-level widgets by
    // name, and only a visible one counts.
    for (QWidget *v : QApplication::topLevelWidgets())
        if (v->objectName() == QLatin1String("frmBarraFlotante") && v->isVisible())
            barra = v;
    QVERIFY(barra);
    QTest::keyClick(barra, Qt::Key_F1);
    QCOMPARE(w.ayuda.peticiones.last().comando, ComandoAyuda::Emergente);
    QCOMPARE(w.ayuda.peticiones.last().contexto, int(AyudaBarraFlotante));
    QCOMPARE(w.ayuda.peticiones.last().propietario, barra);
    w.W().BarraFlotante(false);

    // The options dialog names its own topic, the one F1 opens there.
    int contextoOpciones = 0;
    // Queued before the dialog opens, this runs inside the dialog's own event loop, since Ejecuta
    // does not return while the dialog is up. The click on "cmdCancelar" is what lets it return.
    QTimer::singleShot(0, [&] {
        QWidget *opciones = QApplication::activeModalWidget();
        QVERIFY(opciones && opciones->objectName() == QLatin1String("frmOpciones"));
        contextoOpciones = opciones->property(PropiedadContextoAyuda).toInt();
        Hijo<QPushButton>(opciones, QStringLiteral("cmdCancelar"))->click();
    });
    w.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::MnuConfiguracion));
    QCOMPARE(contextoOpciones, int(AyudaOpciones));

    // "Ayuda" of the tariff editor: the topic of the tab shown.
    QStringList ayudaTarifas;
    QTimer::singleShot(0, [&] {
        QWidget *editor = QApplication::activeModalWidget();
        QVERIFY(editor && editor->objectName() == QLatin1String("frmTarifas"));
        auto *boton = Hijo<QPushButton>(editor, QStringLiteral("cmdAyuda"));
        for (int pestania : {0, 1}) {
            Hijo<QTabWidget>(editor, QStringLiteral("tabTarifas"))->setCurrentIndex(pestania);
            boton->click();
            // Each entry joins the topic the help was asked for with the one the editor carries,
            // so "28005/28005" shows that the button and the property agree and that both change
            // with the tab.
            ayudaTarifas << QString::number(w.ayuda.peticiones.last().contexto)
                    + QLatin1Char('/') + editor->property(PropiedadContextoAyuda).toString();
        }
        Hijo<QPushButton>(editor, QStringLiteral("cmdAceptar"))->click();
    });
    QVERIFY(w.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::MnuTarifas)));
    QCOMPARE(ayudaTarifas, (QStringList{QStringLiteral("28005/28005"), QStringLiteral("28006/28006")}));
    // The exit closes the help.
    w.app->PeticionCierre(OrigenCierre::Menu);
    QCOMPARE(w.ayuda.peticiones.last().comando, ComandoAyuda::Cierra);
}

// Supplies the main function with a QApplication, which the windows need. The moc output is
// included after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
