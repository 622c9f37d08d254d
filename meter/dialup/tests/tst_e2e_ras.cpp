// The real telvora32 under Xvfb with openbox dialing through the stub pppd:
// a dial-up connection, "Conectar", the logon typed, the progress window,
// the link up and the call metered from the next tick, the line dropped by
// the stub and the call ended and logged; then a busy line and its message.
// The password shows up nowhere: not in pppd's command line or environment,
// the store, the logs, the peer file or what the program prints. With a
// keyring on the session bus, "Guardar contraseña" keeps it there and the
// next dial takes it from there, and still nothing else holds it. A link
// that outlives a meter killed with SIGKILL is the same call to the meter
// started again: counted once, logged once with its true start.

#include "../../testing/escritorio.h"
#include "../../testing/llavero.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Clave = "pq7xz3kw";

} // namespace

class TestE2ERas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void marcaMideYCuelga();
    void contrasenaEnElLlavero();
    void enlaceSobreviveAlMedidor();
    void presupuestoAgotadoCuelga();

private:
    QProcessEnvironment Entorno() const;
    /// The entry's peer file and the sample store with the dial-up
    /// connection chosen last; the stub's scenario set to \a escenario;
    /// \a ajustes, REGEDIT4 lines, merged too.
    bool Siembra(const QByteArray &escenario, const QByteArray &ajustes = {});
    /// Starts the meter on a fresh trace and waits until its button dials.
    bool ArrancaMedidor();
    /// "Conectar" on the chosen connection: true once the logon has the
    /// keyboard and, when \a teclea, the password has been typed into it.
    bool AbreLogon(bool teclea);
    /// The hash of the password the stub was given last.
    QByteArray ClaveRecibida() const;
    /// No file under \a carpeta holds the password in the clear.
    void NadieGuardaLaClave(const QString &carpeta, bool subcarpetas);
    QString Exporta(const QString &clave);
    bool Ventana(const QString &titulo) const { return m_x.Ventanas(titulo) > 0; }
    /// The window manager gave the keyboard to the window titled \a titulo.
    bool Activa(const QString &titulo) const;
    int Pulsa(const QStringList &teclas) const { return EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), teclas); }
    void Foto(const QString &nombre);
    QString Traza() const { return QString::fromUtf8(m_traza); }
    QString Ruta(const char *n) const { return m_dir.filePath(QLatin1String(n)); }

    QTemporaryDir m_dir;
    EscritorioX m_x;
    LlaveroPrivado m_llavero;
    QProcess m_meter;
    QByteArray m_traza;
};

void TestE2ERas::initTestCase()
{
    const QString falta = m_x.Arranca();
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
    connect(&m_meter, &QProcess::readyReadStandardError, this, [this] { m_traza += m_meter.readAllStandardError(); });
}

void TestE2ERas::cleanupTestCase()
{
    m_x.Para({&m_meter});
}

QProcessEnvironment TestE2ERas::Entorno() const
{
    QProcessEnvironment e = m_x.EntornoTelvora(m_dir.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), Ruta("xdg"));
    // The private keyring's bus once it runs; before, no session bus: the
    // keyring does not answer, as on a bare desktop.
    if (m_llavero.Direccion().isEmpty())
        e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(m_llavero.Direccion()));
    e.insert(QStringLiteral("TELVORA_PPPD"), QStringLiteral(STUB_PPPD));
    e.insert(QStringLiteral("TELVORA_PPP_PEERS"), Ruta("peers"));
    e.insert(QStringLiteral("TELVORA_PPP_RUN"), Ruta("run"));
    e.insert(QStringLiteral("PPPD_STUB_ESCENARIO_FICHERO"), Ruta("escenario"));
    e.insert(QStringLiteral("PPPD_STUB_SEGUNDOS"), QStringLiteral("6"));
    e.insert(QStringLiteral("PPPD_STUB_LOG"), Ruta("stub.log"));
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvora.principal.debug=true\ntelvora.ras.debug=true"));
    return e;
}

QString TestE2ERas::Exporta(const QString &clave)
{
    return ExportaAlmacen(QStringLiteral(TELVORA_REG), Entorno(), clave);
}

