#include "base/conexion.h"
#include "tariffs/presupuesto.h"

#include <QLocale>
#include <QTest>

namespace {

/**
 * Steps of 25 cents. Weekdays: cheap nights (1 step at once, one every
 * 4 minutes) before 08:00 and after 22:00, dear days (2 at once, one a
 * minute) between. Saturdays: 1 at once, one every 2 minutes. Sundays and
 * holidays: 1 at once, one every 8 minutes. Tuesday 6 January 2026 is a
 * holiday.
 */
TarifaCalculo Noches()
{
    TarifaCalculo t;
    t.Nombre = QStringLiteral("Noches");
    t.Dias[0] = { Tramo { 0, 28800, 1, 240000 }, Tramo { 28800, 79200, 2, 60000 },
        Tramo { 79200, 86400, 1, 240000 } };
    t.Dias[1] = { Tramo { 0, 86400, 1, 120000 } };
    t.Dias[2] = { Tramo { 0, 86400, 1, 480000 } };
    t.Festivos = { NumeroDia(QDate(2026, 1, 6)), NumeroDia(QDate(2026, 2, 2)), NumeroDia(QDate(2026, 6, 1)) };
    t.PrecioPaso = 0.25f;
    t.FactorIVA = 1.0f;
    return t;
}

TarifaCalculo TodoElDia(const QString &nombre, qint16 iniciales, qint32 ciclo, bool findes = true)
{
    TarifaCalculo t;
    t.Nombre = nombre;
    for (int d = 0; d < 3; ++d)
        if (d == 0 || findes)
            t.Dias[d] = { Tramo { 0, 86400, iniciales, ciclo } };
    t.PrecioPaso = 0.25f;
    return t;
}

QDateTime El(int dia, int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 1, dia), QTime(h, m, s));
}

} // namespace

