// The real telvora32 under Xvfb with openbox, on a temporary store seeded
// with telvora-reg: the window and its rows, a second start, and a manual
// call started and stopped from the keyboard, checked in the store and logs;
// F1 showing the help window; the end of the session while a box is open.

#include "../../testing/escritorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestE2ETelvora : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void arranqueSegundaCopiaYLlamada();
    void senalConCajaAbierta();

private:
    QProcessEnvironment Entorno() const;
    QString Exporta(const QString &clave = {});
    /// Top-level windows of telvora32 with the given title.
    int Ventanas(const QString &titulo) const { return m_x.Ventanas(titulo); }
    QString Traza() const { return QString::fromUtf8(m_traza); }
    /// A key pressed on the display, as the user's keyboard would.
    int Pulsa(const QStringList &teclas);

    QTemporaryDir m_dir;
    /// Where the store, HOME and the logs of the meter under test are.
    QString m_carpeta = m_dir.path();
    EscritorioX m_x;
    QProcess m_meter;
    QByteArray m_traza;
};

void TestE2ETelvora::initTestCase()
{
    const QString falta = m_x.Arranca();
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
}

void TestE2ETelvora::cleanupTestCase()
{
    m_x.Para({&m_meter});
}

QProcessEnvironment TestE2ETelvora::Entorno() const
{
    QProcessEnvironment e = m_x.EntornoTelvora(m_carpeta);
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvora.principal.debug=true"));
    return e;
}

QString TestE2ETelvora::Exporta(const QString &clave)
{
    return ExportaAlmacen(QStringLiteral(TELVORA_REG), Entorno(), clave);
}

int TestE2ETelvora::Pulsa(const QStringList &teclas)
{
    return EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), teclas);
}

