#include "mundotarifas.h"

#include "tariffs/seleccion.h"

#include <QTest>

#include <memory>

// Lets QTest carry a Tramo through addColumn and QFETCH, which keep their values by meta type.
Q_DECLARE_METATYPE(Tramo)

namespace {

const QString Normal = QStringLiteral("Normal");
const QString Error = QStringLiteral("error en SetTramoActual");

// Weekdays of January 2026.
const QDate Lunes(2026, 1, 5);
const QDate Martes(2026, 1, 6);
const QDate Miercoles(2026, 1, 7);
const QDate Viernes(2026, 1, 9);
const QDate Sabado(2026, 1, 10);
const QDate Domingo(2026, 1, 11);

// The bands of "Normal": two on weekdays, one on Saturdays, and a gap from
// 08:00:01 to 09:59:59 on Sundays.
const Tramo Lav1 = UnTramo(0, 28800, 2, 180000, 1, 2);
// Lav1 ends and Lav2 starts at second 28800, 08:00:00. That shared second belongs to the band that
// ends there, so Lav2 applies from 28801.
const Tramo Lav2 = UnTramo(28800, 86400, 1, 240000, 3, 4);
const Tramo Sab1 = UnTramo(0, 86400, 3, 600000, 5, 6);
const Tramo Dom1 = UnTramo(0, 28800, 4, 120000, 7, 8);
const Tramo Dom2 = UnTramo(36000, 86400, 5, 90000, 9, 10);

// The selection is a member of the derived struct because it takes the base's tariffs, clock and
// prompter, which are built before it.
struct MundoSeleccion : MundoTarifas {
    SeleccionTramo seleccion { tarifas, clock, prompter };

    MundoSeleccion()
    {
        // Stored out of order and with a blank before the counter, so the bands are right only if
        // loading sorts them and leaves UltimoTramo out.
        escribe("Tarifas\\Normal\\LAV",
            { { "t2", "28800;86400;1;240000;3;4" }, { "t1", "0;28800;2;180000;1;2" },
                { "UltimoTramo", " 2" } });
        escribe("Tarifas\\Normal\\SAB", { { "t1", "0;86400;3;600000;5;6" }, { "UltimoTramo", "1" } });
        escribe("Tarifas\\Normal\\DOM",
            { { "t1", "0;28800;4;120000;7;8" }, { "t3", "36000;86400;5;90000;9;10" },
                { "UltimoTramo", " 3" } });
        // "Otra" has one all-day band in each day type, with a cycle of 1000 ms that no band of
        // "Normal" has, so a test can tell which tariff was loaded.
        for (const char *dia : { "LAV", "SAB", "DOM" })
            escribe(Tarifas::RutaDiaTarifa("Otra", dia), { { "t1", "0;86400;1;1000;11;12" } });
    }

    // Moves the clock only. The selection notices the new time at its next load, refresh or
    // SetTramoActual.
    void a(const QDate &fecha, const QTime &hora) { clock.setNow(QDateTime(fecha, hora)); }
};

} // namespace

namespace {

/// The length of the first step of a call started now on the current tariff.
qint32 PasoDeUnaLlamadaAhora(const SeleccionTramo &s, const Clock &clock)
{
    return CursorPasos(s.TarifaParaCalculo(), clock.now(), 0).DuracionPaso();
}

} // namespace

class TestSeleccion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each data row too, so tables, remembered loads and recorded messages
    // do not pass from one row to the next.
    void init() { m = std::make_unique<MundoSeleccion>(); }
    void cleanup() { m.reset(); }

    void bandaEnVigor_data();
    void bandaEnVigor();
    void hueco();
    void festivoEnMiercoles();
    void deViernesASabado();
    void tramosEditados();
    void sinAccesoConMemo();
    void tarifaSinTramos();
    void cicloNoPositivo();

private:
    std::unique_ptr<MundoSeleccion> m;
};

