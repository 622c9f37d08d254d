/*
 * Checks the text helpers of base/formato.h: times, numbers, dates, fields of a delimited text,
 * blanks, sorting and folders. Many tests come in pairs, a _data slot that fills a table and a
 * slot of the same name that Qt Test runs once for each row, fetching the columns by name. The
 * helpers that depend on language take no locale argument, so a test picks one through
 * QLocale::setDefault(), which the whole process shares. init() puts Spanish back before each run,
 * so a row may leave another default behind. A few tests feed a formatter's output to its reader
 * and expect the starting value again.
 */
#include "base/formato.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <functional>

class TestFormato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void formatosDeTiempo_data();
    void formatosDeTiempo();
    void memoriaDeUnaEntrada();
    void leeTiempo_data();
    void leeTiempo();
    void tiempoFormateadoSeLeeDeNuevo();
    void horaMinutoASegundos();
    void formatoNumero_data();
    void formatoNumero();
    void alineaYDosCifras();
    void leeEnteroYCifras_data();
    void leeEnteroYCifras();
    void fechaCorta_data();
    void fechaCorta();
    void leeFechaCorta_data();
    void leeFechaCorta();
    void fechaCortaSeLeeEnOtroIdioma();
    void sondeaLocale_data();
    void sondeaLocale();
    void campoN_data();
    void campoN();
    void limpiezaYReemplazo();
    void ordenaTextos();
    void carpetasYSiNo();
};

namespace {

// Named locales keep the expected texts independent of the language of the machine that runs the
// tests.
const QLocale espanol(QLocale::Spanish, QLocale::Spain);
const QLocale ingles(QLocale::English, QLocale::UnitedStates);

using Formateador = std::function<QString(qint64)>;

// Turns the "funcion" column into the function to call, since a table row holds a name more
// readably than a pointer. The last return takes every name not listed above it: "HoraMinuto" gets
// there, and so would a misspelled name, so a new formatter needs its own branch.
Formateador formateador(const QString &nombre)
{
    if (nombre == u"Reloj")
        return FormatoReloj;
    if (nombre == u"SigPaso")
        return FormatoSigPaso;
    if (nombre == u"Milisegundos")
        return FormatoMilisegundos;
    if (nombre == u"Tiempo")
        return FormatoTiempo;
    if (nombre == u"HorasLog")
        return FormatoHorasLog;
    return FormatoHoraMinuto;
}

// Seconds in a span, with no range check on the parts, so hms(25, 1, 1) is a valid 90061. The
// result is qint64, which leaves room for the rows that multiply it by 1000.
constexpr qint64 hms(qint64 h, qint64 m, qint64 s)
{
    return h * 3600 + m * 60 + s;
}

} // namespace

// Qt Test calls this before each test function and before each row of a table. Resetting here
// rather than at the end of a test matters because a failed QCOMPARE returns at once and would
// skip a reset placed after it.
void TestFormato::init()
{
    QLocale::setDefault(espanol);
}

// Runs once, after the last test, when no further init() would undo the default that test left.
void TestFormato::cleanupTestCase()
{
    QLocale::setDefault(espanol);
}

