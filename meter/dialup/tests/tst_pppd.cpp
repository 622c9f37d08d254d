// The pppd service against the stub pppd of tests/: a dial followed to its
// end, the password's road, failures mapped to their codes, links that
// other programs announce, and the phonebook in the peers folder.
#include "dialup/ficheropeer.h"
#include "dialup/pppd.h"
#include "dialup/rasengine.h"
#include "testing/rasfalso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

// The ú takes two bytes in UTF-8, so these 13 characters are 14 bytes. The searches and hashes
// below use toUtf8(), and a password passed on in another encoding would give a different hash.
const QString Clave = QStringLiteral("s3cr3to-único");

} // namespace

// Each test builds its own PppdDialUpService over folders inside one temporary directory and sees
// the stub pppd's side through the log file that it writes. The stub's scenario is chosen by an
// environment variable, which must be set before Dial because a child process gets its environment
// when it starts. Variables and peer files outlive the test that made them, so a test that needs a
// given scenario sets it itself. Results arrive through the event loop, which is why most checks
// after a dial or a hang-up are QTRY ones.
class TestPppd : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with it. The three paths below are derived
    // from it on every call.
    QTemporaryDir m_dir;
    QString peers() const { return m_dir.filePath(QStringLiteral("peers")); }
    QString run() const { return m_dir.filePath(QStringLiteral("run")); }
    // Sits beside the peers and run folders, not in them, so the search of those folders for the
    // password does not read it.
    QString log() const { return m_dir.filePath(QStringLiteral("stub.log")); }

    // The file is closed when f goes out of scope, so its content is on disk when this returns. A
    // failed QVERIFY here marks the test as failed but leaves only this helper; the calling test
    // goes on.
    void escribe(const QString &ruta, const QByteArray &texto)
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    // The text comes from EscribePeer, the same writer the service's entries are checked against.
    // With marcable false the passwordfd plugin line is cut out, which leaves an entry that Dial
    // refuses. The cut matches the exact line: if the writer changed it, nothing would be removed
    // and the entry would stay dialable.
    void entrada(const QString &nombre, bool marcable = true)
    {
        FicheroPeer p;
        p.dispositivo = QStringLiteral("/dev/ttyS1");
        p.velocidad = QStringLiteral("115200");
        p.telefono = QStringLiteral("5551234");
        p.usuario = QStringLiteral("ana@proveedor");
        QByteArray texto = EscribePeer(nombre, p);
        if (!marcable)
            texto.replace("plugin passwordfd.so\n", "");
        escribe(QDir(peers()).filePath(nombre), texto);
    }
    // The order is program, peers folder, run folder. Tests that need another peers folder change
    // that one member of the copy they get.
    PppdDialUpService::Rutas rutas() const
    {
        return {QStringLiteral(STUB_PPPD), peers(), run()};
    }
    // Splits each line at its first '=', so a value may hold more of them: "user=ana" gives i = 4,
    // key "user", value "ana". Lines without a key are skipped, a repeated key keeps its last
    // value, and a log that does not exist gives an empty map.
    QMap<QString, QString> leeLog() const
    {
        QMap<QString, QString> m;
        QFile f(log());
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &l : f.readAll().split('\n'))
                if (const int i = l.indexOf('='); i > 0)
                    m.insert(QString::fromUtf8(l.left(i)), QString::fromUtf8(l.mid(i + 1)));
        return m;
    }
    // Returns 0xFFFFFFFF for a handle the service does not know, and then leaves *error as it was.
    // Callers must set error themselves before the first call.
    static quint32 estadoDe(PppdDialUpService &s, DialUpService::Handle h, quint32 *error = nullptr)
    {
        DialUpService::EstadoConexion e;
        if (s.GetConnectStatus(h, e) != 0)
            return 0xFFFFFFFF;
        if (error)
            *error = e.error;
        return e.estado;
    }

