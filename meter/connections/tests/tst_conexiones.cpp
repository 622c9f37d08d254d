/*
 * Tests the connections register on a temporary store: creating, saving, loading, listing,
 * selecting and deleting records, and turning dates and amounts into text and back. A test that
 * needs a store builds its own MundoRegistro, so nothing stored passes from one test to the next;
 * what they share is the default locale, set to Spanish before each. Raw text is written and read
 * beside the register, which pins the stored form as well as the loaded one. The boxes shown are
 * checked in the scripted prompter, and the requests to the application in the recorded actions.
 */
#include "mundoregistro.h"

#include "base/sistema.h"
#include "connections/filasconexiones.h"

#include <QFile>
#include <QLocale>

namespace {

// The two locales disagree on the decimal sign (12,34 against 12.34) and on the order of a date
// (14/3/2026 against 3/14/2026).
const QLocale Espanol(QLocale::Spanish, QLocale::Spain);
const QLocale Ingles(QLocale::English, QLocale::UnitedStates);

/// A record as a call would leave it in memory.
Conexion Completa(const QString &nombre, quint8 tipo)
{
    // The figures differ from those of a newly created record, so a field that is not saved or not
    // loaded shows up in a comparison.
    Conexion r;
    r.Nombre = nombre;
    r.TipoConexion = tipo;
    // The kinds up to TipoHoy are the totals and the placeholder, which hold no tariff.
    r.Tarifa = tipo > TipoHoy ? QStringLiteral("Normal") : QString();
    // A single blank is how the register stores a number that is empty.
    r.NumeroTelefono = tipo == TipoVoz ? QStringLiteral("912345678") : QStringLiteral(" ");
    // 3600 + 23 * 60 + 45, that is 1:23:45.
    r.TiempoAcumulado = 5025;
    r.NumeroLlamadas = 7;
    r.Gasto = 1234.56f;
    r.FicheroLog = tipo == TipoHoy ? QString() : QStringLiteral("/home/u/Logs/casa.LOG");
    r.PeriodoDuracion = PeriodoSemana;
    r.NumeroPeriodos = 2;
    // Midnight, because a saved PeriodoInicio keeps only the day: a time here would be lost and
    // the round trip would not compare equal.
    r.PeriodoInicio = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    r.UltimaConexion = QDateTime(QDate(2026, 3, 13), QTime(21, 5, 9));
    return r;
}

/// The general date text as written under \a locale.
QString TextoFechaGeneralEn(const QLocale &locale, const QDateTime &momento)
{
    // A default-built QLocale is a copy of the current default, so it must be taken before
    // setDefault replaces it.
    const QLocale antes;
    QLocale::setDefault(locale);
    const QString texto = TextoFechaGeneral(momento);
    QLocale::setDefault(antes);
    return texto;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each test with the _data slot of
// the same name, calling the test once for each row.
class TestConexiones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and before each data row, so a test may change the default locale and
    // leave it changed.
    void init() { QLocale::setDefault(Espanol); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void cargaPorDefecto();
    void valorQueNoConvierte_data();
    void valorQueNoConvierte();
    void nombreSinRegistro_data();
    void nombreSinRegistro();
    void tarifaBorrada();
    void ningunaTarifa_data();
    void ningunaTarifa();
    void salidaAlListar();
    void grabaConexion();
    void grabaSinSubclave();
    void idaYVuelta_data();
    void idaYVuelta();
    void formasDeFecha_data();
    void formasDeFecha();
    void numeroDeFecha_data();
    void numeroDeFecha();
    void periodoInicioEnDosFormas();
    void creaConexion_data();
    void creaConexion();
    void conexionUltima_data();
    void conexionUltima();
    void cargaInicio();
    void conLaCargaDeAjustes();
    void borraConexionDejaElLog();
    void grabaTotales();
    void listaConexiones();
    void seleccionaConexion();
    void conectaConexion_data();
    void conectaConexion();
};

void TestConexiones::cargaPorDefecto()
{
    // Without TipoConexion the record is a placeholder: neither the number
    // nor the tariff is read, and nothing is asked about the tariff.
    MundoRegistro m;
    // Written beside the register, as CreaConexion would have stored a TipoConexion. The tariff
    // named does not exist, so reading it would bring up a box.
    m.Escribe("Vieja", { { "Tarifa", "Borrada" }, { "NumeroTelefono", "555" } });
    // Starts full of other values: the checks below then show that the load replaces every field
    // and leaves nothing of the earlier record.
    Conexion r = Completa(QStringLiteral("Otra"), TipoVoz);
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Vieja"), r));
    QCOMPARE(r.Nombre, QStringLiteral("Vieja"));
    QCOMPARE(r.TipoConexion, quint8(TipoNueva));
    QCOMPARE(r.Tarifa, QString());
    QCOMPARE(r.NumeroTelefono, QString());
    QCOMPARE(r.FicheroLog, QString());
    QCOMPARE(r.Gasto, 0.0f);
    QCOMPARE(r.NumeroLlamadas, qint16(0));
    QCOMPARE(r.TiempoAcumulado, 0);
    // Without a stored date both moments are the clock's present time, hour included.
    QCOMPARE(r.UltimaConexion, m.clock.now());
    QCOMPARE(r.PeriodoInicio, m.clock.now());
    // A missing value loads as 1, whereas a record made by CreaConexion holds a 2 here.
    QCOMPARE(r.PeriodoDuracion, quint8(1));
    QCOMPARE(r.NumeroPeriodos, qint16(1));
    QVERIFY(m.prompter.preguntas.isEmpty());
}

void TestConexiones::valorQueNoConvierte_data()
{
    // Each row names a value and a text that must count as no value at all. The rows past a limit
    // go beyond what the field holds: 256 for a byte that ends at 255, 40000 for 16 bits that end
    // at 32767, 2147483648 for 32 bits that end at 2147483647, and 1e39 for a float that ends near
    // 3.4e38.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Gasto not a number") << "Gasto" << "doce";
    QTest::newRow("Gasto empty") << "Gasto" << "";
    QTest::newRow("Gasto past a float") << "Gasto" << "1e39";
    QTest::newRow("NumeroLlamadas past 16 bits") << "NumeroLlamadas" << "40000";
    // In Spanish this reads as one and a half: a number, but not a whole one, and it is refused
    // instead of being rounded.
    QTest::newRow("NumeroLlamadas with decimals") << "NumeroLlamadas" << "1,5";
    QTest::newRow("TipoConexion past a byte") << "TipoConexion" << "256";
    QTest::newRow("TiempoAcumulado not a number") << "TiempoAcumulado" << "1h";
    QTest::newRow("TiempoAcumulado past 32 bits") << "TiempoAcumulado" << "2147483648";
    QTest::newRow("UltimaConexion not a day") << "UltimaConexion" << "31/02/2026";
    QTest::newRow("PeriodoInicio 31 February") << "PeriodoInicio" << "2099/02/31";
    QTest::newRow("PeriodoInicio a word") << "PeriodoInicio" << "ayer";
    QTest::newRow("PeriodoDuracion negative") << "PeriodoDuracion" << "-1";
    QTest::newRow("NumeroPeriodos past 16 bits") << "NumeroPeriodos" << "2147483648";
    QTest::newRow("NumeroPeriodos a word") << "NumeroPeriodos" << "muchos";
}

// Loads the record twice, first with the value deleted and then with the bad text in its place,
// and asks for the same result. The defaults therefore need not be repeated here for each field.
void TestConexiones::valorQueNoConvierte()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    Conexion casa = Completa(QStringLiteral("Casa"), TipoBBS);
    QVERIFY(m.registro.CreaConexion(casa.Nombre, TipoBBS));
    QVERIFY(m.registro.GrabaConexion(casa));
    // What the record loads as without the value: every other value as
    // stored, that one at its default.
    m.BorraValor(casa.Nombre, valor);
    Conexion sinValor;
    QVERIFY(m.registro.CargaConexion(casa.Nombre, sinValor));
    // The byte arrays made by toUtf8 live until the end of this statement, so the pointers stay
    // good during the call.
    m.Escribe("Casa", { { valor.toUtf8().constData(), texto.toUtf8().constData() } });

    // Another name and kind beforehand, so that anything left over from the earlier contents makes
    // the comparison fail.
    Conexion r = Completa(QStringLiteral("Antes"), TipoRAS);
    QVERIFY(m.registro.CargaConexion(casa.Nombre, r));
    QCOMPARE(r, sinValor);
    QCOMPARE(r.Nombre, casa.Nombre);
    // For its own row the count falls back to 0; in the other rows it must still be the 7 that was
    // saved, as one bad value does not spoil its neighbours.
    QCOMPARE(r.NumeroLlamadas, valor == QLatin1String("NumeroLlamadas") ? qint16(0) : casa.NumeroLlamadas);
    QCOMPARE(r.FicheroLog, casa.FicheroLog);
    // This holds for the TipoConexion row too: the kind falls back to the placeholder, whose
    // tariff is not read.
    QVERIFY(m.prompter.preguntas.isEmpty());

    // It is still listed, with its figures; only a kind that does not read
    // leaves a record with none to list it by.
    const InfoSistema sistema { PlataformaLinux, 6.1f, true, true };
    const QList<FilaConexion> filas = FilasConexiones(m.registro, sistema, {});
    const auto fila = std::find_if(filas.begin(), filas.end(), [](const FilaConexion &f) { return f.clave == "Casa"; });
    // Both sides are flags: the row must be found for every value but TipoConexion, and must be
    // absent for that one.
    QCOMPARE(fila != filas.end(), valor != QLatin1String("TipoConexion"));
    if (fila != filas.end())
        QCOMPARE(fila->registro, r);
}

void TestConexiones::nombreSinRegistro_data()
{
    // The backslash separates keys, so the last name would reach a key inside another connection,
    // and the empty one the key that holds them all.
    QTest::addColumn<QString>("nombre");
    QTest::newRow("missing") << "Nada";
    QTest::newRow("empty: the key itself") << "";
    QTest::newRow("a path to another key") << "Casa\\Sub";
}

void TestConexiones::nombreSinRegistro()
{
    QFETCH(QString, nombre);
    MundoRegistro m;
    // Both keys get a value that a record could have. If a name were joined to the path without a
    // check, the load would find something there and succeed.
    m.EscribeEnConexiones(QStringLiteral("Gasto"), QStringLiteral("5"));
    m.Escribe("Casa\\Sub", { { "Gasto", "5" } });
    // Counted after the set-up has written its keys, so that only the calls under test could
    // change the number.
    const int antes = m.registro.CuentaConexiones();

    Conexion r = Completa(QStringLiteral("Antes"), TipoBBS);
    const Conexion copia = r;
    QVERIFY(!m.registro.CargaConexion(nombre, r));
    // A load that fails must leave the caller's record as it was.
    QCOMPARE(r, copia);
    QVERIFY(!m.registro.ExisteConexion(nombre));
    r.Nombre = nombre;
    QVERIFY(!m.registro.GrabaConexion(r));
    QVERIFY(!m.registro.BorraConexion(nombre));
    // Nada is a valid name that merely has no record, so creating it would succeed; the other two
    // must be refused.
    if (!NombreConexionValido(nombre))
        QVERIFY(!m.registro.CreaConexion(nombre, TipoBBS));
    QCOMPARE(m.registro.CuentaConexiones(), antes);
    // The inner key is still there with its value: neither the save nor the deletion got through
    // to it.
    QCOMPARE(m.Valor(QStringLiteral("Casa\\Sub"), QStringLiteral("Gasto")), QStringLiteral("5"));
}

void TestConexiones::tarifaBorrada()
{
    MundoRegistro m;
    // Punta is created first and yet Normal is the one taken below, so the order of creation does
    // not decide which tariff replaces a lost one.
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Punta")));
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    Conexion casa = Completa(QStringLiteral("Casa"), TipoBBS);
    // No tariff has this name. The save stores it without objecting; the check is made on loading.
    casa.Tarifa = QStringLiteral("Vieja");
    QVERIFY(m.registro.CreaConexion(casa.Nombre, TipoBBS));
    QVERIFY(m.registro.GrabaConexion(casa));

    Conexion r;
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), r));
    QCOMPARE(m.prompter.preguntas.size(), 1);
    const Prompter::Mensaje &aviso = m.prompter.preguntas.first();
    QCOMPARE(aviso.texto,
        QStringLiteral("La Tarifa Vieja de la conexión Casa no existe.\nSe usará la tarifa Normal"));
    QCOMPARE(aviso.icono, Prompter::IconoExclamacion);
    QCOMPARE(aviso.botones, Prompter::BotonesOk);
    QCOMPARE(r.Tarifa, QStringLiteral("Normal"));
    // The load also writes the new tariff to the store, which is why the second load further down
    // asks nothing more.
    QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("Tarifa")), QStringLiteral("Normal"));
    // The rest of the record went back as it was.
    casa.Tarifa = r.Tarifa;
    QCOMPARE(r, casa);

    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), r));
    QCOMPARE(m.prompter.preguntas.size(), 1);
}

