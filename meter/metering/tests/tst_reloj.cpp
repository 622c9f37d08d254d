/*
 * Runs a cReloj on a ManualClock, so time moves only when a test advances it, and checks both the
 * milliseconds it counts and what it writes to its label. Most tests set a starting value, by
 * seconds or by text, then start the clock, advance the time and call Refresh before reading the
 * result. The label keeps its texts in order and counts its colour writes, so a needless rewrite
 * fails a test even when the final display is right.
 */
#include "metering/reloj.h"
#include "testing/manualclock.h"

#include <QTest>

namespace {

/// A clock label that records what is written to it.
class Etiqueta : public SuperficieReloj
{
public:
    void EscribeTexto(const QString &t) override { textos << t; }
    quint32 ColorFondo() const override { return fondo; }
    void FijaColorFondo(quint32 c) override
    {
        fondo = c;
        ++escriturasColor;
    }
    quint32 ColorDigitos() const override { return digitos; }
    void FijaColorDigitos(quint32 c) override
    {
        digitos = c;
        ++escriturasColor;
    }

    QStringList textos;
    quint32 fondo = 0;
    // The starting colours matter to coloresSoloCambios, which sets these same values first and
    // expects no write.
    quint32 digitos = 65280;
    int escriturasColor = 0;
};

} // namespace

class TestReloj : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void preset_data();
    void preset();
    void inicializarTextoInvalido_data();
    void inicializarTextoInvalido();
    void escribeSoloCambios();
    void paradoConservaValor();
    void cruzaVueltaContador();
    void canvasNuevoRecibeTexto();
    void coloresSoloCambios();
};

void TestReloj::preset_data()
{
    QTest::addColumn<int>("segundos");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ms");
    QTest::newRow("cero") << 0 << "00:00:00" << 0;
    QTest::newRow("negociacion 15") << 15 << "00:00:15" << 15000;
    QTest::newRow("59") << 59 << "00:00:59" << 59000;
    // From 60 up the preset is held at 59 seconds rather than carried into minutes: 75 gives
    // 00:00:59, not 00:01:15. The last row, 255, is the largest value that survives the cast to
    // quint8.
    QTest::newRow("60 es 59") << 60 << "00:00:59" << 59000;
    QTest::newRow("75 es 59") << 75 << "00:00:59" << 59000;
    QTest::newRow("255 es 59") << 255 << "00:00:59" << 59000;
}

void TestReloj::preset()
{
    QFETCH(int, segundos);
    QFETCH(QString, texto);
    QFETCH(int, ms);
    ManualClock clock;
    Etiqueta etiqueta;
    cReloj reloj(clock);
    reloj.Canvas(&etiqueta);
    reloj.bSegundosTranscurridos(static_cast<quint8>(segundos));
    reloj.EnMarcha(true);
    reloj.Refresh();
    QCOMPARE(reloj.HoraActualLong(), ms);
    QCOMPARE(etiqueta.textos.last(), texto);
    // The preset is a start in the past: time goes on from there.
    clock.advance(2500);
    reloj.Refresh();
    QCOMPARE(reloj.HoraActualLong(), ms + 2500);
}

void TestReloj::inicializarTextoInvalido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ms");
    // 3600000 + 120000 + 3000 + 456 = 3723456 ms.
    QTest::newRow("valido") << "01:02:03,456" << 3723456;
    QTest::newRow("horas largas") << "100:00:00,000" << 360000000;
    QTest::newRow("vacio") << "" << 0;
    // Text without its milliseconds is rejected whole: the count starts at 0, not at 15000.
    // Minutes of 60 are likewise refused below, not clamped as the seconds preset is.
    QTest::newRow("sin milisegundos") << "00:00:15" << 0;
    QTest::newRow("letras") << "aa:00:15,000" << 0;
    QTest::newRow("minutos 60") << "00:60:00,000" << 0;
}

void TestReloj::inicializarTextoInvalido()
{
    QFETCH(QString, texto);
    QFETCH(int, ms);
    ManualClock clock;
    cReloj reloj(clock);
    reloj.Inicializar(texto);
    reloj.EnMarcha(true);
    reloj.Refresh();
    QCOMPARE(reloj.HoraActualLong(), ms);
}

void TestReloj::escribeSoloCambios()
{
    ManualClock clock;
    Etiqueta etiqueta;
    cReloj reloj(clock);
    reloj.Canvas(&etiqueta);
    reloj.Inicializar("00:00:00,000");
    reloj.EnMarcha(true);
    for (int i = 0; i < 6; ++i) { // three seconds of 500 ms ticks
        reloj.Refresh();
        clock.advance(500);
    }
    // Six refreshes, at 0 to 2500 ms, give only three writes, since the text changes once a
    // second.
    QCOMPARE(etiqueta.textos, QStringList({ "00:00:00", "00:00:01", "00:00:02" }));
    // The clock already stands at 3000 ms, but the value is the one taken by the last Refresh, at
    // 2500.
    QCOMPARE(reloj.HoraActual(), QString("00:00:02,500"));
}

void TestReloj::paradoConservaValor()
{
    ManualClock clock;
    Etiqueta etiqueta;
    cReloj reloj(clock);
    reloj.Canvas(&etiqueta);
    reloj.Inicializar("00:00:00,000");
    reloj.EnMarcha(true);
    clock.advance(61000);
    reloj.Refresh();
    reloj.EnMarcha(false);
    clock.advance(10000);
    // A refresh while stopped must not add the ten seconds that passed since the stop.
    reloj.Refresh();
    QCOMPARE(reloj.HoraActualLong(), 61000);
    QCOMPARE(etiqueta.textos.last(), QString("00:01:01"));
}

void TestReloj::cruzaVueltaContador()
{
    ManualClock clock;
    // The tick ends at 6999, below where it started, yet the elapsed time must still be 10000 ms,
    // plus the 15000 of the preset.
    clock.setTick(0xFFFFFFFFu - 3000);
    cReloj reloj(clock);
    reloj.bSegundosTranscurridos(15);
    reloj.EnMarcha(true);
    clock.advance(10000); // the counter wraps past 2^32 here
    reloj.Refresh();
    QCOMPARE(reloj.HoraActualLong(), 25000);
}

void TestReloj::canvasNuevoRecibeTexto()
{
    ManualClock clock;
    Etiqueta principal, barra;
    cReloj reloj(clock);
    reloj.Canvas(&principal);
    reloj.bSegundosTranscurridos(15);
    reloj.EnMarcha(true);
    reloj.Refresh();
    reloj.Canvas(&barra);
    // The new label gets the current text on being attached, without waiting for a Refresh; from
    // then on the old one is no longer written.
    QCOMPARE(barra.textos, QStringList({ "00:00:15" }));
    clock.advance(1000);
    reloj.Refresh();
    QCOMPARE(barra.textos.last(), QString("00:00:16"));
    QCOMPARE(principal.textos.last(), QString("00:00:15"));
}

void TestReloj::coloresSoloCambios()
{
    ManualClock clock;
    Etiqueta etiqueta;
    cReloj reloj(clock);
    reloj.Canvas(&etiqueta);
    reloj.BackColor(0);
    reloj.ForeColor(65280);
    QCOMPARE(etiqueta.escriturasColor, 0);
    reloj.BackColor(255);
    // Repeating the colour just set must not count as a second write.
    reloj.BackColor(255);
    QCOMPARE(etiqueta.escriturasColor, 1);
    QCOMPARE(reloj.BackColor(), 255u);
}

QTEST_GUILESS_MAIN(TestReloj)
#include "tst_reloj.moc"
