/*
 * Drives the window helpers on real widgets and checks what Qt reports back: elapsed ticks, list
 * indexes, geometry, window flags and selected text. Time comes from a clock moved by hand while a
 * real event loop runs, so a wait ends only when a timer has advanced that clock. Expected places
 * for centring and fitting are worked out from the primary screen's available area. Where the
 * window system answers later, the tests wait for the window or use the retrying macros before
 * they compare.
 */
#include "ui/ventanas.h"

#include "testing/manualclock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

class TestVentanas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void esperaMsMasDeLoPedido();
    void buscaEnLista();
    void centraVentana();
    void cabeEnPantalla_data();
    void cabeEnPantalla();
    void siempreEncimaNoMueve();
    void seleccionaAlEntrar();
};

void TestVentanas::esperaMsMasDeLoPedido()
{
    // Start just before the tick counter wraps: the wait must still end.
    ManualClock reloj(QDateTime(QDate(2026, 1, 5), QTime(12, 0)), 0xFFFFFFC0u);
    const quint32 inicio = reloj.tickCount();
    // Exactly 100 ms is not enough: only the later millisecond ends the wait,
    // and both steps arrive as events run during it.
    QTimer::singleShot(5, [&reloj] { reloj.advance(100); });
    // After the first step the time left is 100 - 100 = 0, which is not below zero, so EsperaMs()
    // keeps polling; this step makes it -1 and ends the loop.
    QTimer::singleShot(40, [&reloj] { reloj.advance(1); });
    EsperaMs(reloj, 100);
    // The counter began 64 short of the wrap and now stands at 37, so only a difference that wraps
    // too gives 101.
    QCOMPARE(TicksEntre(inicio, reloj.tickCount()), 101);

    EsperaMs(reloj, -1); // already past: returns at once
    QCOMPARE(TicksEntre(inicio, reloj.tickCount()), 101);
}

void TestVentanas::buscaEnLista()
{
    QComboBox combo;
    combo.addItems({ "Casa", "casa", "Oficina" });
    QCOMPARE(BuscaEnLista(&combo, "casa"), 1);
    QCOMPARE(BuscaEnLista(&combo, "Oficina"), 2);
    QCOMPARE(BuscaEnLista(&combo, "Ofi"), -1);

    QListWidget lista;
    lista.addItems({ "Normal", "Reducida", "normal" });
    QCOMPARE(BuscaEnLista(&lista, "normal"), 2);
    QCOMPARE(BuscaEnLista(&lista, "Reducida"), 1);
    QCOMPARE(BuscaEnLista(&lista, ""), -1);
}

void TestVentanas::centraVentana()
{
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget principal;
    principal.setGeometry(pantalla.x() + 100, pantalla.y() + 100, 400, 300);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));

    QWidget dialogo;
    dialogo.resize(200, 100);
    // resize() marked the dialog as sized, so CentraVentana() keeps 200 x 100 instead of asking
    // for a size hint. Over a frameless 400 x 300 window it lands (400 - 200) / 2 = 100 pixels in
    // and (300 - 100) / 2 = 100 down.
    CentraVentana(&dialogo, &principal);
    QCOMPARE(dialogo.frameGeometry().center(), principal.frameGeometry().center());

    // Over a minimised window the screen is used instead.
    principal.showMinimized();
    CentraVentana(&dialogo, &principal);
    QCOMPARE(dialogo.pos(),
        QPoint(pantalla.x() + (pantalla.width() - 200) / 2, pantalla.y() + (pantalla.height() - 100) / 2));

    // Centred over a window at the screen's corner, it stays on the screen.
    principal.showNormal();
    principal.move(pantalla.topLeft());
    // The move may reach the window late, and centring reads its real frame, so wait for it here.
    QTRY_COMPARE(principal.pos(), pantalla.topLeft());
    // Larger than the window below it: (400 - 600) / 2 = -100 on both axes, which the clamp brings
    // back to the area's corner.
    dialogo.resize(600, 500);
    CentraVentana(&dialogo, &principal);
    QCOMPARE(dialogo.pos(), pantalla.topLeft());
}

