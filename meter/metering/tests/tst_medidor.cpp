/*
 * Drives a Medidor through simulated calls on a fake clock and compares the steps charged, the
 * amounts stored, the view's texts and the questions asked with expected values. A test builds its
 * own Mundo, chooses a connection, starts a call by button, carrier or dial-up entry, and moves
 * time with avanza, which ticks the meter as the window's timer would. Call Mundo::olvida just
 * before the stretch under test where a check counts writes, because selecting and starting a call
 * write too. Times matter to the half second: a step falls due at its deadline but is charged by
 * the first tick after it.
 */
#include "mundo.h"

#include "base/textos.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <tuple>


namespace {

const QString Modem = QStringLiteral("Modem");

/// The amounts of `Gasto` written to the store, in order.
QStringList GastosEscritos(const StoreContado &s)
{
    // Entries are recorded as name=value, so the test is on the whole prefix with its equals sign,
    // six characters, which are then cut off: "Gasto=10,5" gives "10,5". The amounts stay text, as
    // written, and the names of the records they went to are not kept, so callers rely on the
    // order of the writes.
    QStringList g;
    for (const QString &e : s.escrituras)
        if (e.startsWith(QLatin1String("Gasto=")))
            g << e.mid(6);
    return g;
}

} // namespace

// Qt Test runs each private slot, once per row where a function of the same name ending in _data
// supplies rows. The class has no fields: what a test changes lives in its local Mundo and goes
// with it. The default QLocale is the one setting shared by the whole process, so a test that
// changes it has to put it back.
class TestMedidor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    // The tick and the step timing
    void pasosBanda_data();
    void pasosBanda();
    void bloqueoModal_data();
    void bloqueoModal();
    void cuentaAtras_data();
    void cuentaAtras();
    void negociacion_data();
    void negociacion();
    void sinLlamadaNoEscribeNada();
    void coloresPorTramo();
    void pasosInicialesDeAhora();
    void tickDentroDeTick();
    void pararDuranteAtraso();
    void bandaSinDuracion();
    void llamadaEnHueco();

    // Call start and end
    void descarte_data();
    void descarte();
    void avisoUnaVezPorLlamada();
    void actualizaLogCadaPaso();
    void grabacionFallida();
    void celdasLista();
    void tituloMinimizado();
    void sonidos_data();
    void sonidos();

    // Detection modes
    void llamadaATR();
    void conexionNoConfigurada_data();
    void conexionNoConfigurada();
    void conexionQueNoCarga();
    void periodoConValorIlegible_data();
    void periodoConValorIlegible();
    void primeraConexionATR_data();
    void primeraConexionATR();
    void pararBBSConPortadora();
    void desconectarATR_data();
    void desconectarATR();
    void cambiaModo_data();
    void cambiaModo();
    void deshabilitado();
    void puerto_data();
    void puerto();
    void portadora_data();
    void portadora();
    void botonInicio_data();
    void botonInicio();
};

void TestMedidor::initTestCase()
{
    // Amounts and the countdown are formatted with the default locale, and expected texts such as
    // "0,9" use the Spanish decimal comma. Without this line the results would depend on the
    // machine running the tests.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

// --- The tick and the step timing ----------------------------------------------

void TestMedidor::pasosBanda_data()
{
    QTest::addColumn<quint32>("tickInicial");
    QTest::addColumn<int>("momento"); // ms after the start, ticks every 500 ms
    QTest::addColumn<int>("pasos");

    // The tick counter is an unsigned 32-bit millisecond count. Starting 90000 below its maximum
    // makes it return to zero after 90001 ms, inside a step of 180000 ms, so elapsed time has to
    // come from unsigned subtraction; comparing absolute tick values would charge too early or not
    // at all. Each moment below is run from both starting points and must give the same steps.
    const quint32 normal = 1000;
    const quint32 vuelta = 0xFFFFFFFFu - 90000; // the counter wraps half way through the first step
    for (quint32 tick : { normal, vuelta }) {
        const char *n = tick == normal ? "" : " (vuelta del contador)";
        // The three moments around a deadline fix the comparison as strict: at 179500 and at
        // exactly 180000 ms the call still has its 2 initial steps, and the next tick, at 180500,
        // brings 3. Changing the test to "at or after" would break the middle row.
        QTest::newRow(qPrintable(QStringLiteral("antes del plazo%1").arg(n))) << tick << 179500 << 2;
        QTest::newRow(qPrintable(QStringLiteral("en el plazo%1").arg(n))) << tick << 180000 << 2;
        QTest::newRow(qPrintable(QStringLiteral("primer tick tras el plazo%1").arg(n)))
            << tick << 180500 << 3;
        QTest::newRow(qPrintable(QStringLiteral("antes del segundo%1").arg(n))) << tick << 360000 << 3;
        QTest::newRow(qPrintable(QStringLiteral("segundo%1").arg(n))) << tick << 360500 << 4;
        QTest::newRow(qPrintable(QStringLiteral("tercero%1").arg(n))) << tick << 540500 << 5;
    }
}

void TestMedidor::pasosBanda()
{
    QFETCH(quint32, tickInicial);
    QFETCH(int, momento);
    QFETCH(int, pasos);
    Mundo m(tickInicial);
    m.iniciaManual();
    QCOMPARE(m.medidor.PasosLlamada(), 2);
    m.avanza(momento);
    // With 3 steps at 180500 ms, 3 * (3 - 1) = 6 amounts were written: three at the start, three
    // after the one further step. At 179500 ms there are only the first three, so ticks that
    // charge nothing must not write amounts.
    QCOMPARE(m.medidor.PasosLlamada(), pasos);
    // The three records were written at the start, with the initial steps,
    // and after each further step.
    QCOMPARE(m.store.escriturasDe(QStringLiteral("Gasto")), 3 * (pasos - 1));
    // The record's time is in whole seconds, cut and not rounded: 179500 ms gives 179. It equals
    // the call's own length because the connection starts with no accumulated time.
    QCOMPARE(m.conexiones.ConexionActual.TiempoAcumulado, (momento / 1000));
}

void TestMedidor::bloqueoModal_data()
{
    QTest::addColumn<bool>("portadora"); // false: manual, no negotiation credit
    QTest::addColumn<int>("negociacion");
    QTest::addColumn<int>("inicioBloqueo");
    QTest::addColumn<int>("cobrados");
    QTest::addColumn<QString>("cuentaAtras");

    // Deadlines: manual 180, 360, 540 s; credit 15 s: 165, 345, 525 s;
    // credit 75 s: 105, 285, 465, 645 s. The window is blocked for 7 minutes.
    QTest::newRow("manual") << false << 0 << 0 << 2 << "01:59";
    QTest::newRow("negociacion 15") << true << 15 << 0 << 2 << "01:44";
    // The block starts at 100 s, just before the first deadline at 105 s, and the tick that ends
    // it comes at 520.5 s. Deadlines at 105, 285 and 465 s give three steps, and 645 - 520.5
    // leaves 124.5 s, shown as 02:04.
    QTest::newRow("negociacion 75, desde 100 s") << true << 75 << 100000 << 3 << "02:04";
}

void TestMedidor::bloqueoModal()
{
    QFETCH(bool, portadora);
    QFETCH(int, negociacion);
    QFETCH(int, inicioBloqueo);
    QFETCH(int, cobrados);
    QFETCH(QString, cuentaAtras);
    Mundo m;
    m.config.TiempoNegociacion = qint16(negociacion);
    if (portadora)
        m.iniciaPortadora();
    else
        m.iniciaManual();
    m.avanza(inicioBloqueo);
    // Taken before the block because the last row has already run for 100 s. olvida then clears
    // the start's writes, so the counts below belong to the blocked stretch and the tick after it.
    const int antes = m.medidor.PasosLlamada();
    m.olvida();

    {
        // An options dialog stays open for 7 minutes; the timer keeps firing.
        const DialogoModal abierto(m.prompter);
        // The ticks do arrive while the dialog is open, and each has to return without charging,
        // storing or drawing. The time is not lost: it is made up from the clock by the first tick
        // after abierto goes out of scope at the closing brace.
        m.avanza(7 * 60000);
        QCOMPARE(m.medidor.PasosLlamada(), antes);
        QCOMPARE(m.store.operaciones, 0);
        QVERIFY(m.vista.registro.isEmpty());
    }
    m.clock.advance(500);
    m.medidor.Tick();

    QCOMPARE(m.medidor.PasosLlamada(), antes + cobrados);
    // The three records were written after every step, each step's amount.
    const QStringList gastos = GastosEscritos(m.store);
    QCOMPARE(gastos.size(), 3 * cobrados);
    // Amounts come in groups of three, one group per step, so entry 3 * i is compared with the
    // first entry of the group before: entry 3 with entry 0 when two steps were charged. Adding
    // all overdue steps first and then storing the final sum several times would give the right
    // count of writes but fail here.
    for (int i = 1; i < cobrados; ++i)
        QVERIFY(gastos.at(3 * i) != gastos.at(3 * (i - 1)));
    QCOMPARE(m.vista.paneles.value(1), cuentaAtras);
}

void TestMedidor::cuentaAtras_data()
{
    QTest::addColumn<int>("restante");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QLocale>("locale");
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // From 1000 ms up the countdown shows minutes and whole seconds, cut down: 179500 is 02:59 and
    // 1500 is 00:01. Below 1000 ms it changes to seconds with one decimal, also cut, so 999 reads
    // 0,9 and not 1,0, with the decimal sign of the current locale.
    QTest::newRow("tres minutos menos medio segundo") << 179500 << "02:59" << es;
    QTest::newRow("minuto y segundo") << 61000 << "01:01" << es;
    QTest::newRow("1500 ms") << 1500 << "00:01" << es;
    QTest::newRow("1000 ms") << 1000 << "00:01" << es;
    QTest::newRow("999 ms") << 999 << "0,9" << es;
    QTest::newRow("734 ms") << 734 << "0,7" << es;
    QTest::newRow("0 ms") << 0 << "0,0" << es;
    QTest::newRow("734 ms, English") << 734 << "0.7" << QLocale(QLocale::English, QLocale::UnitedStates);
}

void TestMedidor::cuentaAtras()
{
    QFETCH(int, restante);
    QFETCH(QString, texto);
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    // QCOMPARE leaves the function when it fails, so a plain reset at the end could be skipped and
    // the English row would then change the texts expected by later tests. The guard restores the
    // Spanish locale on whichever way out.
    const auto vuelta = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); });
    Mundo m;
    m.iniciaManual();
    // The whole wait passes in one jump with a single tick: for 734 ms left the clock moves 179266
    // ms. With 0 left the tick falls exactly on the deadline, so the step is not charged yet and
    // the countdown reads 0,0 instead of starting again at three minutes.
    m.clock.advance(180000 - restante); // one late tick
    m.medidor.Tick();
    QCOMPARE(m.medidor.RestanteMs(), restante);
    QCOMPARE(m.vista.paneles.value(1), texto);
}

