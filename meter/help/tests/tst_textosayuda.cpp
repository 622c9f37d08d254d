// The tips' numbering and texts, the about box's product line and the
// check of the help file at start-up.

#include "base/configuracion.h"
#include "base/textos.h"
#include "help/textosayuda.h"
#include "testing/dobles.h"
#include "testing/scriptedprompter.h"

#include <QTest>

class TestTextosAyuda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consejos_data();
    void consejos();
    void textoDeCadaConsejo();
    void producto();
    void ficheroAyuda_data();
    void ficheroAyuda();
};

void TestTextosAyuda::consejos_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("ajustado");
    QTest::newRow("before the first is the last") << 610 << 625;
    QTest::newRow("first") << 611 << 611;
    QTest::newRow("last") << 625 << 625;
    QTest::newRow("after the last is the first") << 626 << 611;
}

void TestTextosAyuda::consejos()
{
    QFETCH(int, numero);
    QFETCH(int, ajustado);
    QCOMPARE(UltimoConsejo(), 625);
    QCOMPARE(AjustaConsejo(numero), ajustado);
}

void TestTextosAyuda::textoDeCadaConsejo()
{
    // Each tip about equally likely: the fifteen slices of [0, 1) give the
    // fifteen tips in order, and none shows the placeholder.
    for (int i = 0; i < 15; ++i) {
        const int n = ConsejoInicial((i + 0.5) / 15.0);
        QCOMPARE(n, 611 + i);
        const QString texto = TextoConsejo(n);
        QVERIFY2(!texto.isEmpty() && !texto.contains(QLatin1String("|1")), qPrintable(texto));
    }
    QCOMPARE(ConsejoInicial(0.0), 611);
    QCOMPARE(ConsejoInicial(0.99999), 625);
    QVERIFY(TextoConsejo(611).startsWith(QLatin1String("Telvora puede permanecer siempre visible")));
}

void TestTextosAyuda::producto()
{
    // This build's version and word size; Linux, where the table says Windows.
    QCOMPARE(TextoProducto(), QStringLiteral("Telvora Versión 2.0 (%1 bits) para Linux").arg(QT_POINTER_SIZE * 8));
}

void TestTextosAyuda::ficheroAyuda_data()
{
    QTest::addColumn<bool>("existe");
    QTest::newRow("present: nothing said") << true;
    QTest::newRow("missing: 5014 with the path") << false;
}

void TestTextosAyuda::ficheroAyuda()
{
    QFETCH(bool, existe);
    Configuracion c;
    c.HelpDir = QStringLiteral("/opt/telvora/help/");
    AyudaGrabada ayuda;
    ayuda.ficheroExiste = existe;
    ScriptedPrompter prompter;
    QCOMPARE(CompruebaFicheroAyuda(c, ayuda, prompter), existe);
    QCOMPARE(ayuda.fichero, QStringLiteral("/opt/telvora/help/Telvora.qhc"));
    if (existe) {
        QVERIFY(prompter.preguntas.isEmpty());
        return;
    }
    QCOMPARE(prompter.textos(),
        QStringList{QStringLiteral("No se encuentra fichero de Ayuda\n/opt/telvora/help/Telvora.qhc\nLa Ayuda no estará disponible.")});
    QCOMPARE(prompter.preguntas.first().icono, Prompter::IconoExclamacion);
}

QTEST_GUILESS_MAIN(TestTextosAyuda)
#include "tst_textosayuda.moc"
