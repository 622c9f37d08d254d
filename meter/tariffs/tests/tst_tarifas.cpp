/*
 * Checks how tariffs are kept, read and changed: the text form of a band, the sorted band table of
 * a day, tariff and band names, holidays, and the tax settings with their round trip through the
 * store. A Qt Test slot ending in _data fills a table, and the slot of the same name runs once per
 * row, fetching its columns by name. The tests share one world, m, holding store, settings, clock,
 * prompter and tariffs; it is rebuilt before each run, so nothing stored by one row reaches the
 * next. Most tests act through Tarifas and then look at the raw stored text, the settings record
 * or the recorded messages.
 */
#include "mundotarifas.h"

#include "base/textos.h"
#include "tariffs/tarifas.h"
#include "tariffs/tramo.h"

#include <QLocale>
#include <QTest>

#include <memory>

// QTest keeps the cells of a data table as QVariant, so Tramo must be a declared metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Tramo)

namespace {
const QString Normal = QStringLiteral("Normal");
// Store path of the weekday bands of "Normal", the key most band tests write to directly.
const QString Lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
// Compared word for word with the message shown; %1 takes the name as it was typed, without outer
// blanks.
const QString Barra = QStringLiteral("El nombre %1 de la tarifa no es válido.\n"
                                     "No puede contener la barra invertida (\\).");
} // namespace

class TestTarifas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The default locale is global to the process and some tests change it, so it is set again
    // before each row. Without this, a row run under the English locale would alter how later
    // tests read and write numbers.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        m = std::make_unique<MundoTarifas>();
    }
    void cleanup() { m.reset(); }

    void textoATramo_data();
    void textoATramo();
    void textoCanonico();
    void ordenDeCarga_data();
    void ordenDeCarga();
    void cargaFallida();
    void memoDeLeeTramos();
    void crearListarYBorrar();
    void copiarYRenombrar();
    void nombresConBarra();
    void validaNombre_data();
    void validaNombre();
    void nuevoNombreTramo_data();
    void nuevoNombreTramo();
    void grabaYBorraTramo();
    void ajustaVecinos_data();
    void ajustaVecinos();
    void diasTarifa_data();
    void diasTarifa();
    void diaTarifaHoyRecuerdaLaFecha();
    void leeFestivos_data();
    void leeFestivos();
    void cambiaFestivoMantieneElOrden();
    void factorIVA();
    void cambiosSoloPorLaPuerta();
    void grabarYCargarAjustes_data();
    void grabarYCargarAjustes();
    void grabarAntesDeCargarFestivos();

private:
    // Held by pointer so that init can build a new world for every row and cleanup can destroy it,
    // along with its memos, store contents and recorded messages.
    std::unique_ptr<MundoTarifas> m;
};

// The rows fix what each malformed field turns into. A bad field never rejects the whole text: it
// falls back to its own default and the other fields are still read.
void TestTarifas::textoATramo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Tramo>("tramo");

    QTest::newRow("four fields: black on green")
        << "0;86400;2;180000" << UnTramo(0, 86400, 2, 180000, 0, 65280);
    QTest::newRow("six fields") << "28800;86400;1;240000;255;16777215"
                                << UnTramo(28800, 86400, 1, 240000, 255, 16777215);
    QTest::newRow("empty text") << "" << Tramo();
    // A field that is present but empty gives 0, while colours that are absent give 0 and 65280 as
    // in the first row. Here the sixth field is an explicit 0, so 65280 does not apply.
    QTest::newRow("empty fields keep the start") << "3600;;3;;;0" << UnTramo(3600, 0, 3, 0, 0, 0);
    // Hexadecimal, a decimal comma, a double sign and an exponent without digits are all refused.
    // The unreadable sixth field falls back to 65280, not to 0.
    QTest::newRow("not numbers") << "a;8b;0x10;1,5;--1;e5" << UnTramo(0, 0, 0, 0, 0, 65280);
    // The count is a qint16, whose largest value is 32767. 40000 becomes 0 instead of wrapping
    // round to -25536.
    QTest::newRow("steps too large for 16 bits") << "0;100;40000;1000" << UnTramo(0, 100, 0, 1000);
    QTest::newRow("time too large for 32 bits") << "99999999999;100;1;1000" << UnTramo(0, 100, 1, 1000);
    QTest::newRow("huge exponent") << "1e400;100;1;1000" << UnTramo(0, 100, 1, 1000);
    // Halves go to the even neighbour: 2.5 gives 2, while 1.6 gives 2 by ordinary rounding. The
    // decimal point is used here although the default locale is Spanish.
    QTest::newRow("decimals round, blanks pass") << " 1.6 ; 2.5 ;3;1e3" << UnTramo(2, 2, 3, 1000);
    // A negative count would charge money back at every call start.
    QTest::newRow("negative initial steps") << "0;86400;-32768;180000" << UnTramo(0, 86400, 0, 180000);
    // -0.6 would round to -1, so the count must come out as 0 here as well.
    QTest::newRow("negative initial steps, rounded") << "0;86400;-0.6;180000" << UnTramo(0, 86400, 0, 180000);
    QTest::newRow("fields past the sixth ignored") << "1;2;3;4;5;6;7;8" << UnTramo(1, 2, 3, 4, 5, 6);
    QTest::newRow("no separator") << "86400" << UnTramo(86400, 0, 0, 0);
}

