// The real telvora32 under Xvfb with openbox: the tariff editor opened from
// the menu, a band added by keyboard, the editor closed, and the next call
// charged the new band's initial steps.

#include "../../testing/escritorio.h"

#include <QDir>
#include <QTemporaryDir>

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
    int Ventanas(const QString &titulo) const { return m_x.Ventanas(titulo); }
    /// Keys pressed on the display, one after the other, with a pause.
    void Pulsa(const QStringList &teclas);

    QTemporaryDir m_dir;
    EscritorioX m_x;
    QProcess m_meter;
};

void TestE2ETarifas::initTestCase()
{
    const QString falta = m_x.Arranca();
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
}

void TestE2ETarifas::cleanupTestCase()
{
    m_x.Para({&m_meter});
}

QProcessEnvironment TestE2ETarifas::Entorno() const
{
    QProcessEnvironment e = m_x.EntornoTelvora(m_dir.path());
    return e;
}

QString TestE2ETarifas::Exporta(const QString &clave)
{
    return ExportaAlmacen(QStringLiteral(TELVORA_REG), Entorno(), clave);
}

void TestE2ETarifas::Pulsa(const QStringList &teclas)
{
    for (const QString &t : teclas) {
        QCOMPARE(EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), {t}), 0);
        QTest::qWait(60);
    }
}

void TestE2ETarifas::tramoNuevoCobraLaLlamada()
{
    if (EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), {}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
    // The band runs from 00:01; a day that ends during the test changes the day type.
    const QTime ahora = QTime::currentTime();
    if (ahora < QTime(0, 2) || ahora > QTime(23, 57))
        QSKIP("too close to midnight for a band of today");

    // The sample store: "Fax Oficina" (manual mode) on the tariff "Metropolitana",
    // one band 00:00-24:00 of 2 initial steps in each day type.
    QCOMPARE(PreparaMundoTelvora(m_dir.path(), QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG), Entorno()),
        QString());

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