void TestMedidor::negociacion_data()
{
    QTest::addColumn<int>("negociacion");
    QTest::addColumn<QString>("relojInicial");
    QTest::addColumn<int>("primerPaso"); // ms after the start
    QTest::addColumn<QString>("relojAlPaso");
    QTest::newRow("15 s") << 15 << "00:00:15" << 165000 << "00:03:00";
    // The negotiation time counts as already used, so 75 s bring the first deadline to 180 - 75 =
    // 105 s. The clock on screen, however, starts with at most 59 s: at the charging tick, 105.5 s
    // in, it shows 59 + 105.5 = 164.5 s, that is 00:02:44. Deadline and display therefore use
    // different credits, and both are fixed here.
    QTest::newRow("75 s") << 75 << "00:00:59" << 105000 << "00:02:44";
    QTest::newRow("90 s") << 90 << "00:00:59" << 90000 << "00:02:29";
    QTest::newRow("sin negociacion") << 0 << "00:00:00" << 180000 << "00:03:00";
}

void TestMedidor::negociacion()
{
    QFETCH(int, negociacion);
    QFETCH(QString, relojInicial);
    QFETCH(int, primerPaso);
    QFETCH(QString, relojAlPaso);
    Mundo m;
    m.config.TiempoNegociacion = qint16(negociacion);
    m.iniciaPortadora();
    QVERIFY(m.medidor.RelojEnMarcha());
    QCOMPARE(m.vista.textoReloj, relojInicial);
    QCOMPARE(m.medidor.PasosLlamada(), 2);

    int transcurrido = 0;
    // Ticks one at a time to find the moment of the charge instead of assuming it. The limit of
    // 400000 ms ends the loop if no step is ever charged, and the comparison after it then fails
    // instead of hanging.
    while (m.medidor.PasosLlamada() == 2 && transcurrido < 400000) {
        m.avanza(500);
        transcurrido += 500;
    }
    QCOMPARE(transcurrido, primerPaso + 500); // the first tick after the deadline
    QCOMPARE(m.vista.textoReloj, relojAlPaso);
}

void TestMedidor::sinLlamadaNoEscribeNada()
{
    Mundo m;
    m.selecciona(Modem);
    m.medidor.Modo(Medidor::ModoBBS);
    m.avanza(1000); // the clock takes the band's colours once
    m.olvida();
    // These are 120 ticks in carrier mode with no carrier. An idle meter must leave view, store
    // and prompter untouched, so each display write has to be guarded by a comparison with what is
    // already shown.
    m.avanza(60000);
    QVERIFY(m.vista.registro.isEmpty());
    QCOMPARE(m.store.operaciones, 0);
    QVERIFY(m.prompter.preguntas.isEmpty());
}