void TestTarifas::textoATramo()
{
    QFETCH(QString, texto);
    QFETCH(Tramo, tramo);
    QCOMPARE(strATramo(texto), tramo);
}

void TestTarifas::textoCanonico()
{
    // The start is padded to five digits and missing colours are written out. With the padding,
    // text order agrees with time order for such starts: "03600" sorts before "28800", whereas
    // "3600" sorts after it.
    QCOMPARE(TramoAStr(strATramo("0;28800;2;180000")), QStringLiteral("00000;28800;2;180000;0;65280"));
    QCOMPARE(TramoAStr(strATramo("3600;86400;1;60000;5;6")), QStringLiteral("03600;86400;1;60000;5;6"));
    // The canonical text reads back as the same band.
    const Tramo t = UnTramo(61, 120000, 7, 1, -1, 2147483647);
    QCOMPARE(strATramo(TramoAStr(t)), t);
}

// The almacenados column is a flat list alternating value name and band text, so it must have an
// even number of entries.
void TestTarifas::ordenDeCarga_data()
{
    QTest::addColumn<QStringList>("almacenados");
    QTest::addColumn<TablaTramos>("tabla");

    QTest::newRow("stored out of order")
        << QStringList { "t3", "28800;86400;1;180000", "t1", "0;28800;2;180000" }
        << TablaTramos { UnTramo(0, 28800, 2, 180000), UnTramo(28800, 86400, 1, 180000) };
    // Compared as text, "3600" would follow "28800" because '3' is greater than '2'. The table has
    // to be ordered by the numeric start.
    QTest::newRow("3600 before 28800, though the text sorts after")
        << QStringList { "t1", "28800;86400;1;1000", "t2", "3600;28800;1;2000", "t3", "0;3600;1;3000" }
        << TablaTramos { UnTramo(0, 3600, 1, 3000), UnTramo(3600, 28800, 1, 2000),
               UnTramo(28800, 86400, 1, 1000) };
    QTest::newRow("same start: by end") << QStringList { "t1", "0;86400;1;1000", "t2",
        "0;7200;1;2000" } << TablaTramos { UnTramo(0, 7200, 1, 2000), UnTramo(0, 86400, 1, 1000) };
    QTest::newRow("four and six fields")
        << QStringList { "t2", "43200;86400;1;1000;255;0", "t1", "0;43200;2;180000" }
        << TablaTramos { UnTramo(0, 43200, 2, 180000, 0, 65280), UnTramo(43200, 86400, 1, 1000, 255, 0) };
}

// Loads the stored bands of a weekday and expects them sorted by start, then by end, whatever
// their names or the order they were written in.
void TestTarifas::ordenDeCarga()
{
    QFETCH(QStringList, almacenados);
    QFETCH(TablaTramos, tabla);

    // Creates the key first, since GrabaTramo refuses a path that does not exist. UltimoTramo lies
    // among the bands and must not be loaded as one.
    m->escribe(Lav, { { "UltimoTramo", "3" } });
    for (int i = 0; i < almacenados.size(); i += 2)
        QVERIFY(m->tarifas.GrabaTramo(Lav, almacenados[i], almacenados[i + 1]));

    // The table held bands of another day before: none of them stays.
    TablaTramos leida { UnTramo(1, 2, 3, 4, 5, 6), UnTramo(7, 8, 9, 10, 11, 12), UnTramo(1, 1, 1, 1, 1, 1),
        UnTramo(2, 2, 2, 2, 2, 2) };
    // No forcing is needed: the world is new, so no earlier load can be remembered. The table
    // starts with four bands, more than any row expects, so leftovers would show up in the
    // comparison.
    QVERIFY(m->tarifas.LeeTramos(Normal, 1, leida, false));
    QCOMPARE(leida, tabla);
}

// A load that finds no bands returns false, leaves the caller's table untouched and shows no
// message. Every call forces the read, so no answer can come from the memo.
void TestTarifas::cargaFallida()
{
    const TablaTramos antes { UnTramo(0, 86400, 9, 9) };
    m->escribe(Lav, { { "UltimoTramo", "4" } });
    // Gives "Normal" a valid Saturday, so asking for day 6 of "Otra" fails because of the tariff
    // and not because of the day.
    m->escribe(QStringLiteral("Tarifas\\Normal\\SAB"), { { "t1", "0;86400;1;1000" } });

    TablaTramos tabla = antes;
    QVERIFY(!m->tarifas.LeeTramos(Normal, 3, tabla, true)); // only UltimoTramo
    QVERIFY(!m->tarifas.LeeTramos(QStringLiteral("Otra"), 6, tabla, true)); // no such tariff
    // Day indexes run from 1 to 7; 0 and 8 are the values just outside.
    QVERIFY(!m->tarifas.LeeTramos(Normal, 0, tabla, true)); // no such day index
    QVERIFY(!m->tarifas.LeeTramos(Normal, 8, tabla, true));
    QCOMPARE(tabla, antes);
    QVERIFY(m->prompter.preguntas.isEmpty());
}