void TestConexiones::ningunaTarifa_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::newRow("OK creates the sample") << true;
    QTest::newRow("Cancel ends the program") << false;
}

// CreaConexion leaves the tariff empty and the store has none to offer, so the load must ask. The
// answer decides both its result and whether anything is written.
void TestConexiones::ningunaTarifa()
{
    QFETCH(bool, acepta);
    MundoRegistro m;
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoRAS));
    m.prompter.respuestas = { acepta ? Prompter::Ok : Prompter::Cancel };

    Conexion r = Completa(QStringLiteral("Antes"), TipoBBS);
    const Conexion antes = r;
    QCOMPARE(m.registro.CargaConexion(QStringLiteral("Casa"), r), acepta);
    // A single box: once the sample has been created it is taken without a second warning about
    // the record's empty tariff.
    QCOMPARE(m.prompter.textos(),
        QStringList { QStringLiteral("No existe ninguna tarifa.\nSe va a crear una tarifa de ejemplo.") });
    QCOMPARE(m.prompter.preguntas.first().botones, Prompter::BotonesOkCancel);
    QCOMPARE(m.prompter.preguntas.first().icono, Prompter::IconoExclamacion);
    if (acepta) {
        QVERIFY(m.acciones.pedidas.isEmpty());
        QVERIFY(m.tarifas.ExisteTarifa(QStringLiteral("TarifaEjemplo")));
        QCOMPARE(r.Tarifa, QStringLiteral("TarifaEjemplo"));
        QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("Tarifa")), QStringLiteral("TarifaEjemplo"));
    } else {
        // The register does not end the program itself. It emits salidaPedida, which the fixture
        // records under this name.
        QCOMPARE(m.acciones.pedidas, QStringList { QStringLiteral("SalidaPrograma") });
        // Refusing leaves the caller's record untouched, as with a name that has no record.
        QCOMPARE(r, antes);
        QVERIFY(m.tarifas.PrimeraTarifa().isEmpty());
    }
}