bool TestE2ERas::Activa(const QString &titulo) const
{
    const auto xprop = [this](const QStringList &argumentos) {
        QProcess p;
        p.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-display"), QString::fromLatin1(m_x.Display())} + argumentos);
        return p.waitForFinished(5000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString activa = xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}).section(QLatin1Char(' '), -1).trimmed();
    if (!activa.startsWith(QLatin1String("0x")))
        return false;
    return xprop({QStringLiteral("-id"), activa, QStringLiteral("_NET_WM_NAME")}).contains(titulo);
}

void TestE2ERas::Foto(const QString &nombre)
{
    const QString dir = qEnvironmentVariable("TELVORA_SHOTS");
    if (dir.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return;
    QProcess p;
    p.setProcessEnvironment(Entorno());
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + nombre});
    p.waitForFinished(10000);
}

bool TestE2ERas::Siembra(const QByteArray &escenario, const QByteArray &ajustes)
{
    for (const char *d : {"xdg", "peers", "run"})
        if (!QDir().mkpath(Ruta(d)))
            return false;
    QFile::setPermissions(Ruta("xdg"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto escribe = [](const QString &ruta, const QByteArray &texto) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
    };
    if (!escribe(Ruta("peers") + QStringLiteral("/Infovía"),
            "\"/dev/ttyS1\"\n115200\nconnect \"/usr/sbin/chat -v -s '' ATZ OK ATDT055 CONNECT ''\"\nuser \"ana\"\n"
            "noauth\nplugin passwordfd.so\nlinkname \"Infovía\"\n")
        || !escribe(Ruta("escenario"), escenario + '\n'))
        return false;

    // The sample store, with the dial-up connection chosen last; a call of
    // a few seconds is kept.
    const QString falta = PreparaMundoTelvora(m_dir.path(), QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG),
        Entorno(),
        "\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones]\n\"ConexionUltima\"=\"Infovía\"\n"
        "\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Tarifas]\n\"ConTiempoDescartar\"=\"0\"\n" + ajustes);
    if (!falta.isEmpty())
        qWarning("%s", qPrintable(falta));
    return falta.isEmpty();
}

bool TestE2ERas::ArrancaMedidor()
{
    m_traza.clear();
    m_meter.setProcessEnvironment(Entorno());
    m_meter.setProcessChannelMode(QProcess::SeparateChannels);
    m_meter.start(QStringLiteral(TELVORA32), {});
    if (!m_meter.waitForStarted() || !Espera([this] { return Ventana(QStringLiteral("Telvora")); }))
        return false;
    // The entry exists: its row is not greyed, and the button dials.
    return Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Conectar")); });
}

bool TestE2ERas::AbreLogon(bool teclea)
{
    if (Pulsa({QStringLiteral("Return")}) != 0 || !Espera([this] { return Activa(QStringLiteral("Conectar a Infovía")); }))
        return false;
    // The password box selects its text once it has the focus: a pause before typing.
    QTest::qWait(300);
    QStringList teclas;
    for (const char c : Clave)
        teclas << QString(QLatin1Char(c));
    return !teclea || Pulsa(teclas) == 0;
}

QByteArray TestE2ERas::ClaveRecibida() const
{
    QFile stub(Ruta("stub.log"));
    if (!stub.open(QIODevice::ReadOnly))
        return {};
    return QRegularExpression(QStringLiteral("clave=([0-9a-f]+)")).match(QString::fromLatin1(stub.readAll())).captured(1).toLatin1();
}