// LeeTramos remembers the tariff and day index of its last load and whether it succeeded. The memo
// holds no copy for the caller, so its answer is about the table that was passed on that earlier
// load.
void TestTarifas::memoDeLeeTramos()
{
    m->escribe(Lav, { { "t1", "0;86400;2;180000" }, { "UltimoTramo", "1" } });
    m->escribe(QStringLiteral("Tarifas\\Normal\\SAB"), { { "UltimoTramo", "0" } });
    TablaTramos a;
    QVERIFY(m->tarifas.LeeTramos(Normal, 1, a, false));

    // Edited bands are not seen while the tariff and day index stay the same,
    // and the table passed is left alone.
    QVERIFY(m->tarifas.GrabaTramo(Lav, "t1", "0;86400;5;60000"));
    TablaTramos b;
    // Set to zero just before the call, so the count covers only what LeeTramos does.
    m->store.operaciones = 0;
    // The answer is true although b stays empty. A caller that relies on the memo must therefore
    // keep passing the table that the last real load filled.
    QVERIFY(m->tarifas.LeeTramos(Normal, 1, b, false));
    QCOMPARE(m->store.operaciones, 0);
    QVERIFY(b.isEmpty());

    // Another day index of the same day type is another load.
    QVERIFY(m->tarifas.LeeTramos(Normal, 2, b, false));
    QCOMPARE(b, TablaTramos { UnTramo(0, 86400, 5, 60000) });

    // Forcing reads the store again.
    QVERIFY(m->tarifas.GrabaTramo(Lav, "t1", "0;86400;6;60000"));
    QVERIFY(m->tarifas.LeeTramos(Normal, 2, b, true));
    QCOMPARE(b.first().PasosIniciales, qint16(6));

    // A failed load is remembered as failed: the memo does not report the
    // previous tariff's table as this one's.
    QVERIFY(!m->tarifas.LeeTramos(Normal, 6, b, false));
    m->store.operaciones = 0;
    QVERIFY(!m->tarifas.LeeTramos(Normal, 6, b, false));
    QCOMPARE(m->store.operaciones, 0);
    QCOMPARE(b.first().PasosIniciales, qint16(6));
}

// Creates, lists and deletes whole tariffs. Names match without regard to letter case, but only as
// a whole: "zeta" finds "Zeta" and "Zet" does not.
void TestTarifas::crearListarYBorrar()
{
    Tarifas &t = m->tarifas;
    QVERIFY(t.ListaTarifas().isEmpty());
    QCOMPARE(t.PrimeraTarifa(), QString());

    QVERIFY(t.CreaTarifa("Zeta"));
    QVERIFY(t.CreaTarifa(Tarifas::NombreTarifaEjemplo()));
    // "Zeta" was created first, so this order comes from sorting, and PrimeraTarifa returns the
    // head of the sorted list.
    QCOMPARE(t.ListaTarifas(), (QStringList { "TarifaEjemplo", "Zeta" }));
    QCOMPARE(t.PrimeraTarifa(), QStringLiteral("TarifaEjemplo"));
    QVERIFY(t.ExisteTarifa("zeta"));
    QVERIFY(!t.ExisteTarifa("Zet"));

    QCOMPARE(t.ListaDias("Zeta"), (QStringList { "DOM", "LAV", "SAB" }));
    // Each new day type starts with one band covering the whole day, 0 to 86400, and with the
    // counter at 1 to match its name, t1.
    for (const char *dia : { "LAV", "SAB", "DOM" }) {
        const QString ruta = Tarifas::RutaDiaTarifa("Zeta", dia);
        QCOMPARE(m->nombresValores(ruta), (QStringList { "t1", "UltimoTramo" }));
        QCOMPARE(m->lee(ruta, "t1"), QStringLiteral("0;86400;2;180000"));
        QCOMPARE(m->lee(ruta, "UltimoTramo"), QStringLiteral("1"));
    }

    QVERIFY(t.BorraTarifa("ZETA"));
    QVERIFY(!t.ExisteTarifa("Zeta"));
    QVERIFY(!t.BorraTarifa("Zeta"));
    QCOMPARE(t.ListaTarifas(), QStringList { "TarifaEjemplo" });
}

// A copy takes the stored values as they are, and a rename is a copy followed by the removal of
// the old tariff, which happens only if the copy succeeded.
void TestTarifas::copiarYRenombrar()
{
    Tarifas &t = m->tarifas;
    m->escribe(
        Lav, { { "t1", "0;28800;2;180000" }, { "t4", "28800;86400;1;240000;1;2" }, { "UltimoTramo", " 4" } });
    m->escribe(QStringLiteral("Tarifas\\Normal\\DOM"), { { "t1", "0;86400;1;600000" } });

    QVERIFY(t.CopiaTarifa(Normal, "Copia"));
    const QString lav = Tarifas::RutaDiaTarifa("Copia", "LAV");
    QCOMPARE(m->nombresValores(lav), (QStringList { "t1", "t4", "UltimoTramo" }));
    QCOMPARE(m->lee(lav, "t4"), QStringLiteral("28800;86400;1;240000;1;2"));
    // The leading blank survives, which shows that the value is copied as text and not read as a
    // number and written again.
    QCOMPARE(m->lee(lav, "UltimoTramo"), QStringLiteral(" 4"));
    // Only the day types present in the source are copied; no Saturday is made up for the copy.
    QCOMPARE(t.ListaDias("Copia"), (QStringList { "DOM", "LAV" }));

    // Never over an existing tariff, letter case aside, nor from a missing one.
    QVERIFY(t.GrabaTramo(lav, "t1", "0;28800;9;9"));
    QVERIFY(!t.CopiaTarifa(Normal, "COPIA"));
    QCOMPARE(m->lee(lav, "t1"), QStringLiteral("0;28800;9;9"));
    QVERIFY(!t.CopiaTarifa("Nada", "Otra"));
    QVERIFY(!t.ExisteTarifa("Otra"));

    QVERIFY(t.RenombraTarifa(Normal, "Nueva"));
    QVERIFY(!t.ExisteTarifa(Normal));
    QCOMPARE(
        m->lee(Tarifas::RutaDiaTarifa("Nueva", "LAV"), "t4"), QStringLiteral("28800;86400;1;240000;1;2"));

    // A failed copy leaves the old tariff in place.
    QVERIFY(!t.RenombraTarifa("Nueva", "Copia"));
    QVERIFY(t.ExisteTarifa("Nueva"));
}