void TestE2ETelvora::arranqueSegundaCopiaYLlamada()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");

    // The sample connections, with billing periods long enough that none
    // rolls over whatever day the test runs.
    QCOMPARE(PreparaMundoTelvora(m_dir.path(), QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG), Entorno()),
        QString());
    const QString logs = m_dir.filePath(QStringLiteral("logs"));

    // The window appears with its rows.
    m_meter.setProcessEnvironment(Entorno());
    m_meter.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&m_meter, &QProcess::readyReadStandardError, this, [this] { m_traza += m_meter.readAllStandardError(); });
    m_meter.start(QStringLiteral(TELVORA32), {});
    QVERIFY(m_meter.waitForStarted());
    QVERIFY2(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 1; }), qPrintable(Traza()));
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("fila NC Nueva Conexión")); }), qPrintable(Traza()));
    for (const char *fila : {"fila Fax Oficina Fax Oficina|12,21|00:05:00|1|20/12/2026|Metropolitana|",
             "fila Telvora Periodo Actual|123,45|01:30:00|12|20/12/2026||", "fila Hoy Hoy|"})
        QVERIFY2(Traza().contains(QString::fromUtf8(fila)), fila);
    QVERIFY(Traza().contains(QRegularExpression(QStringLiteral("fila Infovía Infovía\\|.*gris"))));
    QTest::qWait(500);

    // A second start says so, leaves the store alone and ends; the first stays.
    const QString almacen = m_dir.filePath(QStringLiteral("telvora.sqlite"));
    const QString antes = Exporta();
    const QDateTime modificado = QFileInfo(almacen).lastModified();
    QProcess segunda;
    segunda.setProcessEnvironment(Entorno());
    segunda.start(QStringLiteral(TELVORA32), {});
    QVERIFY(segunda.waitForStarted());
    // Its message box, captioned as the program.
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 2; }));
    QCOMPARE(segunda.state(), QProcess::Running);
    QTest::qWait(300);
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY(segunda.waitForFinished(10000));
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
    QCOMPARE(m_meter.state(), QProcess::Running);
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 1; }));
    QCOMPARE(QFileInfo(almacen).lastModified(), modificado);
    QCOMPARE(Exporta(), antes);

    // A manual call: Enter presses the start button, and again stops it.
    QTest::qWait(500);
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Parar")); }), qPrintable(Traza()));
    QTest::qWait(2500);
    const int parar = int(m_traza.lastIndexOf("cmdInicio Parar"));
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([&] { return Traza().indexOf(QStringLiteral("cmdInicio Iniciar"), parar) > 0; }), qPrintable(Traza()));

    // F1 opens the main window's help page in the help window (the help
    // collection beside the built program); Escape closes it.
    const QString ayuda = QStringLiteral("La ventana principal - Ayuda de Telvora");
    QCOMPARE(Pulsa({QStringLiteral("F1")}), 0);
    QVERIFY2(Espera([&] { return Ventanas(ayuda) == 1; }), qPrintable(Traza()));
    QTest::qWait(500);
    QCOMPARE(Pulsa({QStringLiteral("Escape")}), 0);
    QVERIFY(Espera([&] { return Ventanas(ayuda) == 0; }));

    // Ending the desktop session ends the program the ordinary way.
    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_meter.exitCode(), 0);

    const QString fax = Exporta(QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Fax Oficina"));
    QVERIFY2(fax.contains(QStringLiteral("\"NumeroLlamadas\"=\"2\"")), qPrintable(fax));
    QVERIFY2(!fax.contains(QStringLiteral("\"Gasto\"=\"12,21\"")), qPrintable(fax));
    // The call lasted its seconds on the machine's clock: 300 s before, 302 or more now.
    const QRegularExpression tiempo(QStringLiteral("\"TiempoAcumulado\"=\"(\\d+)\""));
    const int segundos = tiempo.match(fax).captured(1).toInt();
    QVERIFY2(segundos >= 302 && segundos < 330, qPrintable(fax));
    const QString periodo = Exporta(QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Telvora"));
    QVERIFY2(periodo.contains(QStringLiteral("\"NumeroLlamadas\"=\"13\"")), qPrintable(periodo));
    // One call line after the nine header lines, in the connection's and the period's logs.
    for (const char *nombre : {"fax.LOG", "periodo.LOG"}) {
        QFile log(logs + QLatin1Char('/') + QLatin1String(nombre));
        QVERIFY2(log.open(QIODevice::ReadOnly), nombre);
        const QByteArray contenido = log.readAll();
        QCOMPARE(contenido.size(), 10 * 81);
        QVERIFY(contenido.mid(9 * 81).contains("Metropol"));
    }
}

void TestE2ETelvora::senalConCajaAbierta()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");

    // The connection's log is on a full disk: the call's start shows the
    // log's error box (Abort, Retry, Ignore), and the session ends under it.
    m_carpeta = m_dir.filePath(QStringLiteral("caja"));
    QCOMPARE(PreparaMundoTelvora(m_carpeta, QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG), Entorno(),
                 "\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\Fax Oficina]\n"
                 "\"FicheroLog\"=\"/dev/full\"\n"),
        QString());
    QProcess meter;
    QByteArray traza;
    meter.setProcessEnvironment(Entorno());
    connect(&meter, &QProcess::readyReadStandardError, this, [&] { traza += meter.readAllStandardError(); });
    meter.start(QStringLiteral(TELVORA32), {});
    QVERIFY(meter.waitForStarted());
    QVERIFY2(Espera([&] { return traza.contains("fila NC Nueva"); }), traza.constData());
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 1; }));
    QTest::qWait(500);
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 2; }), traza.constData());
    QTest::qWait(300);

    meter.terminate();
    QVERIFY2(meter.waitForFinished(2000), "SIGTERM not answered within 2 s");
    QCOMPARE(meter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(meter.exitCode(), 0);

    // The call is in the totals, and the period's log, which could be
    // written, has its line.
    const QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Conexiones\\");
    const QString fax = Exporta(raiz + QStringLiteral("Fax Oficina"));
    QVERIFY2(fax.contains(QStringLiteral("\"NumeroLlamadas\"=\"2\"")), qPrintable(fax));
    const QString periodo = Exporta(raiz + QStringLiteral("Telvora"));
    QVERIFY2(periodo.contains(QStringLiteral("\"NumeroLlamadas\"=\"13\"")), qPrintable(periodo));
    QFile log(QDir(m_carpeta).filePath(QStringLiteral("logs/periodo.LOG")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray contenido = log.readAll();
    QCOMPARE(contenido.size(), 10 * 81);
    QVERIFY(contenido.mid(9 * 81).startsWith("Fax Oficina"));
}

QTEST_GUILESS_MAIN(TestE2ETelvora)
#include "tst_e2e_telvora.moc"