void TestConexiones::salidaAlListar()
{
    // Cancel on "no tariff" ends the program: the rest of the list is not
    // loaded, so no further box asks again and no sample tariff appears.
    MundoRegistro m;
    for (const char *nombre : { "Alfa", "Beta", "Gamma" })
        QVERIFY(m.registro.CreaConexion(QString::fromUtf8(nombre), TipoBBS));
    m.prompter.respuestas = { Prompter::Cancel };

    m.registro.ListaConexiones();
    QCOMPARE(m.prompter.preguntas.size(), 1);
    QCOMPARE(m.acciones.pedidas, QStringList { QStringLiteral("SalidaPrograma") });
    QVERIFY(m.tarifas.PrimeraTarifa().isEmpty());

    // Nor does a record loaded while the program is ending.
    Conexion r;
    // Fails without asking again: once the end has been requested, the register remembers it for
    // later loads.
    QVERIFY(!m.registro.CargaConexion(QStringLiteral("Beta"), r));
    QCOMPARE(m.prompter.preguntas.size(), 1);
    QVERIFY(m.tarifas.PrimeraTarifa().isEmpty());
}

void TestConexiones::grabaConexion()
{
    MundoRegistro m;
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoVoz));
    Conexion r = Completa(QStringLiteral("Casa"), TipoVoz);
    // An empty number is stored as one blank, and GrabaConexion makes that change in the caller's
    // record too, as the check on r shows.
    r.NumeroTelefono.clear();
    r.Gasto = 12.34f;
    QVERIFY(m.registro.GrabaConexion(r));
    QCOMPARE(r.NumeroTelefono, QStringLiteral(" "));

    // The amount and UltimaConexion follow the current locale, here a decimal comma and the day
    // first without leading zeros. PeriodoInicio has a fixed form, year first, and no time.
    const QList<std::pair<const char *, QString>> esperados = {
        { "FicheroLog", "/home/u/Logs/casa.LOG" },
        { "Gasto", "12,34" },
        { "NumeroLlamadas", "7" },
        { "NumeroTelefono", " " },
        { "TiempoAcumulado", "5025" },
        { "TipoConexion", "6" },
        { "Tarifa", "Normal" },
        { "UltimaConexion", "13/3/2026 21:05:09" },
        { "PeriodoInicio", "2026/03/02" },
        { "PeriodoDuracion", "3" },
        { "NumeroPeriodos", "2" },
    };
    for (const auto &[valor, texto] : esperados)
        QCOMPARE(m.Valor(QStringLiteral("Casa"), QString::fromUtf8(valor)), texto);

    // The today record never writes a log file, and a midnight date has no time.
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Hoy"), TipoHoy));
    Conexion hoy = Completa(QStringLiteral("Hoy"), TipoHoy);
    hoy.FicheroLog = QStringLiteral("/tmp/no.LOG");
    hoy.UltimaConexion = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    QVERIFY(m.registro.GrabaConexion(hoy));
    QCOMPARE(m.Valor(QStringLiteral("Hoy"), QStringLiteral("FicheroLog")), QString(""));
    QCOMPARE(m.Valor(QStringLiteral("Hoy"), QStringLiteral("UltimaConexion")), QStringLiteral("14/3/2026"));
}