void TestTarifas::nombresConBarra()
{
    // A "\" would reach a key below a tariff: no operation takes such a name.
    Tarifas &t = m->tarifas;
    QVERIFY(t.CreaTarifa(Normal));
    // CreaTarifa has made the LAV key, so this path does exist in the store. The answer is false
    // because of the name, not because nothing is there.
    QVERIFY(!t.ExisteTarifa("Normal\\LAV"));
    QVERIFY(!t.BorraTarifa("Normal\\LAV"));
    QVERIFY(!t.CreaTarifa("Normal\\Otra"));
    QVERIFY(!t.CopiaTarifa(Normal, "Normal\\Otra"));
    // An empty name is refused too. The lists checked at the end show that "Normal" and its three
    // day types outlived every refused call.
    QVERIFY(!t.ExisteTarifa(""));
    QVERIFY(!t.BorraTarifa(""));
    QCOMPARE(t.ListaDias(Normal), (QStringList { "DOM", "LAV", "SAB" }));
    QCOMPARE(t.ListaTarifas(), QStringList { Normal });
}

// A name is trimmed, then refused if the whole of it reads as a number, if a tariff already has it
// or if it holds a backslash. A text that merely starts with digits stays valid.
void TestTarifas::validaNombre_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("mensaje");

    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Replaces the resource's own marker |1 with %1, so that each row can put its name in with
    // arg.
    const QString n5018 = TextoRecurso(5018, { "|1", "%1" });
    QTest::newRow("trimmed") << es << "  Nocturna \t"
                             << "Nocturna"
                             << "";
    QTest::newRow("empty") << es << ""
                           << ""
                           << "";
    // Trimming leaves nothing, and this counts as no name given: the result is empty and no
    // message is shown, unlike for a refused name.
    QTest::newRow("blanks only") << es << "   "
                                 << ""
                                 << "";
    QTest::newRow("123") << es << "123"
                         << "" << n5018.arg("123");
    QTest::newRow("1,5 es") << es << "1,5"
                            << "" << n5018.arg("1,5");
    // In this locale the comma is not the decimal separator, yet the text is still refused as a
    // number.
    QTest::newRow("1,5 en") << en << "1,5"
                            << "" << n5018.arg("1,5");
    QTest::newRow("1.000,25 es") << es << " 1.000,25 "
                                 << "" << n5018.arg("1.000,25");
    QTest::newRow("-2.5e3 en") << en << "-2.5e3"
                               << "" << n5018.arg("-2.5e3");
    QTest::newRow("2tarifa") << es << "2tarifa"
                             << "2tarifa"
                             << "";
    QTest::newRow("Tarifa2") << es << "Tarifa2"
                             << "Tarifa2"
                             << "";
    // Two decimal commas do not make a number, so the text is accepted as a name.
    QTest::newRow("1,5,3 es") << es << "1,5,3"
                              << "1,5,3"
                              << "";
    QTest::newRow("2e") << es << "2e"
                        << "2e"
                        << "";
    QTest::newRow("existing") << es << "Normal"
                              << "" << TextoRecurso(5019, { "|1", "Normal" });
    // The match ignores case, but the message repeats the name as typed, not as stored.
    QTest::newRow("existing, other case") << es << "NORMAL"
                                          << "" << TextoRecurso(5019, { "|1", "NORMAL" });
    QTest::newRow("backslash") << es << "Normal\\LAV"
                               << "" << Barra.arg("Normal\\LAV");
}

void TestTarifas::validaNombre()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, texto);
    QFETCH(QString, resultado);
    QFETCH(QString, mensaje);
    // Has to come after init, which sets Spanish, and before the validation, whose idea of a
    // number depends on the default locale.
    QLocale::setDefault(locale);
    QVERIFY(m->tarifas.CreaTarifa(Normal));

    QCOMPARE(m->tarifas.ValidaNombreTarifa(texto), resultado);
    // An empty result alone cannot tell a blank entry from a refused name. The recorded messages
    // make the difference: none for the first, exactly one for the second.
    if (mensaje.isEmpty()) {
        QVERIFY(m->prompter.preguntas.isEmpty());
    } else {
        QCOMPARE(m->prompter.textos(), QStringList { mensaje });
        const Prompter::Mensaje &p = m->prompter.preguntas.first();
        QCOMPARE(p.icono, Prompter::IconoExclamacion);
        QCOMPARE(p.botones, Prompter::BotonesOk);
    }
}

