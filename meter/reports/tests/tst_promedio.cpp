/*
 * Checks the average length and cost of a connection's calls over its latest billing periods,
 * against call logs read from disk. Each data row feeds PromedioConexion a fresh Casa record and a
 * fixed date for today, so results don't depend on the clock. A separate case covers a record with
 * no usable period start.
 */
#include "base/conexion.h"
#include "reports/promedio.h"

#include <QDir>
#include <QTest>

namespace {

QString Dato(const QString &nombre)
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data/") + nombre);
}

/// Casa bills monthly from the 10th; its log is now casa000.LOG, February's
/// calls lie in casa.LOG (16/2 5:30 19,84; 20/2 30:00 72,73), March's in
/// casa000.LOG (16/3 10:00 33,06; 20/3 6:10 26,45; 21/3 1:00 13,22).
Conexion Casa()
{
    Conexion c;
    c.Nombre = QStringLiteral("Casa");
    c.TipoConexion = TipoRAS;
    // Only the current log is named, yet the five-call rows also need February's calls from
    // casa.LOG.
    c.FicheroLog = Dato(QStringLiteral("casa000.LOG"));
    c.PeriodoInicio = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    c.PeriodoDuracion = PeriodoMes;
    c.NumeroPeriodos = 1;
    return c;
}

} // namespace

class TestPromedio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void promedio_data()
    {
        // Column types must match both the streamed values and the QFETCH types exactly, hence the
        // qint64 casts in the rows.
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("periodos");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<qint64>("llamadas");
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<qint64>("centimos");
        // Five calls, 3160 s and 165,30 in all.
        QTest::newRow("three periods, both logs")
            << QDate(2026, 3, 21) << 3 << QDate(2026, 1, 10) << QDate(2026, 4, 9) << qint64(5) << qint64(632)
            << qint64(3306);
        // 1030 s and 72,73 over three calls: halves round up.
        QTest::newRow("the current period only")
            << QDate(2026, 3, 21) << 1 << QDate(2026, 3, 10) << QDate(2026, 4, 9) << qint64(3) << qint64(343)
            << qint64(2424);
        // On 1 June the current period is 10 May to 9 June, though the record still starts on 10
        // March; two periods further back gives 10 March.
        QTest::newRow("February falls out") << QDate(2026, 6, 1) << 3 << QDate(2026, 3, 10)
                                            << QDate(2026, 6, 9) << qint64(3) << qint64(343) << qint64(2424);
        // With no calls in range, both averages are expected to be zero.
        QTest::newRow("no calls lately") << QDate(2026, 12, 1) << 3 << QDate(2026, 9, 10)
                                         << QDate(2026, 12, 9) << qint64(0) << qint64(0) << qint64(0);
    }
    void promedio()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, periodos);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(qint64, llamadas);
        QFETCH(qint64, segundos);
        QFETCH(qint64, centimos);
        const PromedioLlamadas p = PromedioConexion(Casa(), hoy, periodos);
        QCOMPARE(p.Desde, desde);
        QCOMPARE(p.Hasta, hasta);
        QCOMPARE(p.Llamadas, llamadas);
        QCOMPARE(p.SegundosMedios, segundos);
        QCOMPARE(p.CentimosMedios, centimos);
    }

    void sinPeriodoCuentanLosMeses()
    {
        // A record whose period cannot be worked out: the last three months.
        Conexion c = Casa();
        // A null start leaves no billing day to count from, so whole calendar months apply, the
        // current one through its last day.
        c.PeriodoInicio = QDateTime();
        const PromedioLlamadas p = PromedioConexion(c, QDate(2026, 3, 21));
        QCOMPARE(p.Desde, QDate(2026, 1, 1));
        QCOMPARE(p.Hasta, QDate(2026, 3, 31));
        QCOMPARE(p.Llamadas, qint64(5));
    }
};

QTEST_GUILESS_MAIN(TestPromedio)
#include "tst_promedio.moc"
