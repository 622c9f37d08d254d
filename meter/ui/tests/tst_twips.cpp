/*
 * Runs each table row through both axes: twips to pixels, then those pixels back to twips.
 * Ordinary rows compare with fixed numbers; rows with a non-zero borde compare with the desktop's
 * extent, which is known only at run time.
 */
#include "ui/twips.h"

#include <QScreen>
#include <QTest>

#include <limits>

/// Twips to pixels and back, at the offscreen screen's 96 dpi.
class TestTwips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversiones_data();
    void conversiones();
};

void TestTwips::conversiones_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixeles");
    QTest::addColumn<int>("vuelta"); // the pixels back as twips
    QTest::addColumn<int>("borde"); // 1 or -1: beyond the desktop, kept at its extent

    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    QTest::newRow("one inch") << 1440 << 96 << 1440 << 0;
    // 8 * 96 / 1440 = 0.53 rounds to 1 pixel, and one pixel is 1440 / 96 = 15 twips, so the way
    // back does not restore the 8.
    QTest::newRow("more than half a pixel") << 8 << 1 << 15 << 0;
    QTest::newRow("less than half a pixel") << 7 << 0 << 0 << 0;
    QTest::newRow("negative, more than half a pixel") << -8 << -1 << -15 << 0;
    QTest::newRow("negative") << -1500 << -100 << -1500 << 0;
    // When borde is set, the pixel and return columns are ignored; their zeros are fillers.
    QTest::newRow("largest 32-bit number") << Max << 0 << 0 << 1;
    QTest::newRow("smallest 32-bit number") << Min << 0 << 0 << -1;
}

void TestTwips::conversiones()
{
    QFETCH(int, twips);
    QFETCH(int, pixeles);
    QFETCH(int, vuelta);
    QFETCH(int, borde);
    QWidget w;
    // The table's fixed numbers hold only at this resolution, so any other stops the test here.
    QCOMPARE(w.logicalDpiX(), 96);
    const QSize pantalla = w.screen()->virtualGeometry().size();
    const auto esperado = [borde](int valor, int extension) { return borde != 0 ? borde * extension : valor; };

    QCOMPARE(TwipsX(&w, twips), esperado(pixeles, pantalla.width()));
    QCOMPARE(TwipsY(&w, twips), esperado(pixeles, pantalla.height()));
    QCOMPARE(PixelesATwipsX(&w, TwipsX(&w, twips)), esperado(vuelta, pantalla.width() * 15));
    // The limit in twips is the desktop's pixels times 15, the twips in a pixel at 96 dpi.
    QCOMPARE(PixelesATwipsY(&w, TwipsY(&w, twips)), esperado(vuelta, pantalla.height() * 15));
    // Pixels beyond the desktop are as far as the desktop goes, in twips.
    QCOMPARE(PixelesATwipsX(&w, std::numeric_limits<int>::max()), pantalla.width() * 15);
    QCOMPARE(PixelesATwipsY(&w, std::numeric_limits<int>::min()), -pantalla.height() * 15);
}

QTEST_MAIN(TestTwips)
#include "tst_twips.moc"