void TestE2ERas::NadieGuardaLaClave(const QString &carpeta, bool subcarpetas)
{
    QDirIterator i(carpeta, QDir::Files | QDir::Hidden,
        subcarpetas ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (i.hasNext()) {
        QFile f(i.next());
        if (f.open(QIODevice::ReadOnly))
            QVERIFY2(!f.readAll().contains(Clave), qPrintable(f.fileName()));
    }
}

void TestE2ERas::marcaMideYCuelga()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
    QVERIFY(Siembra("cae"));
    const QString logs = Ruta("logs");
    QVERIFY2(ArrancaMedidor(), qPrintable(Traza()));
    QVERIFY(!Traza().contains(QRegularExpression(QStringLiteral("fila Infovía Infovía\\|.*gris"))));
    QTest::qWait(500);

    // "Conectar", the logon with the entry's user name; the password typed.
    QVERIFY2(AbreLogon(true), qPrintable(Traza()));
    Foto(QStringLiteral("telvora-ras-logon.png"));
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Ventana(QStringLiteral("Conectando con Infovía")); }), qPrintable(Traza()));
    Foto(QStringLiteral("telvora-ras-conectando.png"));

    // The progress window follows pppd to the link up, then the next tick
    // starts the call.
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("estado Conectado\n")); }), qPrintable(Traza()));
    for (const char *paso : {"estado Abriendo el puerto de comunicaciones...",
             "estado Tratando de conectarse al dispositivo: /dev/ttyS1, Tipo: modem ...",
             "estado Conectado al dispositivo: /dev/ttyS1, Tipo: modem",
             "estado Verificando el nombre de usuario y la contraseña..."})
        QVERIFY2(Traza().contains(QString::fromUtf8(paso)), paso);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Desconectar")); }), qPrintable(Traza()));
    QVERIFY(!Ventana(QStringLiteral("Conectando con Infovía")));
    Foto(QStringLiteral("telvora-ras-llamada.png"));

    // pppd got the password over its descriptor, not on its command line
    // or in its environment.
    QFile stub(Ruta("stub.log"));
    QVERIFY(stub.open(QIODevice::ReadOnly));
    const QByteArray dado = stub.readAll();
    QVERIFY(dado.contains("user=ana\n"));
    QVERIFY(dado.contains("clave=" + QCryptographicHash::hash(Clave, QCryptographicHash::Sha256).toHex()));
    const QByteArray pid = QRegularExpression(QStringLiteral("pid=(\\d+)")).match(QString::fromLatin1(dado)).captured(1).toLatin1();
    for (const char *de : {"cmdline", "environ"}) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(QString::fromLatin1(pid), QLatin1String(de)));
        QVERIFY2(f.open(QIODevice::ReadOnly), de);
        QVERIFY2(!f.readAll().contains(Clave), de);
    }

    // The stub drops the line: the call ends and is logged.
    const int desconectar = int(m_traza.lastIndexOf("cmdInicio Desconectar"));
    QVERIFY2(Espera([&] { return Traza().indexOf(QStringLiteral("cmdInicio Conectar"), desconectar) > 0; }, 20000),
        qPrintable(Traza()));

    // Again, on a busy line: the states up to the failure, then text 905
    // with the code and its text; the line is hung up.
    {
        QFile escenario(Ruta("escenario"));
        QVERIFY(escenario.open(QIODevice::WriteOnly | QIODevice::Truncate));
        escenario.write("ocupado\n");
    }
    QTest::qWait(500);
    QVERIFY2(AbreLogon(true), qPrintable(Traza()));
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Ventana(QStringLiteral("Acceso telefónico a redes")); }), qPrintable(Traza()));
    Foto(QStringLiteral("telvora-ras-ocupado.png"));
    const QString aviso = QStringLiteral("aviso Acceso telefónico a redes No es posible establecer la conexión de "
                                         "Acceso telefónico a redes.\r\nCompruebe la configuración.\r\n\r\n"
                                         "Error 676: La línea está ocupada.");
    QVERIFY2(Espera([&] { return Traza().contains(aviso); }), qPrintable(Traza()));
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY(Espera([this] { return !Ventana(QStringLiteral("Acceso telefónico a redes")); }));

    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);

    const QString infovia = Exporta(QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Infovía"));
    QVERIFY2(infovia.contains(QStringLiteral("\"NumeroLlamadas\"=\"10\"")), qPrintable(infovia));
    QFile log(logs + QStringLiteral("/infovia.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray lineas = log.readAll();
    QCOMPARE(lineas.size(), 10 * 81);
    QVERIFY(lineas.mid(9 * 81).contains("Metropol"));

    // The password is nowhere the program writes or prints.
    QVERIFY(!Exporta(QString()).contains(QString::fromLatin1(Clave)));
    QVERIFY(!m_traza.contains(Clave));
    for (const QString &carpeta : {logs, Ruta("peers"), Ruta("run"), m_dir.path()})
        NadieGuardaLaClave(carpeta, false);
}

void TestE2ERas::contrasenaEnElLlavero()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
    QVERIFY(QDir().mkpath(Ruta("llavero")));
    const QString falta = m_llavero.Arranca(Ruta("llavero"));
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
    QVERIFY(Siembra("cae"));
    QVERIFY2(ArrancaMedidor(), qPrintable(Traza()));
    QTest::qWait(500);
    const QByteArray hash = QCryptographicHash::hash(Clave, QCryptographicHash::Sha256).toHex();
    // Accepts the logon, then waits for the call to be metered and to end.
    const auto marcaYEsperaElFin = [this] {
        const qsizetype desde = m_traza.size();
        QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
        qsizetype desconectar = -1;
        QVERIFY2(Espera([&] { return (desconectar = m_traza.indexOf("cmdInicio Desconectar", desde)) >= 0; }),
            qPrintable(Traza()));
        QVERIFY2(Espera([&] { return m_traza.indexOf("cmdInicio Conectar", desconectar) > 0; }, 20000),
            qPrintable(Traza()));
    };

    // The password typed once, "Guardar contraseña" ticked.
    QVERIFY2(AbreLogon(true), qPrintable(Traza()));
    QCOMPARE(Pulsa({QStringLiteral("Alt_L+g")}), 0);
    QTest::qWait(300);
    marcaYEsperaElFin();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ClaveRecibida(), hash);
    QVERIFY(QFile::remove(Ruta("stub.log")));

    // The next dial: the logon comes with the saved password; Return alone dials.
    QTest::qWait(500);
    QVERIFY2(AbreLogon(false), qPrintable(Traza()));
    marcaYEsperaElFin();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ClaveRecibida(), hash);

    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);
    // The keyring keeps it encrypted; nothing else holds it.
    QVERIFY(!Exporta(QString()).contains(QString::fromLatin1(Clave)));
    QVERIFY(!m_traza.contains(Clave));
    NadieGuardaLaClave(m_dir.path(), true);
}