void TestMedidor::coloresPorTramo()
{
    // Red on black until 12:00, yellow on blue after; no call running.
    Mundo m;
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    // A band reads start second; end second; initial steps; milliseconds a step; background;
    // digits. Here 43200 is 12:00. Colours hold red in the lowest byte, so 255 is red, 16711680
    // (0xFF0000) is blue and 65535 is yellow.
    m.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;43200;2;180000;0;255"));
    m.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("43200;86400;2;180000;16711680;65535"));
    m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 59, 59)));
    m.selecciona(Modem);
    m.medidor.Modo(Medidor::ModoManual);
    m.avanza(500);
    QCOMPARE(m.vista.fondo, 0u);
    QCOMPARE(m.vista.digitos, 255u);
    m.avanza(500); // 12:00:00 still belongs to the band that ends there
    QCOMPARE(m.vista.digitos, 255u);
    m.olvida();
    m.avanza(1000);
    QCOMPARE(m.vista.fondo, 16711680u);
    QCOMPARE(m.vista.digitos, 65535u);
    // Two ticks ran since olvida, yet each colour was written once, background first. The view is
    // told of a change of colour and not of every tick.
    QCOMPARE(m.vista.registro, QStringList({ "fondo=16711680", "digitos=65535" }));

    // The clock is not on screen: it keeps its colours.
    m.medidor.FijaRelojVisible(false);
    m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 0)));
    m.avanza(500);
    QCOMPARE(m.vista.fondo, 16711680u);
}

void TestMedidor::tickDentroDeTick()
{
    Mundo m;
    m.iniciaManual();
    // 150 steps fell due: window events run once, at the 100th.
    int pasosDentro = -1;
    // The callback runs inside the outer Tick, as window events would, and calls Tick again.
    // pasosDentro starts at -1, so a callback that never ran is told apart from an inner tick that
    // charged 0. The inner tick has to be turned away, or it would charge the same backlog a
    // second time.
    m.vista.alProcesarEventos = [&] {
        m.clock.advance(10);
        const int antes = m.medidor.PasosLlamada();
        m.medidor.Tick();
        pasosDentro = m.medidor.PasosLlamada() - antes;
    };
    // The backlog is 150 deadlines and 100 ms more. The 10 ms added by the callback reach no
    // further deadline, so the total is exactly 2 + 150 steps. The band lasts all day and the call
    // ends at about 19:30, so no change of band interferes.
    m.clock.advance(150 * 180000 + 100);
    m.medidor.Tick();
    QCOMPARE(m.vista.eventosProcesados, 1);
    QCOMPARE(pasosDentro, 0);
    QCOMPARE(m.medidor.PasosLlamada(), 2 + 150);
}

void TestMedidor::pararDuranteAtraso()
{
    Mundo m;
    m.iniciaManual();
    int pasosAlParar = 0;
    // Stopping from inside the charging loop ends the call while the outer Tick still has overdue
    // steps in hand. When control returns, the loop must notice that no call is running and drop
    // the rest; otherwise it would go on to 152 steps and add them to a call already closed and
    // stored.
    m.vista.alProcesarEventos = [&] {
        pasosAlParar = m.medidor.PasosLlamada();
        m.medidor.ClickInicio(); // "Parar" pressed while the backlog is charged
    };
    m.clock.advance(150 * 180000 + 100);
    m.medidor.Tick();
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.medidor.PasosLlamada(), pasosAlParar);
    // The amount in the store must match the one in memory after the stop. They would differ if
    // steps were still added after the final write. The tolerance allows for the rounding of
    // stored amounts.
    QVERIFY(qAbs(m.guardada(Modem).Gasto - m.conexiones.ConexionActual.Gasto) < 0.01f);
}

void TestMedidor::bandaSinDuracion()
{
    // The band ends at 12:02; after it no band covers the time.
    Mundo m;
    m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 58)));
    m.tarifas.CreaTarifa(QStringLiteral("Corta"));
    m.tarifas.GrabaTramo(Tarifas::RutaDiaTarifa(QStringLiteral("Corta"), QStringLiteral("LAV")),
        QStringLiteral("t1"), QStringLiteral("0;43320;2;180000"));
    m.creaConexion(QStringLiteral("Corto"), TipoBBS, QStringLiteral("Corta"));
    m.iniciaManual(QStringLiteral("Corto"));
    // Deadlines stay at multiples of 180 s from the start, 11:58. The ticks at 180.5, 360.5 and
    // 540.5 s each come just past one, so each adds a step, although the last two fall after the
    // band's end at 12:02.
    m.avanza(180500); // 12:01:00,5: charged inside the band
    QCOMPARE(m.medidor.PasosLlamada(), 3);
    m.avanza(180000); // 12:04:00,5: outside any band, the last length goes on
    QCOMPARE(m.medidor.PasosLlamada(), 4);
    m.avanza(180000);
    QCOMPARE(m.medidor.PasosLlamada(), 5);
}

void TestMedidor::grabacionFallida()
{
    // A store that stops taking writes mid-call (a full disk): said once,
    // without a box, metering goes on, and every step tries again.
    Mundo m;
    QSignalSpy avisos(&m.medidor, &Medidor::avisoPedido);
    // The call starts while the store still works, so its record holds the initial steps. That is
    // why the stored amount can later be compared as smaller than the one in memory.
    m.iniciaManual();
    m.store.fallanEscrituras = true;
    m.avanza(3 * 180000 + 500);
    QCOMPARE(m.medidor.PasosLlamada(), 5);
    // Three steps failed to be stored, at 180.5, 360.5 and 540.5 s, and one notice was given. It
    // comes as a signal and not through the prompter, because a modal box would hold back the
    // ticks and so the metering.
    QCOMPARE(avisos.size(), 1);
    QVERIFY(m.prompter.preguntas.isEmpty());
    QVERIFY(m.guardada(Modem).Gasto < m.conexiones.ConexionActual.Gasto);
    // Space comes back: the next step's write holds everything.
    m.store.fallanEscrituras = false;
    m.avanza(180000);
    // Totals are kept in memory and written whole, so one good write makes up for the three that
    // failed; nothing has to be replayed. Both sides are compared in hundredths because the store
    // keeps amounts rounded.
    QCOMPARE(qRound(m.guardada(Modem).Gasto * 100), qRound(m.conexiones.ConexionActual.Gasto * 100));

    // Failing again as the call ends: said again, and the totals are written
    // by the next tick that finds the store writable.
    m.store.fallanEscrituras = true;
    // The good write in between ended the first run of failures, so this new one is announced
    // again and the count goes to 2. The call still ends although its totals could not be stored:
    // a failing store must not keep the clock running.
    m.medidor.ClickInicio();
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(avisos.size(), 2);
    // Two ticks with the store still failing and then one with it working. The final totals have
    // to stay pending after the call is over, since no later step would write them, and the
    // retries give no further notice.
    m.avanza(1000);
    m.store.fallanEscrituras = false;
    m.avanza(500);
    for (const QString &r : { Modem, NombreTotalPeriodo(), NombreTotalHoy() }) {
        const Conexion &enMemoria = r == Modem ? m.conexiones.ConexionActual
            : r == NombreTotalHoy()            ? m.conexiones.TotalHoy
                                               : m.conexiones.TotalPeriodo;
        QCOMPARE(qRound(m.guardada(r).Gasto * 100), qRound(enMemoria.Gasto * 100));
        QCOMPARE(m.guardada(r).NumeroLlamadas, enMemoria.NumeroLlamadas);
        QCOMPARE(m.guardada(r).TiempoAcumulado, enMemoria.TiempoAcumulado);
    }
    QCOMPARE(avisos.size(), 2);
}