void TestFormato::formatosDeTiempo_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<qint64>("argumento");
    QTest::addColumn<QString>("esperado");

    // Milliseconds.
    QTest::newRow("reloj below a second") << "Reloj" << qint64(999) << "00:00:00";
    // A negative clock reading shows as zero, unlike the formatters of seconds below, which keep
    // the sign.
    QTest::newRow("reloj negative") << "Reloj" << qint64(-5000) << "00:00:00";
    // 3723999 ms is one millisecond short of 01:02:04; the fraction is cut, not rounded.
    QTest::newRow("reloj 1:02:03") << "Reloj" << hms(1, 2, 3) * 1000 + 999 << "01:02:03";
    // Hours are padded to two digits but not limited to two.
    QTest::newRow("reloj 100 hours") << "Reloj" << hms(100, 0, 0) * 1000 << "100:00:00";
    QTest::newRow("sigpaso drops hours") << "SigPaso" << hms(1, 2, 3) * 1000 << "02:03";
    QTest::newRow("sigpaso zero") << "SigPaso" << qint64(0) << "00:00";
    QTest::newRow("sigpaso 59.999 s") << "SigPaso" << qint64(59999) << "00:59";
    QTest::newRow("milisegundos 734") << "Milisegundos" << qint64(734) << "00:00:00,734";
    // The milliseconds are padded to three digits, so 4 ms reads ",004" and cannot be taken for
    // 400.
    QTest::newRow("milisegundos full") << "Milisegundos" << hms(1, 2, 3) * 1000 + 4 << "01:02:03,004";
    QTest::newRow("milisegundos 100 hours") << "Milisegundos" << hms(100, 0, 0) * 1000 + 1 << "100:00:00,001";
    // Seconds.
    QTest::newRow("tiempo zero") << "Tiempo" << qint64(0) << "00:00:00";
    // 90061 seconds are one day, one hour, one minute and one second; the day goes into the hours
    // as 24 more.
    QTest::newRow("tiempo folds days") << "Tiempo" << hms(25, 1, 1) << "25:01:01";
    QTest::newRow("tiempo 100 hours") << "Tiempo" << hms(100, 0, 59) << "100:00:59";
    // HorasLog right-aligns the hours in five characters, which keeps columns straight: three
    // blanks and "00", or one blank and "1000".
    QTest::newRow("horaslog zero keeps the width") << "HorasLog" << qint64(0) << "   00:00:00";
    QTest::newRow("horaslog 1:02:03") << "HorasLog" << hms(1, 2, 3) << "   01:02:03";
    QTest::newRow("horaslog 1000 hours") << "HorasLog" << hms(1000, 0, 0) << " 1000:00:00";
    // The sign goes in front and the parts are taken from the magnitude: 61 seconds are 1 minute
    // and 1 second.
    QTest::newRow("tiempo negative") << "Tiempo" << qint64(-61) << "-00:01:01";
    // The sign counts towards the five characters, so two blanks are left instead of three.
    QTest::newRow("horaslog negative") << "HorasLog" << -hms(1, 2, 3) << "  -01:02:03";
    // Hours wider than the column push the text out instead of being cut, since losing a digit
    // would change the value.
    QTest::newRow("horaslog wider than 5") << "HorasLog" << hms(123456, 7, 8) << "123456:07:08";
    QTest::newRow("horaminuto zero") << "HoraMinuto" << qint64(0) << "00:00";
    // The 59 seconds are dropped, not rounded up to 08:31.
    QTest::newRow("horaminuto 08:30") << "HoraMinuto" << hms(8, 30, 59) << "08:30";
    // The end of the day stays 24:00 and does not wrap to 00:00, which would read as its start.
    QTest::newRow("horaminuto midnight end") << "HoraMinuto" << hms(24, 0, 0) << "24:00";
}

void TestFormato::formatosDeTiempo()
{
    QFETCH(QString, funcion);
    QFETCH(qint64, argumento);
    QFETCH(QString, esperado);
    QCOMPARE(formateador(funcion)(argumento), esperado);
}

void TestFormato::memoriaDeUnaEntrada()
{
    // Same argument twice, another one, then the first again: each formatter
    // keeps its own memo, so calls to one never leak into another.
    QCOMPARE(FormatoReloj(5000), QStringLiteral("00:00:05"));
    // 5000 is milliseconds to FormatoReloj and seconds to FormatoTiempo: 3600 + 23 * 60 + 20. A
    // memo shared by both would answer "00:00:05" here.
    QCOMPARE(FormatoTiempo(5000), QStringLiteral("01:23:20"));
    QCOMPARE(FormatoReloj(5000), QStringLiteral("00:00:05"));
    QCOMPARE(FormatoReloj(6500), QStringLiteral("00:00:06"));
    // The argument FormatoReloj has just seen, so a text remembered for the wrong function would
    // show its hours.
    QCOMPARE(FormatoSigPaso(6500), QStringLiteral("00:06"));
    QCOMPARE(FormatoReloj(5000), QStringLiteral("00:00:05"));
    QCOMPARE(FormatoTiempo(5000), QStringLiteral("01:23:20"));
    QCOMPARE(FormatoTiempo(5), QStringLiteral("00:00:05"));
}

