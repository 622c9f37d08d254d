/*
 * Checks when the accounting period of a connection record ends and what the rollover does to the
 * record. Registro() builds a record with nonzero totals, a ManualClock supplies the day of the
 * call, and CambioPeriodo() then changes the record in place, reports that day and returns whether
 * a period ended. The naming of the next log is tested alone through SiguienteFicheroLog() and
 * again as part of a rollover. One call moves the start by a single period, so a long gap takes
 * repeated calls on the same record.
 */
#include "base/periodos.h"
#include "testing/manualclock.h"

#include <QTest>

// Lets a whole Conexion be a table column. It has to stand at global scope, ahead of the addColumn
// and QFETCH that use the type.
Q_DECLARE_METATYPE(Conexion)

namespace {

// The totals are deliberately nonzero, so that both a reset and an untouched record can be told
// from the result. The start is set at midnight, as the tests expect after a rollover too.
Conexion Registro(
    const QDate &inicio, quint8 unidad, qint16 numero, const QString &log = QStringLiteral("/l/casa.LOG"))
{
    Conexion r;
    r.Nombre = QStringLiteral("casa");
    r.PeriodoInicio = QDateTime(inicio, QTime(0, 0));
    r.PeriodoDuracion = unidad;
    r.NumeroPeriodos = numero;
    r.FicheroLog = log;
    r.TiempoAcumulado = 3600;
    r.NumeroLlamadas = 4;
    r.Gasto = 12.5f;
    return r;
}

} // namespace

class TestPeriodos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void siguienteFicheroLog_data();
    void siguienteFicheroLog();
    void cambioPeriodo_data();
    void cambioPeriodo();
    void unPeriodoPorLlamada();
    void periodoIncalculable_data();
    void periodoIncalculable();
};

// A .log ending in any case is set aside and put back unchanged. If the last three characters
// before it are digits they count up; otherwise 000 is appended.
void TestPeriodos::siguienteFicheroLog_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("siguiente");

    QTest::newRow("first rollover") << "/home/u/Logs/casa.LOG"
                                    << "/home/u/Logs/casa000.LOG";
    QTest::newRow("counter goes on") << "casa000.LOG"
                                     << "casa001.LOG";
    QTest::newRow("no extension") << "casa"
                                  << "casa000";
    QTest::newRow("lower-case extension kept") << "bbs041.log"
                                               << "bbs042.log";
    QTest::newRow("mixed-case extension kept") << "bbs009.Log"
                                               << "bbs010.Log";
    QTest::newRow("other extension is part of the name") << "casa.txt"
                                                         << "casa.txt000";
    QTest::newRow("two digits are no counter") << "ab12.LOG"
                                               << "ab12000.LOG";
    // Shorter than three characters, so there is no counter to read and 000 is added.
    QTest::newRow("short name") << "12"
                                << "12000";
    QTest::newRow("only the last three count") << "x12345.LOG"
                                               << "x12346.LOG";
    // 999 does not wrap to 000, which would lead back to an earlier name; the number gains a
    // digit.
    QTest::newRow("999 goes on to 1000") << "casa999.LOG"
                                         << "casa1000.LOG";
    QTest::newRow("then counts in the last three") << "casa1000.LOG"
                                                   << "casa1001.LOG";
    QTest::newRow("1999 to 2000") << "casa1999.LOG"
                                  << "casa2000.LOG";
    // The carry runs into the digits before the last three: 0999 becomes 1000 at the same length.
    QTest::newRow("a zero before the nines") << "casa0999.LOG"
                                             << "casa1000.LOG";
    // The run of nines is too large for a signed 64-bit integer, so the carry must not depend on
    // converting the digits to one.
    QTest::newRow("long run of nines") << "n99999999999999999999.log"
                                       << "n100000000000000000000.log";
    QTest::newRow("bare 999") << "999"
                              << "1000";
}