void TestMedidor::pasosInicialesDeAhora()
{
    // The connection is chosen at 11:59 under a band of 2 initial steps; the
    // call starts at 12:01, in a band of 5, with the clock's colouring off
    // (nothing refreshed the band in between): it is charged 5.
    Mundo m;
    m.config.ColoresRelojSegunTarifa = false;
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    m.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;43200;2;180000"));
    m.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("43200;86400;5;180000"));
    m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 59)));
    m.selecciona(Modem);
    m.medidor.Modo(Medidor::ModoManual);
    m.avanza(2 * 60000);
    m.medidor.ClickInicio();
    QVERIFY(m.medidor.RelojEnMarcha());
    // Initial steps are read from the band in force when the call starts, not from the one found
    // when the connection was selected. A band kept from the selection would give 2 here.
    QCOMPARE(m.medidor.PasosLlamada(), 5);
}

void TestMedidor::llamadaEnHueco()
{
    // Bands 00:00-12:00 and 13:00-24:00; the call starts at 12:30.
    Mundo m;
    m.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 30)));
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    m.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;43200;2;180000"));
    m.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("46800;86400;1;60000"));
    m.iniciaManual();
    QVERIFY(m.medidor.RelojEnMarcha());
    // The initial count is kept instead of being compared with a fixed number, because what
    // matters here is how it grows: not at all inside the gap, then by one step.
    const int iniciales = m.medidor.PasosLlamada();
    m.olvida();
    m.avanza(30 * 60000 - 500); // up to 12:59:59,5: no step, nothing written
    QCOMPARE(m.medidor.PasosLlamada(), iniciales);
    QCOMPARE(m.store.escriturasDe(QStringLiteral("Gasto")), 0);
    // The gap's half hour is not charged afterwards. The band is picked up at 13:00:00 and its 60
    // s run from there, so the deadline is 13:01:00; the tick on it charges nothing and the one
    // half a second later adds the step. Counting from the call's start would charge some thirty
    // steps at once.
    m.avanza(500); // 13:00:00: the band gives 60 s, counted from now
    m.avanza(60000);
    QCOMPARE(m.medidor.PasosLlamada(), iniciales);
    m.avanza(500);
    QCOMPARE(m.medidor.PasosLlamada(), iniciales + 1);
}

// --- Call start and end ----------------------------------------------------------

void TestMedidor::descarte_data()
{
    QTest::addColumn<QString>("conexion");
    QTest::addColumn<bool>("portadora");
    QTest::addColumn<int>("descartar"); // TiempoDescartar, s
    QTest::addColumn<int>("duracion");
    QTest::addColumn<bool>("descartada");
    // A call by carrier on a data connection starts with 15 s of negotiation.
    QTest::newRow("manual 5 s") << "Modem" << false << 25 << 5000 << false;
    QTest::newRow("portadora 5 s") << "Modem" << true << 25 << 5000 << true;
    QTest::newRow("portadora 9,5 s") << "Modem" << true << 25 << 9500 << true;
    // The call's length includes its negotiation credit: 10 + 15 = 25 s is no longer below the
    // limit of 25 and is kept, while 9.5 + 15 = 24.5 s is discarded. With a limit of 90 the edge
    // is at 75 s for the same reason.
    QTest::newRow("portadora 10 s") << "Modem" << true << 25 << 10000 << false;
    QTest::newRow("descartar 90, 74,5 s") << "Modem" << true << 90 << 74500 << true;
    QTest::newRow("descartar 90, 75 s") << "Modem" << true << 90 << 75000 << false;
    // Voice and fax calls get no negotiation credit even when the carrier starts them, and the
    // discard limit does not apply to them: 5 s is well below 25 and the call still counts. The
    // same holds for the manual call above.
    QTest::newRow("voz por portadora 5 s") << "Voz" << true << 25 << 5000 << false;
    QTest::newRow("fax por portadora 5 s") << "Fax" << true << 25 << 5000 << false;
}

void TestMedidor::descarte()
{
    QFETCH(QString, conexion);
    QFETCH(bool, portadora);
    QFETCH(int, descartar);
    QFETCH(int, duracion);
    QFETCH(bool, descartada);
    Mundo m;
    m.config.TiempoDescartar = qint16(descartar);
    m.selecciona(conexion);
    // Copies taken before the call, in memory form. The initial steps are charged and stored at
    // the start, so discarding a call means putting earlier values back and not merely leaving out
    // a final write.
    const Conexion actual = m.conexiones.ConexionActual;
    const Conexion periodo = m.conexiones.TotalPeriodo;
    const Conexion hoy = m.conexiones.TotalHoy;

    if (portadora)
        m.iniciaPortadora(conexion);
    else
        m.iniciaManual(conexion);
    QVERIFY(m.medidor.RelojEnMarcha());
    m.avanza(duracion);
    if (portadora) {
        m.portadora.valor = 0;
        m.medidor.Tick();
    } else {
        m.medidor.ClickInicio();
    }
    QVERIFY(!m.medidor.RelojEnMarcha());

    // The last connection and the start of the period are part of the comparison: a call also
    // touches those, and a discarded one has to leave them as they were, both in memory and in the
    // store.
    const auto totales = [](const Conexion &c) {
        return std::make_tuple(
            c.TiempoAcumulado, c.NumeroLlamadas, c.Gasto, c.UltimaConexion, c.PeriodoInicio);
    };
    const Conexion *ahora[]
        = { &m.conexiones.ConexionActual, &m.conexiones.TotalPeriodo, &m.conexiones.TotalHoy };
    const Conexion *antes[] = { &actual, &periodo, &hoy };
    const QString nombres[] = { conexion, NombreTotalPeriodo(), NombreTotalHoy() };
    const float dos = 2 * m.config.PrecioPaso * m.config.FactorIVA;
    for (int i = 0; i < 3; ++i) {
        const Conexion guardada = m.guardada(nombres[i]);
        if (descartada) {
            QCOMPARE(totales(*ahora[i]), totales(*antes[i]));
            QCOMPARE(totales(guardada), totales(*antes[i]));
        } else {
            QCOMPARE(ahora[i]->NumeroLlamadas, qint16(antes[i]->NumeroLlamadas + 1));
            QCOMPARE(ahora[i]->Gasto, antes[i]->Gasto + dos);
            QCOMPARE(guardada.NumeroLlamadas, ahora[i]->NumeroLlamadas);
        }
    }
    QCOMPARE(m.medidor.ImporteLlamada(), descartada ? 0.0f : dos);
    // The duration shown keeps the 15 s credit of a carrier call on "Modem", and keeps its value
    // even when the call was discarded; only the amount goes back to zero. The clock shows what
    // happened, the totals what was counted.
    QCOMPARE(m.medidor.DuracionLlamada(), duracion + (portadora && conexion == Modem ? 15000 : 0));
    QCOMPARE(m.vista.listasReconstruidas, 1);
    QCOMPARE(m.vista.luz, 0);
}