// The next number is the stored counter plus one, raised further while that name is taken. The
// counter is written back with a leading blank, which is part of the expected text.
void TestTarifas::nuevoNombreTramo_data()
{
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("ultimo");

    QTest::newRow("after the sample band")
        << QStringList { "t1", "0;86400;2;180000", "UltimoTramo", "1" } << "t2"
        << " 2";
    // The highest band left is t4, but the counter still says 5, so the next is t6 and the name of
    // the deleted band is not reused.
    QTest::newRow("t5 deleted: t6") << QStringList { "t1", "0;100;1;1", "t4", "100;86400;1;1", "UltimoTramo",
        " 5" } << "t6"
                                    << " 6";
    // Without a counter, 1 + 1 gives t2, which is free even though t3 exists. Existing names are
    // not searched for the highest number.
    QTest::newRow("absent counts as 1") << QStringList { "t3", "0;86400;1;1" } << "t2"
                                        << " 2";
    // 1 + 1 gives t2, then t2 and t3 are found in use, so the result is t4 and the counter jumps
    // from 1 to 4.
    QTest::newRow("names in use are skipped")
        << QStringList { "t1", "0;10;1;1", "t2", "10;20;1;1", "t3", "20;86400;1;1", "UltimoTramo", "1" }
        << "t4"
        << " 4";
    QTest::newRow("not a number counts as 1") << QStringList { "UltimoTramo", "x" } << "t2"
                                              << " 2";
}

void TestTarifas::nuevoNombreTramo()
{
    QFETCH(QStringList, valores);
    QFETCH(QString, nombre);
    QFETCH(QString, ultimo);
    // An empty write still creates the key, without which GrabaTramo and NuevoNombreTramo would
    // refuse the path.
    m->escribe(Lav, {});
    for (int i = 0; i < valores.size(); i += 2)
        QVERIFY(m->tarifas.GrabaTramo(Lav, valores[i], valores[i + 1]));

    // Asking for a name already moves the counter, so two requests in a row give different names
    // even if no band is written in between.
    QCOMPARE(m->tarifas.NuevoNombreTramo(Lav), nombre);
    QCOMPARE(m->lee(Lav, "UltimoTramo"), ultimo);
    QCOMPARE(m->nombresValores(Lav).count(nombre), 0); // the caller writes the band
}

void TestTarifas::grabaYBorraTramo()
{
    Tarifas &t = m->tarifas;
    QVERIFY(t.CreaTarifa(Normal));
    // The new tariff has t1 and counter 1, so this returns t2 and stores 2. That stored 2 is why
    // the name after the deletion is t3.
    const QString nuevo = t.NuevoNombreTramo(Lav);
    QVERIFY(t.GrabaTramo(Lav, nuevo, "28800;86400;1;240000;0;65280"));
    QVERIFY(t.BorraTramo(Lav, nuevo));
    QVERIFY(!t.BorraTramo(Lav, nuevo));
    // A deleted band's number is not handed out again.
    QCOMPARE(t.NuevoNombreTramo(Lav), QStringLiteral("t3"));

    // UltimoTramo shares the key with the bands but is left out of the list.
    QCOMPARE(t.LeeTextosTramos(Lav), (QList<QPair<QString, QString>> { { "t1", "0;86400;2;180000" } }));
    QString texto;
    QVERIFY(t.LeeTramo(Lav, "t1", texto));
    QCOMPARE(texto, QStringLiteral("0;86400;2;180000"));

    // Nothing is written below a day type or tariff that does not exist.
    const QString falta = Tarifas::RutaDiaTarifa("Nada", "LAV");
    QVERIFY(!t.GrabaTramo(falta, "t1", "0;86400;1;1"));
    QCOMPARE(t.NuevoNombreTramo(falta), QString());
    QVERIFY(!t.ExisteTarifa("Nada"));
}

// Saving an edited band moves its neighbours to meet it: the end of the one before becomes its
// start, and the start of the one after becomes its end. An empty text means there is no such
// neighbour.
void TestTarifas::ajustaVecinos_data()
{
    QTest::addColumn<QString>("editado");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("siguiente");
    QTest::addColumn<QString>("anteriorDespues");
    QTest::addColumn<QString>("siguienteDespues");

    // The band before ended at 28800, leaving a gap, and is stretched to 32400. The band after
    // began at 72000, overlapping, and is cut to start at 75600. Steps, cycle and colours stay as
    // they were.
    QTest::newRow("both, colours kept") << "32400;75600;1;180000;0;65280"
                                        << "0;28800;2;180000;255;16711680"
                                        << "72000;86400;1;240000"
                                        << "0;32400;2;180000;255;16711680"
                                        << "75600;86400;1;240000";
    QTest::newRow("no band after") << "72000;86400;1;180000"
                                   << "28800;86400;1;240000"
                                   << ""
                                   << "28800;72000;1;240000"
                                   << "";
    QTest::newRow("no band before") << "0;36000;1;180000"
                                    << ""
                                    << "28800;86400;1;1"
                                    << ""
                                    << "36000;86400;1;1";
    // The neighbour has only a start. The end is added as a second field and nothing is filled in
    // after it, so "0" becomes "0;3600".
    QTest::newRow("short neighbour text") << "3600;7200;1;1"
                                          << "0"
                                          << ""
                                          << "0;3600"
                                          << "";
}

