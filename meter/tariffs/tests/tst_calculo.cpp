#include "tariffs/calculo.h"

#include "base/conexion.h"

#include <QTest>

namespace {

TablaTramos Tabla(std::initializer_list<const char *> textos)
{
    TablaTramos t;
    for (const char *texto : textos)
        t << strATramo(QLatin1String(texto));
    return t;
}

/// Weekdays: 08:00 to 20:00 two initial steps and three minutes a step,
/// the rest of the day one initial step and ten minutes; Saturdays one
/// step a minute all day; Sundays and holidays four minutes. 10 a step,
/// no tax. Thursday 19 March 2026 is a holiday.
TarifaCalculo Punta()
{
    TarifaCalculo t;
    t.Nombre = QStringLiteral("Punta");
    t.Dias[0] = Tabla({ "0;28800;1;600000", "28800;72000;2;180000", "72000;86400;1;600000" });
    t.Dias[1] = Tabla({ "0;86400;1;60000" });
    t.Dias[2] = Tabla({ "0;86400;3;240000" });
    t.Festivos = { NumeroDia(QDate(2026, 3, 19)) };
    t.PrecioPaso = 10.0f;
    t.FactorIVA = 1.0f;
    return t;
}

QDateTime En(int dia, int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 3, dia), QTime(h, m, s)); // 16 March 2026 is a Monday
}

constexpr qint64 Min = 60000;

} // namespace

class TestCalculo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void llamadas_data();
    void llamadas();
    void instantesYBandas();
    void sinBandaEnElDia();
    void esperaUnaBandaConCiclo();
    void importeComoElLog();
    void descarte_data();
    void descarte();
    void credito_data();
    void credito();
};

void TestCalculo::llamadas_data()
{
    QTest::addColumn<QDateTime>("inicio");
    QTest::addColumn<qint64>("duracion");
    QTest::addColumn<int>("credito");
    QTest::addColumn<int>("pasos");
    QTest::addColumn<qint64>("siguiente");

    // 2 initial + one at 3, 6, 9 min; a step due exactly at the end is not charged.
    QTest::newRow("within one band") << En(16, 10, 0) << 10 * Min << 0 << 5 << 12 * Min;
    QTest::newRow("a step due at the very end") << En(16, 10, 0) << 9 * Min << 0 << 4 << 9 * Min;
    QTest::newRow("hung up before the first step") << En(16, 10, 0) << 2 * Min << 0 << 2 << 3 * Min;
    // 19:57: 2 initial, step at 20:00:00 (the boundary second is still the
    // day band's: 3 min more), 20:03 charged in the evening band: 10 min.
    QTest::newRow("across the band change") << En(16, 19, 57) << 20 * Min << 0 << 5 << 26 * Min;
    // Friday 23:55, evening band 10 min: 00:05, then Saturday's clock but
    // Friday's bands: 00:15, 00:25 (not Saturday's one a minute).
    QTest::newRow("across midnight into Saturday") << En(20, 23, 55) << 35 * Min << 0 << 4 << 40 * Min;
    // A Thursday on the holiday list: Sunday's bands, 3 initial, 4 min a step.
    QTest::newRow("on a holiday") << En(19, 10, 0) << 10 * Min << 0 << 5 << 12 * Min;
    QTest::newRow("on a Saturday") << En(21, 10, 0) << Min * 5 / 2 << 0 << 3 << 3 * Min;
    // 15 s credit: the first step is due 2:45 after the start, then every 3 min.
    QTest::newRow("negotiation credit 15 s") << En(16, 10, 0) << 6 * Min << 15 << 4 << 8 * Min + 45000;
    // 75 s credit: due 1:45 after the start.
    QTest::newRow("negotiation credit 75 s") << En(16, 10, 0) << 105000ll << 75 << 2 << 105000ll;
    QTest::newRow("negotiation credit 75 s, one ms more") << En(16, 10, 0) << 105001ll << 75 << 3 << 285000ll;
    // A credit longer than the cycle: the first step falls due at once.
    QTest::newRow("credit longer than the cycle") << En(21, 10, 0) << 1ll << 75 << 2 << 45000ll;
    QTest::newRow("a call of no length") << En(16, 10, 0) << 0ll << 0 << 2 << 3 * Min;
}