void TestMedidor::avisoUnaVezPorLlamada()
{
    Mundo m;
    m.config.AvisoActivo = true;
    m.config.AvisoMs = 120000;
    m.config.AvisoSonido = QStringLiteral("/sonidos/aviso.wav");
    const QString aviso = TextoRecurso(1010, { QStringLiteral("|1"), 2 });
    QVERIFY(aviso.startsWith(QLatin1String("Han transcurrido 2 minutos")));

    m.iniciaManual();
    m.avanza(120000);
    // The limit is strict, as for steps: at exactly 120000 ms nothing is asked, and the tick at
    // 120500 warns with text, icon and sound together.
    QVERIFY(m.prompter.preguntas.isEmpty());
    m.avanza(500);
    QCOMPARE(m.prompter.textos(), QStringList { aviso });
    QCOMPARE(m.prompter.preguntas.first().icono, Prompter::IconoExclamacion);
    QVERIFY(m.prompter.preguntas.first().modalSistema);
    QCOMPARE(m.sonido.ficheros, QStringList { m.config.AvisoSonido });

    m.config.AvisoMs = 30000; // changed during the call: no second warning
    m.avanza(300000);
    QCOMPARE(m.prompter.preguntas.size(), 1);
    m.medidor.ClickInicio();
    m.avanza(5000); // no call: the stopped clock shows the old call
    QCOMPARE(m.prompter.preguntas.size(), 1);

    // A new call arms the warning again, and it uses the setting as it is now: 30000 ms, so the
    // second warning comes by 30.5 s. The one-warning rule therefore belongs to the call and is
    // not undone by changing the limit.
    m.medidor.ClickInicio();
    m.avanza(30500);
    QCOMPARE(m.prompter.preguntas.size(), 2);
}

void TestMedidor::actualizaLogCadaPaso()
{
    Mundo m;
    m.config.ActLogsCadaPaso = true;
    const QString log = m.dir.filePath(QStringLiteral("logs/modem.log"));
    KeyValueStore::Key k = 0;
    // The log's path goes into the record before iniciaManual selects "Modem", because selecting
    // is what makes the connection current. Set afterwards, it would reach the store but not the
    // call about to start.
    m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\Modem"), k);
    m.store.GrabaTexto(k, QStringLiteral("FicheroLog"), log);
    m.store.CierraClave(k);

    m.iniciaManual();
    // The ticks come 60 s apart, so those at 180, 360 s and so on fall exactly on a deadline and
    // the step is charged a minute later. The final tick of 500 ms is needed to pass the 28th
    // deadline, at 5040 s: 2 + 28 = 30.
    m.avanza(28 * 180000 + 500, 60000); // late ticks, each charging what fell due
    QCOMPARE(m.medidor.PasosLlamada(), 30);
    m.medidor.ClickInicio();
    QVERIFY(m.prompter.preguntas.isEmpty());

    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A record is 81 bytes, 79 of text and the line end. The header takes nine, so the call's line
    // starts at byte 729. The log was brought up to date at each step, and one line at the end
    // shows that the call's line is rewritten in place and not added again.
    QCOMPARE(bytes.size(), 10 * 81); // the header and one line
    const QByteArray linea = bytes.mid(9 * 81, 79);
    QVERIFY2(linea.startsWith("Modem"), linea.constData());
    QCOMPARE(linea.mid(63, 6).trimmed(), QByteArray("30"));
}

void TestMedidor::celdasLista()
{
    for (const int vistaLista : { 0, 3 }) {
        Mundo m;
        m.config.ListView = qint16(vistaLista);
        m.iniciaManual();
        m.olvida();
        m.avanza(3000);
        const int escritas = m.vista.escrituras(QStringLiteral("celda."));
        // With the list view at 0 no cells are written, because only view 3 has the columns.
        // Column 1 is the amount and column 2 the time.
        if (vistaLista == 0) {
            QCOMPARE(escritas, 0);
            continue;
        }
        // Each row's time once a second, its amount only when a step was charged.
        QCOMPARE(m.vista.escrituras(QStringLiteral("celda.Modem.2=")), 3);
        QCOMPARE(m.vista.escrituras(QStringLiteral("celda.Telvora.2=")), 3);
        QCOMPARE(m.vista.escrituras(QStringLiteral("celda.Hoy.2=")), 3);
        QCOMPARE(m.vista.escrituras(QStringLiteral("celda.Hoy.1=")), 0);
        QCOMPARE(m.vista.celdas.value({ QStringLiteral("Hoy"), 2 }), QString("00:00:03"));
        // The call is now 183 s old, and one deadline, at 180 s, has passed. The amount cell was
        // written that one time and holds 3 steps, right-aligned to 10 characters so that the
        // figures line up.
        m.avanza(180000);
        QCOMPARE(m.vista.escrituras(QStringLiteral("celda.Hoy.1=")), 1);
        QCOMPARE(m.vista.celdas.value({ QStringLiteral("Modem"), 1 }),
            AlineaDerecha(FormatoNumero(3 * m.config.PrecioPaso * m.config.FactorIVA, "###,###0.00"), 10));
    }
}

void TestMedidor::tituloMinimizado()
{
    Mundo m;
    m.config.MuestraConexion = true;
    m.config.MuestraCoste = true;
    m.vista.minimizada = true;
    m.vista.bandeja = true;
    m.iniciaManual();
    m.avanza(500);
    const QString coste = FormatoNumero(2 * m.config.PrecioPaso * m.config.FactorIVA, "###,###0.00");
    QCOMPARE(m.vista.caption, coste + QStringLiteral(" Modem"));
    QCOMPARE(m.vista.tooltip, m.vista.caption);
    m.olvida();
    // Ten ticks with no new step leave cost and name the same, so the caption must not be written
    // again. While minimised, the caption and the tray tooltip share one text.
    m.avanza(5000);
    QCOMPARE(m.vista.escrituras(QStringLiteral("caption=")), 0);
}

void TestMedidor::sonidos_data()
{
    QTest::addColumn<int>("sonido");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("suena");
    QTest::newRow("inicio") << 1 << "1;/s/inicio.wav"
                            << "/s/inicio.wav";
    QTest::newRow("inicio apagado") << 1 << "0;/s/inicio.wav"
                                    << "";
    // Settings 1 to 3 are a switch and a path joined by a semicolon, and the split is at the first
    // one, so a path may itself contain a semicolon. Setting 4 is the bare path, since its switch
    // is kept apart in AvisoActivo.
    QTest::newRow("fin con ; en el nombre") << 2 << "1;/s/a;b.wav"
                                            << "/s/a;b.wav";
    QTest::newRow("aviso leve vacio") << 3 << ""
                                      << "";
    QTest::newRow("aviso leve sin fichero") << 3 << "1;"
                                            << "";
    QTest::newRow("aviso de duracion") << 4 << "/s/aviso.wav"
                                       << "/s/aviso.wav";
    QTest::newRow("otro numero") << 5 << "1;/s/x.wav"
                                 << "";
}

void TestMedidor::sonidos()
{
    QFETCH(int, sonido);
    QFETCH(QString, ajuste);
    QFETCH(QString, suena);
    Mundo m;
    // All four settings get the same text, so the sound number alone decides how it is read. A
    // switched-off, empty or pathless setting and a number outside 1 to 4 play nothing.
    m.config.SonidoInicio = m.config.SonidoFin = m.config.SonidoAvisoLeve = m.config.AvisoSonido = ajuste;
    m.medidor.ReproduceSonido(sonido);
    QCOMPARE(m.sonido.ficheros, suena.isEmpty() ? QStringList() : QStringList { suena });
}

// --- Detection modes -------------------------------------------------------------