void TestTarifas::ajustaVecinos()
{
    QFETCH(QString, editado);
    QFETCH(QString, anterior);
    QFETCH(QString, siguiente);
    // Changes both neighbour texts in place, which is why the originals are compared afterwards
    // with the "Despues" columns.
    AjustaTramosVecinos(editado, anterior, siguiente);
    QTEST(anterior, "anteriorDespues");
    QTEST(siguiente, "siguienteDespues");
}

// Days count from Monday as 1 to Sunday as 7. A holiday counts as 7 whatever its weekday, so it
// takes the Sunday bands.
void TestTarifas::diasTarifa_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("dia");
    QTest::addColumn<QString>("codigo");

    QTest::newRow("Monday") << QDate(2026, 1, 5) << 1 << "LAV";
    QTest::newRow("Friday") << QDate(2026, 1, 9) << 5 << "LAV";
    QTest::newRow("Saturday") << QDate(2026, 1, 10) << 6 << "SAB";
    QTest::newRow("Sunday") << QDate(2026, 1, 11) << 7 << "DOM";
    QTest::newRow("holiday on a Wednesday") << QDate(2026, 1, 7) << 7 << "DOM";
    QTest::newRow("holiday on a Saturday") << QDate(2026, 1, 17) << 7 << "DOM";
}

void TestTarifas::diasTarifa()
{
    QFETCH(QDate, fecha);
    QFETCH(int, dia);
    QFETCH(QString, codigo);
    // Both holidays are set for every row, so the ordinary dates also show that a holiday affects
    // only its own day.
    m->tarifas.LeeFestivos(
        QString::number(NumeroDia(QDate(2026, 1, 7))) + ';' + QString::number(NumeroDia(QDate(2026, 1, 17))));
    QCOMPARE(m->tarifas.DiaTarifaDe(fecha), dia);
    QCOMPARE(CodigoDia(dia), codigo);
    const QString etiqueta = EtiquetaDia(codigo);
    QVERIFY(!etiqueta.isEmpty());
    QCOMPARE(CodigoDeEtiqueta(etiqueta), codigo);
}

// DiaTarifaHoy works out the day type once per date and keeps it until the clock shows another
// date, so marking a holiday does not change the tariff in the middle of that day.
void TestTarifas::diaTarifaHoyRecuerdaLaFecha()
{
    QCOMPARE(EtiquetaDia("SAB"), QStringLiteral("Sábados"));
    QCOMPARE(CodigoDeEtiqueta("Domingos y Festivos"), QStringLiteral("DOM"));
    QCOMPARE(CodigoDia(0), QString());
    // Codes are matched with their exact letter case, unlike tariff names; an unknown code or
    // label gives an empty text.
    QCOMPARE(EtiquetaDia("lav"), QString());
    QCOMPARE(CodigoDeEtiqueta("Lunes"), QString());

    m->clock.setNow(QDateTime(QDate(2026, 1, 7), QTime(9, 0))); // Wednesday
    QCOMPARE(m->tarifas.DiaTarifaHoy(), 3);
    // Marking today keeps today's day type until the date changes.
    m->tarifas.CambiaFestivo(NumeroDia(QDate(2026, 1, 7)));
    m->clock.setNow(QDateTime(QDate(2026, 1, 7), QTime(23, 59, 59)));
    QCOMPARE(m->tarifas.DiaTarifaHoy(), 3);
    m->clock.setNow(QDateTime(QDate(2026, 1, 8), QTime(0, 0)));
    QCOMPARE(m->tarifas.DiaTarifaHoy(), 4);
    // Going back to the 7th is also a change of date, since the 8th was the last one remembered.
    // The day is worked out again and now gives 7 for the holiday instead of 3.
    m->clock.setNow(QDateTime(QDate(2026, 1, 7), QTime(0, 0)));
    QCOMPARE(m->tarifas.DiaTarifaHoy(), 7);
}

// The almacen column is the text the list is turned back into: sorted, without repeats and without
// a trailing separator.
void TestTarifas::leeFestivos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<qint32>>("lista");
    QTest::addColumn<QString>("almacen");

    // A single blank is how an empty list is saved in the store, so it must read as no holidays.
    QTest::newRow("one blank") << " " << QList<qint32> {} << "";
    QTest::newRow("empty") << "" << QList<qint32> {} << "";
    QTest::newRow("1 January 1997") << "35431" << QList<qint32> { 35431 } << "35431";
    QTest::newRow("two") << "35431;35436" << QList<qint32> { 35431, 35436 } << "35431;35436";
    // An empty field stops the reading, so 35436 is lost. A field that is not a number is only
    // skipped, as the last row shows.
    QTest::newRow("empty field ends the list") << "35431;;35436" << QList<qint32> { 35431 } << "35431";
    QTest::newRow("trailing separator") << "35431;35436;" << QList<qint32> { 35431, 35436 } << "35431;35436";
    QTest::newRow("unsorted, repeated, zero")
        << "35436;0;35431;35436" << QList<qint32> { 35431, 35436 } << "35431;35436";
    // 99999999999 does not fit in 32 bits and 1.5 is not a whole day, so both are dropped like
    // "abc".
    QTest::newRow("not numbers skipped") << "abc;35431;99999999999;1.5" << QList<qint32> { 35431 } << "35431";
}