// In the "segundos" column -1 means that the text is refused. The accepted shapes are one or two
// digits, m:ss, mm:ss and hours of any tested width followed by :mm:ss.
void TestFormato::leeTiempo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("segundos");

    QTest::newRow("seconds") << "45" << qint64(45);
    QTest::newRow("one digit") << "7" << qint64(7);
    QTest::newRow("plain seconds 59") << "59" << qint64(59);
    QTest::newRow("m:ss") << "2:05" << qint64(125);
    QTest::newRow("mm:ss") << "12:34" << qint64(754);
    QTest::newRow("h:mm:ss") << "1:00:00" << qint64(3600);
    QTest::newRow("1:30:00") << "1:30:00" << qint64(5400);
    QTest::newRow("more than 99 hours") << "100:00:01" << qint64(360001);
    // The blanks that FormatoHorasLog puts in front must not stop the reading.
    QTest::newRow("log header hours") << "   01:02:03" << hms(1, 2, 3);
    // From here on a field of 60 or more is refused in seconds and in minutes, and also when the
    // seconds stand alone. Nothing is carried over: "90" is not read as 1:30.
    QTest::newRow("seconds 60") << "1:60" << qint64(-1);
    QTest::newRow("plain seconds 60") << "60" << qint64(-1);
    QTest::newRow("plain seconds 90") << "90" << qint64(-1);
    QTest::newRow("minutes 75") << "1:75:00" << qint64(-1);
    QTest::newRow("minutes 60 short") << "60:00" << qint64(-1);
    QTest::newRow("three characters") << "123" << qint64(-1);
    QTest::newRow("six characters") << "1:00:0" << qint64(-1);
    QTest::newRow("third colon") << "1:2:3:4" << qint64(-1);
    // As long as a valid "1:30:00", so the length alone does not decide; the colons must stand in
    // their places.
    QTest::newRow("misplaced colons") << "12:3:45" << qint64(-1);
    QTest::newRow("four digits, no colon") << "1234" << qint64(-1);
    // A negative time has no reading, because -1 is the value that reports a failure.
    QTest::newRow("negative hours") << "-1:00:00" << qint64(-1);
    QTest::newRow("negative seconds") << "-5" << qint64(-1);
    QTest::newRow("letters") << "ab" << qint64(-1);
    QTest::newRow("letters in minutes") << "1:x0:00" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestFormato::leeTiempo()
{
    QFETCH(QString, texto);
    QFETCH(qint64, segundos);
    QCOMPARE(LeeTiempo(texto), segundos);
    // Ties the two functions together: a text is valid exactly when LeeTiempo gives something
    // other than a negative number, zero included.
    QCOMPARE(EsTiempoValido(texto), segundos >= 0);
}

// Writing and reading must be inverse for times from zero up. The values cover both sides of an
// hour, more than a day, and hours of two, three and four digits; the log form adds leading blanks
// to them.
void TestFormato::tiempoFormateadoSeLeeDeNuevo()
{
    for (qint64 s :
        { qint64(0), qint64(59), hms(0, 59, 59), hms(25, 1, 1), hms(100, 0, 0), hms(9999, 59, 59) }) {
        QCOMPARE(LeeTiempo(FormatoTiempo(s)), s);
        QCOMPARE(LeeTiempo(FormatoHorasLog(s)), s);
    }
}

void TestFormato::horaMinutoASegundos()
{
    QCOMPARE(HoraMinutoASegundos(QStringLiteral("08:30")), int(hms(8, 30, 0)));
    // 86400, one full day, so a range that ends at midnight keeps its end after its start.
    QCOMPARE(HoraMinutoASegundos(QStringLiteral("24:00")), int(hms(24, 0, 0)));
    QCOMPARE(HoraMinutoASegundos(FormatoHoraMinuto(hms(13, 45, 0))), int(hms(13, 45, 0)));
}