void TestCalculo::llamadas()
{
    QFETCH(QDateTime, inicio);
    QFETCH(qint64, duracion);
    QFETCH(int, credito);
    QFETCH(int, pasos);
    QFETCH(qint64, siguiente);
    const CosteLlamada c = CalculaLlamada(Punta(), inicio, duracion, credito);
    QVERIFY(c.Tarifable);
    QCOMPARE(c.Pasos, pasos);
    QCOMPARE(c.SiguientePasoMs, siguiente);
    QCOMPARE(c.Centimos(), qint64(pasos) * 1000);
}

void TestCalculo::instantesYBandas()
{
    const CosteLlamada c = CalculaLlamada(Punta(), En(16, 19, 57), 20 * Min, 0, true);
    QCOMPARE(c.Detalle.size(), 4);
    QCOMPARE(c.Detalle.at(0).Ms, 0);
    QCOMPARE(c.Detalle.at(0).Pasos, 2);
    QCOMPARE(c.Detalle.at(0).Banda.Inicio, 28800);
    const QList<qint64> momentos { c.Detalle.at(1).Ms, c.Detalle.at(2).Ms, c.Detalle.at(3).Ms };
    QCOMPARE(momentos, QList<qint64>({ 3 * Min, 6 * Min, 16 * Min }));
    QCOMPARE(c.Detalle.at(1).Banda.Inicio, 28800); // 20:00:00, the band that ends there
    QCOMPARE(c.Detalle.at(2).Banda.Inicio, 72000);

    // The cursor gives the same steps one at a time, with the step now running.
    CursorPasos cursor(Punta(), En(16, 19, 57), 0);
    QCOMPARE(cursor.PasosIniciales(), 2);
    QCOMPARE(cursor.DuracionPaso(), 180000);
    cursor.Avanza();
    cursor.Avanza();
    QCOMPARE(cursor.DuracionPaso(), 600000);
    QCOMPARE(cursor.Vencimiento(), 16 * Min);
    QCOMPARE(cursor.Pasos(), 4);
}

void TestCalculo::sinBandaEnElDia()
{
    TarifaCalculo t = Punta();
    t.Dias[1].clear();
    const CosteLlamada c = CalculaLlamada(t, En(21, 10, 0), 10 * Min, 0);
    QVERIFY(!c.Tarifable);
    QCOMPARE(c.Pasos, 0);
    QCOMPARE(c.Centimos(), -1);
}

void TestCalculo::esperaUnaBandaConCiclo()
{
    // A gap from 08:00:01 to 09:59:59, then a band without a cycle until
    // 12:00, then one with two minutes a step.
    TarifaCalculo t = Punta();
    t.Dias[0] = Tabla({ "0;28800;2;180000", "36000;43200;5;0", "43200;86400;1;120000" });
    // Started in the gap: no band in force, so no initial steps; the first
    // step counts from 12:00:01 (12:00:00 is still the band without a cycle).
    const CosteLlamada enHueco = CalculaLlamada(t, En(16, 9, 0, 0), 3 * 3600 * 1000, 0);
    QCOMPARE(enHueco.PasosIniciales, 0);
    const qint64 desde = (3 * 3600 + 1) * 1000;
    QCOMPARE(enHueco.SiguientePasoMs, desde + 120000 * ((3 * 3600 * 1000 - desde) / 120000 + 1));
    QCOMPARE(enHueco.Pasos, int((3 * 3600 * 1000 - desde) / 120000));
    // Started in the band without a cycle: its initial steps, then the same wait.
    const CosteLlamada sinCiclo = CalculaLlamada(t, En(16, 11, 0, 0), 2 * 3600 * 1000, 0);
    QCOMPARE(sinCiclo.PasosIniciales, 5);
    QCOMPARE(sinCiclo.Pasos, 5 + int((2 * 3600 * 1000 - 3600001) / 120000));
    // A running call that enters the gap keeps the length of the step before.
    const CosteLlamada entra = CalculaLlamada(t, En(16, 7, 58, 0), 9 * Min + 1, 0);
    QCOMPARE(entra.Pasos, 2 + 3);
    // No band with a cycle at all: nothing falls due, ever.
    t.Dias[0] = Tabla({ "0;86400;2;0" });
    const CosteLlamada nunca = CalculaLlamada(t, En(16, 9, 0, 0), 48 * 3600 * 1000ll, 0);
    QCOMPARE(nunca.Pasos, 2);
    QCOMPARE(nunca.SiguientePasoMs, CursorPasos::Nunca);
}