// Saving never creates a record. A connection deleted while a copy of it is still in memory
// therefore does not come back with the next save.
void TestConexiones::grabaSinSubclave()
{
    MundoRegistro m;
    Conexion r = Completa(QStringLiteral("Nueva"), TipoBBS);
    QVERIFY(!m.registro.GrabaConexion(r));
    QVERIFY(!m.registro.ExisteConexion(QStringLiteral("Nueva")));
    QCOMPARE(m.registro.CuentaConexiones(), 0);
}

void TestConexiones::idaYVuelta_data()
{
    QTest::addColumn<QLocale>("escribe");
    QTest::addColumn<QLocale>("lee");
    QTest::addColumn<int>("tipo");
    QTest::newRow("Spanish") << Espanol << Espanol << int(TipoBBS);
    QTest::newRow("English") << Ingles << Ingles << int(TipoVoz);
    // The Spanish decimal comma must not be taken for an English thousands mark, and 13/3/2026
    // must still be 13 March. That works because no month 13 exists: a day of 12 or less would
    // read either way, so the day in Completa has to stay above 12.
    QTest::newRow("written in Spanish, read in English") << Espanol << Ingles << int(TipoRAS);
    QTest::newRow("written in English, read in Spanish") << Ingles << Espanol << int(TipoPeriodo);
    QTest::newRow("today record") << Espanol << Espanol << int(TipoHoy);
}

void TestConexiones::idaYVuelta()
{
    QFETCH(QLocale, escribe);
    QFETCH(QLocale, lee);
    QFETCH(int, tipo);
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), quint8(tipo)));
    Conexion r = Completa(QStringLiteral("Casa"), quint8(tipo));
    // Only the default locale changes between the save and the load; the register is not told of
    // it in any other way.
    QLocale::setDefault(escribe);
    QVERIFY(m.registro.GrabaConexion(r));
    QLocale::setDefault(lee);
    Conexion leido;
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), leido));
    if (tipo <= TipoHoy)
        r.Tarifa.clear();
    // Completa puts a blank here, but only a voice connection keeps a number, so the others load
    // with an empty one.
    if (tipo != TipoVoz)
        r.NumeroTelefono.clear();
    QCOMPARE(leido, r);
    QVERIFY(m.prompter.preguntas.isEmpty());
}