class TestPresupuesto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void duraciones_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("segundos"); // -1: refused
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("seconds") << "90s" << 90 << "1 min 30 s";
        QTest::newRow("minutes") << "10m" << 600 << "10 min";
        QTest::newRow("hours and minutes") << "1h30m" << 5400 << "1 h 30 min";
        QTest::newRow("upper case hours") << "2H" << 7200 << "2 h";
        QTest::newRow("every part") << "1h0m30s" << 3630 << "1 h 0 min 30 s";
        QTest::newRow("a whole day") << "24h" << 86400 << "24 h";
        QTest::newRow("a bare number has no unit") << "10" << -1 << "";
        QTest::newRow("empty") << "" << -1 << "";
        QTest::newRow("unit without number") << "m" << -1 << "";
        QTest::newRow("parts out of order") << "30s10m" << -1 << "";
        QTest::newRow("trailing number") << "1m30" << -1 << "";
        QTest::newRow("nothing to price") << "0m" << -1 << "";
        QTest::newRow("more than a day") << "25h" << -1 << "";
        QTest::newRow("negative") << "-5m" << -1 << "";
        QTest::newRow("decimal") << "1,5h" << -1 << "";
        QTest::newRow("blank inside") << "10 m" << -1 << "";
    }
    void duraciones()
    {
        QFETCH(QString, texto);
        QFETCH(int, segundos);
        QFETCH(QString, mostrada);
        qint32 leidos = -7;
        QString error;
        QCOMPARE(LeeDuracion(texto, leidos, &error), segundos >= 0);
        if (segundos < 0) {
            QCOMPARE(leidos, -7);
            QVERIFY2(error.startsWith(QStringLiteral("duración no válida")), qPrintable(error));
            return;
        }
        QCOMPARE(leidos, segundos);
        QCOMPARE(TextoDuracion(leidos), mostrada);
    }

    // Every figure below is counted by hand from the tariff "Noches".
    void cotizacion_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<qint64>("ahora");
        QTest::addColumn<QDateTime>("desde");
        QTest::addColumn<qint64>("entonces");
        QTest::addColumn<QString>("texto");

        // 21:55, day band: 2 at once, then at 1, 2, 3, 4 and 5 min (22:00:00
        // is still the day band's last second), the 6th minute's step in
        // the night band, whose 4 minutes reach the end: 8 steps. From
        // 22:00:00: 2 at once, 1 at 22:01 (night from then), 22:05, 22:09.
        QTest::newRow("into the night band") << El(5, 21, 55) << 600 << qint64(200) << El(5, 22, 0)
                                             << qint64(125) << "10 min ahora: 2,00; desde las 22:00: 1,25";
        QTest::newRow("short call into the night band")
            << El(5, 21, 55) << 300 << qint64(150) << El(5, 22, 0) << qint64(75)
            << "5 min ahora: 1,50; desde las 22:00: 0,75";
        // A one-minute call at 22:00:00 still starts in the day band: the
        // cheaper band begins a second later.
        QTest::newRow("cheaper a second after the boundary")
            << El(5, 21, 55) << 60 << qint64(50) << El(5, 22, 0, 1) << qint64(25)
            << "1 min ahora: 0,50; desde las 22:00:01: 0,25";
        // Past midnight into Saturday the call keeps Friday's bands: 1 + a
        // step every 4 minutes, 7 in all (Saturday's would come every 2
        // minutes after midnight). Saturday is dearer all day.
        QTest::newRow("across midnight into the weekend")
            << El(9, 23, 50) << 1800 << qint64(200) << QDateTime() << qint64(0) << "30 min ahora: 2,00";
        // Saturday: 1 + steps at 2, 4, 6, 8 min; Sunday: 1 + at 8 min.
        QTest::newRow("Saturday, Sunday cheaper tomorrow")
            << El(10, 12, 0) << 600 << qint64(125) << El(11, 0, 0) << qint64(50)
            << "10 min ahora: 1,25; desde mañana a las 00:00: 0,50";
        // The night before a holiday: the holiday is priced as a Sunday.
        QTest::newRow("a holiday tomorrow") << El(5, 23, 0) << 600 << qint64(75) << El(6, 0, 0) << qint64(50)
                                            << "10 min ahora: 0,75; desde mañana a las 00:00: 0,50";
        // On the holiday itself nothing within a day is cheaper.
        QTest::newRow("on a holiday")
            << El(6, 12, 0) << 1800 << qint64(100) << QDateTime() << qint64(0) << "30 min ahora: 1,00";
        // 60 minutes at 07:30 on a weekday: 1 + steps at 4, 8 ... 28 min in
        // the night (7), the last lasting till 32 min, then a minute each
        // at 32 ... 59 min (28): 36. From 22:00: 2 + 1 at 22:01, then every
        // 4 minutes at 5 ... 57 min (14): 17.
        QTest::newRow("an hour into the day band") << El(7, 7, 30) << 3600 << qint64(900) << El(7, 22, 0)
                                                   << qint64(425) << "1 h ahora: 9,00; desde las 22:00: 4,25";
    }
    void cotizacion()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(int, segundos);
        QFETCH(qint64, ahora);
        QFETCH(QDateTime, desde);
        QFETCH(qint64, entonces);
        QFETCH(QString, texto);

        const Presupuesto p = CalculaPresupuesto(Noches(), inicio, 0, { segundos });
        QCOMPARE(p.Filas.size(), 1);
        const Cotizacion &q = p.Filas.first();
        QCOMPARE(q.Ahora.Centimos(), ahora);
        QCOMPARE(q.Desde, desde);
        if (desde.isValid())
            QCOMPARE(q.Entonces.Centimos(), entonces);
        QCOMPARE(TextoCotizacion(q, inicio), texto);
    }

    void proximoCambio_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("cambio");
        QTest::newRow("the day band ends after its last second") << El(5, 21, 55) << El(5, 22, 0, 1);
        QTest::newRow("the morning band") << El(5, 3, 0) << El(5, 8, 0, 1);
        QTest::newRow("Saturday turns Sunday at midnight") << El(10, 12, 0) << El(11, 0, 0);
        QTest::newRow("a holiday turns a weekday at midnight") << El(6, 12, 0) << El(7, 0, 0);
    }
    void proximoCambio()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, cambio);
        QCOMPARE(CalculaPresupuesto(Noches(), inicio, 0).ProximoCambio, cambio);
        // No change at all: the same band every day.
        QVERIFY(!CalculaPresupuesto(TodoElDia(QStringLiteral("Plana"), 1, 60000), inicio, 0)
                     .ProximoCambio.isValid());
    }

    void laNegociacionAdelantaElPrimerPaso()
    {
        // 15 s of credit: the first further step of the day band falls due
        // at 45 s, so a one-minute call gets 3 steps instead of 2.
        const Presupuesto p = CalculaPresupuesto(Noches(), El(7, 12, 0), 15, { 60 });
        QCOMPARE(p.Filas.first().Ahora.Pasos, 3);
    }

    void laMasBarataPrimero()
    {
        const QList<TarifaCalculo> tarifas = {
            TodoElDia(QStringLiteral("Cara"), 2, 60000),
            TodoElDia(QStringLiteral("SinFinde"), 1, 600000, false),
            TodoElDia(QStringLiteral("Barata"), 1, 240000),
            TodoElDia(QStringLiteral("alfa"), 1, 240000),
        };
        // Saturday, 10 minutes: Barata and alfa 3 steps each (a tie, by
        // name with letter case aside), Cara 11, SinFinde no band at all.
        const QList<PrecioTarifa> orden = ComparaTarifas(tarifas, El(10, 12, 0), 600000, 0);
        QStringList nombres;
        QList<qint64> centimos;
        for (const PrecioTarifa &p : orden) {
            nombres << p.Tarifa;
            centimos << p.Coste.Centimos();
        }
        QCOMPARE(nombres, QStringList({ "alfa", "Barata", "Cara", "SinFinde" }));
        QCOMPARE(centimos, QList<qint64>({ 75, 75, 275, -1 }));
        // On a weekday SinFinde prices the call, and is cheapest.
        QCOMPARE(ComparaTarifas(tarifas, El(9, 12, 0), 600000, 0).first().Tarifa, QStringLiteral("SinFinde"));
    }

    void semana()
    {
        const TarifaCalculo t = Noches();
        const SemanaTarifa s = CalculaSemana(t, QDate(2026, 1, 5), 600000, 0, 5);
        // Each cell is the calculator's price of a call at that full hour.
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h) {
                const CosteLlamada c = CalculaLlamada(t, QDateTime(s.Dia(d), QTime(h, 0)), 600000, 0);
                QCOMPARE(s.Centimos[d][h], c.Centimos());
                QCOMPARE(s.Pasos[d][h], c.Pasos);
            }
        // Monday by hand: night 3 steps, day 11; 08:00:00 and 22:00:00 are
        // still the earlier band's last second (7 and 5 steps).
        QCOMPARE(s.Centimos[0][7], qint64(75));
        QCOMPARE(s.Centimos[0][8], qint64(175));
        QCOMPARE(s.Centimos[0][9], qint64(275));
        QCOMPARE(s.Centimos[0][22], qint64(125));
        QCOMPARE(s.Centimos[0][23], qint64(75));
        // The holiday on Tuesday costs what Sunday does, the week's cheapest.
        QCOMPARE(s.Centimos[1], s.Centimos[6]);
        QCOMPARE(s.Minimo, qint64(50));
        QCOMPARE(s.Maximo, qint64(275));
        QVERIFY(s.MasBarata(1, 12));
        QVERIFY(s.MasBarata(6, 3));
        QVERIFY(!s.MasBarata(0, 3));
        // Holidays within five weeks: 6 January and 2 February, not June.
        QCOMPARE(s.Festivos, QList<QDate>({ QDate(2026, 1, 6), QDate(2026, 2, 2) }));
    }

    void semanaSinTramos()
    {
        const SemanaTarifa s = CalculaSemana(
            TodoElDia(QStringLiteral("SinFinde"), 1, 60000, false), QDate(2026, 1, 5), 60000, 0);
        QCOMPARE(s.Centimos[5][10], qint64(-1)); // Saturday
        QCOMPARE(s.Minimo, qint64(25));
        QVERIFY(!s.MasBarata(5, 10));
    }
};

QTEST_GUILESS_MAIN(TestPresupuesto)
#include "tst_presupuesto.moc"
