// The real telvora32 under Xvfb with openbox, started for the first time on
// an empty store, its COM2 a pseudo-terminal: the wizard's voice connection,
// "Marcar", the keypad, "&Marcar", "&Hablar", the call metered and stopped
// with the start/stop button; the modem's bytes, their timing, the stored
// connection and its log line checked. All from the keyboard.

#include "dialer/marcador.h"
#include "dialer/tests/terminal.h"
#include "testing/escritorio.h"

#include <QDir>
#include <QTemporaryDir>

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

/// A dial-up service the program will find: then the wizard starts on that kind.
bool HayPppd()
{
    QStringList rutas = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    rutas << QStringLiteral("/usr/sbin") << QStringLiteral("/sbin");
    for (const QString &r : std::as_const(rutas))
        if (QFileInfo(r + QStringLiteral("/pppd")).isExecutable())
            return true;
    return false;
}

} // namespace

class TestE2EMarcador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void primerArranqueYLlamadaDeVoz();

private:
    QProcessEnvironment Entorno() const;
    /// Starts telvora32 as \a p; the first one's trace is gathered.
    bool Lanza(QProcess &p);
    /// One connection record as telvora-reg exports it.
    QString Conexion(const QString &nombre) const;
    int Pulsa(const QStringList &teclas) const { return EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), teclas); }
    QString Traza() const { return QString::fromUtf8(m_traza); }

    QTemporaryDir m_dir;
    EscritorioX m_x;
    Terminal m_modem;
    QProcess m_meter;
    QByteArray m_traza;
};

void TestE2EMarcador::initTestCase()
{
    const QString falta = m_x.Arranca();
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
}

void TestE2EMarcador::cleanupTestCase()
{
    m_x.Para({&m_meter});
}

QProcessEnvironment TestE2EMarcador::Entorno() const
{
    QProcessEnvironment e = m_x.EntornoTelvora(m_dir.path());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral(".config")));
    e.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral(".local/share")));
    e.insert(QStringLiteral("TELVORA_COM2"), m_modem.Ruta());
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvora.principal.debug=true"));
    return e;
}

bool TestE2EMarcador::Lanza(QProcess &p)
{
    p.setProcessEnvironment(Entorno());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    if (&p == &m_meter)
        connect(&m_meter, &QProcess::readyReadStandardError, this, [this] { m_traza += m_meter.readAllStandardError(); });
    p.start(QStringLiteral(TELVORA32), {});
    return p.waitForStarted();
}