// The rows fix the pattern rules: "0" forces a digit, "#" shows one only when the number has it,
// and a comma asks for groups of three wherever it stands. The pattern is written with comma and
// point in each language; the output takes the separators of the default locale.
void TestFormato::formatoNumero_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("esperado");

    // clang-format off
    const QString dinero = QStringLiteral("###,###0.00");
    const QString cuenta = QStringLiteral("###,###0");
    const QString pasos = QStringLiteral("###,###,##0");
    // Spanish groups every three digits even for four-digit numbers.
    QTest::newRow("es count millions") << espanol << 1234567.0 << cuenta << "1.234.567";
    QTest::newRow("es count thousands") << espanol << 1234.0 << cuenta << "1.234";
    QTest::newRow("es count hundreds") << espanol << 123.0 << cuenta << "123";
    QTest::newRow("es count zero") << espanol << 0.0 << cuenta << "0";
    QTest::newRow("es count negative") << espanol << -1234567.0 << cuenta << "-1.234.567";
    QTest::newRow("es money") << espanol << 1234.567 << dinero << "1.234,57";
    QTest::newRow("es money zero") << espanol << 0.0 << dinero << "0,00";
    QTest::newRow("es money below one") << espanol << 0.5 << dinero << "0,50";
    QTest::newRow("es money negative") << espanol << -1234.5 << dinero << "-1.234,50";
    // 0.125 is exact in binary, so this is a true tie. It goes away from zero to 0,13; rounding
    // half to even would give 0,12.
    QTest::newRow("es money half rounds up") << espanol << 0.125 << dinero << "0,13";
    // The float nearest to 12.345 lies slightly above it, about 12.3450003, and widening to double
    // keeps that excess.
    QTest::newRow("es money float") << espanol << double(12.345f) << dinero << "12,35";
    // The sign is judged after rounding: a value that ends as zero shows no minus.
    QTest::newRow("es money tiny negative") << espanol << -0.001 << dinero << "0,00";
    QTest::newRow("es steps") << espanol << 1234567890.0 << pasos << "1.234.567.890";
    QTest::newRow("es steps zero") << espanol << 0.0 << pasos << "0";
    QTest::newRow("es #0 zero") << espanol << 0.0 << "#0" << "0";
    QTest::newRow("es #0 rounds") << espanol << 2.5 << "#0" << "3";
    // Ties go away from zero on the negative side too, so -2.5 gives -3 and not -2.
    QTest::newRow("es #0 negative") << espanol << -2.5 << "#0" << "-3";
    QTest::newRow("es #0 no grouping") << espanol << 12345.0 << "#0" << "12345";
    // Without a "0" before the point the leading zero is left out, and the unused second "#"
    // leaves no trailing zero.
    QTest::newRow("es optional decimals") << espanol << 0.1 << ".##" << ",1";
    // With no decimals left to show, the separator goes as well, giving "3" and not "3,".
    QTest::newRow("es optional decimals none") << espanol << 3.0 << "#.##" << "3";
    QTest::newRow("es fixed decimals") << espanol << 0.5 << "#.00" << ",50";
    QTest::newRow("en count") << ingles << 1234567.0 << cuenta << "1,234,567";
    QTest::newRow("en money") << ingles << 1234.5 << dinero << "1,234.50";
    QTest::newRow("en money negative") << ingles << -0.5 << dinero << "-0.50";
    QTest::newRow("en optional decimals") << ingles << 0.1 << ".##" << ".1";
    // clang-format on
}

void TestFormato::formatoNumero()
{
    QFETCH(QLocale, locale);
    QFETCH(double, valor);
    QFETCH(QString, patron);
    QFETCH(QString, esperado);
    // FormatoNumero reads the default locale, so it must be set before the call.
    QLocale::setDefault(locale);
    QCOMPARE(FormatoNumero(valor, patron), esperado);
}