void TestConexiones::formasDeFecha_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDateTime>("momento");

    const QDateTime dia(QDate(2026, 3, 14), QTime(0, 0));
    const QDateTime hora(QDate(2026, 3, 14), QTime(18, 25, 40));
    // A null moment marks the texts that must be refused.
    const QDateTime nulo;
    QTest::newRow("dd-mmm-yy") << Espanol << "14-mar-26" << dia;
    QTest::newRow("dd-mmm-yy, English month in Spain") << Espanol << "14-Mar-26" << dia;
    QTest::newRow("dd-mmm-yy in English") << Ingles << "14-Mar-26" << dia;
    // Two-digit years fall in two centuries: 97 is 1997, while 26 in the rows above is 2026.
    QTest::newRow("dd-mmm-yy, last century")
        << Espanol << "02-ene-97" << QDateTime(QDate(1997, 1, 2), QTime(0, 0));
    QTest::newRow("yyyy/mm/dd") << Espanol << "2026/03/14" << dia;
    QTest::newRow("yyyy/mm/dd in English") << Ingles << "2026/03/14" << dia;
    QTest::newRow("general date") << Espanol << "14/03/2026" << dia;
    QTest::newRow("general date and time") << Espanol << "14/03/2026 18:25:40" << hora;
    QTest::newRow("two-digit year") << Espanol << "14/3/26" << dia;
    QTest::newRow("English general date and time") << Ingles << "3/14/2026 18:25:40" << hora;
    QTest::newRow("English with AM/PM") << Ingles << "3/14/2026 6:25:40 PM" << hora;
    // Month first would make this month 14, so the text is read day first instead of being
    // refused.
    QTest::newRow("Spanish text read in English") << Ingles << "14/03/2026 18:25:40" << hora;
    QTest::newRow("ISO") << Espanol << "2026-03-14" << dia;
    QTest::newRow("German order") << Espanol << "14.03.2026" << dia;
    // Blanks at the ends are ignored.
    QTest::newRow("blanks around") << Espanol << "  2026/03/14 " << dia;
    // The text comes from the program's own writer under that locale, so the row asks that it can
    // read back what it writes. With blanks inside the date, the first blank does not mark where
    // the time begins.
    QTest::newRow("a locale whose dates hold blanks")
        << QLocale::c() << TextoFechaGeneralEn(QLocale::c(), hora) << hora;
    QTest::newRow("empty") << Espanol << "" << nulo;
    QTest::newRow("words") << Espanol << "ayer" << nulo;
    QTest::newRow("30 February") << Espanol << "30/02/2026" << nulo;
    QTest::newRow("month 13") << Espanol << "2026/13/01" << nulo;
    QTest::newRow("hour 25") << Espanol << "14/03/2026 25:00:00" << nulo;
    // The date alone would be valid, but what follows it is not a time, and the whole text is
    // refused.
    QTest::newRow("trailing words") << Espanol << "14/03/2026 y algo" << nulo;
}

void TestConexiones::formasDeFecha()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, texto);
    QFETCH(QDateTime, momento);
    QLocale::setDefault(locale);
    // Starts at a known date, because a text that is refused must leave the variable as it was.
    QDateTime leido = Conexion::FechaCero();
    QCOMPARE(LeeFechaHora(texto, leido), momento.isValid());
    QCOMPARE(leido, momento.isValid() ? momento : Conexion::FechaCero());
}

void TestConexiones::numeroDeFecha_data()
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day:
    // 0.864583 of 24 hours is 20.75 hours, or 20:45.
    QTest::addColumn<double>("numero");
    QTest::addColumn<QDateTime>("momento");
    QTest::newRow("day zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("1 January 1997") << 35431.0 << QDateTime(QDate(1997, 1, 1), QTime(0, 0));
    QTest::newRow("a quarter to nine in the evening")
        << 46095.864583333336 << QDateTime(QDate(2026, 3, 14), QTime(20, 45));
    // The whole part goes back one day, to 29 December, and the fraction still counts forward from
    // midnight, to noon. Plain subtraction of a day and a half would give noon of the 28th.
    QTest::newRow("before day zero") << -1.5 << QDateTime(QDate(1899, 12, 29), QTime(12, 0));
}

void TestConexiones::numeroDeFecha()
{
    QFETCH(double, numero);
    QFETCH(QDateTime, momento);
    QCOMPARE(FechaHoraDeNumero(numero), momento);
    // QCOMPARE allows doubles a tiny relative difference, so the fraction for 20:45 need not agree
    // to the last bit.
    QCOMPARE(NumeroFechaHora(momento), numero);
}

void TestConexiones::periodoInicioEnDosFormas()
{
    // A new record stores "dd-mmm-yy", a saved one "yyyy/mm/dd": both are the same day.
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("PeriodoInicio")), QStringLiteral("14-mar-26"));
    Conexion nueva;
    // The new record has no tariff, so this load also gives it Normal and shows a box, which this
    // test does not check.
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), nueva));
    QVERIFY(m.registro.GrabaConexion(nueva));
    QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("PeriodoInicio")), QStringLiteral("2026/03/14"));
    Conexion grabada;
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), grabada));
    // The clock stands at 18:25:40, but the stored text has only the day, so the period begins at
    // midnight.
    QCOMPARE(nueva.PeriodoInicio, QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    QCOMPARE(grabada.PeriodoInicio, nueva.PeriodoInicio);
}

void TestConexiones::creaConexion_data()
{
    // The totals have neither a number nor a tariff, and of the other two kinds only voice has a
    // number.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("conNumero");
    QTest::addColumn<bool>("conTarifa");
    QTest::newRow("period total") << int(TipoPeriodo) << false << false;
    QTest::newRow("today total") << int(TipoHoy) << false << false;
    QTest::newRow("BBS") << int(TipoBBS) << false << true;
    QTest::newRow("voice") << int(TipoVoz) << true << true;
}

