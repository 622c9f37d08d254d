// The real telvora32 under Xvfb with openbox: the tariff editor opened from
// the menu, a band added by keyboard, the editor closed, and the next call
// charged the new band's initial steps.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

bool Espera(const std::function<bool()> &condicion, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TestE2ETarifas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tramoNuevoCobraLaLlamada();

private:
    QProcessEnvironment Entorno() const;
    QString Exporta(const QString &clave);
    int Ventanas(const QString &titulo);
    /// Keys pressed on the display, one after the other, with a pause.
    void Pulsa(const QStringList &teclas);

    QTemporaryDir m_dir;
    QByteArray m_display;
    QProcess m_xvfb, m_wm, m_meter;
};

void TestE2ETarifas::initTestCase()
{
    for (const char *programa : {"Xvfb", "openbox", "xwininfo", "xdpyinfo"})
        if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (./test.sh installs it)").arg(QLatin1String(programa))));
    int n = 140;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        ++n;
    m_display = ":" + QByteArray::number(n);
    m_xvfb.start(QStringLiteral("Xvfb"), {QString::fromLatin1(m_display), QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(m_xvfb.waitForStarted());
    QVERIFY(Espera([this] {
        return QProcess::execute(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), QString::fromLatin1(m_display)}) == 0;
    }));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_wm.setProcessEnvironment(e);
    m_wm.start(QStringLiteral("openbox"), {});
    QVERIFY(m_wm.waitForStarted());
    QTest::qWait(500);
}

void TestE2ETarifas::cleanupTestCase()
{
    for (QProcess *p : {&m_meter, &m_wm, &m_xvfb}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

QProcessEnvironment TestE2ETarifas::Entorno() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("TELVORA_STORE"), m_dir.filePath(QStringLiteral("telvora.sqlite")));
    e.insert(QStringLiteral("HOME"), m_dir.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    e.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
    e.remove(QStringLiteral("LC_ALL"));
    // A dial-up service that is installed but never dials.
    e.insert(QStringLiteral("PATH"), m_dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + e.value(QStringLiteral("PATH")));
    return e;
}

QString TestE2ETarifas::Exporta(const QString &clave)
{
    QProcess reg;
    reg.setProcessEnvironment(Entorno());
    reg.start(QStringLiteral(TELVORA_REG), {QStringLiteral("export"), clave});
    if (!reg.waitForFinished(10000) || reg.exitCode() != 0)
        return {};
    return QString::fromUtf8(reg.readAllStandardOutput());
}

void TestE2ETarifas::Pulsa(const QStringList &teclas)
{
    for (const QString &t : teclas) {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        p.start(QStringLiteral(XPULSA), {t});
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        QTest::qWait(60);
    }
}

int TestE2ETarifas::Ventanas(const QString &titulo)
{
    QProcess p;
    for (int intento = 0; intento < 5; ++intento) {
        p.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), QString::fromLatin1(m_display),
                                                QStringLiteral("-root"), QStringLiteral("-tree")});
        if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            break;
    }
    const QString arbol = QString::fromUtf8(p.readAllStandardOutput());
    // The window manager's title may carry the program's name after the caption.
    const QRegularExpression linea(QStringLiteral("\"%1( \u2014 Telvora)?\": \\(\"telvora32\" \"telvora32\"\\)")
                                       .arg(QRegularExpression::escape(titulo)));
    return int(arbol.count(linea));
}