void TestSeleccion::bandaEnVigor_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<Tramo>("tramo");

    QTest::newRow("midnight, first band") << Lunes << QTime(0, 0, 0) << Lav1;
    QTest::newRow("08:00:00, the band ending there") << Lunes << QTime(8, 0, 0) << Lav1;
    QTest::newRow("08:00:01, the next band") << Lunes << QTime(8, 0, 1) << Lav2;
    QTest::newRow("23:59:59, last band") << Viernes << QTime(23, 59, 59) << Lav2;
    QTest::newRow("single band at 00:00:00") << Sabado << QTime(0, 0, 0) << Sab1;
    QTest::newRow("single band at 23:59:59") << Sabado << QTime(23, 59, 59) << Sab1;
    QTest::newRow("Sunday after the gap") << Domingo << QTime(10, 0, 0) << Dom2;
}

void TestSeleccion::bandaEnVigor()
{
    QFETCH(QDate, fecha);
    QFETCH(QTime, hora);
    QFETCH(Tramo, tramo);
    m->a(fecha, hora);

    QVERIFY(m->seleccion.CargaTarifaConexion(Normal));
    QCOMPARE(m->seleccion.TramoActual(), tramo);
    QCOMPARE(m->seleccion.FechaTramos(), fecha);
    QCOMPARE(PasoDeUnaLlamadaAhora(m->seleccion, m->clock), tramo.DuracionCiclo);
    QVERIFY(m->prompter.preguntas.isEmpty());
}

void TestSeleccion::hueco()
{
    SeleccionTramo &s = m->seleccion;
    m->a(Domingo, QTime(8, 0, 0));
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 120000);

    // Into the gap: one message, however many ticks stay there.
    m->clock.advance(1000);
    QVERIFY(!s.RefrescaTramoActual());
    QCOMPARE(s.TramoActual(), Dom1);
    // A call started in the gap has its first step length only from 10:00.
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), Dom2.DuracionCiclo);
    for (int tick = 0; tick < 200; ++tick) {
        m->clock.advance(500);
        QVERIFY(!s.RefrescaTramoActual());
    }
    QCOMPARE(m->prompter.textos(), QStringList { Error });
    const Prompter::Mensaje &aviso = m->prompter.preguntas.first();
    QCOMPARE(aviso.botones, Prompter::BotonesOk);
    QCOMPARE(aviso.titulo, QString());

    // Until the last second of the gap, then the next band.
    m->a(Domingo, QTime(9, 59, 59));
    QVERIFY(!s.SetTramoActual());
    m->clock.advance(1000);
    QVERIFY(s.RefrescaTramoActual());
    QCOMPARE(s.TramoActual(), Dom2);
    QCOMPARE(m->prompter.preguntas.size(), 1);

    // A new gap after a covered time is reported again.
    m->a(Domingo, QTime(9, 0, 0));
    QVERIFY(!s.RefrescaTramoActual());
    QVERIFY(!s.RefrescaTramoActual());
    QCOMPARE(m->prompter.textos(), (QStringList { Error, Error }));
}

void TestSeleccion::festivoEnMiercoles()
{
    m->tarifas.CambiaFestivo(NumeroDia(Miercoles));
    m->a(Martes, QTime(23, 59, 59));
    QVERIFY(m->seleccion.CargaTarifaConexion(Normal));
    QCOMPARE(m->seleccion.TramoActual(), Lav2);

    m->clock.advance(2000);
    QVERIFY(m->seleccion.RefrescaTramoActual());
    QCOMPARE(m->seleccion.TramoActual(), Dom1);
    QCOMPARE(PasoDeUnaLlamadaAhora(m->seleccion, m->clock), Dom1.DuracionCiclo);
}

void TestSeleccion::deViernesASabado()
{
    // A call started on Friday evening.
    SeleccionTramo &s = m->seleccion;
    m->a(Viernes, QTime(23, 50));
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(s.TramoActual().PasosIniciales, Lav2.PasosIniciales);
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 240000);

    // Past midnight the steps keep the weekday bands, chosen by the clock
    // time, while the clock colours take Saturday's band.
    m->clock.advance(15 * 60 * 1000);
    QVERIFY(s.SetTramoActual());
    QCOMPARE(s.FechaTramos(), Sabado);
    QCOMPARE(s.TramoActual(), Sab1);
    QCOMPARE(s.TramosTarifa(), TablaTramos { Sab1 });

    // The next call starts with Saturday's bands.
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 600000);
}