void TestFormato::alineaYDosCifras()
{
    QCOMPARE(AlineaDerecha(QStringLiteral("1,50"), 10), QStringLiteral("      1,50"));
    // Eleven characters in a width of ten come back whole: the width is a minimum.
    QCOMPARE(AlineaDerecha(QStringLiteral("12345678901"), 10), QStringLiteral("12345678901"));
    QCOMPARE(AlineaDerecha(QString(), 3), QStringLiteral("   "));
    // Padded with a blank, not with a zero.
    QCOMPARE(FormatoDosCifras(0), QStringLiteral(" 0"));
    QCOMPARE(FormatoDosCifras(5), QStringLiteral(" 5"));
    QCOMPARE(FormatoDosCifras(42), QStringLiteral("42"));
    // Only the last two digits are kept, so the result stays two characters wide.
    QCOMPARE(FormatoDosCifras(123), QStringLiteral("23"));
}

// The limits used by the test are -3 and 255, both included; 256 and -4 fall just outside them.
void TestFormato::leeEnteroYCifras_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("leido");
    QTest::addColumn<qint64>("valor"); // -7 when left as it was

    QTest::newRow("con blancos") << " 42 " << true << qint64(42);
    QTest::newRow("negativo") << "-3" << true << qint64(-3);
    QTest::newRow("en el tope") << "255" << true << qint64(255);
    QTest::newRow("pasado el tope") << "256" << false << qint64(-7);
    QTest::newRow("bajo el mínimo") << "-4" << false << qint64(-7);
    QTest::newRow("decimal") << "1,5" << false << qint64(-7);
    QTest::newRow("vacío") << "" << false << qint64(-7);
    // These Arabic-Indic digits spell 42, which a digit test based on Unicode classes would
    // accept.
    QTest::newRow("cifras árabes") << QString::fromUtf8("\u0664\u0662") << false << qint64(-7);
}

void TestFormato::leeEnteroYCifras()
{
    QFETCH(QString, texto);
    QFETCH(bool, leido);
    QFETCH(qint64, valor);
    // -7 lies outside the accepted range, so finding it afterwards proves that a refused text left
    // the variable alone.
    qint64 v = -7;
    QCOMPARE(LeeEntero(texto, -3, 255, v), leido);
    QCOMPARE(v, valor);
    // Only ASCII digits count as digits of a stored name or number.
    QVERIFY(EsCifra(u'0') && EsCifra(u'9'));
    // The slash is the character just before '0' in ASCII, which catches a lower bound that is off
    // by one.
    QVERIFY(!EsCifra(QChar(0x0664)) && !EsCifra(u'a') && !EsCifra(u'/'));
}

void TestFormato::fechaCorta_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("texto");
    // clang-format off
    QTest::newRow("es january") << espanol << QDate(1996, 1, 2) << "02-ene-96";
    QTest::newRow("es september") << espanol << QDate(2026, 9, 5) << "05-sept-26";
    QTest::newRow("en january") << ingles << QDate(1996, 1, 2) << "02-Jan-96";
    // German abbreviations end in a dot, which a stored date does not carry.
    QTest::newRow("de march") << QLocale(QLocale::German, QLocale::Germany) << QDate(2001, 10, 31) << "31-Okt-01";
    // A null date gives an empty text instead of some placeholder date.
    QTest::newRow("invalid") << espanol << QDate() << "";
    // clang-format on
}

void TestFormato::fechaCorta()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, fecha);
    QFETCH(QString, texto);
    QLocale::setDefault(locale);
    QCOMPARE(FormatoFechaCorta(fecha), texto);
}