void TestE2ERas::enlaceSobreviveAlMedidor()
{
    QVERIFY(Siembra("conecta"));
    const QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\");
    const auto llamadas = [&] {
        return QRegularExpression(QStringLiteral("\"NumeroLlamadas\"=\"(\\d+)\""))
            .match(Exporta(raiz + QStringLiteral("Conexiones\\Infovía")))
            .captured(1)
            .toInt();
    };
    const int antes = llamadas();
    QFile log(Ruta("logs") + QStringLiteral("/infovia.LOG"));
    const qint64 largoAntes = log.exists() ? log.size() : 0;

    // A link another program brought up, announced on an interface that is up.
    QProcess enlace;
    QProcessEnvironment e = Entorno();
    e.insert(QStringLiteral("PPPD_STUB_ESCENARIO"), QStringLiteral("conecta"));
    e.remove(QStringLiteral("PPPD_STUB_ESCENARIO_FICHERO"));
    e.insert(QStringLiteral("PPPD_STUB_INTERFAZ"), QStringLiteral("lo"));
    enlace.setProcessEnvironment(e);
    enlace.setProcessChannelMode(QProcess::MergedChannels);
    enlace.start(QStringLiteral(STUB_PPPD),
        { QStringLiteral("call"), QStringLiteral("Infovía"), QStringLiteral("nodetach") });
    QVERIFY(enlace.waitForStarted());
    // Ended as pppd is, even when a check fails: its sleep ends with it.
    const auto paraEnlace = qScopeGuard([&enlace] {
        enlace.terminate();
        enlace.waitForFinished(5000);
    });
    QVERIFY(Espera([this] { return QFile::exists(Ruta("run") + QStringLiteral("/ppp-Infovía.pid")); }));

    // The meter meters it from its first tick; killed during the call, the
    // store holds the call and the link.
    const auto arranca = [this] {
        m_traza.clear();
        m_meter.setProcessEnvironment(Entorno());
        m_meter.start(QStringLiteral(TELVORA32), {});
        return m_meter.waitForStarted()
            && Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Desconectar")); });
    };
    QVERIFY2(arranca(), qPrintable(Traza()));
    QTest::qWait(2500);
    m_meter.kill();
    QVERIFY(m_meter.waitForFinished(10000));
    const QString enCurso = Exporta(raiz + QStringLiteral("LlamadaEnCurso"));
    QVERIFY2(
        enCurso.contains(QStringLiteral("\"Handle\"=\"%1\"").arg(enlace.processId())), qPrintable(enCurso));
    QVERIFY2(enCurso.contains(QStringLiteral("\"Enlace\"=\"Infovía\"")), qPrintable(enCurso));
    const QDateTime comienzo = QDateTime::fromString(
        QRegularExpression(QStringLiteral("\"Inicio\"=\"([^\"]+)\"")).match(enCurso).captured(1),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY2(comienzo.isValid(), qPrintable(enCurso));
    QCOMPARE(llamadas(), antes + 1);

    // Started again while the link is up: the same call goes on.
    QTest::qWait(1500);
    QVERIFY2(arranca(), qPrintable(Traza()));
    QTest::qWait(1500);
    QCOMPARE(llamadas(), antes + 1);

    // The link drops: the call ends, logged once, from its true start.
    const qsizetype desconectar = m_traza.lastIndexOf("cmdInicio Desconectar");
    enlace.terminate();
    QVERIFY(enlace.waitForFinished(10000));
    QVERIFY2(Espera([&] { return m_traza.indexOf("cmdInicio Conectar", desconectar) > 0; }, 20000),
        qPrintable(Traza()));
    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);

    QCOMPARE(llamadas(), antes + 1);
    QVERIFY(!Exporta(raiz + QStringLiteral("LlamadaEnCurso")).contains(QStringLiteral("Conexion")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray lineas = log.readAll();
    QCOMPARE(lineas.size(), qMax<qint64>(largoAntes, 9 * 81) + 81);
    // After name and tariff, the start date and time of the first meter's call.
    const QByteArray linea = lineas.right(81);
    QVERIFY2(linea.mid(37, 8) == comienzo.toString(QStringLiteral("HH:mm:ss")).toLatin1(), linea.constData());
}

void TestE2ERas::presupuestoAgotadoCuelga()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
    // Half a minute of connected time for the period, hanging up at the
    // limit: the call starts at it, the countdown runs out with nobody to
    // keep the link, and the meter hangs up through pppd.
    QVERIFY(Siembra("conecta",
        "\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Infovía]\n"
        "\"PresupuestoTiempo\"=\"30\"\n\"ColgarAlLimite\"=\"-1\"\n"));
    QFile::remove(Ruta("logs") + QStringLiteral("/infovia.LOG"));
    QVERIFY2(ArrancaMedidor(), qPrintable(Traza()));
    QTest::qWait(500);
    QVERIFY2(AbreLogon(true), qPrintable(Traza()));
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Desconectar")); }), qPrintable(Traza()));
    const int desconectar = int(m_traza.lastIndexOf("cmdInicio Desconectar"));
    QTest::qWait(20000);
    // Still up within the countdown.
    QCOMPARE(Traza().indexOf(QStringLiteral("cmdInicio Conectar"), desconectar), -1);
    QVERIFY2(Espera([&] { return Traza().indexOf(QStringLiteral("cmdInicio Conectar"), desconectar) > 0; }, 20000),
        qPrintable(Traza()));

    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);
    // One call, logged as any other, and what the link moved beside the log.
    const QString infovia = Exporta(QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Infovía"));
    QVERIFY2(infovia.contains(QStringLiteral("\"PresupuestoTiempo\"=\"30\"")), qPrintable(infovia));
    QFile log(Ruta("logs") + QStringLiteral("/infovia.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.size(), 10 * 81);
    QFile bytes(Ruta("logs") + QStringLiteral("/BytesLlamadas.txt"));
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QString anotado = QString::fromUtf8(bytes.readAll());
    QVERIFY2(anotado.endsWith(QStringLiteral(";4242;31337;Infovía\n")), qPrintable(anotado));
}

QTEST_GUILESS_MAIN(TestE2ERas)
#include "tst_e2e_ras.moc"