void TestSeleccion::tramosEditados()
{
    SeleccionTramo &s = m->seleccion;
    const QString lav = Tarifas::RutaDiaTarifa(Normal, "LAV");
    m->a(Lunes, QTime(12, 0));
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 240000);

    // The editor changes the band in force.
    QVERIFY(m->tarifas.GrabaTramo(lav, "t2", "28800;86400;7;300000;13;14"));
    const Tramo editado = UnTramo(28800, 86400, 7, 300000, 13, 14);

    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 300000);
    // The band in force still comes from the table loaded before, since the
    // tariff and day index did not change.
    QVERIFY(s.RefrescaTramoActual());
    QCOMPARE(s.TramoActual(), Lav2);
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(s.TramoActual(), Lav2);

    // Loading another tariff in between reads them.
    QVERIFY(s.CargaTarifaConexion("Otra"));
    QCOMPARE(s.TramoActual().DuracionCiclo, 1000);
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(s.TramoActual(), editado);
}

void TestSeleccion::sinAccesoConMemo()
{
    SeleccionTramo &s = m->seleccion;
    m->a(Lunes, QTime(7, 0));
    QVERIFY(s.CargaTarifaConexion(Normal));
    QCOMPARE(PasoDeUnaLlamadaAhora(s, m->clock), 180000);

    // Two hours of 500 ms ticks across a band change: no store access.
    m->store.operaciones = 0;
    for (int tick = 0; tick < 2 * 3600 * 2; ++tick) {
        m->clock.advance(500);
        QVERIFY(s.RefrescaTramoActual());
    }
    QCOMPARE(m->store.operaciones, 0);
    QCOMPARE(s.TramoActual(), Lav2);

    // The date change reads the new day's bands once.
    m->a(Lunes, QTime(23, 59, 59));
    QVERIFY(s.RefrescaTramoActual());
    m->clock.advance(1000);
    QVERIFY(s.RefrescaTramoActual());
    QVERIFY(m->store.operaciones > 0);
    QCOMPARE(s.FechaTramos(), Martes);
    m->store.operaciones = 0;
    for (int tick = 0; tick < 100; ++tick) {
        m->clock.advance(500);
        QVERIFY(s.RefrescaTramoActual());
    }
    QCOMPARE(m->store.operaciones, 0);
}

void TestSeleccion::tarifaSinTramos()
{
    SeleccionTramo &s = m->seleccion;
    m->escribe("Tarifas\\Vacia\\LAV", { { "UltimoTramo", "3" } });
    m->a(Lunes, QTime(12, 0));
    QVERIFY(s.CargaTarifaConexion(Normal));

    for (const char *tarifa : { "Nada", "Vacia" }) {
        QVERIFY(!s.CargaTarifaConexion(tarifa));
        QCOMPARE(s.TarifaActual(), QString::fromUtf8(tarifa));
        QCOMPARE(s.TramosTarifa(), (TablaTramos { Lav1, Lav2 }));
        QCOMPARE(s.TramoActual(), Lav2);
        // The tick after it does not take the other tariff's bands for this one's.
        QVERIFY(!s.RefrescaTramoActual());
        // Nor is a call on it priced by the bands of the tariff before.
        QVERIFY(!s.TarifaParaCalculo().Tarifable(m->clock.now().date()));
    }
    QVERIFY(m->prompter.preguntas.isEmpty());
}

void TestSeleccion::cicloNoPositivo()
{
    // A cycle of 0 or less is never a step length.
    m->escribe("Tarifas\\Cero\\LAV", { { "t1", "0;43200;1;0" }, { "t2", "43200;86400;1;-5" } });
    m->a(Lunes, QTime(6, 0));
    QVERIFY(m->seleccion.CargaTarifaConexion("Cero"));
    QCOMPARE(PasoDeUnaLlamadaAhora(m->seleccion, m->clock), 0);
    m->a(Lunes, QTime(13, 0));
    QVERIFY(m->seleccion.SetTramoActual());
    QVERIFY(m->prompter.preguntas.isEmpty());
}

QTEST_GUILESS_MAIN(TestSeleccion)
#include "tst_seleccion.moc"