private Q_SLOTS:
    // Runs once before the other tests. The folders must exist before the entry is written, and
    // the variables before any pppd is started. "Proveedor" stays in the folder for all the tests
    // that dial it.
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(peers()) && QDir().mkpath(run()));
        qputenv("TELVORA_PPP_PEERS", peers().toLocal8Bit());
        qputenv("TELVORA_PPP_RUN", run().toLocal8Bit());
        qputenv("PPPD_STUB_LOG", log().toLocal8Bit());
        entrada(QStringLiteral("Proveedor"));
    }

    // Follows one dial through its whole life. The order matters: the checks in /proc need the
    // process still running, so they come before HangUp, and the child processes are noted before
    // it too, since the parent's /proc folder goes with the parent.
    void marcaHastaConectarYCuelga()
    {
        qputenv("PPPD_STUB_ESCENARIO", "conecta");
        SecretosFalsos secretos;
        PppdDialUpService s(rutas(), secretos);
        // Both spies are attached before Dial, or a state announced during the call itself would
        // be missing from the list compared below.
        QSignalSpy estados(&s, &DialUpService::EstadoCambiado);
        QSignalSpy trafico(&s, &DialUpService::TraficoFinal);
        DialUpService::Handle h = 0;
        // A return of 0 only says that the dial has begun. How it ends is learned from the status,
        // while QTRY keeps the event loop running.
        QCOMPARE(s.Dial({QStringLiteral("Proveedor"), {}, QStringLiteral("ana"), Clave}, h), 0u);
        QVERIFY(h != 0);
        QTRY_COMPARE_WITH_TIMEOUT(estadoDe(s, h), DialUpService::EstadoConectado, 10000);
        QCOMPARE(s.Interfaz(h), QStringLiteral("ppp0"));

        QList<quint32> vistos;
        // The second argument of the signal is the state. The comparison is exact, so a state left
        // out, repeated or out of order fails: 0 to 5, then 14, then connected.
        for (const QList<QVariant> &a : estados)
            vistos << a.at(1).toUInt();
        QCOMPARE(vistos, (QList<quint32>{0, 1, 2, 3, 4, 5, 14, DialUpService::EstadoConectado}));
        // The speed the modems agreed on, not the 115200 of the serial port that the peer file
        // gives.
        QCOMPARE(s.Velocidad(h), QStringLiteral("33600"));
        DialUpService::Proyecciones p;
        QCOMPARE(s.GetProjectionInfo(h, p), 0u);
        QCOMPARE(p.errorIp, 0u);
        QCOMPARE(p.direccionIp, QStringLiteral("10.64.64.64"));
        // Only IP is negotiated here, so the other two protocols must carry an error rather than a
        // 0 that would read as success.
        QVERIFY(p.errorIpx != 0 && p.errorNbf != 0);
        DialUpService::EstadoConexion e;
        s.GetConnectStatus(h, e);
        QCOMPARE(e.dispositivo, QStringLiteral("/dev/ttyS1"));
        QCOMPARE(e.tipoDispositivo, QStringLiteral("modem"));

        // The link's own pid file names the same dial: one connection.
        QTRY_VERIFY(QFile::exists(QDir(run()).filePath(QStringLiteral("ppp-Proveedor.pid"))));
        // The wait for the file comes first on purpose: until it exists the dial is the only
        // source of connections, and a count of 1 would prove nothing about merging the two.
        QTRY_COMPARE(s.EnumConnections().size(), 1);
        QCOMPARE(s.EnumConnections().first().nombre, QStringLiteral("Proveedor"));

        // The password reached pppd over its descriptor, and nowhere else:
        // not on the command line, not in the environment, not in a file.
        const QMap<QString, QString> dado = leeLog();
        // The name given to Dial wins over the peer file's own user, ana@proveedor.
        QCOMPARE(dado.value(QStringLiteral("user")), QStringLiteral("ana"));
        // The log holds the SHA-256 of the password in hexadecimal, so the test can prove that
        // every byte arrived without the clear text being written anywhere.
        QCOMPARE(dado.value(QStringLiteral("clave")),
            QString::fromLatin1(QCryptographicHash::hash(Clave.toUtf8(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(dado.value(QStringLiteral("nodetach")), QStringLiteral("1"));
        // The handle is pppd's process id, which is what lets it be used as a /proc folder name.
        for (const char *de : {"cmdline", "environ"}) {
            QFile f(QStringLiteral("/proc/%1/%2").arg(h).arg(QLatin1String(de)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(Clave.toUtf8()), de);
        }
        for (const QString &carpeta : {peers(), run()})
            for (const QString &n : QDir(carpeta).entryList(QDir::Files)) {
                QFile f(QDir(carpeta).filePath(n));
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY(!f.readAll().contains(Clave.toUtf8()));
            }

        // What pppd runs while the link is up ends with it.
        const auto hijos = [h] {
            // The kernel lists the child process ids here, separated by blanks. With no children
            // the split still gives one empty item, which the loop at the end has to skip.
            QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(h));
            return f.open(QIODevice::ReadOnly) ? f.readAll().simplified().split(' ') : QList<QByteArray>();
        };
        const auto esperaElEnlace = [h](const QByteArray &hijo) {
            QFile f("/proc/" + hijo + "/cmdline");
            // The arguments in cmdline each end in a NUL, hence the explicit length: 6 bytes for
            // "sleep" and 5 for "3600", 11 in all. The literal is in two pieces because "\0"
            // followed directly by 36 would be read as the single octal escape \036.
            return f.open(QIODevice::ReadOnly)
                && f.readAll()
                == QByteArray("sleep\0"
                              "3600\0",
                    11);
        };
        QList<QByteArray> dePppd;
        // The comma expression reads the children afresh on each retry and keeps the last list in
        // dePppd. Waiting for the command line matters because a child just forked still shows its
        // parent's until it runs sleep.
        QTRY_VERIFY((dePppd = hijos(), std::any_of(dePppd.cbegin(), dePppd.cend(), esperaElEnlace)));
        QCOMPARE(s.HangUp(h), 0u);
        QTRY_COMPARE_WITH_TIMEOUT(s.EnumConnections().size(), 0, 5000);
        QTRY_VERIFY(!QFile::exists(QDir(run()).filePath(QStringLiteral("ppp-Proveedor.pid"))));
        // Once the connection has left the list its handle is dead too, unlike a dial that failed,
        // which fallos shows to stay readable.
        QCOMPARE(s.GetConnectStatus(h, e), quint32(DialUpService::HandleInvalido));
        // What the link moved, as pppd's closing lines say it.
        QTRY_COMPARE_WITH_TIMEOUT(trafico.size(), 1, 5000);
        QCOMPARE(trafico.at(0), (QList<QVariant> { QStringLiteral("Proveedor"), qint64(4242), qint64(31337) }));
        // Signal 0 sends nothing and only asks whether the process exists. Empty items must be
        // skipped: toInt() would make them 0, and kill(0, 0) addresses the test's own process
        // group, so it would succeed until the wait ran out.
        for (const QByteArray &hijo : dePppd)
            if (!hijo.isEmpty())
                QTRY_VERIFY2(::kill(pid_t(hijo.toInt()), 0) != 0, hijo.constData());
    }

    // The last column tells how far the dial had got when it failed: 0 with the port not opened, 1
    // while setting up the modem, 2 while dialling, 5 at the password. Only the dropped line had
    // been up, so only it ends as disconnected.
    void fallos_data()
    {
        QTest::addColumn<QByteArray>("escenario");
        QTest::addColumn<quint32>("codigo");
        QTest::addColumn<quint32>("ultimoEstado");
        QTest::newRow("busy line") << QByteArray("ocupado") << 676u << 2u;
        QTest::newRow("no answer") << QByteArray("sinrespuesta") << 678u << 2u;
        QTest::newRow("modem silent") << QByteArray("mudo") << 630u << 1u;
        QTest::newRow("password refused") << QByteArray("clave") << 691u << 5u;
        QTest::newRow("port locked") << QByteArray("bloqueado") << 633u << 0u;
        QTest::newRow("line drops") << QByteArray("cae") << 668u << DialUpService::EstadoDesconectado;
    }
    // Dial answers 0 in all these scenarios, since pppd itself does start. The failure shows up
    // later as the error of a handle whose state stays at the last one reached.
    void fallos()
    {
        QFETCH(QByteArray, escenario);
        QFETCH(quint32, codigo);
        QFETCH(quint32, ultimoEstado);
        qputenv("PPPD_STUB_ESCENARIO", escenario);
        // Stays set for the tests that run after this one.
        qputenv("PPPD_STUB_SEGUNDOS", "0.3");
        SecretosFalsos secretos;
        PppdDialUpService s(rutas(), secretos);
        QSignalSpy lista(&s, &DialUpService::ConexionesCambiadas);
        DialUpService::Handle h = 0;
        QCOMPARE(s.Dial({QStringLiteral("Proveedor"), {}, QStringLiteral("ana"), Clave}, h), 0u);
        quint32 error = 0;
        // The call to estadoDe is there for what it writes into error; the condition is the part
        // after the comma. Each retry asks again until the error is no longer 0.
        QTRY_VERIFY_WITH_TIMEOUT((estadoDe(s, h, &error), error != 0), 10000);
        QCOMPARE(error, codigo);
        QCOMPARE(estadoDe(s, h), ultimoEstado);
        QVERIFY(!s.ErrorString(codigo).isEmpty());
        // The failed dial has already left the list of connections, although its handle still
        // answers until HangUp drops it.
        QVERIFY(s.EnumConnections().isEmpty());
        // The ended dial stays readable until it is hung up.
        QCOMPARE(s.HangUp(h), 0u);
        QCOMPARE(estadoDe(s, h), 0xFFFFFFFFu);
    }

    // The limit is 255 bytes of UTF-8, not characters. 128 ñ at two bytes each are 256, one too
    // many. 22,000 euro signs at three bytes each are 66,000, over the 65,536 a Linux pipe holds
    // by default, so writing them to a pipe with no reader yet would block.
    void contrasenaLarga_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("the longest pppd takes") << QString(255, u'a') << true;
        QTest::newRow("one byte more") << QString(256, u'a') << false;
        QTest::newRow("accented letters count as their bytes") << QString(128, u'ñ') << false;
        QTest::newRow("22,000 euro signs, more than a pipe holds") << QString(22000, QChar(0x20AC)) << false;
    }
    void contrasenaLarga()
    {
        QFETCH(QString, clave);
        QFETCH(bool, aceptada);
        qputenv("PPPD_STUB_ESCENARIO", "conecta");
        // An earlier dial has left its log behind. It must go, both for the check that no log
        // appears and so that the hash read later belongs to this dial.
        QFile::remove(log());
        SecretosFalsos secretos;
        PppdDialUpService s(rutas(), secretos);
        DialUpService::Handle h = 0;
        const quint32 codigo = s.Dial({ QStringLiteral("Proveedor"), {}, QStringLiteral("ana"), clave }, h);
        if (!aceptada) {
            // Refused before pppd runs, with a message that gives the limit.
            QVERIFY(codigo != 0);
            // A refused dial gives no handle, so there is nothing to hang up.
            QCOMPARE(h, DialUpService::Handle(0));
            QVERIFY(s.EnumConnections().isEmpty());
            QVERIFY2(
                s.ErrorString(codigo).contains(QStringLiteral("255")), qPrintable(s.ErrorString(codigo)));
            // Gives a pppd started by mistake the time to write its log; checked at once, the
            // absence of the file would prove little.
            QTest::qWait(100);
            QVERIFY(!QFile::exists(log()));
            return;
        }
        QCOMPARE(codigo, 0u);
        QTRY_COMPARE_WITH_TIMEOUT(estadoDe(s, h), DialUpService::EstadoConectado, 10000);
        QCOMPARE(leeLog().value(QStringLiteral("clave")),
            QString::fromLatin1(
                QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(s.HangUp(h), 0u);
        QTRY_COMPARE_WITH_TIMEOUT(s.EnumConnections().size(), 0, 5000);
    }

    // Three refusals made by Dial itself, with distinct codes for an entry that exists but cannot
    // be dialled and for one that is not found.
    void entradaQueNoSePuedeMarcar()
    {
        SecretosFalsos secretos;
        PppdDialUpService s(rutas(), secretos);
        entrada(QStringLiteral("Vieja"), false);
        // Starts at 1 so that the check below sees Dial set it to 0.
        DialUpService::Handle h = 1;
        QCOMPARE(s.Dial({QStringLiteral("Vieja"), {}, {}, Clave}, h), 627u);
        QCOMPARE(h, DialUpService::Handle(0));
        QCOMPARE(s.Dial({QStringLiteral("NoExiste"), {}, {}, Clave}, h), quint32(DialUpService::EntradaNoEncontrada));
        // As a path this leads to the real file of "Proveedor". It must still count as not found,
        // because an entry is a name inside the folder and not a way through it.
        QCOMPARE(s.Dial({QStringLiteral("../peers/Proveedor"), {}, {}, Clave}, h),
            quint32(DialUpService::EntradaNoEncontrada));
        DialUpService::DatosEntrada d;
        // An entry that cannot be dialled can still be read, and its data say so.
        QCOMPARE(s.LeeEntrada(QStringLiteral("Vieja"), d), 0u);
        QVERIFY(!d.marcable);
        // The peers folder is shared with the other tests.
        QFile::remove(QDir(peers()).filePath(QStringLiteral("Vieja")));
    }

    void enlaceDeOtroPrograma()
    {
        // A link another program dialed announces itself with its pid file;
        // the loopback interface stands in for its interface being up.
        SecretosFalsos secretos;
        PppdDialUpService s(rutas(), secretos);
        QSignalSpy lista(&s, &DialUpService::ConexionesCambiadas);
        const QString pid = QDir(run()).filePath(QStringLiteral("ppp-Trabajo.pid"));
        // The first line is a process id and the second an interface. The test's own id serves
        // because that process is certain to be running, and it comes back as the connection's
        // handle.
        escribe(pid, QByteArray::number(qint64(getpid())) + "\nlo\n");
        // No call to Actualiza here: the service must notice the new file by its own watch.
        QTRY_COMPARE(s.EnumConnections().size(), 1);
        const DialUpService::Conexion c = s.EnumConnections().first();
        QCOMPARE(c.nombre, QStringLiteral("Trabajo"));
        QCOMPARE(c.handle, DialUpService::Handle(getpid()));
        QCOMPARE(estadoDe(s, c.handle), DialUpService::EstadoConectado);
        // The questions of the tick read no file: the answer stands until
        // the watch sees the file go.
        s.InterfazActiva = [](const QString &) { return false; };
        QCOMPARE(estadoDe(s, c.handle), DialUpService::EstadoConectado);
        // Actualiza looks again at once. With the interface reported as down, the link falls from
        // connected to state 4 but remains in the list, because its process is still alive.
        s.Actualiza();
        QCOMPARE(estadoDe(s, c.handle), 4u);
        QFile::remove(pid);
        QTRY_VERIFY(s.EnumConnections().isEmpty());

        // A pid file left by a pppd that is gone is no link.
        escribe(pid, "999999999\nppp0\n");
        // Linux process ids go no higher than 4,194,304, so 999999999 cannot belong to a running
        // process.
        s.Actualiza();
        QVERIFY(s.EnumConnections().isEmpty());
        QFile::remove(pid);
    }

    // Uses a peers folder of its own, because it counts the entries exactly. SecretosFalsos plays
    // the keyring, and its switches turn it into a missing or a cancelled one.
    void agendaYContrasenas()
    {
        QTemporaryDir otra;
        PppdDialUpService::Rutas r = rutas();
        r.peers = otra.path();
        SecretosFalsos secretos;
        PppdDialUpService s(r, secretos);
        const auto crea = [&](const QString &n, const QByteArray &t) { escribe(QDir(otra.path()).filePath(n), t); };
        crea(QStringLiteral("Zeta"), "user zeta\n");
        crea(QStringLiteral("alfa"), "garbage \"unterminated\n\x01\x02");
        crea(QStringLiteral("Ñandú con espacios"), "user 'ñ u'\n");
        crea(QStringLiteral(".oculta"), "user x\n");
        // Neither a subfolder nor a file whose name starts with a dot is an entry. The unreadable
        // "alfa" is one: listing does not depend on what a file says.
        QVERIFY(QDir(otra.path()).mkdir(QStringLiteral("carpeta")));
        QStringList nombres;
        QCOMPARE(s.EnumEntries(nombres, 256), 0u);
        // The order is by character code, not by alphabet: Z (0x5A) comes before a (0x61), and Ñ
        // (0xD1) after both.
        QCOMPARE(nombres, (QStringList{"Zeta", "alfa", "Ñandú con espacios"}));
        DialUpService::ParametrosEntrada p;
        QCOMPARE(s.GetEntryDialParams(QStringLiteral("Ñandú con espacios"), p), 0u);
        QCOMPARE(p.usuario, QStringLiteral("ñ u"));
        QVERIFY(!p.contrasenaGuardada);

        // Saved to the keyring, never to the peer file.
        p.usuario = QStringLiteral("otro");
        p.contrasena = Clave;
        // p still carries the entry name filled in by the read above, which tells the service
        // where to save.
        QCOMPARE(s.SetEntryDialParams(p, false), 0u);
        DialUpService::ParametrosEntrada leido;
        QCOMPARE(s.GetEntryDialParams(p.entrada, leido), 0u);
        QVERIFY(leido.contrasenaGuardada);
        // The user name saved with the password takes the place of the one in the peer file, which
        // is left as it was.
        QCOMPARE(leido.usuario, QStringLiteral("otro"));
        QCOMPARE(leido.contrasena, Clave);
        QFile f(QDir(otra.path()).filePath(p.entrada));
        QVERIFY(f.open(QIODevice::ReadOnly) && !f.readAll().contains(Clave.toUtf8()));
        // Without a keyring: refused, and no saved password is reported.
        secretos.hayAlmacen = false;
        QCOMPARE(s.SetEntryDialParams(p, false), 624u);
        QCOMPARE(s.GetEntryDialParams(p.entrada, leido), 0u);
        QVERIFY(!leido.contrasenaGuardada);
        // With no keyring to ask, the user name comes from the peer file again.
        QCOMPARE(leido.usuario, QStringLiteral("ñ u"));
        // A keyring whose prompt the user dismissed is not a missing one.
        secretos.hayAlmacen = true;
        secretos.cancelado = true;
        // The two failures have separate codes and texts, so the user who cancelled is not told
        // that there is no keyring.
        QCOMPARE(s.SetEntryDialParams(p, false), quint32(CodigoPppd::DepositoCancelado));
        QVERIFY(s.ErrorString(CodigoPppd::DepositoCancelado).contains(QStringLiteral("cancelado")));
        QVERIFY(s.ErrorString(CodigoPppd::DepositoCancelado) != s.ErrorString(CodigoPppd::SinDeposito));

        // 300 entries: more than the layer's list holds, which keeps the one it had.
        for (int i = 0; i < 300; ++i)
            crea(QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')), "user x\n");
        QCOMPARE(s.EnumEntries(nombres, 256), quint32(DialUpService::BufferPequeno));
        QCOMPARE(s.EnumEntries(nombres, 1000), 0u);
        // The 300 new files and the three from before. Zero padding keeps e000 to e299 in numeric
        // order; they sort after "alfa" and before "Ñandú", so e000 is at position 2.
        QCOMPARE(nombres.size(), 303);
        QCOMPARE(nombres.at(2), QStringLiteral("e000"));
    }

    // "noejecutable" is not a path but a mark that the test replaces with a file it creates. An
    // empty notice matches whatever the service says, so the first row checks availability only.
    void servicioDeLaMaquina_data()
    {
        QTest::addColumn<QString>("pppd");
        QTest::addColumn<bool>("disponible");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("runnable") << QStringLiteral(STUB_PPPD) << true << "";
        QTest::newRow("not the user's to run") << "noejecutable" << false << "adduser";
        QTest::newRow("missing") << "/nonexistent/pppd" << false << "apt install ppp";
    }
    void servicioDeLaMaquina()
    {
        QFETCH(QString, pppd);
        QFETCH(bool, disponible);
        QFETCH(QString, aviso);
        QTemporaryDir sinPath;
        if (pppd == QLatin1String("noejecutable")) {
            pppd = sinPath.filePath(QStringLiteral("pppd"));
            escribe(pppd, "#!/bin/sh\n");
            QFile::setPermissions(pppd, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is cut down to the temporary folder so that a pppd installed elsewhere on it is not
        // found. Both variables are put back right after the service is created, before the skip
        // and the checks, since those can leave the function early and the next row would inherit
        // them.
        qputenv("PATH", sinPath.path().toLocal8Bit());
        qputenv("TELVORA_PPPD", pppd.toLocal8Bit());
        SecretosFalsos secretos;
        const std::unique_ptr<DialUpService> s = CreaServicioRAS(secretos);
        qputenv("PATH", path);
        qunsetenv("TELVORA_PPPD");
        if (QFileInfo(QStringLiteral("/usr/sbin/pppd")).exists() || QFileInfo(QStringLiteral("/sbin/pppd")).exists())
            QSKIP("this machine has a pppd of its own in the system folders");
        QCOMPARE(s->Disponible(), disponible);
        QVERIFY2(s->Aviso().contains(aviso), qPrintable(s->Aviso()));
        // Only the adduser row must also name the group dip; for the missing program the second
        // half is already true.
        if (!disponible)
            QVERIFY(s->Aviso().contains(QStringLiteral("dip")) || aviso != QLatin1String("adduser"));
    }

    // Writes an entry and reads it back through the same service. The blank in the number is
    // dropped, 908 123 becoming 908123, while the quotes in the user name must survive.
    void entradaEscritaYLeida()
    {
        QTemporaryDir otra;
        PppdDialUpService::Rutas r = rutas();
        r.peers = otra.path();
        SecretosFalsos secretos;
        PppdDialUpService s(r, secretos);
        DialUpService::DatosEntrada d{QStringLiteral("/dev/ttyS2"), QStringLiteral("57600"), QStringLiteral("908 123"),
            true, QStringLiteral("usu \"raro\""), false, {}};
        QString error;
        QCOMPARE(s.EscribeEntrada(QStringLiteral("Nueva"), d, error), 0u);
        DialUpService::DatosEntrada leido;
        QCOMPARE(s.LeeEntrada(QStringLiteral("Nueva"), leido), 0u);
        QCOMPARE(leido.dispositivo, d.dispositivo);
        QCOMPARE(leido.velocidad, d.velocidad);
        QCOMPARE(leido.telefono, QStringLiteral("908123"));
        QVERIFY(leido.pulsos && leido.marcable);
        QCOMPARE(leido.usuario, d.usuario);

        // A folder the user cannot write goes through the elevator; when that
        // is missing or refuses, the message names the file. (No one, root
        // included, creates files in /proc.)
        const QString rechazada = QStringLiteral("/proc/self/Otra");
        PppdDialUpService::Rutas enProc = rutas();
        enProc.peers = QStringLiteral("/proc/self");
        PppdDialUpService p(enProc, secretos);
        // A program that cannot be started and one that starts and refuses are two paths: "false"
        // runs and exits with status 1. Both give 626, so only the message tells them apart.
        p.Elevador = QStringLiteral("/nonexistent/pkexec");
        QCOMPARE(p.EscribeEntrada(QStringLiteral("Otra"), d, error), 626u);
        QVERIFY2(error.contains(rechazada) && error.contains(QStringLiteral("/nonexistent/pkexec")), qPrintable(error));
        p.Elevador = QStringLiteral("false");
        QCOMPARE(p.EscribeEntrada(QStringLiteral("Otra"), d, error), 626u);
        QVERIFY2(error.contains(rechazada) && error.contains(QStringLiteral("rechazado")), qPrintable(error));
        // The folder can be written here, so it is the slash in the name that is refused, with the
        // same code.
        QCOMPARE(s.EscribeEntrada(QStringLiteral("a/b"), d, error), 626u);
    }
};

// Needs no display, but does set up the application object whose event loop the QTRY checks depend
// on.
QTEST_GUILESS_MAIN(TestPppd)
#include "tst_pppd.moc"