// All rows are read with Spanish as the default, so the English one shows that its month names are
// known without switching. A null QDate means that the text is refused.
void TestFormato::leeFechaCorta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("spanish") << "02-ene-96" << QDate(1996, 1, 2);
    QTest::newRow("english") << "02-Jan-96" << QDate(1996, 1, 2);
    QTest::newRow("upper case, one-digit day, four-digit year") << "2-ENE-1996" << QDate(1996, 1, 2);
    QTest::newRow("sept") << "05-sept-26" << QDate(2026, 9, 5);
    QTest::newRow("sep") << "05-sep-26" << QDate(2026, 9, 5);
    QTest::newRow("with a dot") << "05-dic.-26" << QDate(2026, 12, 5);
    QTest::newRow("spanish august") << "15-ago-07" << QDate(2007, 8, 15);
    // The order is day, month, year also with a numeric month: 2 January, not 1 February.
    QTest::newRow("month as a number") << "02-01-96" << QDate(1996, 1, 2);
    // Two-digit years split at 30: 29 gives 2029 and 30 gives 1930.
    QTest::newRow("year 29 is this century") << "01-ene-29" << QDate(2029, 1, 1);
    QTest::newRow("year 30 is the last one") << "01-ene-30" << QDate(1930, 1, 1);
    QTest::newRow("surrounding blanks") << " 01-feb-00 " << QDate(2000, 2, 1);
    // The parts are well formed, but the calendar has no such day; it is refused, not moved into
    // March.
    QTest::newRow("no such day") << "31-feb-96" << QDate();
    QTest::newRow("no such month") << "02-foo-96" << QDate();
    QTest::newRow("month 13") << "02-13-96" << QDate();
    QTest::newRow("three-digit year") << "02-ene-996" << QDate();
    QTest::newRow("two parts") << "02-ene" << QDate();
    QTest::newRow("slashes") << "02/01/96" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestFormato::leeFechaCorta()
{
    QFETCH(QString, texto);
    QFETCH(QDate, fecha);
    QCOMPARE(LeeFechaCorta(texto), fecha);
}

void TestFormato::fechaCortaSeLeeEnOtroIdioma()
{
    // A store written under Spanish or English reads back under either, and
    // under any locale with that locale's own month names.
    const QLocale aleman(QLocale::German, QLocale::Germany);
    for (int mes = 1; mes <= 12; ++mes) {
        // Day 28 exists in all twelve months, and year 25 lies below the split at 30, so it reads
        // back as 2025.
        const QDate fecha(2025, mes, 28);
        for (const QLocale &escrito : { espanol, ingles, aleman }) {
            QLocale::setDefault(escrito);
            const QString texto = FormatoFechaCorta(fecha);
            QCOMPARE(LeeFechaCorta(texto), fecha);
            // Text written in German is read back only under German, since its own month names
            // need that locale as the default. The other two are also read with the default
            // switched to the opposite language.
            if (escrito != aleman) {
                QLocale::setDefault(escrito == espanol ? ingles : espanol);
                QCOMPARE(LeeFechaCorta(texto), fecha);
            }
        }
    }
}

// Day 2, month 1 and year 96 differ from one another, so their order in the short date tells the
// locale's order. The pattern keeps that order and the separator but has fixed widths: "2/1/96"
// gives "dd/mmm/yyyy".
void TestFormato::sondeaLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QString>("patron");
    // Short date of 2 January 1996: es_ES "2/1/96", en_US "1/2/96",
    // de_DE "02.01.96", C "2 Jan 1996".
    // clang-format off
    QTest::newRow("es_ES") << espanol << QChar(',') << QChar('/') << "dd/mmm/yyyy";
    QTest::newRow("en_US") << ingles << QChar('.') << QChar('/') << "mmm/dd/yyyy";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QChar(',') << QChar('.') << "dd.mmm.yyyy";
    QTest::newRow("C") << QLocale::c() << QChar('.') << QChar(' ') << "dd mmm yyyy";
    // clang-format on
}

void TestFormato::sondeaLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, decimal);
    QFETCH(QChar, separador);
    QFETCH(QString, patron);
    QLocale::setDefault(locale);
    const InfoLocale info = SondeaLocale();
    QCOMPARE(info.SeparadorDecimal, decimal);
    QCOMPARE(info.SeparadorFecha, separador);
    QCOMPARE(info.PatronFecha, patron);
}

