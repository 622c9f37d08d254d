// The dial-up layer's own rules: pppd's lines and exit codes read as states
// and errors, peer files and entry names, the error reporter, the entry and
// connection lists and the hang-up at program end.
#include "base/textos.h"
#include "dialup/ficheropeer.h"
#include "dialup/lineaspppd.h"
#include "dialup/rasengine.h"
#include "testing/rasfalso.h"
#include "testing/scriptedprompter.h"

#include <QTest>

// Runs without starting any pppd: the line reader, the peer file functions and the name rules are
// fed text directly, and RASEngine works over RasFalso, a service whose entries, links and
// failures the test sets by hand and whose hang-ups it can read back. Most tests are tables, with
// a _data function giving the rows.
class TestRasEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is what pppd and chat print, the exit status, the last state reached and the error
    // code that the two together must give. Exit status 8, a failed connect script, covers six
    // different codes, so there the lines read decide.
    void lineas_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<int>("salida");
        QTest::addColumn<quint32>("estado");
        QTest::addColumn<quint32>("codigo");
        // Eight lines, up to the moment the number has been sent. Sending ATZ is state 1 and
        // sending ATDT is state 2, so a row that adds only a failure to this list ends at 2.
        const QStringList hastaMarcar{"abort on (BUSY)", "send (ATZ^M)", "expect (OK)", "ATZ^M^M", "OK", " -- got it",
            "send (ATDT5551234^M)", "expect (CONNECT)"};
        // Six more lines, fourteen in all, ending with the local address that marks the link as
        // up.
        const QStringList conectado = hastaMarcar
            + QStringList{"CONNECT 33600", "Serial connection established.", "Using interface ppp0",
                "Connect: ppp0 <--> /dev/ttyS1", "CHAP authentication succeeded", "local  IP address 10.1.2.3"};
        // Status 5 is pppd ended by a signal. No closing line was read, so the state stays at
        // connected and only the exit code tells that the link is over.
        QTest::newRow("up, then hung up by us") << conectado << 5 << DialUpService::EstadoConectado << 631u;
        // A closing line moves the state to disconnected, and status 0 then means there is no
        // error to report.
        QTest::newRow("up, ended cleanly") << conectado + QStringList{"Connection terminated."} << 0
                                           << DialUpService::EstadoDesconectado << 0u;
        QTest::newRow("up, modem hangup") << conectado + QStringList{"Modem hangup", "Connection terminated."} << 16
                                          << DialUpService::EstadoDesconectado << 668u;
        QTest::newRow("busy") << hastaMarcar + QStringList{"^M", "BUSY", "Failed (BUSY)", "Connect script failed"} << 8
                              << 2u << 676u;
        QTest::newRow("no dial tone") << hastaMarcar + QStringList{"NO DIALTONE", "Connect script failed"} << 8 << 2u
                                      << 680u;
        QTest::newRow("no carrier") << hastaMarcar + QStringList{"NO CARRIER"} << 8 << 2u << 679u;
        // The same "alarm" and "Failed" with the same exit status as in the next row. Here nothing
        // had been dialled, so the modem is at fault (630); there the number had been sent, so it
        // is the far end that did not answer (678).
        QTest::newRow("modem silent") << QStringList{"send (ATZ^M)", "expect (OK)", "alarm", "Failed"} << 8 << 1u
                                      << 630u;
        QTest::newRow("dialled, never connected") << hastaMarcar + QStringList{"alarm", "Failed"} << 8 << 2u << 678u;
        QTest::newRow("modem error") << hastaMarcar + QStringList{"ERROR"} << 8 << 2u << 651u;
        // CONNECT without a speed must be understood as well. The exit status is 19, and the state
        // stays at 5, where the password was being checked.
        QTest::newRow("password refused")
            << hastaMarcar + QStringList{"CONNECT", "Connect: ppp0 <--> /dev/ttyS1", "PAP authentication failed"} << 19
            << 5u << 691u;
        QTest::newRow("port locked") << QStringList{"Device /dev/ttyS1 is locked by pid 99"} << 6 << 0u << 633u;
        QTest::newRow("no such port") << QStringList{"Failed to open /dev/ttyS9: No such device"} << 7 << 0u << 615u;
        QTest::newRow("options refused") << QStringList{"pppd: unrecognized option 'x'"} << 2 << 0u << 625u;
        // With no lines at all the code has to come from the exit status alone.
        QTest::newRow("not permitted") << QStringList{} << 3 << 0u << 649u;
        QTest::newRow("no kernel ppp") << QStringList{"This system lacks kernel support for PPP."} << 4 << 0u << 711u;
        // The first 12 lines stop at "Connect: ppp0 <--> /dev/ttyS1", before authentication and
        // the address, so the link is at state 5 and not yet up.
        QTest::newRow("negotiation") << conectado.mid(0, 12) + QStringList{"LCP: timeout sending Config-Requests"} << 10
                                     << 5u << 718u;
    }
    // Feeds one reader line by line, as pppd would print them, checking the state after each line
    // and the code only once at the end, when the exit status is known.
    void lineas()
    {
        QFETCH(QStringList, lineas);
        QFETCH(int, salida);
        QFETCH(quint32, estado);
        QFETCH(quint32, codigo);
        LecturaPppd l;
        quint32 antes = 0;
        for (const QString &linea : lineas) {
            l.Lee(linea);
            // Forward only, but for the end of a link.
            QVERIFY(l.Estado() >= antes || l.Estado() == DialUpService::EstadoDesconectado);
            // Kept per line, so a step back in the middle is caught even when the last state is
            // the right one.
            antes = l.Estado();
        }
        QCOMPARE(l.Estado(), estado);
        QCOMPARE(CodigoSalidaPppd(salida, l), codigo);
        // Code 0 is a link that ended normally and needs no text.
        if (codigo)
            QVERIFY(!TextoErrorPppd(codigo).isEmpty());
        // Rows that got as far as state 4 must also have learned the device, which comes from the
        // "Connect: ppp0 <--> /dev/ttyS1" line and not from the peer file. The check is skipped
        // where no interface was read.
        if (estado >= 4 && estado != DialUpService::EstadoDesconectado && l.Interfaz().size()) {
            QCOMPARE(l.Interfaz(), QStringLiteral("ppp0"));
            QCOMPARE(l.Dispositivo(), QStringLiteral("/dev/ttyS1"));
        }
    }

    // The totals are -1 until pppd's closing line has been read, which keeps "not known" apart
    // from a link that really moved 0 bytes.
    void trafico_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<qint64>("enviados");
        QTest::addColumn<qint64>("recibidos");
        // How pppd closes a link that was up, hung up by us or by the remote end.
        QTest::newRow("colgada por nosotros")
            << QStringList { "Terminating on signal 15", "Connect time 12.4 minutes.",
                   "Sent 183042 bytes, received 2894311 bytes.", "Connection terminated." }
            << qint64(183042) << qint64(2894311);
        QTest::newRow("corte del modem")
            << QStringList { "Modem hangup", "Connect time 0.5 minutes.", "Sent 0 bytes, received 0 bytes.",
                   "Connection terminated." }
            << qint64(0) << qint64(0);
        // 5,000,000,000 is beyond the 4,294,967,295 that 32 bits hold, so a narrower counter on
        // the way would show here.
        QTest::newRow("mas de 4 GB") << QStringList { "Sent 5000000000 bytes, received 7 bytes." }
                                     << qint64(5000000000) << qint64(7);
        QTest::newRow("sin enlace") << QStringList { "Connection terminated." } << qint64(-1) << qint64(-1);
        // Begins like the closing line but lacks the received half, so neither total may be taken
        // from it.
        QTest::newRow("otra linea") << QStringList { "Sent 12 bytes to the peer" } << qint64(-1) << qint64(-1);
    }
    void trafico()
    {
        QFETCH(QStringList, lineas);
        LecturaPppd l;
        // The newline is left on here and is absent in lineas(): the reader must accept both.
        for (const QString &linea : lineas)
            l.Lee(linea + u'\n');
        // QTEST compares with the column of that name directly, so neither needs a QFETCH.
        QTEST(l.BytesEnviados(), "enviados");
        QTEST(l.BytesRecibidos(), "recibidos");
    }

    // An entry name is also a file name, and Linux file systems commonly allow 255 bytes for one.
    // The count is in bytes: 128 letters ñ at two bytes each make 256 and are refused, although
    // they are far fewer than 255 characters.
    void nombres_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("valido");
        QTest::newRow("plain") << "Proveedor" << true;
        QTest::newRow("blanks and accents") << "Mi proveedor ñandú" << true;
        QTest::newRow("255 bytes") << QString(255, QLatin1Char('a')) << true;
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a')) << false;
        QTest::newRow("254 bytes of two-byte letters and one more") << QString(128, QChar(0xF1)) << false;
        // A slash would lead into another folder, and a leading dot, ".." included, would name a
        // file that the entry list does not show.
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("leading dot") << ".oculta" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("empty") << "" << false;
    }
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, valido);
        QCOMPARE(NombreEntradaValido(nombre), valido);
    }

    // First reads files written by hand in the ways pppd allows, then broken ones, and last what
    // EscribePeer itself produces.
    void ficheroPeer()
    {
        // Packs several rules into one text: a comment that mentions "user" sets nothing, escaped
        // quotes stay in the name, a comment may follow an option, and the plugin is recognised by
        // its file name under a full path. Both connect lines dial by pulse (ATDP) and neither
        // passes -s to chat.
        const FicheroPeer f = LeePeer("# comment user nadie\n/dev/ttyS0 57600\nuser \"ana \\\"la\\\" de\" # tail\n"
                                      "connect '/usr/sbin/chat -v \"\" ATDP 91,555 CONNECT'\nconnect \"chat '' ATDP91555\"\n"
                                      "plugin /usr/lib/pppd/2.4.9/passwordfd.so\nlinkname casa\n");
        QCOMPARE(f.usuario, QStringLiteral("ana \"la\" de"));
        QCOMPARE(f.dispositivo, QStringLiteral("/dev/ttyS0"));
        QCOMPARE(f.velocidad, QStringLiteral("57600"));
        QCOMPARE(f.telefono, QStringLiteral("91555"));
        QVERIFY(f.pulsos && f.passwordfd && f.Marcable());
        // Its chat has no -s: the entry dialog says what that costs.
        QVERIFY(f.chatSinSalidaErrores);
        QVERIFY(AvisoPeer(f).contains(QStringLiteral("-s")));
        // A device outside /dev is a device all the same; the arguments of
        // other options are neither device nor speed.
        const FicheroPeer fuera = LeePeer("mtu 1500\nlogfile /var/log/ppp.log\n/home/ana/modem\n38400\n");
        // /var/log/ppp.log and 1500 look like a device and a speed but belong to logfile and mtu.
        // Only a path or a number standing where an option would stand counts.
        QCOMPARE(fuera.dispositivo, QStringLiteral("/home/ana/modem"));
        QCOMPARE(fuera.velocidad, QStringLiteral("38400"));
        QVERIFY(!LeePeer("\"unterminated\nuser").Marcable());
        // The length is given because the text begins with a NUL byte; without it the array would
        // be empty and the test would say nothing about binary content.
        QVERIFY(!LeePeer(QByteArray("\x00\xff\xfe plugin", 9)).Marcable());

        // What the meter writes reads back, a number with stray characters
        // reduced to what a modem dials.
        FicheroPeer d;
        d.dispositivo = QStringLiteral("/dev/ttyS1");
        d.velocidad = QStringLiteral("115200");
        // Reads back as 91555: the blank, the quote and all that follows must not reach the modem
        // command.
        d.telefono = QStringLiteral("91 555'; rm -rf /");
        // Both the quote and the backslash have to be escaped when written, or the name would not
        // come back equal.
        d.usuario = QStringLiteral("a\"b\\c");
        const QByteArray texto = EscribePeer(QStringLiteral("X y"), d);
        const FicheroPeer r = LeePeer(texto);
        QCOMPARE(r.telefono, QStringLiteral("91555"));
        QCOMPARE(r.usuario, d.usuario);
        // The entry name is written as the linkname, which pppd uses to name its pid file, as in
        // ppp-Proveedor.pid. That is how a running link is matched to its entry.
        QCOMPARE(r.linkname, QStringLiteral("X y"));
        QVERIFY(r.Marcable() && !r.pulsos);
        QVERIFY(!r.chatSinSalidaErrores);
        // The chat command that EscribePeer writes does pass -s, so there is nothing to warn
        // about.
        QCOMPARE(AvisoPeer(r), QString());
        for (const char *opcion : {"noauth", "defaultroute", "usepeerdns"})
            QVERIFY(PalabrasPppd(texto).contains(QLatin1String(opcion)));
    }

    // Without -s, chat does not send its messages to standard error. The column is true when the
    // command runs chat and the option is missing; commands that are not chat are false, since
    // nothing is known of them.
    void chatSinSalidaErrores_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<bool>("sinS");
        QTest::newRow("-v -s") << "/usr/sbin/chat -v -s '' ATZ OK" << false;
        // Options may be run together behind one dash.
        QTest::newRow("-vs") << "chat -vs '' ATZ" << false;
        // 60 is the value of -t and not the start of the script, so the search must go on past it
        // to find -s.
        QTest::newRow("-s tras -t") << "chat -t 60 -s '' ATZ" << false;
        // A leading exec is skipped to find the program.
        QTest::newRow("-f tras -s") << "exec chat -s -f /etc/chatscripts/casa" << false;
        QTest::newRow("solo -v") << "/usr/sbin/chat -v ABORT BUSY '' ATDT91" << true;
        QTest::newRow("-S no es -s") << "chat -S '' ATZ" << true;
        // The empty string is the first word of the script and ends the options. The -s after it
        // is text to send.
        QTest::newRow("-s como guion") << "chat -v '' -s" << true;
        // -T takes the next word as its value, so this -s is a phone number as far as chat is
        // concerned.
        QTest::newRow("argumento -s de -T") << "chat -T -s -v '' ATDT\\T" << true;
        QTest::newRow("-f sin -s") << "/usr/sbin/chat -v -f /etc/chatscripts/casa" << true;
        QTest::newRow("guion propio") << "/etc/ppp/marca.sh" << false;
        // The program name must be exactly chat; a name that only begins that way is another
        // program.
        QTest::newRow("chatear no es chat") << "/usr/bin/chatear -v" << false;
    }

    void chatSinSalidaErrores()
    {
        QFETCH(QString, connect);
        QFETCH(bool, sinS);
        QCOMPARE(ChatSinSalidaErrores(connect), sinS);
    }

    // The last column says whether the engine's error number goes back to 0 after the message. In
    // these rows it does for 600 and above up to 700, for 120 and for 6, but not for 1911, 1913 or
    // 1111.
    void reportero_data()
    {
        QTest::addColumn<quint32>("numero");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("limpia");
        QTest::newRow("600 range") << BaseErrorRAS + 676 << "La línea está ocupada." << "Error: 676" << true;
        // 700 is in the range but has no text in the fake service, so the fixed failure message is
        // shown in its place.
        QTest::newRow("600 range, no text")
            << BaseErrorRAS + 700 << "Call To RasGetErrorString Failed. Error Retrieving The Error String!!!"
            << "Error: 700" << true;
        QTest::newRow("120") << BaseErrorRAS + 120 << "Function Is Not Supported On This Version of Windows."
                             << "Error: 120" << true;
        QTest::newRow("invalid handle")
            << BaseErrorRAS + 6
            << "Error No esperado (6). Compurebe el estado de modem.\r\nEste error se produce frecuentemente como "
               "consecuencia de una Conexion no valida\r\nActualice las Conexiones y pruebe de nuevo si es necesario"
            << "Error: 6" << true;
        QTest::newRow("1911") << BaseErrorRAS + 1911 << "El Acceso telefonico a redes no esta configurado adecuadamente"
                              << "Error: 1911" << false;
        QTest::newRow("1913") << BaseErrorRAS + 1913
                              << "El Acceso telefonico a redes no se ha desinicializado adecuadamente" << "Error: 1913"
                              << false;
        // The title carries the whole number because the base is not taken off here: 2147745792 +
        // 1111 = 2147746903. The other rows show only the part above the base.
        QTest::newRow("not updateable") << BaseErrorRAS + 1111 << "RAS Failure" << "Error: 2147746903" << false;
    }
    void reportero()
    {
        QFETCH(quint32, numero);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(bool, limpia);
        RasFalso ras;
        ras.textos.insert(676, QStringLiteral("La línea está ocupada."));
        RASEngine motor(ras);
        ScriptedPrompter avisos;
        // Falla takes the bare service code, so the base in the table is subtracted first.
        motor.Falla(numero - BaseErrorRAS, QStringLiteral("prueba"));
        MuestraErrorRAS(motor, avisos);
        QCOMPARE(avisos.preguntas.size(), 1);
        QCOMPARE(avisos.preguntas[0].texto, texto);
        QCOMPARE(avisos.preguntas[0].titulo, titulo);
        QCOMPARE(avisos.preguntas[0].icono, Prompter::IconoCritico);
        // The pending failure is cleared in every row, even where the error number stays. That is
        // why the second call finds nothing to show.
        QVERIFY(!motor.FalloActual());
        QCOMPARE(motor.Error().ErrorNumber() == 0, limpia);
        MuestraErrorRAS(motor, avisos); // nothing left to report
        QCOMPARE(avisos.preguntas.size(), 1);
    }

    // Changes the fake service between questions and asks the same engine again, so its lists must
    // follow the service without being rebuilt by the caller.
    void entradasYConexiones()
    {
        RasFalso ras;
        RASEngine motor(ras);
        QCOMPARE(motor.Entradas().Count(), qint16(0));
        ras.entradas = {QStringLiteral("Casa"), QStringLiteral("Rota")};
        ras.parametros[QStringLiteral("Casa")].usuario = QStringLiteral("ana");
        // The search tells capitals apart: "casa" is not "Casa" and gives -1.
        QCOMPARE(motor.Entradas().BuscaEntrada(QStringLiteral("casa")), qint16(-1));
        QCOMPARE(motor.Entradas().BuscaEntrada(QStringLiteral("Rota")), qint16(1));
        QCOMPARE(motor.Entradas().Item(0).UserName(), QStringLiteral("ana"));
        QCOMPARE(motor.Entradas().Item(0).Password(), QString());
        // Logon data that cannot be read show "No Disponible".
        ras.errorParametros = 625;
        QCOMPARE(motor.Entradas().Item(1).UserName(), TextoRecurso(5013));
        QCOMPARE(motor.Entradas().Item(1).Password(), TextoRecurso(5013));
        // Back to normal, so that the next checks depend only on the number of entries.
        ras.errorParametros = 0;
        // More than the list holds: it keeps what it had.
        ras.entradas.clear();
        for (int i = 0; i < 300; ++i)
            ras.entradas << QStringLiteral("e%1").arg(i);
        // The service now has 300 entries, more than fit, so the list still shows "Casa" and
        // "Rota" and not a cut-off part of the new one.
        QCOMPARE(motor.Entradas().Count(), qint16(2));

        DialUpService::Proyecciones p;
        // Only these two protocols are marked as negotiated. IPX keeps its default, so the
        // connection must show text 5013 in place of an address.
        p.errorAmb = 0;
        p.errorIp = 0;
        p.direccionIp = QStringLiteral("10.0.0.2");
        ras.activas = {{5, QStringLiteral("Casa"), DialUpService::EstadoConectado, 0, QStringLiteral("/dev/ttyS1"), p,
                           QStringLiteral("33600")},
            {6, QStringLiteral("Otra"), 3}};
        QCOMPARE(motor.Conexiones().Count(), qint16(2));
        const Connection &c = motor.Conexiones().Item(0);
        QCOMPARE(c.IPAddress, QStringLiteral("10.0.0.2"));
        QCOMPARE(c.IPXAddress, TextoRecurso(5013));
        QCOMPARE(c.WorkstationName, TextoRecurso(5013));
        QCOMPARE(c.LANA, quint8(0));
        QCOMPARE(c.Velocidad, QStringLiteral("33600"));
        // The second link is still at state 3 and was given no projection, so it has no address to
        // show.
        QCOMPARE(motor.Conexiones().Item(1).IPAddress, TextoRecurso(5013));

        // A dial refused at once: hung up, and the layer's failure raised.
        ras.errorMarcar = 623;
        DialUpService::Handle h = 0;
        QVERIFY(!motor.Conexiones().Marca({QStringLiteral("Nada"), {}, {}, {}}, h));
        // The handle must be filled in even when the dial is refused, because it is the one that
        // has to be hung up, and exactly once.
        QCOMPARE(ras.colgadas, QList<DialUpService::Handle>{h});
        // The failure holds the number with the base added, unlike the bare 623 the service
        // returned.
        QCOMPARE(motor.FalloActual()->numero, BaseErrorRAS + 623);
        QCOMPARE(motor.FalloActual()->origen, QStringLiteral("Connections AddConnection Failed"));
        // A position beyond the list hangs up handle 0, which fails.
        QVERIFY(!motor.Conexiones().RemoveConnection(9));
        // The list has two connections, so position 9 finds none. The call still reaches the
        // service with handle 0 instead of being dropped silently.
        QCOMPARE(ras.colgadas.last(), DialUpService::Handle(0));
    }

    // The column activas counts the links left right after Termina returns, and colgadas lists the
    // hang-ups in order. A link dialled by another program must outlive the meter, so the first
    // row expects both to remain and no hang-up at all.
    void finDelPrograma_data()
    {
        QTest::addColumn<bool>("marcadoPorElMedidor");
        QTest::addColumn<bool>("colgarMasTarde");
        QTest::addColumn<int>("activas");
        QTest::addColumn<QList<DialUpService::Handle>>("colgadas");
        using H = QList<DialUpService::Handle>;
        QTest::newRow("dialed by another program") << false << false << 2 << H{};
        QTest::newRow("dialed by the meter, two up") << true << false << 0 << H{5, 6};
        // The links go only once the event loop sees their pppd end: each
        // is hung up once and the program end does not wait for them.
        QTest::newRow("dialed by the meter, links that end later") << true << true << 2 << H{5, 6};
    }
    void finDelPrograma()
    {
        QFETCH(bool, marcadoPorElMedidor);
        QFETCH(bool, colgarMasTarde);
        QFETCH(int, activas);
        QFETCH(QList<DialUpService::Handle>, colgadas);
        RasFalso ras;
        // Set before Termina, it makes the fake accept a hang-up but keep the link in its list, as
        // a real pppd does while it closes.
        ras.colgarMasTarde = colgarMasTarde;
        ras.activas = {{5, QStringLiteral("Casa"), DialUpService::EstadoConectado},
            {6, QStringLiteral("Otra"), DialUpService::EstadoConectado}};
        RASEngine motor(ras);
        motor.Termina(marcadoPorElMedidor);
        // No event loop runs between Termina and this line, so deferred links are still counted: 2
        // remain although both were hung up. Comparing the whole list of handles also catches a
        // link hung up twice while waiting.
        QCOMPARE(ras.activas.size(), activas);
        QCOMPARE(ras.colgadas, colgadas);
    }
};

QTEST_GUILESS_MAIN(TestRasEngine)
#include "tst_rasengine.moc"