void TestPeriodos::siguienteFicheroLog()
{
    QFETCH(QString, ruta);
    QFETCH(QString, siguiente);
    QCOMPARE(SiguienteFicheroLog(ruta), siguiente);
}

// Units in these rows are 0 for years, 1 for quarters, 2 for months, 3 for weeks and 4 for days. A
// period ends on its start plus that many units, and a call on that very day already belongs to
// the next one.
void TestPeriodos::cambioPeriodo_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<int>("unidad");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QDate>("llamada");
    QTest::addColumn<bool>("cambia");
    QTest::addColumn<QDate>("nuevoInicio");

    const QDate enero31(2026, 1, 31);
    QTest::newRow("month from 31 January, 27 February")
        << enero31 << 2 << 1 << QDate(2026, 2, 27) << false << enero31;
    QTest::newRow("month from 31 January, the end day is the last of February")
        << enero31 << 2 << 1 << QDate(2026, 2, 28) << true << QDate(2026, 2, 28);
    // The new start is the day the old period ended, 28 February, not the day of the call.
    QTest::newRow("month from 31 January, 1 March")
        << enero31 << 2 << 1 << QDate(2026, 3, 1) << true << QDate(2026, 2, 28);
    QTest::newRow("leap year clamps to the 29th")
        << QDate(2028, 1, 31) << 2 << 1 << QDate(2028, 3, 1) << true << QDate(2028, 2, 29);
    // Only the shortened start is carried forward: from 28 February one month leads to 28 March,
    // not 31 March.
    QTest::newRow("clamped start is not restored to 31")
        << QDate(2026, 2, 28) << 2 << 1 << QDate(2026, 3, 28) << true << QDate(2026, 3, 28);
    QTest::newRow("the day before the end")
        << QDate(2026, 2, 28) << 2 << 1 << QDate(2026, 3, 27) << false << QDate(2026, 2, 28);
    const QDate lunes(2026, 1, 5);
    // 5 January plus 14 days is 19 January, so the 18th is still inside the period.
    QTest::newRow("two weeks, the Sunday before") << lunes << 3 << 2 << QDate(2026, 1, 18) << false << lunes;
    QTest::newRow("two weeks, the Monday after")
        << lunes << 3 << 2 << QDate(2026, 1, 19) << true << QDate(2026, 1, 19);
    QTest::newRow("year from 29 February")
        << QDate(2024, 2, 29) << 0 << 1 << QDate(2025, 2, 28) << true << QDate(2025, 2, 28);
    // Three months from 30 November would be 30 February, which is limited to the 28th.
    QTest::newRow("quarter") << QDate(2025, 11, 30) << 1 << 1 << QDate(2026, 2, 28) << true
                             << QDate(2026, 2, 28);
    QTest::newRow("quarter, not yet")
        << QDate(2025, 11, 30) << 1 << 1 << QDate(2026, 2, 27) << false << QDate(2025, 11, 30);
    QTest::newRow("one day, the exact end day")
        << QDate(2026, 1, 5) << 4 << 1 << QDate(2026, 1, 6) << true << QDate(2026, 1, 6);
    QTest::newRow("one day, same day")
        << QDate(2026, 1, 5) << 4 << 1 << QDate(2026, 1, 5) << false << QDate(2026, 1, 5);
    // A start that lies in the future is left alone, not pulled back to the day of the call.
    QTest::newRow("call before the start")
        << QDate(2026, 6, 1) << 2 << 1 << QDate(2026, 1, 5) << false << QDate(2026, 6, 1);
}

