// The editor's rules without its windows: the band dialog's checks, the
// rows and first texts of bands, the writes with the neighbours, the price
// and tax fields, and the band in force after an edit.

#include "tariffs/edicion.h"
#include "tariffs/seleccion.h"

#include "mundotarifas.h"

#include <QLocale>

// The slots call the band and field rules directly and compare the texts they return or the values
// left in the store. compruebaTramo and numerosDeCampo take their rows from the _data slots. The
// tests that write to a store build their own MundoTarifas, so what carries over from one to the
// next is the default locale, and init() resets that.
class TestEdicion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before each test function and each data row. numerosDeCampo changes the
    // process-wide locale and ends on en_GB, which the tests after it would otherwise inherit.
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void compruebaTramo_data();
    void compruebaTramo();
    void textosDeFilas();
    void grabaConVecinos();
    void numerosDeCampo_data();
    void numerosDeCampo();
    void tramoEnVigorTrasEditar();
};

// Times are typed as HH:MM. The neighbours are stored texts, "start;end;steps;cycle" with the
// times in seconds, and are empty where there is no neighbour. An empty aviso means the band is
// accepted.
void TestEdicion::compruebaTramo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("ciclo");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("siguiente");
    QTest::addColumn<QString>("aviso");

    const QString ciclo = QStringLiteral("La Duración del Ciclo ha de ser un número entero de milisegundos mayor que 0");
    // The limits are tested from both sides: 23:58 is accepted as a start and 23:59 refused, 00:02
    // is accepted as an end and 00:01 refused.
    QTest::newRow("23:58-24:00") << "23:58" << "24:00" << "180000" << "" << "" << "";
    QTest::newRow("start 23:59") << "23:59" << "24:00" << "180000" << "" << ""
                                 << "El Inicio del Tramo no puede superar a 23:58";
    QTest::newRow("end 00:01") << "00:00" << "00:01" << "180000" << "" << ""
                               << "El Final del Tramo no puede ser inferior a 00:02 ";
    QTest::newRow("00:00-00:02") << "00:00" << "00:02" << "180000" << "" << "" << "";
    QTest::newRow("10:00-10:00") << "10:00" << "10:00" << "180000" << "" << ""
                                 << "El Inicio del Tramo ha de ser inferior al Final";
    // An end past 24:00 is accepted, and compruebaTramo() also checks how this row is written.
    QTest::newRow("end 24:30") << "08:00" << "24:30" << "180000" << "" << "" << "";
    QTest::newRow("empty cycle") << "08:00" << "20:00" << "" << "" << "" << ciclo;
    QTest::newRow("zero cycle") << "08:00" << "20:00" << "0" << "" << "" << ciclo;
    QTest::newRow("fractional cycle") << "08:00" << "20:00" << "180000,5" << "" << "" << ciclo;
    // 4294967296 is 2^32, one more than an unsigned 32-bit number holds. It gets the same text as
    // a cycle of 0.
    QTest::newRow("cycle too large") << "08:00" << "20:00" << "4294967296" << "" << "" << ciclo;
    // The neighbours end at 08:00 (28800) and start at 20:00 (72000), so this band leaves a gap
    // before it and overlaps the one after it. It passes because both would keep some length once
    // moved to meet it: 00:00-09:00 and 21:00-24:00.
    QTest::newRow("neighbours met") << "09:00" << "21:00" << "180000" << "0;28800;2;180000"
                                    << "72000;86400;2;180000" << "";
    // Meeting a start of 00:00 would leave the previous band running from 0 to 0.
    QTest::newRow("previous band emptied") << "00:00" << "21:00" << "180000" << "0;28800;2;180000" << ""
                                           << "El Inicio del Tramo ha de ser posterior al Inicio del Tramo anterior (00:00)";
    QTest::newRow("next band emptied") << "09:00" << "24:00" << "180000" << "" << "72000;86400;2;180000"
                                       << "El Final del Tramo ha de ser anterior al Final del Tramo siguiente (24:00)";
}