void TestTarifas::leeFestivos()
{
    QFETCH(QString, texto);
    QFETCH(QList<qint32>, lista);
    QFETCH(QString, almacen);
    m->tarifas.LeeFestivos(texto);
    QCOMPARE(m->tarifas.Festivos(), lista);
    QCOMPARE(m->tarifas.FestivosATexto(), almacen);
    // Reading also rewrites the settings text in its normal form, so record and list agree at
    // once.
    QCOMPARE(m->config.DiasFestivos, almacen);
}

// CambiaFestivo adds a day that is absent and removes one that is present. The list must stay
// sorted through both, because days are looked up by bisection.
void TestTarifas::cambiaFestivoMantieneElOrden()
{
    Tarifas &t = m->tarifas;
    QCOMPARE(NumeroDia(QDate(1997, 1, 1)), 35431);
    QCOMPARE(FechaDeNumero(35431), QDate(1997, 1, 1));

    for (qint32 d : { 35436, 35431, 35600, 35500 })
        t.CambiaFestivo(d);
    QCOMPARE(t.Festivos(), (QList<qint32> { 35431, 35436, 35500, 35600 }));

    // After a removal the list still bisects: another date of the year is
    // found and toggled off.
    t.CambiaFestivo(35436);
    QVERIFY(!t.EsFestivo(35436));
    QVERIFY(t.EsFestivo(35600));
    t.CambiaFestivo(35600);
    QVERIFY(!t.EsFestivo(35600));
    t.CambiaFestivo(35440);
    QCOMPARE(t.Festivos(), (QList<qint32> { 35431, 35440, 35500 }));
    QCOMPARE(m->config.DiasFestivos, QStringLiteral("35431;35440;35500"));

    // 0 is not a valid day number, so the call leaves the three holidays alone.
    t.CambiaFestivo(0);
    QCOMPARE(t.Festivos().size(), 3);
    for (qint32 d : { 35431, 35440, 35500 })
        t.CambiaFestivo(d);
    QVERIFY(t.Festivos().isEmpty());
    QCOMPARE(m->config.DiasFestivos, QString());
}

// FactorIVA is derived: rate / 100 + 1 when tax is added, so 16 gives 1.16, and 1 when it is not.
// Each change of rate or switch must recompute it.
void TestTarifas::factorIVA()
{
    Configuracion &c = m->config;
    c.IVA = 16;
    c.AñadirIVA = true;
    m->tarifas.CargaTarifas();
    QCOMPARE(c.FactorIVA, 1.16f);
    m->tarifas.CambiaIVA(7);
    QCOMPARE(c.FactorIVA, 1.07f);
    QVERIFY(c.AñadirIVA);
    m->tarifas.CambiaAñadirIVA(false);
    QCOMPARE(c.FactorIVA, 1.0f);
    // The rate is stored even while tax is off. The factor stays at 1 until the switch goes back
    // on and then becomes 1.33.
    m->tarifas.CambiaIVA(33);
    QCOMPARE(c.FactorIVA, 1.0f);
    m->tarifas.CambiaAñadirIVA(true);
    QCOMPARE(c.FactorIVA, 1.33f);
    m->tarifas.CambiaPrecioPaso(0.35f);
    QCOMPARE(c.PrecioPaso, 0.35f);
}

void TestTarifas::cambiosSoloPorLaPuerta()
{
    // The tariffs change the settings only through the door they were
    // given, and only when a value changes.
    Configuracion c;
    int pasadas = 0;
    bool abierta = true;
    // The lambda stands in for the owner of the settings: it counts each attempt and applies it
    // only while abierta is true. It captures c, pasadas and abierta by reference, so they are
    // declared before t and outlive it.
    Tarifas t(
        m->store, c,
        [&](const std::function<void(Configuracion &)> &cambio) {
            ++pasadas;
            if (abierta)
                cambio(c);
        },
        m->clock, m->prompter);
    // Defaults already in normal form need no change, so even the load must not go through the
    // door.
    t.CargaTarifas();
    t.CambiaIVA(c.IVA);
    t.CambiaAñadirIVA(c.AñadirIVA);
    t.CambiaPrecioPaso(c.PrecioPaso);
    t.CambiaFestivo(0);
    t.LeeFestivos(QStringLiteral(" "));
    QCOMPARE(pasadas, 0);

    // A door that lets nothing through leaves the record and the list as they were.
    abierta = false;
    // The attempt is counted but not applied, so t may not assume that a change it asked for took
    // place.
    t.CambiaIVA(7);
    t.CambiaFestivo(35431);
    QCOMPARE(pasadas, 2);
    QCOMPARE(c.IVA, 16.0f);
    QVERIFY(!t.EsFestivo(35431));
    QVERIFY(c.DiasFestivos.isEmpty());

    abierta = true;
    t.CambiaFestivo(35431);
    QCOMPARE(pasadas, 3);
    QVERIFY(t.EsFestivo(35431));
    // The trailing separator is dropped while reading, and "35431" equals the text already held,
    // so there is nothing to change.
    t.LeeFestivos(QStringLiteral("35431;"));
    QCOMPARE(pasadas, 3);

    // A text set by anyone else is followed by the list at once, and the
    // load puts it in the stored form.
    c.DiasFestivos = QStringLiteral("35436;abc;35431");
    QCOMPARE(t.Festivos(), (QList<qint32> { 35431, 35436 }));
    QCOMPARE(t.DiaTarifaDe(FechaDeNumero(35436)), 7);
    // The tariff handed out for pricing also carries the holidays of the current text, before any
    // reload.
    QCOMPARE(t.TarifaParaCalculo(Normal).Festivos, (QList<qint32> { 35431, 35436 }));
    t.CargaTarifas();
    QCOMPARE(pasadas, 4);
    QCOMPARE(c.DiasFestivos, QStringLiteral("35431;35436"));
}

