/*
 * Checks the numbered texts and their placeholder filling through the public functions alone.
 * Expected strings are written out in full, so a changed letter, blank or line break in a covered
 * entry fails its row. Two of the tests are driven by tables: a _data function builds rows and its
 * partner fetches them by column name. The tests share one piece of state, the default locale,
 * which is Spanish from the start and switched to English only in the last test.
 */
#include "base/textos.h"

#include <QLocale>
#include <QTest>

// Qt Test runs the private slots in the order they are declared, except that initTestCase goes
// first and a _data slot only feeds the test of the same name.
class TestTextos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cadaNumeroTieneTexto();
    void textosLiterales_data();
    void textosLiterales();
    void numeroDesconocido();
    void sustituciones_data();
    void sustituciones();
    void desplazamientos();
    void sustitucionEnIngles();
};

namespace {

QList<int> numerosDeLaTabla()
{
    // These are the numbers that stand alone or in short groups, 51 of them; the longer runs are
    // added below.
    QList<int> numeros = { 200, 201, 204, 230, 231, 232, 600, 601, 602, 603, 604, 610, 720, 721, 722, 723,
        724, 725, 726, 727, 731, 732, 733, 734, 780, 781, 782, 900, 902, 903, 904, 905, 906, 907, 908, 1301,
        1303, 1304, 1305, 1306, 1310, 1311, 1312, 1450, 1501, 1601, 5000, 5002, 18192, 18193, 19999 };
    // Both ends are included: tramo(611, 625) adds fifteen numbers.
    const auto tramo = [&numeros](int desde, int hasta) {
        for (int n = desde; n <= hasta; ++n)
            numeros << n;
    };
    tramo(611, 625);
    tramo(741, 749);
    tramo(801, 807);
    tramo(850, 855);
    tramo(951, 959);
    tramo(1001, 1010);
    tramo(1101, 1111);
    tramo(1440, 1443);
    tramo(5004, 5008);
    tramo(5011, 5019);
    tramo(5040, 5045);
    tramo(5100, 5104);
    tramo(10000, 10021);
    tramo(14096, 14099);
    return numeros;
}

} // namespace