void TestEdicion::compruebaTramo()
{
    QFETCH(QString, inicio);
    QFETCH(QString, final);
    QFETCH(QString, ciclo);
    QFETCH(QString, anterior);
    QFETCH(QString, siguiente);
    QFETCH(QString, aviso);
    // The colours are not set here, so the text compared below also shows the defaults, 0 and
    // 65280.
    CandidatoTramo c;
    c.horaInicio = inicio.left(2).toInt();
    c.minutoInicio = inicio.right(2).toInt();
    c.horaFinal = final.left(2).toInt();
    c.minutoFinal = final.right(2).toInt();
    c.pasosIniciales = QStringLiteral("2");
    c.duracionCiclo = ciclo;
    QCOMPARE(CompruebaTramo(c, anterior, siguiente), aviso);
    // 24:30 is 24 * 3600 + 30 * 60 = 88200 seconds, stored as it is and not cut to 86400.
    if (final == QLatin1String("24:30"))
        QCOMPARE(c.Texto(), QStringLiteral("28800;88200;2;180000;0;65280"));
}

void TestEdicion::textosDeFilas()
{
    QCOMPARE(CeldasTramo(QStringLiteral("0;86400;2;180000")),
        QStringList({QStringLiteral("00:00"), QStringLiteral("24:00"), QStringLiteral("2"), QStringLiteral("180000")}));
    // 30660 seconds is 8 * 3600 + 31 * 60. The two colour fields at the end do not disturb the
    // cells.
    QCOMPARE(CeldasTramo(QStringLiteral("30660;72000;1;90000;255;0")).at(0), QStringLiteral("08:31"));

    // A new band runs from the selected band's end to the next band's start.
    QCOMPARE(TextoTramoNuevo(QStringLiteral("0;28800;2;180000"), QStringLiteral("36000;86400;2;180000")),
        QStringLiteral("28800;36000;1;180000"));
    // With no next band the end is 86400, the same as the start, so the new band is empty until
    // its start is lowered.
    QCOMPARE(TextoTramoNuevo(QStringLiteral("28800;86400;2;180000"), QString()), QStringLiteral("86400;86400;1;180000"));

    // The limits are whole hours. The lowest start is the selected band's own start (28800 / 3600
    // = 8), not its end at 14:30, because the selected band can be shortened to make room.
    const LimitesTramo ultimo = LimitesTramoNuevo(QStringLiteral("28800;52200;2;180000"), QString());
    QCOMPARE(ultimo.inicioMin, 8);
    QCOMPARE(ultimo.inicioMax, 24);
    QCOMPARE(ultimo.finalMax, 24);
    // A next band caps the start at its own start (36000 / 3600 = 10) and the end at its own end
    // (72000 / 3600 = 20).
    const LimitesTramo medio = LimitesTramoNuevo(QStringLiteral("0;28800;2;180000"), QStringLiteral("36000;72000;2;180000"));
    QCOMPARE(medio.inicioMin, 0);
    QCOMPARE(medio.inicioMax, 10);
    QCOMPARE(medio.finalMax, 20);
}