void TestConexiones::creaConexion()
{
    QFETCH(int, tipo);
    QFETCH(bool, conNumero);
    QFETCH(bool, conTarifa);
    MundoRegistro m;
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), quint8(tipo)));
    const auto valor
        = [&m](const char *nombre) { return m.Valor(QStringLiteral("Casa"), QString::fromUtf8(nombre)); };
    QCOMPARE(valor("FicheroLog"), QString(""));
    QCOMPARE(valor("Gasto"), QStringLiteral("0"));
    QCOMPARE(valor("NumeroLlamadas"), QStringLiteral("0"));
    // Valor returns a null string for a missing value. Comparing with an empty string would not
    // tell the two apart, so isNull is asked.
    QCOMPARE(valor("NumeroTelefono").isNull(), !conNumero);
    QCOMPARE(valor("TiempoAcumulado"), QStringLiteral("0"));
    QCOMPARE(valor("TipoConexion"), QString::number(tipo));
    QCOMPARE(valor("Tarifa").isNull(), !conTarifa);
    QCOMPARE(valor("UltimaConexion"), QStringLiteral("14/3/2026 18:25:40"));
    QCOMPARE(valor("PeriodoInicio"), QStringLiteral("14-mar-26"));
    // The number is stored with a blank in front and has to read as 2 all the same; cargaInicio
    // checks that it does. A later save writes it without the blank.
    QCOMPARE(valor("PeriodoDuracion"), QStringLiteral(" 2"));
    QCOMPARE(valor("NumeroPeriodos"), QStringLiteral(" 1"));
}

void TestConexiones::conexionUltima_data()
{
    // A null string in the first two columns means that the value is not in the store. The name
    // and the flag go together: if either value is missing, or the flag does not read, the result
    // is an empty name and false.
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QString>("guardar");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("flag");
    QTest::newRow("both, true") << "Casa"
                                << "-1"
                                << "Casa" << true;
    QTest::newRow("both, false") << "Casa"
                                 << "0"
                                 << "Casa" << false;
    QTest::newRow("the word for true") << "Casa"
                                       << "Verdadero"
                                       << "Casa" << true;
    QTest::newRow("English word") << "Casa"
                                  << "False"
                                  << "Casa" << false;
    QTest::newRow("no GuardarContraseñas") << "Casa" << QString() << "" << false;
    QTest::newRow("GuardarContraseñas not a flag") << "Casa"
                                                   << "quizá"
                                                   << "" << false;
    QTest::newRow("no ConexionUltima") << QString() << "-1"
                                       << "" << false;
}

void TestConexiones::conexionUltima()
{
    QFETCH(QString, ultima);
    QFETCH(QString, guardar);
    QFETCH(QString, nombre);
    QFETCH(bool, flag);
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    if (!ultima.isNull())
        m.EscribeEnConexiones(QStringLiteral("ConexionUltima"), ultima);
    // A new store comes with GuardarContraseñas = "0"; the rows without it
    // stand for a store made before that.
    if (guardar.isNull())
        m.BorraDeConexiones(QStringLiteral("GuardarContraseñas"));
    else
        m.EscribeEnConexiones(QStringLiteral("GuardarContraseñas"), guardar);

    // The call returns the name and sets GuardarContraseñas as it goes, so the flag is checked
    // after it.
    QCOMPARE(m.registro.LeeConexionUltima(), nombre);
    QCOMPARE(m.registro.GuardarContraseñas, flag);

    // At start-up the connection named is the current one, or none is.
    m.registro.CargaInicio();
    QCOMPARE(m.registro.ConexionActual.Nombre, nombre);
    // Loading the current connection also selects its tariff. Casa was created without one and
    // takes Normal on the way.
    QCOMPARE(m.tramos.TarifaActual(), nombre.isEmpty() ? QString() : QStringLiteral("Normal"));

    // The settings save writes the current name back.
    m.registro.ConexionActual.Nombre = QStringLiteral("Trabajo");
    // No record is called Trabajo: the name is written as it stands, with no check that it exists.
    m.registro.GrabaConexionUltima();
    KeyValueStore::Key k = 0;
    QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones"), k));
    QString texto;
    QVERIFY(m.store.LeeTexto(k, QStringLiteral("ConexionUltima"), texto, QString()));
    QCOMPARE(texto, QStringLiteral("Trabajo"));
    m.store.CierraClave(k);
}