void TestMedidor::llamadaATR()
{
    Mundo m;
    m.config.TiempoNegociacion = 15;
    m.selecciona(Modem); // another connection is selected
    m.medidor.Modo(Medidor::ModoATR);
    m.vista.ventanaVisible = false;
    // The active entry is "Casa" while "Modem" is selected. The tick has to select the entry found
    // before it starts the call, otherwise the cost would go to the wrong connection and tariff.
    m.ras.activas = { { 7, QStringLiteral("Casa"), DialUpService::EstadoConectado } };
    m.avanza(500);
    QVERIFY(m.medidor.RelojEnMarcha());
    QCOMPARE(m.conexiones.ConexionActual.Nombre, QString("Casa"));
    QCOMPARE(m.vista.filaSeleccionada, QString("Casa"));
    QCOMPARE(m.vista.disponibles.textoInicio, TextoRecurso(1002));
    QCOMPARE(m.vista.luz, 2);
    QCOMPARE(m.vista.textoReloj, QString("00:00:15"));
    QCOMPARE(m.vista.disponibles.comandos, false);

    // About five seconds after the connection is up: the window comes up
    // and the programs start, once.
    m.avanza(4000);
    QCOMPARE(m.vista.programasLanzados, 0);
    // The call was seen by the tick at 500 ms, so after 4500 ms nothing has been launched and the
    // tick at 5000 ms does it. The 30 s that follow show that this happens once in a call and not
    // each time the delay is found to have passed.
    m.avanza(500);
    QCOMPARE(m.vista.programasLanzados, 1);
    QVERIFY(m.vista.ventanaVisible);
    m.avanza(30000);
    QCOMPARE(m.vista.programasLanzados, 1);

    m.ras.activas.clear();
    m.avanza(500);
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.vista.disponibles.textoInicio, TextoRecurso(1001));
    QCOMPARE(m.vista.disponibles.comandos, true);
    QCOMPARE(m.guardada(QStringLiteral("Casa")).NumeroLlamadas, qint16(1));
}

void TestMedidor::conexionNoConfigurada_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<int>("asistentes");
    QTest::addColumn<bool>("habilitado");
    // Yes opens the assistant and leaves metering on. No and Cancel both switch metering off and
    // stop the timer; with it running, the next tick would find the same unknown entry and ask
    // again.
    QTest::newRow("Sí") << int(Prompter::Yes) << 1 << true;
    QTest::newRow("No") << int(Prompter::No) << 0 << false;
    QTest::newRow("Cancelar") << int(Prompter::Cancel) << 0 << false;
}

void TestMedidor::conexionNoConfigurada()
{
    QFETCH(int, respuesta);
    QFETCH(int, asistentes);
    QFETCH(bool, habilitado);
    Mundo m;
    m.config.SonidoAvisoLeve = QStringLiteral("1;/s/leve.wav");
    m.medidor.Modo(Medidor::ModoATR);
    m.ras.activas = { { 3, QStringLiteral("Trabajo"), DialUpService::EstadoConectado } };
    // The answer is queued before time moves, because the question is asked and answered inside
    // the tick.
    m.prompter.respuestas = { Prompter::Respuesta(respuesta) };
    m.avanza(500);
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.prompter.preguntas.size(), 1);
    const Prompter::Mensaje &p = m.prompter.preguntas.first();
    QCOMPARE(p.texto, TextoRecurso(5012, { QStringLiteral("|1"), QStringLiteral("Trabajo") }));
    QCOMPARE(p.titulo, QString("Conexion no existente"));
    QCOMPARE(p.botones, Prompter::BotonesYesNoCancel);
    QCOMPARE(p.icono, Prompter::IconoCritico);
    QCOMPARE(m.sonido.ficheros, QStringList { "/s/leve.wav" });
    QCOMPARE(m.vista.asistentesAbiertos, asistentes);
    QCOMPARE(m.medidor.HabilitarControlLlamadas(), habilitado);
    QCOMPARE(m.vista.temporizador, habilitado);
    QCOMPARE(m.guardada(NombreTotalPeriodo()).NumeroLlamadas, qint16(0));
}

void TestMedidor::conexionQueNoCarga()
{
    // A tariff with no band at 12:00: the connection does not select.
    Mundo m;
    m.tarifas.CreaTarifa(QStringLiteral("Noche"));
    m.tarifas.GrabaTramo(Tarifas::RutaDiaTarifa(QStringLiteral("Noche"), QStringLiteral("LAV")),
        QStringLiteral("t1"), QStringLiteral("0;28800;2;180000"));
    m.creaConexion(QStringLiteral("Roto"), TipoRAS, QStringLiteral("Noche"));
    m.medidor.Modo(Medidor::ModoATR);
    // Clears what the setup wrote or asked, so the messages and writes checked below come from the
    // one tick. A tick that fails to select the connection reports both failures, inner one first,
    // starts no call and charges nothing.
    m.olvida();
    m.ras.activas = { { 3, QStringLiteral("Roto"), DialUpService::EstadoConectado } };
    m.avanza(500);
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.prompter.textos(), QStringList({ "error en SetTramoActual", "error en IniciaControlLlamada Roto" }));
    QCOMPARE(m.store.escriturasDe(QStringLiteral("Gasto")), 0);
}

void TestMedidor::periodoConValorIlegible_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("31 February") << "PeriodoInicio" << "2099/02/31";
    QTest::newRow("periods past 16 bits") << "NumeroPeriodos" << "2147483648";
}

void TestMedidor::periodoConValorIlegible()
{
    // The period record as the program starts with it: one value does not
    // read, the rest of the record loads and the call is charged to it.
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    Mundo m;
    KeyValueStore::Key k = 0;
    QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\Telvora"), k));
    m.store.GrabaTexto(k, QStringLiteral("Gasto"), QStringLiteral("10,5"));
    m.store.GrabaTexto(k, QStringLiteral("NumeroLlamadas"), QStringLiteral("4"));
    m.store.GrabaTexto(k, valor, texto);
    m.store.CierraClave(k);
    // Mundo has already loaded this record. Emptying the copy in memory makes the 4 calls checked
    // below come from CargaInicio reading the altered record and not from what was there before.
    m.conexiones.TotalPeriodo = Conexion();
    m.conexiones.CargaInicio();
    QCOMPARE(m.conexiones.TotalPeriodo.NumeroLlamadas, qint16(4));

    m.iniciaManual();
    m.avanza(1000);
    m.medidor.ClickInicio();
    const float dos = 2 * m.config.PrecioPaso * m.config.FactorIVA;
    const Conexion guardada = m.guardada(NombreTotalPeriodo());
    QCOMPARE(guardada.NumeroLlamadas, qint16(5));
    // The stored 10,5 plus two initial steps, rounded to hundredths as the store keeps it. If the
    // unreadable value had made the whole record fail, the call would start from zero and
    // overwrite the accumulated totals.
    QCOMPARE(guardada.Gasto, std::round((10.5f + dos) * 100) / 100);
}

void TestMedidor::primeraConexionATR_data()
{
    QTest::addColumn<quint32>("estadoPrimera");
    QTest::addColumn<bool>("llamada");
    QTest::newRow("primera conectada") << DialUpService::EstadoConectado << true;
    // The first entry in the list is the one followed, whatever its state. When it is not yet
    // connected no call starts, even though the second one is, and the name and state reported
    // remain those of the first.
    QTest::newRow("primera marcando, segunda conectada") << quint32(0x1000) << false;
}