// Numbers are stored with the decimal separator of the locale in force when saving, so each row
// gives the exact text expected in the store.
void TestTarifas::grabarYCargarAjustes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("iva");
    QTest::addColumn<float>("precio");
    QTest::addColumn<bool>("añadir");
    QTest::addColumn<QList<qint32>>("festivos");
    QTest::addColumn<QString>("ivaAlmacenado");
    QTest::addColumn<QString>("precioAlmacenado");
    QTest::addColumn<QString>("festivosAlmacenados");

    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Spanish") << es << 16.0f << 5.7f << true << QList<qint32> { 35431, 46029 } << "16"
                             << "5,7"
                             << "35431;46029";
    // With no holidays the stored value is a single blank, not an empty text.
    QTest::newRow("English, no tax added") << en << 7.5f << 0.35f << false << QList<qint32> {} << "7.5"
                                           << "0.35"
                                           << " ";
    // Floats must be written in their short form: 0.1f as "0,1", without the extra digits that
    // widening it to double would bring out.
    QTest::newRow("small fractions") << es << 0.1f << 12.345f << true << QList<qint32> { 1 } << "0,1"
                                     << "12,345"
                                     << "1";
}

void TestTarifas::grabarYCargarAjustes()
{
    QFETCH(QLocale, locale);
    QFETCH(float, iva);
    QFETCH(float, precio);
    QFETCH(bool, añadir);
    QFETCH(QList<qint32>, festivos);
    QLocale::setDefault(locale);
    const QSize pantalla(28800, 16200);

    // The start-up's load fills the record; the tariffs take their part.
    {
        Configuracion &c = m->config;
        // The settings have to be loaded before CargaTarifas, which works on the values already in
        // the record.
        QVERIFY(CargaAjustes(c, m->store, m->prompter, pantalla));
        m->tarifas.CargaTarifas();
        m->tarifas.CambiaIVA(iva);
        m->tarifas.CambiaPrecioPaso(precio);
        m->tarifas.CambiaAñadirIVA(añadir);
        // Each call toggles a day. The list starts empty and the days in a row are distinct, so
        // every call adds one.
        for (qint32 d : festivos)
            m->tarifas.CambiaFestivo(d);
        // The tariffs write their own values through the first hook, into the key that
        // GrabaConfiguracion hands it; the second hook is left empty.
        QVERIFY(GrabaConfiguracion(c, m->store,
            GanchosGrabacion { [&](KeyValueStore::Key k) { return m->tarifas.GrabaDatosTarifas(k); }, {} }));
    }
    QTEST(m->lee("Tarifas", "IVA"), "ivaAlmacenado");
    QTEST(m->lee("Tarifas", "PrecioPaso"), "precioAlmacenado");
    QTEST(m->lee("Tarifas", "DiasFestivos"), "festivosAlmacenados");
    // True is stored as -1 and false as 0.
    QCOMPARE(m->lee("Tarifas", "AñadirIVA"), añadir ? QStringLiteral("-1") : QStringLiteral("0"));

    // A fresh world loads what was saved, whatever locale wrote it.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // A second record and a second Tarifas over the same store, so the values compared below can
    // only come from what was saved.
    Configuracion c2;
    Tarifas t2(m->store, c2, CambioDirecto(c2), m->clock, m->prompter);
    QVERIFY(CargaAjustes(c2, m->store, m->prompter, pantalla));
    t2.CargaTarifas();
    // The English row stored "7.5", which is read here under Spanish, where the point separates
    // thousands. It must still come back as 7.5 and not as 75.
    QCOMPARE(c2.IVA, iva);
    QCOMPARE(c2.PrecioPaso, precio);
    QCOMPARE(c2.AñadirIVA, añadir);
    QCOMPARE(c2.FactorIVA, añadir ? iva / 100.0f + 1.0f : 1.0f);
    QCOMPARE(t2.Festivos(), festivos);
}

void TestTarifas::grabarAntesDeCargarFestivos()
{
    // A save that runs before the holiday list was parsed keeps the holidays.
    m->escribe("Tarifas", { { "DiasFestivos", "35431;35436" } });
    // Fills the record, including the holiday text, but CargaTarifas is left out on purpose: that
    // is the state an early save would find.
    QVERIFY(CargaAjustes(m->config, m->store, m->prompter, QSize(28800, 16200)));
    KeyValueStore::Key tarifas = 0;
    QVERIFY(m->store.AbreClave(m->config.ClaveRaiz, "Tarifas", tarifas));
    // Called directly with a key opened by the test, which also closes it. The holidays written
    // must come from the text in the record, since nothing has asked for the list yet.
    m->tarifas.GrabaDatosTarifas(tarifas);
    m->store.CierraClave(tarifas);
    QCOMPARE(m->lee("Tarifas", "DiasFestivos"), QStringLiteral("35431;35436"));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestTarifas)
#include "tst_tarifas.moc"