void TestPeriodos::cambioPeriodo()
{
    QFETCH(QDate, inicio);
    QFETCH(int, unidad);
    QFETCH(int, numero);
    QFETCH(QDate, llamada);
    QFETCH(bool, cambia);
    QFETCH(QDate, nuevoInicio);

    // The time of day is away from midnight on purpose: the new start must still come out at
    // 00:00.
    const ManualClock clock(QDateTime(llamada, QTime(21, 30)));
    Conexion r = Registro(inicio, quint8(unidad), qint16(numero));
    const Conexion antes = r;
    QDate hoy;
    QCOMPARE(CambioPeriodo(r, hoy, clock), cambia);
    // The day is reported whether or not the period changed.
    QCOMPARE(hoy, llamada);
    QCOMPARE(r.PeriodoInicio, QDateTime(nuevoInicio, QTime(0, 0)));
    if (cambia) {
        QCOMPARE(r.FicheroLog, QStringLiteral("/l/casa000.LOG"));
        QCOMPARE(r.TiempoAcumulado, 0);
        QCOMPARE(r.NumeroLlamadas, qint16(0));
        QCOMPARE(r.Gasto, 0.0f);
    } else {
        // Without a rollover the whole record must be equal to its earlier copy, not just the
        // fields checked above.
        QCOMPARE(r, antes);
    }
}

void TestPeriodos::unPeriodoPorLlamada()
{
    // Ended three periods ago: each call start moves on by one period only,
    // zeroing the totals again and moving to a further log, until the
    // period holds the day of the call.
    ManualClock clock(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
    Conexion r = Registro(QDate(2026, 1, 1), PeriodoMes, 1);
    r.FicheroLog.clear(); // an empty log stays empty
    Conexion conLog = Registro(QDate(2026, 1, 1), PeriodoMes, 1);
    const QList<QDate> inicios = { QDate(2026, 2, 1), QDate(2026, 3, 1), QDate(2026, 4, 1) };
    const QStringList logs = { "/l/casa000.LOG", "/l/casa001.LOG", "/l/casa002.LOG" };
    QDate hoy;
    for (int i = 0; i < 3; ++i) {
        // Gives the total a new value on each pass; otherwise the zero left by the first rollover
        // would satisfy the later checks.
        r.Gasto = 3.0f;
        QVERIFY(CambioPeriodo(r, hoy, clock));
        QVERIFY(CambioPeriodo(conLog, hoy, clock));
        QCOMPARE(r.PeriodoInicio.date(), inicios.at(i));
        QCOMPARE(r.Gasto, 0.0f);
        QCOMPARE(r.FicheroLog, QString());
        QCOMPARE(conLog.FicheroLog, logs.at(i));
        clock.advance(60000);
    }
    // The period from 1 April ends on 1 May, after the call on 10 April, so the fourth call
    // changes nothing.
    QVERIFY(!CambioPeriodo(r, hoy, clock));
    QCOMPARE(r.PeriodoInicio.date(), QDate(2026, 4, 1));
}

// With 0 units the end would equal the start and each call would roll over again; with -3 days the
// start would move backwards. Unit 9 is none of the units used in the other tests.
void TestPeriodos::periodoIncalculable_data()
{
    QTest::addColumn<Conexion>("registro");
    QTest::newRow("no units") << Registro(QDate(2026, 1, 1), PeriodoMes, 0);
    QTest::newRow("negative units") << Registro(QDate(2026, 1, 1), PeriodoDia, -3);
    QTest::newRow("unknown unit") << Registro(QDate(2026, 1, 1), 9, 1);
}

void TestPeriodos::periodoIncalculable()
{
    // A period that cannot end never rolls over, and the record stays as it was.
    QFETCH(Conexion, registro);
    // Two months after the start, so one month or a few days would long have ended; a refusal can
    // only come from the period itself.
    const ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    Conexion r = registro;
    QDate hoy;
    QVERIFY(!CambioPeriodo(r, hoy, clock));
    QCOMPARE(r, registro);
    // The caller still gets the day of the call when the period is refused.
    QCOMPARE(hoy, QDate(2026, 3, 1));
}

QTEST_GUILESS_MAIN(TestPeriodos)
#include "tst_periodos.moc"