void TestCalculo::importeComoElLog()
{
    // 13 steps of 5.7 with 16 % tax, in single precision as the meter adds
    // them up: 85.956 shows as 85,96.
    TarifaCalculo t = Punta();
    t.PrecioPaso = 5.7f;
    t.FactorIVA = 1.16f;
    QCOMPARE(ImportePasos(13, 5.7f, 1.16f), 13.0f * 5.7f * 1.16f);
    QCOMPARE(CentimosDe(ImportePasos(13, 5.7f, 1.16f)), 8596);
    const CosteLlamada c = CalculaLlamada(t, En(16, 10, 0), 33 * Min + 1, 0);
    QCOMPARE(c.Pasos, 13);
    QCOMPARE(c.Centimos(), 8596);
}

void TestCalculo::descarte_data()
{
    QTest::addColumn<bool>("regla");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("descartada");
    QTest::newRow("carrier call of 5 s") << true << 5000 << 2 << int(TipoBBS) << true;
    QTest::newRow("dial-up call of 24.9 s") << true << 24999 << 1 << int(TipoRAS) << true;
    QTest::newRow("dial-up call of 25 s") << true << 25000 << 1 << int(TipoRAS) << false;
    QTest::newRow("manual call of 5 s") << true << 5000 << 0 << int(TipoBBS) << false;
    QTest::newRow("voice call of 5 s") << true << 5000 << 2 << int(TipoVoz) << false;
    QTest::newRow("fax call of 5 s") << true << 5000 << 2 << int(TipoFax) << false;
    QTest::newRow("rule off") << false << 5000 << 2 << int(TipoBBS) << false;
}

void TestCalculo::descarte()
{
    QFETCH(bool, regla);
    QFETCH(int, ms);
    QFETCH(int, modo);
    QFETCH(int, tipo);
    QFETCH(bool, descartada);
    QCOMPARE(LlamadaDescartada({ regla, 25 }, ms, quint8(modo), quint8(tipo)), descartada);
}

void TestCalculo::credito_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("credito");
    QTest::newRow("dial-up") << 1 << int(TipoRAS) << 75;
    QTest::newRow("carrier, data") << 2 << int(TipoBBS) << 75;
    QTest::newRow("carrier, voice") << 2 << int(TipoVoz) << 0;
    QTest::newRow("carrier, fax") << 2 << int(TipoFax) << 0;
    QTest::newRow("by hand") << 0 << int(TipoBBS) << 0;
}

void TestCalculo::credito()
{
    QFETCH(int, modo);
    QFETCH(int, tipo);
    QFETCH(int, credito);
    QCOMPARE(CreditoNegociacion(quint8(modo), quint8(tipo), 75), credito);
    // The log shows the call clock, which starts from at most 59 s.
    QCOMPARE(DuracionRealMs(200, credito), (200 - qMin(credito, 59)) * 1000ll);
}

QTEST_GUILESS_MAIN(TestCalculo)
#include "tst_calculo.moc"