// Fields count from 1. Zero, a number past the end and a field that is really empty all give "",
// so the result cannot tell them apart.
void TestFormato::campoN_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("separador");
    QTest::addColumn<QString>("campo");
    // clang-format off
    QTest::newRow("middle, trimmed") << "a; b ;c" << 2 << ";" << "b";
    QTest::newRow("first") << "a; b ;c" << 1 << ";" << "a";
    QTest::newRow("last") << "a; b ;c" << 3 << ";" << "c";
    QTest::newRow("past the end") << "a; b ;c" << 4 << ";" << "";
    QTest::newRow("zero") << "a; b ;c" << 0 << ";" << "";
    QTest::newRow("no separator is one field") << " abc " << 1 << ";" << "abc";
    QTest::newRow("no separator, second") << "abc" << 2 << ";" << "";
    QTest::newRow("empty field") << "a;;c" << 2 << ";" << "";
    QTest::newRow("longer separator") << "a||b" << 2 << "||" << "b";
    // Only spaces are trimmed from a field; LimpiaBlancos, tested below, removes tabs and line
    // ends too.
    QTest::newRow("tabs are not blanks") << "a;\tb" << 2 << ";" << "\tb";
    // clang-format on
}

void TestFormato::campoN()
{
    QFETCH(QString, texto);
    QFETCH(int, n);
    QFETCH(QString, separador);
    QFETCH(QString, campo);
    QCOMPARE(CampoN(texto, n, separador), campo);
}

void TestFormato::limpiezaYReemplazo()
{
    QCOMPARE(LimpiaBlancos(QStringLiteral(" \t\r\nabc d \n\t")), QStringLiteral("abc d"));
    QCOMPARE(LimpiaBlancos(QStringLiteral(" \t ")), QString());
    // The length 5 is needed: without it fromUtf16 would stop at the null itself and HastaNulo
    // would have nothing to cut.
    QCOMPARE(HastaNulo(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
    QCOMPARE(HastaNulo(QStringLiteral("abc")), QStringLiteral("abc"));

    // Inserted text is never scanned again, so growing replacements end.
    QCOMPARE(Reemplaza(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
        QStringLiteral("aaaaaa"));
    QCOMPARE(Reemplaza(QStringLiteral("a|1b|1"), QStringLiteral("|1"), QStringLiteral("x")),
        QStringLiteral("axbx"));
    QCOMPARE(Reemplaza(QStringLiteral("abab"), QStringLiteral("ab"), QString()), QString());
    // An empty search text would match at every position, so the text comes back unchanged.
    QCOMPARE(Reemplaza(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

void TestFormato::ordenaTextos()
{
    QStringList lista = { "d", "c", "b", "a", "e" };
    // Both positions count from 0 and are included: "c", "b", "a" at 1 to 3 are sorted, while "d"
    // and "e" stay where they are.
    OrdenaTextos(lista, 1, 3);
    QCOMPARE(lista, QStringList({ "d", "a", "b", "c", "e" }));
    // Limits outside the list are brought in to 0 and 4 instead of reading past the ends.
    OrdenaTextos(lista, -5, 99);
    QCOMPARE(lista, QStringList({ "a", "b", "c", "d", "e" }));
    QStringList vacia;
    OrdenaTextos(vacia, 0, 10);
    QVERIFY(vacia.isEmpty());
}

void TestFormato::carpetasYSiNo()
{
    QCOMPARE(BarraFinal(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    QCOMPARE(BarraFinal(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    // Trailing blanks go before the slash is added; otherwise they would become part of the
    // folder's name.
    QCOMPARE(BarraFinal(QStringLiteral("/tmp   ")), QStringLiteral("/tmp/"));
    // An empty path stays empty, because a lone slash would name the root folder.
    QCOMPARE(BarraFinal(QString()), QString());

    const QString carpeta = CarpetaSistema();
    QCOMPARE(carpeta, QCoreApplication::applicationDirPath() + u'/');
    QCOMPARE(CarpetaWindows(), carpeta);

    QCOMPARE(SiNo(0), QStringLiteral("No"));
    // Any value other than zero is a yes; both -1 and 1 are in use as true.
    QCOMPARE(SiNo(-1), QStringLiteral("Sí"));
    QCOMPARE(SiNo(1), QStringLiteral("Sí"));
}

QTEST_GUILESS_MAIN(TestFormato)
#include "tst_formato.moc"