void TestVentanas::cabeEnPantalla_data()
{
    // Places and sizes as fractions of the screen's available area.
    QTest::addColumn<QRectF>("donde");
    // True when the geometry must change at all, by a move, a shrink or both.
    QTest::addColumn<bool>("semueve");
    QTest::newRow("inside stays put") << QRectF(0.2, 0.2, 0.4, 0.4) << false;
    QTest::newRow("below the bottom edge") << QRectF(0.3, 0.9, 0.4, 0.4) << true;
    QTest::newRow("past the right edge") << QRectF(0.9, 0.2, 0.4, 0.4) << true;
    QTest::newRow("above and left of the screen") << QRectF(-0.5, -0.5, 0.4, 0.4) << true;
    QTest::newRow("taller than the screen") << QRectF(0.1, 0.1, 0.4, 1.5) << true;
    QTest::newRow("larger both ways, far away") << QRectF(3, 3, 2, 2) << true;
}

void TestVentanas::cabeEnPantalla()
{
    QFETCH(QRectF, donde);
    QFETCH(bool, semueve);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto px = [&](double f, int total) { return int(f * total); };
    const QRect antes(area.x() + px(donde.x(), area.width()), area.y() + px(donde.y(), area.height()),
        px(donde.width(), area.width()), px(donde.height(), area.height()));
    // The hidden pass goes through the estimated frame margins, the visible one through those
    // measured from the window, where it has a frame.
    for (const bool visible : {false, true}) {
        QWidget ventana;
        ventana.setMinimumSize(100, 80);
        ventana.setGeometry(antes);
        if (visible) {
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        }
        CabeEnPantalla(&ventana);
        // The window, its frame included, lies wholly inside the area.
        const QRect dentro = ventana.geometry();
        QVERIFY2(area.contains(ventana.frameGeometry()), qPrintable(QStringLiteral("frame outside")));
        QVERIFY(dentro.bottom() <= area.bottom());
        QCOMPARE(dentro != antes, semueve);
        QVERIFY(dentro.width() >= 100 && dentro.height() >= 80);
    }
}

void TestVentanas::siempreEncimaNoMueve()
{
    QWidget ventana;
    ventana.setGeometry(150, 120, 320, 240);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Taken once the window is exposed, so that any placing done by the window system is already
    // in it.
    const QRect antes = ventana.geometry();

    SiempreEncima(&ventana, true);
    QVERIFY(ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(ventana.isVisible());
    QCOMPARE(ventana.geometry(), antes);

    SiempreEncima(&ventana, false);
    QVERIFY(!ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(ventana.isVisible());
    QCOMPARE(ventana.geometry(), antes);

    // A hidden window stays hidden.
    ventana.hide();
    SiempreEncima(&ventana, true);
    QVERIFY(!ventana.isVisible());
}

void TestVentanas::seleccionaAlEntrar()
{
    QWidget ventana;
    auto *primero = new QLineEdit("uno");
    auto *segundo = new QLineEdit("00:01:30");
    auto *capa = new QVBoxLayout(&ventana);
    capa->addWidget(primero);
    capa->addWidget(segundo);
    SeleccionaTodoAlEntrar(segundo);
    SeleccionaTodoAlEntrar(segundo); // a second call adds nothing
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));

    // The focus must start elsewhere: a click in a field that already has it brings no FocusIn,
    // and nothing would be selected.
    primero->setFocus();
    QTRY_VERIFY(primero->hasFocus());
    // The press itself puts the cursor down and clears the selection; selectAll() runs from a zero
    // timer afterwards, hence the retrying comparison.
    QTest::mouseClick(segundo, Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_COMPARE(segundo->selectedText(), QStringLiteral("00:01:30"));

    SeleccionaTodo(primero);
    QCOMPARE(primero->selectedText(), QStringLiteral("uno"));
}

QTEST_MAIN(TestVentanas)
#include "tst_ventanas.moc"