void TestMedidor::primeraConexionATR()
{
    QFETCH(quint32, estadoPrimera);
    QFETCH(bool, llamada);
    Mundo m;
    m.creaConexion(QStringLiteral("Otra"), TipoRAS);
    m.medidor.Modo(Medidor::ModoATR);
    m.ras.activas = { { 1, QStringLiteral("Casa"), estadoPrimera },
        { 2, QStringLiteral("Otra"), DialUpService::EstadoConectado } };
    m.avanza(500);
    QCOMPARE(m.medidor.RelojEnMarcha(), llamada);
    if (llamada)
        QCOMPARE(m.conexiones.ConexionActual.Nombre, QString("Casa"));
    QCOMPARE(m.medidor.NombreConexionATR(), QString("Casa"));
    QCOMPARE(m.medidor.EstadoConexionATR(), estadoPrimera);
}

void TestMedidor::pararBBSConPortadora()
{
    Mundo m;
    m.iniciaPortadora();
    QVERIFY(m.medidor.RelojEnMarcha());
    QCOMPARE(m.vista.disponibles.textoInicio, TextoRecurso(1004));
    m.avanza(60000);
    m.medidor.ClickInicio(); // the modem still holds the carrier
    QVERIFY(!m.medidor.RelojEnMarcha());
    // Stopping by hand while the carrier is still up also leaves carrier mode. If the mode stayed,
    // the next tick would find the carrier and open a second call; the ten ticks that follow show
    // that it does not, and the record counts one call.
    QCOMPARE(m.medidor.Modo(), quint8(Medidor::ModoManual));
    QCOMPARE(m.config.Modo, quint8(Medidor::ModoManual));
    QCOMPARE(m.vista.modo, int(Medidor::ModoManual));
    m.avanza(5000);
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.guardada(Modem).NumeroLlamadas, qint16(1));
    // The commands come back as the connection allows them: no dial-up
    // networking mode for a BBS connection.
    QCOMPARE(m.vista.disponibles.comandos, true);
    QCOMPARE(m.vista.disponibles.modoBBS, true);
    QCOMPARE(m.vista.disponibles.modoATR, false);
}

void TestMedidor::desconectarATR_data()
{
    QTest::addColumn<bool>("ras");
    QTest::addColumn<int>("marcado"); // HandleMarcado
    QTest::addColumn<QList<DialUpService::Handle>>("colgadas");
    QTest::addColumn<int>("enumeraciones"); // by the button
    // Both active entries are called "Casa", so the handle tells which was hung up. With no handle
    // of its own the meter lists the active entries once and takes the first, 7; with handle 9
    // noted from its own dialing it hangs that up without listing.
    QTest::newRow("marcada por otro programa") << true << 0 << QList<DialUpService::Handle> { 7 } << 1;
    QTest::newRow("marcada por el medidor") << true << 9 << QList<DialUpService::Handle> { 9 } << 0;
    // A dial-up connection metered by the carrier where dial-up networking
    // is not installed: nothing is asked of the dial-up service.
    QTest::newRow("sin acceso telefonico") << false << 0 << QList<DialUpService::Handle> {} << 0;
}

void TestMedidor::desconectarATR()
{
    QFETCH(bool, ras);
    QFETCH(int, marcado);
    QFETCH(QList<DialUpService::Handle>, colgadas);
    QFETCH(int, enumeraciones);
    Mundo m;
    m.sistema.RASDisponible = ras;
    m.ras.activas = { { 7, QStringLiteral("Casa"), DialUpService::EstadoConectado },
        { 9, QStringLiteral("Casa"), DialUpService::EstadoConectado } };
    if (ras) {
        m.selecciona(QStringLiteral("Casa"));
        m.avanza(500);
    } else {
        m.iniciaPortadora(QStringLiteral("Casa"));
    }
    QVERIFY(m.medidor.RelojEnMarcha());
    m.medidor.FijaHandleMarcado(DialUpService::Handle(marcado));
    // Set to false by hand so that the check after the click can show that the button was enabled
    // again by it. The listing count is taken as a difference because the ticks in dial-up mode
    // list the entries too.
    m.vista.disponibles.inicio = false;
    const int antes = m.ras.enumeraciones;
    m.medidor.ClickInicio();
    QCOMPARE(m.ras.colgadas, colgadas);
    QCOMPARE(m.ras.enumeraciones - antes, enumeraciones);
    QCOMPARE(m.vista.disponibles.inicio, true);
    // The button only hangs up: the call ends when the tick sees it gone.
    QVERIFY(m.medidor.RelojEnMarcha());
}

void TestMedidor::cambiaModo_data()
{
    QTest::addColumn<QString>("conexion");
    QTest::addColumn<bool>("ras");
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("botonATR");
    QTest::addColumn<bool>("botonBBS");
    QTest::addColumn<QString>("boton");
    QTest::newRow("voz") << "Voz" << true << int(Medidor::ModoManual) << false << false << "Marcar";
    QTest::newRow("fax") << "Fax" << true << int(Medidor::ModoManual) << false << false << "Iniciar";
    QTest::newRow("bbs") << "Modem" << true << int(Medidor::ModoBBS) << false << true << "Iniciar";
    QTest::newRow("acceso telefonico")
        << "Casa" << true << int(Medidor::ModoATR) << true << true << "Conectar";
    // Without the dial-up service the mode falls back to manual, but both mode buttons stay
    // enabled: they follow the connection's type, while the mode chosen also depends on the
    // system.
    QTest::newRow("acceso telefonico sin servicio")
        << "Casa" << false << int(Medidor::ModoManual) << true << true << "Iniciar";
}

void TestMedidor::cambiaModo()
{
    QFETCH(QString, conexion);
    QFETCH(bool, ras);
    QFETCH(int, modo);
    QFETCH(bool, botonATR);
    QFETCH(bool, botonBBS);
    QFETCH(QString, boton);
    Mundo m;
    m.sistema.RASDisponible = ras;
    const Conexion antes = m.guardada(NombreTotalPeriodo());
    m.selecciona(conexion);
    QCOMPARE(int(m.medidor.Modo()), modo);
    QCOMPARE(m.vista.disponibles.modoATR, botonATR);
    QCOMPARE(m.vista.disponibles.modoBBS, botonBBS);
    // One mode is shown checked, on every surface that offers the modes.
    QCOMPARE(m.vista.modo, modo);
    QCOMPARE(m.vista.disponibles.textoInicio, boton);
    if (modo == Medidor::ModoBBS)
        QCOMPARE(m.vista.disponibles.inicio, false);
    if (modo == Medidor::ModoManual)
        QCOMPARE(m.vista.disponibles.inicio, true);
    // Switching modes with no call changes no total.
    QCOMPARE(m.guardada(NombreTotalPeriodo()), antes);
    QCOMPARE(m.store.escriturasDe(QStringLiteral("Gasto")), 0);
}