void TestEdicion::grabaConVecinos()
{
    MundoTarifas w;
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    w.escribe(lav, {{"t1", "0;28800;2;180000"}, {"t2", "28800;72000;2;180000;0;65280"},
                       {"t3", "72000;86400;1;90000;255;0"}, {"UltimoTramo", "3"}});

    // The neighbours are passed as name and text, and the call also writes to this struct.
    VecinosTramo v{QStringLiteral("t1"), QStringLiteral("0;28800;2;180000"), QStringLiteral("t3"),
        QStringLiteral("72000;86400;1;90000;255;0")};
    // t2 moves from 08:00-20:00 to 09:00-21:00, so t1 must end at 32400 and t3 start at 75600.
    QVERIFY(GrabaTramoConVecinos(w.tarifas, lav, QStringLiteral("t2"), QStringLiteral("32400;75600;3;120000;0;65280"), v));
    // The neighbours keep their fields, colours and number of fields.
    QCOMPARE(w.lee(lav, QStringLiteral("t1")), QStringLiteral("0;32400;2;180000"));
    QCOMPARE(w.lee(lav, QStringLiteral("t2")), QStringLiteral("32400;75600;3;120000;0;65280"));
    QCOMPARE(w.lee(lav, QStringLiteral("t3")), QStringLiteral("75600;86400;1;90000;255;0"));
    // The texts in the struct follow the store, so a caller can go on working with them.
    QCOMPARE(v.anterior, QStringLiteral("0;32400;2;180000"));
    QCOMPARE(v.siguiente, QStringLiteral("75600;86400;1;90000;255;0"));

    // A day type that is gone stores nothing, neighbours included.
    VecinosTramo nada{QStringLiteral("t1"), QStringLiteral("0;28800;2;180000"), {}, {}};
    QVERIFY(!GrabaTramoConVecinos(w.tarifas, Tarifas::RutaDiaTarifa(QStringLiteral("Otra"), QStringLiteral("LAV")),
        QStringLiteral("t2"), QStringLiteral("3600;86400;2;180000"), nada));
    QCOMPARE(nada.anterior, QStringLiteral("0;28800;2;180000"));
}

void TestEdicion::numerosDeCampo_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<float>("valor");
    QTest::addColumn<QString>("mostrado");

    QTest::newRow("es 5,7") << "es_ES" << "5,7" << true << 5.7f << "5,70";
    QTest::newRow("es 16,5") << "es_ES" << "16,5" << true << 16.5f << "16,50";
    QTest::newRow("es 5.7 is not a decimal") << "es_ES" << "5.7" << false << 0.0f << "";
    // An empty field is valid and reads as 0. The empty last column skips the check of the text
    // shown.
    QTest::newRow("es empty") << "es_ES" << "" << true << 0.0f << "";
    // A value below 1 is shown without its leading zero.
    QTest::newRow("es 0,5") << "es_ES" << "0,5" << true << 0.5f << ",50";
    QTest::newRow("es two commas") << "es_ES" << "1,2,3" << false << 0.0f << "";
    QTest::newRow("en 5.7") << "en_GB" << "5.7" << true << 5.7f << "5.70";
}

void TestEdicion::numerosDeCampo()
{
    QFETCH(QString, locale);
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(float, valor);
    QFETCH(QString, mostrado);
    QLocale::setDefault(QLocale(locale));
    // No row expects -1, so finding it after a refusal proves that the output was left alone.
    float leido = -1.0f;
    QCOMPARE(LeeNumeroCampo(texto, leido), valido);
    if (!valido) {
        QCOMPARE(leido, -1.0f);
        return;
    }
    QCOMPARE(leido, valor);
    if (!mostrado.isEmpty())
        QCOMPARE(TextoNumeroCampo(leido), mostrado);
}

void TestEdicion::tramoEnVigorTrasEditar()
{
    MundoTarifas w;
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    // One band covers the whole day, so the result does not depend on the clock's hour.
    w.escribe(lav, {{"t1", "0;86400;2;180000"}, {"UltimoTramo", "1"}});
    SeleccionTramo s(w.tarifas, w.clock, w.prompter);
    QVERIFY(s.CargaTarifaConexion(QStringLiteral("Normal")));
    QCOMPARE(s.TramoActual().ColorFondo, 0);

    QVERIFY(w.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;86400;5;60000;255;65535")));
    // The tick's path answers from the memo and keeps the old band...
    QVERIFY(s.RefrescaTramoActual());
    QCOMPARE(s.TramoActual().PasosIniciales, 2);
    // ...until the editor asks for the store to be read again.
    const int antes = w.store.operaciones;
    QVERIFY(s.RefrescaTramoActual(true));
    QVERIFY(w.store.operaciones > antes);
    QCOMPARE(s.TramoActual(), UnTramo(0, 86400, 5, 60000, 255, 65535));
}

QTEST_GUILESS_MAIN(TestEdicion)
#include "tst_edicion.moc"