void TestConexiones::cargaInicio()
{
    MundoRegistro m;
    QCOMPARE(m.registro.CuentaConexiones(), 0);
    m.registro.CargaInicio();
    // Only the two totals: the start-up then offers the wizard.
    QCOMPARE(m.registro.CuentaConexiones(), 2);
    QCOMPARE(m.registro.TotalPeriodo.Nombre, QStringLiteral("Telvora"));
    QCOMPARE(m.registro.TotalPeriodo.TipoConexion, quint8(TipoPeriodo));
    QCOMPARE(m.registro.TotalHoy.Nombre, QStringLiteral("Hoy"));
    QCOMPARE(m.registro.TotalHoy.TipoConexion, quint8(TipoHoy));
    for (const Conexion *r : { &m.registro.TotalPeriodo, &m.registro.TotalHoy }) {
        QCOMPARE(r->PeriodoDuracion, quint8(PeriodoMes));
        QCOMPARE(r->NumeroPeriodos, qint16(1));
        // The day comes from the clock and the time is dropped, as for any record just created.
        QCOMPARE(r->PeriodoInicio, QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
        QCOMPARE(r->Gasto, 0.0f);
    }
    QVERIFY(m.registro.ConexionActual.Nombre.isEmpty());

    // A later start loads what is there and creates nothing over it; a
    // totals record lost by hand is made again.
    m.registro.TotalPeriodo.Gasto = 9.5f;
    QVERIFY(m.registro.GrabaConexion(m.registro.TotalPeriodo));
    // One total is changed and saved and the other deleted, so a single start has to load the
    // first and create the second.
    QVERIFY(m.registro.BorraConexion(QStringLiteral("Hoy")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    m.registro.CargaInicio();
    QCOMPARE(m.registro.TotalPeriodo.Gasto, 9.5f);
    QCOMPARE(m.registro.TotalHoy.Nombre, QStringLiteral("Hoy"));
    // Telvora, the Hoy made again, and Casa.
    QCOMPARE(m.registro.CuentaConexiones(), 3);
}

void TestConexiones::conLaCargaDeAjustes()
{
    // The register's start-up and ConexionUltima ride on the settings load and save.
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    m.EscribeEnConexiones(QStringLiteral("ConexionUltima"), QStringLiteral("Casa"));
    m.EscribeEnConexiones(QStringLiteral("GuardarContraseñas"), QStringLiteral("0"));

    // The start-up's order: the settings, the tariffs, the records.
    QVERIFY(CargaAjustes(m.config, m.store, m.prompter, QSize(20000, 15000)));
    // The tariffs come before the records, since loading a record looks up its tariff.
    m.tarifas.CargaTarifas();
    m.registro.CargaInicio();
    QVERIFY(m.registro.CuentaConexiones() >= 3);
    QCOMPARE(m.registro.ConexionActual.Nombre, QStringLiteral("Casa"));
    QCOMPARE(m.registro.TotalPeriodo.Nombre, QStringLiteral("Telvora"));
    QCOMPARE(m.registro.TotalHoy.Nombre, QStringLiteral("Hoy"));

    m.registro.ConexionActual.Nombre.clear();
    GanchosGrabacion ganchos;
    // The settings save passes its own open key to the hook, and the register writes the name
    // there.
    ganchos.ConexionUltima = [&m](KeyValueStore::Key k) { return m.registro.GrabaConexionUltima(k); };
    QVERIFY(GrabaConfiguracion(m.config, m.store, ganchos));
    QCOMPARE(m.registro.LeeConexionUltima(), QString(""));
}

// Deleting a connection removes its record only: the log file named in it stays on disk. A real
// file is made, as the path alone would prove nothing.
void TestConexiones::borraConexionDejaElLog()
{
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    const QString ruta = m.dir.filePath(QStringLiteral("casa.LOG"));
    QFile log(ruta);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("x");
    log.close();
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    Conexion r = Completa(QStringLiteral("Casa"), TipoBBS);
    r.FicheroLog = ruta;
    QVERIFY(m.registro.GrabaConexion(r));

    QVERIFY(m.registro.BorraConexion(QStringLiteral("Casa")));
    QVERIFY(!m.registro.ExisteConexion(QStringLiteral("Casa")));
    QVERIFY(QFile::exists(ruta));

    // The same name made again starts from nothing.
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    Conexion otra;
    QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), otra));
    QCOMPARE(otra.FicheroLog, QString());
    QCOMPARE(otra.Gasto, 0.0f);
    QCOMPARE(otra.NumeroLlamadas, qint16(0));
    QCOMPARE(otra.TiempoAcumulado, 0);
}

void TestConexiones::grabaTotales()
{
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    m.registro.CargaInicio();
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    // Makes Casa the current connection, which GrabaTotales saves together with the two totals.
    QVERIFY(m.registro.SeleccionaConexion(QStringLiteral("Casa")));
    m.registro.ConexionActual.Gasto = 1.5f;
    m.registro.TotalPeriodo.Gasto = 2.5f;
    m.registro.TotalHoy.Gasto = 3.5f;
    QVERIFY(m.registro.GrabaTotales());
    QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("Gasto")), QStringLiteral("1,5"));
    QCOMPARE(m.Valor(QStringLiteral("Telvora"), QStringLiteral("Gasto")), QStringLiteral("2,5"));
    QCOMPARE(m.Valor(QStringLiteral("Hoy"), QStringLiteral("Gasto")), QStringLiteral("3,5"));

    // Money summed step by step is written as a float prints, with seven
    // significant digits (not "13,750001"), and both forms read back.
    m.registro.ConexionActual.Gasto = 0;
    // 25 * 0.55 = 13.75, but 0.55 has no exact float, so the sum drifts a little in its last
    // digits.
    for (int paso = 0; paso < 25; ++paso)
        m.registro.ConexionActual.Gasto += 0.55f;
    QVERIFY(m.registro.GrabaTotales());
    QCOMPARE(m.Valor(QStringLiteral("Casa"), QStringLiteral("Gasto")), QStringLiteral("13,75"));
    // The last two texts have a dot while the locale is Spanish. It must count as the decimal
    // sign: 13.750001 is not to become thirteen million.
    for (const char *guardado : { "13,75", "13.750001", "22.749996" }) {
        m.Escribe("Casa", { { "Gasto", guardado } });
        Conexion leida;
        QVERIFY(m.registro.CargaConexion(QStringLiteral("Casa"), leida));
        QCOMPARE(leida.Gasto, QString::fromLatin1(guardado).startsWith(u'2') ? 22.75f : 13.75f);
    }

    // A connection deleted during the call is not written back, and the
    // two totals still are.
    QVERIFY(m.registro.BorraConexion(QStringLiteral("Casa")));
    m.registro.TotalPeriodo.Gasto = 4.0f;
    m.registro.TotalHoy.Gasto = 5.0f;
    // False says that one of the three was not saved, not that nothing was: the totals checked
    // below have their new amounts.
    QVERIFY(!m.registro.GrabaTotales());
    QVERIFY(!m.registro.ExisteConexion(QStringLiteral("Casa")));
    QCOMPARE(m.Valor(QStringLiteral("Telvora"), QStringLiteral("Gasto")), QStringLiteral("4"));
    QCOMPARE(m.Valor(QStringLiteral("Hoy"), QStringLiteral("Gasto")), QStringLiteral("5"));
}