void TestMedidor::deshabilitado()
{
    Mundo m;
    m.selecciona(QStringLiteral("Casa"));
    m.vista.bandeja = true;
    m.medidor.ConmutaControlLlamadas();
    QVERIFY(!m.medidor.HabilitarControlLlamadas());
    QVERIFY(!m.vista.temporizador);
    QCOMPARE(m.vista.imagenBandeja, VistaGrabadora::ImagenProhibido);
    QCOMPARE(m.vista.disponibles.textoDeshabilitar, QString("Habilitar"));
    QCOMPARE(m.vista.disponibles.inicio, false);
    QVERIFY(!m.vista.iconoHabilitado);

    m.ras.activas = { { 5, QStringLiteral("Casa"), DialUpService::EstadoConectado } };
    // avanza calls Tick directly, without the stopped timer, so these 20 ticks show that Tick
    // itself does nothing while metering is off: the dial-up service is not even listed.
    m.avanza(10000);
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(m.ras.enumeraciones, 0);

    m.medidor.ConmutaControlLlamadas();
    QVERIFY(m.vista.temporizador);
    QCOMPARE(m.vista.imagenBandeja, 0);
    QCOMPARE(m.vista.luz, 0);
    QCOMPARE(m.vista.disponibles.textoDeshabilitar, QString("Deshabilitar"));
    // Switching metering back on restores timer, tray image and button but starts no call. The
    // connection that came up meanwhile is found by the next tick, and its call runs from then.
    QVERIFY(!m.medidor.RelojEnMarcha());
    m.avanza(500);
    QVERIFY(m.medidor.RelojEnMarcha());
}

void TestMedidor::puerto_data()
{
    QTest::addColumn<int>("puertoCOM");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("puertoSerie");
    QTest::newRow("COM1") << 1 << 0x3FE << 1;
    QTest::newRow("COM2") << 2 << 0x2FE << 2;
    QTest::newRow("COM3") << 3 << 0x3EE << 3;
    QTest::newRow("COM4") << 4 << 0x2EE << 4;
    // Numbers outside 1 to 4 fall back to COM1, so a damaged setting still gives a valid address.
    QTest::newRow("9 es COM1") << 9 << 0x3FE << 1;
    QTest::newRow("0 es COM1") << 0 << 0x3FE << 1;
}

void TestMedidor::puerto()
{
    QFETCH(int, puertoCOM);
    QFETCH(int, registro);
    QFETCH(int, puertoSerie);
    Mundo m;
    m.medidor.FijaPuerto(puertoCOM);
    QCOMPARE(m.medidor.PuertoSerie(), puertoSerie);
    // The carrier is read from the modem status register, and the line status register is the one
    // just below it: 0x3FD for COM1. HayPortadora must read the first of them, and just once per
    // question.
    QCOMPARE(int(m.medidor.RegistroEstadoLinea()), registro - 1);
    m.medidor.HayPortadora();
    QCOMPARE(m.portadora.direcciones, QList<quint16> { quint16(registro) });
}

void TestMedidor::portadora_data()
{
    QTest::addColumn<int>("valor");
    QTest::addColumn<bool>("lecturaDisponible");
    QTest::addColumn<bool>("hay");
    QTest::newRow("0x80") << 0x80 << true << true;
    QTest::newRow("0xB0") << 0xB0 << true << true;
    QTest::newRow("0x30") << 0x30 << true << false;
    // Only bit 7 of the value decides: 0x180 and 0xB0 have it set, 0x30 does not. A comparison
    // with 0x80 itself would miss the first two. Where the port cannot be read, the answer is no
    // carrier whatever value is left there.
    QTest::newRow("0x180 (bit 7 del byte bajo)") << 0x180 << true << true;
    QTest::newRow("0x80 sin lectura del puerto") << 0x80 << false << false;
}

void TestMedidor::portadora()
{
    QFETCH(int, valor);
    QFETCH(bool, lecturaDisponible);
    QFETCH(bool, hay);
    Mundo m;
    m.sistema.LecturaPuertoDisponible = lecturaDisponible;
    m.portadora.valor = quint16(valor);
    QCOMPARE(m.medidor.HayPortadora(), hay);
    m.selecciona(Modem);
    m.medidor.Modo(Medidor::ModoBBS);
    m.avanza(500);
    QCOMPARE(m.medidor.RelojEnMarcha(), hay);
}

void TestMedidor::botonInicio_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("llamada");
    QTest::addColumn<int>("marcadas"); // dial-up entries dialed
    QTest::addColumn<int>("marcadores"); // voice dialers opened
    QTest::newRow("fax manual: se mide") << "Fax" << int(Medidor::ModoManual) << true << 0 << 0;
    // The button also starts a call in carrier mode if it is pressed, without waiting for the
    // carrier. What it does depends on connection type and mode together: "Casa" dials in dial-up
    // mode and is metered at once in manual mode.
    QTest::newRow("bbs en modo portadora: se mide") << "Modem" << int(Medidor::ModoBBS) << true << 0 << 0;
    QTest::newRow("voz: abre el marcador") << "Voz" << int(Medidor::ModoManual) << false << 0 << 1;
    QTest::newRow("acceso telefonico: marca") << "Casa" << int(Medidor::ModoATR) << false << 1 << 0;
    QTest::newRow("acceso telefonico manual: se mide")
        << "Casa" << int(Medidor::ModoManual) << true << 0 << 0;
    QTest::newRow("fila del periodo: nada") << "Telvora" << int(Medidor::ModoManual) << false << 0 << 0;
    QTest::newRow("nueva conexion: nada") << "NC" << int(Medidor::ModoManual) << false << 0 << 0;
}

void TestMedidor::botonInicio()
{
    QFETCH(QString, fila);
    QFETCH(int, modo);
    QFETCH(bool, llamada);
    QFETCH(int, marcadas);
    QFETCH(int, marcadores);
    Mundo m;
    m.config.AlConectar = 1;
    m.vista.ventanaVisible = false;
    if (fila == QLatin1String("Telvora") || fila == QLatin1String("NC")) {
        // For these rows "Modem" stays the selected connection and only the highlighted row
        // changes, so a call would be possible. It is the row that has to stop the button: a
        // totals row or the new-connection row starts nothing.
        m.selecciona(Modem);
        m.vista.filaSeleccionada = fila;
    } else {
        m.selecciona(fila);
    }
    // Selecting has already set the mode that suits the connection. It is set again here for the
    // rows that want a different one, such as "Casa" in manual mode.
    m.medidor.Modo(quint8(modo));
    m.medidor.ClickInicio();
    QCOMPARE(m.medidor.RelojEnMarcha(), llamada);
    QCOMPARE(m.acciones.marcadas, marcadas);
    QCOMPARE(m.acciones.marcadores, marcadores);
    if (llamada && modo == Medidor::ModoManual) {
        // The window reaction ran before the start: up, then minimised.
        QCOMPARE(m.vista.registro.mid(m.vista.registro.indexOf("abreVentana"), 2),
            QStringList({ "abreVentana", "minimiza" }));
        QCOMPARE(m.vista.textoReloj, QString("00:00:00"));
    }
}

// Runs the tests under an application object without a graphical interface. The class has Q_OBJECT
// and is defined in this .cpp, so the moc output must be included after it or the program does not
// link.
QTEST_GUILESS_MAIN(TestMedidor)
#include "tst_medidor.moc"