void TestTextos::initTestCase()
{
    // The expected strings use a decimal comma, so the result must not depend on the locale of the
    // machine running the test.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

void TestTextos::cadaNumeroTieneTexto()
{
    const QList<int> numeros = numerosDeLaTabla();
    // Guards the list itself: 51 single numbers plus 122 from the runs. A text added to the table
    // needs its number here and a new total.
    QCOMPARE(numeros.size(), 173);
    for (int n : numeros) {
        // The number goes into the failure message because one loop covers the whole list.
        QVERIFY2(ExisteTexto(n), qPrintable(QString::number(n)));
        QVERIFY2(!TextoRecurso(n).isEmpty(), qPrintable(QString::number(n)));
    }
    // Numbers between the groups hold nothing.
    for (int n : { 0, 199, 605, 728, 901, 1000, 1302, 5001, 5003, 5009, 5039, 5105, 10022, 20000 })
        QVERIFY2(!ExisteTexto(n), qPrintable(QString::number(n)));
}

void TestTextos::textosLiterales_data()
{
    // The names and types here must match the QFETCH lines of the test function.
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("texto");
    QTest::newRow("5012 wizard offer")
        << 5012
        << QStringLiteral("No puede controlar automáticamente el Acceso telefónico a Redes\npara la "
                          "conexión |1\nporque no se ha configurado para Telvora.\n\n¿Desea "
                          "iniciar el asistente de Conexiones?");
    QTest::newRow("1009 close while metering")
        << 1009
        << QStringLiteral("Actualmente se está controlando una llamada.\n\n¿Desea realmente Cerrar |1?");
    QTest::newRow("5015 missing tariff")
        << 5015 << QStringLiteral("La Tarifa |1 de la conexión |2 no existe.\nSe usará la tarifa |3");
    // Fixed-column log header: the blanks are part of the layout.
    QTest::newRow("803 log header")
        << 803 << QStringLiteral("Total Pasos...........:                       Periodo:             -");
    // A number kept as text. It agrees with the fifteen entries 611 to 625.
    QTest::newRow("610 tip count") << 610 << QStringLiteral("15");
}

void TestTextos::textosLiterales()
{
    QFETCH(int, numero);
    QFETCH(QString, texto);
    QCOMPARE(TextoRecurso(numero), texto);
}

void TestTextos::numeroDesconocido()
{
    // 4242 falls between 1601 and 5000, so the lookup stops at 5000 and rejects it. Passing pairs
    // makes no difference.
    QCOMPARE(TextoRecurso(4242), QString());
    QCOMPARE(TextoRecurso(4242, { QStringLiteral("|1"), 5 }), QString());
}

void TestTextos::sustituciones_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QVariantList>("pares");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("decimal comma")
        << 1010 << QVariantList { QStringLiteral("|1"), 2.5 }
        << QStringLiteral("Han transcurrido 2,5 minutos desde que se inicio la llamada telefónica");
    QTest::newRow("integer") << 1010 << QVariantList { QStringLiteral("|1"), 15 }
                             << QStringLiteral(
                                    "Han transcurrido 15 minutos desde que se inicio la llamada telefónica");
    // The float must be converted as a float: widened to double first, 0.1f would read
    // 0,10000000149011612. The second value shows that large numbers get neither grouping nor an
    // exponent.
    QTest::newRow("float money keeps its short form")
        << 5011 << QVariantList { QStringLiteral("|1"), 0.1f, QStringLiteral("|2"), 1234567.0 }
        << QStringLiteral("Se ha producido el error 0,1\n(1234567).");
    QTest::newRow("every occurrence, two values")
        << 5011
        << QVariantList { QStringLiteral("|1"), 53, QStringLiteral("|2"), QStringLiteral("SetTramoActual") }
        << QStringLiteral("Se ha producido el error 53\n(SetTramoActual).");
    // The first value brings in "|2" and "|1" although both have pairs; they must come out
    // untouched.
    QTest::newRow("inserted placeholder is not scanned again")
        << 5015
        << QVariantList { QStringLiteral("|1"), QStringLiteral("A|2|1"), QStringLiteral("|2"),
               QStringLiteral("Casa"), QStringLiteral("|3"), QStringLiteral("Normal") }
        << QStringLiteral("La Tarifa A|2|1 de la conexión Casa no existe.\nSe usará la tarifa Normal");
    QTest::newRow("placeholder without a pair stays")
        << 5015 << QVariantList { QStringLiteral("|2"), QStringLiteral("Casa") }
        << QStringLiteral("La Tarifa |1 de la conexión Casa no existe.\nSe usará la tarifa |3");
    // Three elements make one pair, and the left-over "|2" counts as if it had not been passed.
    QTest::newRow("odd list: last placeholder has no value")
        << 5011 << QVariantList { QStringLiteral("|1"), 7, QStringLiteral("|2") }
        << QStringLiteral("Se ha producido el error 7\n(|2).");
    QTest::newRow("negative number") << 5011
                                     << QVariantList { QStringLiteral("|1"), -1.25, QStringLiteral("|2"), -3 }
                                     << QStringLiteral("Se ha producido el error -1,25\n(-3).");
}

void TestTextos::sustituciones()
{
    QFETCH(int, numero);
    QFETCH(QVariantList, pares);
    QFETCH(QString, esperado);
    QCOMPARE(TextoRecurso(numero, pares), esperado);
}

void TestTextos::desplazamientos()
{
    // Kinds 2 and 7 are the two ends of the accepted range; 1 and 8 lie just outside it.
    QCOMPARE(TextoTipoConexion(2), QStringLiteral("Periodo Actual"));
    QCOMPARE(TextoTipoConexion(4), QStringLiteral("Acceso Telefónico a Redes"));
    QCOMPARE(TextoTipoConexion(7), QStringLiteral("Fax"));
    QCOMPARE(TextoTipoConexion(1), QString());
    QCOMPARE(TextoTipoConexion(8), QString());
    QCOMPARE(TextoUnidadPeriodo(0), QStringLiteral("Año"));
    QCOMPARE(TextoUnidadPeriodo(4), QStringLiteral("Día"));
    QCOMPARE(TextoUnidadPeriodo(5), QString());
    // -100 + 5100 is 5000, which is a real entry, so this fails if the unit is not checked before
    // the offset is added.
    QCOMPARE(TextoUnidadPeriodo(-100), QString());
}

void TestTextos::sustitucionEnIngles()
{
    // The locale is read at each conversion, so the new default applies to the very next call.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(TextoRecurso(1010, { QStringLiteral("|1"), 2.5 }),
        QStringLiteral("Han transcurrido 2.5 minutos desde que se inicio la llamada telefónica"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

// Runs without a GUI application, as the texts need none. The moc file is included because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTextos)
#include "tst_textos.moc"