void TestConexiones::listaConexiones()
{
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    m.registro.CargaInicio();
    QVERIFY(m.registro.CreaConexion(QStringLiteral("zeta"), TipoBBS));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Alfa"), TipoRAS));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Rota"), TipoFax));
    // Only the amount is spoilt; the kind stored by CreaConexion still reads, which keeps the
    // record in the list.
    m.Escribe("Rota", { { "Gasto", "mucho" } });

    const QList<Conexion> lista = m.registro.ListaConexiones();
    QStringList nombres;
    for (const Conexion &r : lista)
        nombres << r.Nombre;
    // The list goes by name and not by creation: zeta was created before Alfa and comes last. The
    // two totals are in it as well.
    QCOMPARE(nombres, (QStringList { "Alfa", "Hoy", "Rota", "Telvora", "zeta" }));
    // The three new connections had no tariff: each took the first one.
    QCOMPARE(lista.at(0).Tarifa, QStringLiteral("Normal"));
    QCOMPARE(lista.at(4).Tarifa, QStringLiteral("Normal"));
    // One box for each connection created without a tariff; the two totals ask nothing.
    QCOMPARE(m.prompter.preguntas.size(), 3);
    // The record with an amount that does not read loads all the same.
    QCOMPARE(lista.at(2).TipoConexion, quint8(TipoFax));
    QCOMPARE(lista.at(2).Gasto, 0.0f);
    QCOMPARE(lista.at(2).Tarifa, QStringLiteral("Normal"));
    QCOMPARE(lista.at(3).TipoConexion, quint8(TipoPeriodo));
}

void TestConexiones::seleccionaConexion()
{
    MundoRegistro m;
    QVERIFY(m.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(m.registro.CreaConexion(QStringLiteral("Casa"), TipoBBS));
    QVERIFY(m.registro.SeleccionaConexion(QStringLiteral("Casa")));
    QCOMPARE(m.registro.ConexionActual.Nombre, QStringLiteral("Casa"));
    QCOMPARE(m.tramos.TarifaActual(), QStringLiteral("Normal"));
    // The test sets no band of its own, so this figure comes from the tariff as CreaTarifa makes
    // it.
    QCOMPARE(m.tramos.TramoActual().PasosIniciales, qint16(2));

    const Conexion antes = m.registro.ConexionActual;
    QVERIFY(!m.registro.SeleccionaConexion(QStringLiteral("Nada")));
    // A name without a record leaves the current connection in place instead of emptying it.
    QCOMPARE(m.registro.ConexionActual, antes);
}

void TestConexiones::conectaConexion_data()
{
    // The second column holds the names of the actions the register must ask for, in order. A
    // total or a placeholder cannot be called, so its list is empty.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("pedidas");
    QTest::newRow("dial-up") << int(TipoRAS) << QStringList { "MarcaConexionRAS" };
    QTest::newRow("BBS") << int(TipoBBS) << QStringList { "IniciaControlLlamada" };
    QTest::newRow("fax") << int(TipoFax) << QStringList { "IniciaControlLlamada" };
    QTest::newRow("voice") << int(TipoVoz) << QStringList { "AbreMarcador" };
    QTest::newRow("period total") << int(TipoPeriodo) << QStringList {};
    QTest::newRow("placeholder") << int(TipoNueva) << QStringList {};
}

void TestConexiones::conectaConexion()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, pedidas);
    MundoRegistro m;
    // The record exists only in memory and the store has no Casa: the kind of the current
    // connection is enough to choose the action.
    m.registro.ConexionActual = Completa(QStringLiteral("Casa"), quint8(tipo));
    m.registro.ConectaConexion();
    QCOMPARE(m.acciones.pedidas, pedidas);
}

// Runs on a QCoreApplication, so the tests need no display. The include below brings in the moc
// output, which a Q_OBJECT class declared in a .cpp file needs.
QTEST_GUILESS_MAIN(TestConexiones)
#include "tst_conexiones.moc"