QString TestE2EMarcador::Conexion(const QString &nombre) const
{
    return ExportaAlmacen(QStringLiteral(TELVORA_REG), Entorno(),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\") + nombre);
}

void TestE2EMarcador::primerArranqueYLlamadaDeVoz()
{
    Terminal &modem = m_modem;
    QVERIFY(modem.Valido());
    // A new user: an empty home with only its run-time folder.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("run"))));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool ras = HayPppd();
    // The window titled so is there, \a cuantas of them, and has the keyboard.
    const auto ventana = [this](const char *titulo, int cuantas = 1) {
        const QString t = QString::fromUtf8(titulo);
        return Espera([&] { return m_x.Ventanas(t) == cuantas; })
            && (cuantas == 0 || Espera([&] { return m_x.Activa(t); }));
    };
    // What the program traced, and its windows.
    const auto traza = [this] {
        return (Traza() + QLatin1Char('\n') + m_x.Titulos(QStringLiteral("telvora32")).join(QLatin1Char('\n')))
            .toLocal8Bit();
    };

    QVERIFY(Lanza(m_meter));
    // Message boxes are captioned as the program, as is its start-up picture.
    if (!ras) {
        // Dial-up networking is not installed: the program says so first.
        QVERIFY2(ventana("Telvora", 2), traza().constData());
        QCOMPARE(Pulsa({"Return"}), 0);
    }
    // The wizard: a voice connection "casa" with its number.
    QVERIFY2(ventana("Asistente para nueva Conexión"), traza().constData());
    // Each text box selects its text once it has the focus: a pause before typing.
    const auto pulsa = [this](const QStringList &teclas) {
        const bool ok = Pulsa(teclas) == 0;
        QTest::qWait(300);
        return ok;
    };
    QVERIFY(pulsa(ras ? QStringList{"Return", "Down", "Down", "Return"} : QStringList{"Return", "Return"}));
    QVERIFY(pulsa({"c", "a", "s", "a", "Tab"}));
    QVERIFY(pulsa({"9", "1", "2", "space", "3", "4", "5", "Return"}));
    QVERIFY(pulsa({"Return"}));
    // No tariff yet: the sample one is made.
    QVERIFY2(ventana("Telvora", 2), traza().constData());
    QCOMPARE(Pulsa({"Return"}), 0);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("fila casa casa|")); }), traza().constData());

    // After the first start's wizard the window shows (later starts follow
    // the stored start-up state) with the tip of the day over it, which is
    // closed first; a second start brings the window forward.
    QVERIFY2(ventana("Consejo del día"), traza().constData());
    QCOMPARE(Pulsa({"Escape"}), 0);
    QVERIFY2(ventana("Consejo del día", 0), traza().constData());
    QProcess segunda;
    QVERIFY(Lanza(segunda));
    QVERIFY(ventana("Telvora", 2));
    QCOMPARE(Pulsa({"Return"}), 0);
    QVERIFY(segunda.waitForFinished(10000));
    // Never minimised, its caption is the title alone.
    QVERIFY2(ventana("Telvora"), traza().constData());
    QVERIFY(Traza().trimmed().endsWith(QStringLiteral("cmdInicio Marcar")));

    // "Marcar" opens the dialer on the number; the keypad adds "#" at its end.
    QCOMPARE(Pulsa({"Return"}), 0);
    QVERIFY2(ventana("Marcador"), traza().constData());
    QStringList teclas{"End"};
    // The number box, the tariff, "&Marcar", then the keys 1 to 9, *, 0 and #.
    for (int i = 0; i < 14; ++i)
        teclas << "Tab";
    teclas << "space" << "Return";
    QCOMPARE(Pulsa(teclas), 0);

    // The modem is reset and taken on line, and dials more than two seconds later.
    QVERIFY2(ventana("Estado de la llamada"), traza().constData());
    QVERIFY2(Espera([&] { return modem.Leido().endsWith("ATDT912 345#\r\r\n"); }), modem.Leido().constData());
    const qint64 enLinea = modem.Llegado("ATO\r");
    const qint64 marcado = modem.Llegado("ATDT");
    qInfo("%lld ms between ATO and ATDT on the terminal", marcado - enLinea);
    QVERIFY2(marcado - enLinea >= Marcador::PausaMarcadoMs,
        qPrintable(QStringLiteral("%1 ms between ATO and ATDT").arg(marcado - enLinea)));
    QCOMPARE(modem.Leido(), Lineas({"ATZ", "ATO", "ATDT912 345#"}));

    // "&Hablar": the call is metered and the line let go.
    QCOMPARE(Pulsa({"Return"}), 0);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Parar")); }), traza().constData());
    QVERIFY(Espera([&] { return modem.Leido() == Lineas({"ATZ", "ATO", "ATDT912 345#", "ATH", "ATZ"}); }));
    QVERIFY(ventana("Estado de la llamada", 0));
    QVERIFY(ventana("Marcador", 0));

    // The start/stop button ends it.
    QTest::qWait(2500);
    const int parar = int(Traza().lastIndexOf(QStringLiteral("cmdInicio Parar")));
    QCOMPARE(Pulsa({"Return"}), 0);
    QVERIFY2(Espera([&] { return int(Traza().lastIndexOf(QStringLiteral("cmdInicio Marcar"))) > parar; }), traza().constData());
    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);
    QCOMPARE(modem.Leido(), Lineas({"ATZ", "ATO", "ATDT912 345#", "ATH", "ATZ"}));

    // The number dialed is the connection's now; the call is counted and logged.
    const QString casa = Conexion(QStringLiteral("casa"));
    QVERIFY2(casa.contains(QStringLiteral("\"NumeroTelefono\"=\"912 345#\"")), qPrintable(casa));
    QVERIFY2(casa.contains(QStringLiteral("\"NumeroLlamadas\"=\"1\"")), qPrintable(casa));
    const int segundos
        = QRegularExpression(QStringLiteral("\"TiempoAcumulado\"=\"(\\d+)\"")).match(casa).captured(1).toInt();
    QVERIFY2(segundos >= 2 && segundos < 30, qPrintable(casa));
    QFile log(m_dir.filePath(QStringLiteral(".local/share/Arvenor/Telvora/Logs/casa.LOG")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray contenido = log.readAll();
    // One call line after the nine header lines, named by the number dialed.
    QCOMPARE(contenido.size(), 10 * 81);
    QVERIFY2(contenido.mid(9 * 81).startsWith("912 345#"), contenido.mid(9 * 81).constData());
}

QTEST_GUILESS_MAIN(TestE2EMarcador)
#include "tst_e2e_marcador.moc"