void TestE2ETarifas::tramoNuevoCobraLaLlamada()
{
    {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        p.start(QStringLiteral(XPULSA), {});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            QSKIP("the X test extension (libXtst) is not available");
    }
    // The band runs from 00:01; a day that ends during the test changes the day type.
    const QTime ahora = QTime::currentTime();
    if (ahora < QTime(0, 2) || ahora > QTime(23, 57))
        QSKIP("too close to midnight for a band of today");

    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("run"))));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("bin"))));
    QFile pppd(m_dir.filePath(QStringLiteral("bin/pppd")));
    QVERIFY(pppd.open(QIODevice::WriteOnly));
    pppd.write("#!/bin/sh\nexit 4\n");
    pppd.close();
    pppd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The sample store: "Fax Oficina" (manual mode) on the tariff "Metropolitana",
    // one band 00:00-24:00 of 2 initial steps in each day type.
    QFile muestra(QStringLiteral(MUESTRA_REG));
    QVERIFY(muestra.open(QIODevice::ReadOnly));
    QByteArray reg = muestra.readAll();
    reg.replace("@LOGS@", m_dir.filePath(QStringLiteral("logs")).toUtf8());
    reg.replace("\"NumeroPeriodos\"=\"1\"", "\"NumeroPeriodos\"=\"999\"");
    QFile semilla(m_dir.filePath(QStringLiteral("semilla.reg")));
    QVERIFY(semilla.open(QIODevice::WriteOnly));
    semilla.write(reg);
    semilla.close();
    QProcess importa;
    importa.setProcessEnvironment(Entorno());
    importa.start(QStringLiteral(TELVORA_REG), {QStringLiteral("import"), semilla.fileName()});
    QVERIFY(importa.waitForFinished(10000));
    QCOMPARE(importa.exitCode(), 0);

    m_meter.setProcessEnvironment(Entorno());
    m_meter.start(QStringLiteral(TELVORA32), {});
    QVERIFY(m_meter.waitForStarted());
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Telvora")) == 1; }));
    QTest::qWait(800);

    // "&Opciones", "&Tarifas...".
    Pulsa({QStringLiteral("Alt_L+o"), QStringLiteral("t")});
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Tarifas")) == 1; }));
    QTest::qWait(500);

    // From the price field to the tree: the root, then the tariff, opened,
    // then today's day type (listed DOM, LAV, SAB), then the band list.
    const int dia = QDate::currentDate().dayOfWeek();
    const int abajo = dia == 7 ? 1 : dia == 6 ? 3 : 2;
    Pulsa({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Right")});
    for (int i = 0; i < abajo; ++i)
        Pulsa({QStringLiteral("Down")});
    Pulsa({QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Menu"), QStringLiteral("n")});
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Tramo de Tarifa")) == 1; }));
    QTest::qWait(400);

    // The new band: start 24:00 lowered to 00:01, 5 initial steps.
    QStringList teclas;
    for (int i = 0; i < 24; ++i)
        teclas << QStringLiteral("Down");
    teclas << QStringLiteral("Tab") << QStringLiteral("Up") << QStringLiteral("Tab") << QStringLiteral("Tab")
           << QStringLiteral("Tab");
    for (int i = 0; i < 4; ++i)
        teclas << QStringLiteral("Up");
    teclas << QStringLiteral("Return");
    Pulsa(teclas);
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Tramo de Tarifa")) == 0; }));
    Pulsa({QStringLiteral("Escape")});
    QVERIFY(Espera([this] { return Ventanas(QStringLiteral("Tarifas")) == 0; }));

    const QString codigo = dia == 7 ? QStringLiteral("DOM") : dia == 6 ? QStringLiteral("SAB") : QStringLiteral("LAV");
    const QString tarifa = Exporta(QStringLiteral("Tarifas\\Metropolitana\\") + codigo);
    QVERIFY2(tarifa.contains(QStringLiteral("\"t1\"=\"0;60;2;180000;0;65280\"")), qPrintable(tarifa));
    QVERIFY2(tarifa.contains(QStringLiteral("\"t2\"=\"60;86400;5;180000;0;65280\"")), qPrintable(tarifa));

    // A manual call: Enter on the start button, and again to stop it.
    QTest::qWait(700);
    Pulsa({QStringLiteral("Return")});
    QTest::qWait(2500);
    Pulsa({QStringLiteral("Return")});
    QTest::qWait(700);
    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);

    // Five steps at 5,70 with 16 % tax on top of the 12,21 spent before.
    const QString fax = Exporta(QStringLiteral("Conexiones\\Fax Oficina"));
    const QRegularExpression gasto(QStringLiteral("\"Gasto\"=\"([0-9]+),([0-9]+)\""));
    const QRegularExpressionMatch m = gasto.match(fax);
    QVERIFY2(m.hasMatch(), qPrintable(fax));
    const double total = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble();
    QVERIFY2(qAbs(total - (12.21 + 5 * 5.7 * 1.16)) < 0.02, qPrintable(fax));
}

QTEST_GUILESS_MAIN(TestE2ETarifas)
#include "tst_e2e_tarifas.moc"
