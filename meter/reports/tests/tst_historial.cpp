/*
 * Checks the call history from end to end: finding a log's older files, reading and merging their
 * fixed-width records, summing the calls, forecasting a period's cost, joining dial-up traffic and
 * exporting the result. Several tests feed LeeHistorial with Grupos() and compare what comes back
 * with known amounts, such as 3306, 2645 and 1322 cents for Casa in March. A change to a fixture
 * log therefore moves the expected values of several tests at once. Tests that write files do so
 * in a temporary folder, and init() sets the default locale that the expected texts depend on.
 */
#include "base/conexion.h"
#include "logs/trafico.h"
#include "reports/exportacion.h"
#include "reports/historial.h"
#include "reports/resumen.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// The fixtures lie in tests/data/ (TEST_DATA_DIR names the folder's data/).
QString Dato(const QString &nombre)
{
    // Paths are compared as text further down, so the ".." has to be resolved here. An empty name
    // gives the folder itself, which traficoUnidoYExportado() uses to list the logs.
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data/") + nombre);
}

/// The fixture store's groups: the period log, then Casa's and Módem's logs.
QList<GrupoLogs> Grupos()
{
    // The period log holds calls of both connections, so the March calls reach LeeHistorial twice,
    // once here and once from their own connection's log. The count of repeats in
    // leeLasLlamadasUnaVez() rests on that overlap.
    return { { QStringLiteral("Telvora"), FamiliaLog(Dato(QStringLiteral("telvora.LOG"))) },
        { QStringLiteral("Casa"), FamiliaLog(Dato(QStringLiteral("casa000.LOG"))) },
        { QStringLiteral("Módem"), FamiliaLog(Dato(QStringLiteral("modem.LOG"))) } };
}

// Builds an expected call from its start and duration, with times held as seconds since midnight.
// The name is read as UTF-8 because of "Módem", and the start must be written as HH:mm:ss.
LlamadaLog L(const char *con, const QDate &d, const char *ini, int dur, int pasos, qint64 cent)
{
    LlamadaLog c;
    c.Conexion = QString::fromUtf8(con);
    c.Tarifa = QStringLiteral("Normal");
    c.Fecha = d;
    c.Inicio = QTime(0, 0).secsTo(QTime::fromString(QLatin1String(ini), QStringLiteral("HH:mm:ss")));
    // A call may cross midnight, and its end then wraps to the next day's clock: 23:58:10 is
    // 86290, plus 370 is 86660, which leaves 260, or 00:04:20. Fecha stays the day the call
    // started.
    c.Fin = (c.Inicio + dur) % 86400;
    c.Duracion = dur;
    c.Pasos = pasos;
    c.Centimos = cent;
    return c;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the one it is named after. As the class is declared in a .cpp file, its moc output has to be
// included at the end.
class TestHistorial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test, as the expected texts have a decimal comma and dots between
    // thousands. Without it they would depend on the machine's own locale.
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // FamiliaLog takes the name of one log and returns the files that belong with it, oldest
    // first: the unnumbered one, then the numbered ones by number.
    void familiaDeUnLog()
    {
        // casa2.LOG lies beside them but never rolls over into casa000.LOG.
        QCOMPARE(FamiliaLog(Dato(QStringLiteral("casa000.LOG"))),
            QStringList({ Dato(QStringLiteral("casa.LOG")), Dato(QStringLiteral("casa000.LOG")) }));

        // Past periods back to the first, across a file deleted by hand and past 999.
        QTemporaryDir dir;
        // The last two names must be left out: one differs in the case of its extension, the other
        // only ends like a member of the family. The gap at 001 must not stop the search at 000.
        for (const char *n : { "bbs.log", "bbs000.log", "bbs002.log", "bbs999.log", "bbs1000.log", "bbs.LOG",
                 "xbbs000.log" }) {
            QFile f(dir.filePath(QLatin1String(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The order is numeric. Sorted as text, bbs1000.log would come before bbs999.log.
        QStringList esperada;
        for (const char *n : { "bbs.log", "bbs000.log", "bbs002.log", "bbs999.log", "bbs1000.log" })
            esperada << dir.filePath(QLatin1String(n));
        QCOMPARE(FamiliaLog(dir.filePath(QStringLiteral("bbs1000.log"))), esperada);
        // The present log may not exist yet (no call in this period).
        QCOMPARE(FamiliaLog(dir.filePath(QStringLiteral("bbs1001.log"))), esperada);
        // No name gives an empty family, not a search of the current folder.
        QVERIFY(FamiliaLog(QString()).isEmpty());
    }

    // Merging the three groups must give each call once, in order of start, whichever log it came
    // from.
    void leeLasLlamadasUnaVez()
    {
        const Historial h = LeeHistorial(Grupos());
        // The calls of the two connections interleave by date, so Módem's of 17 March stands
        // between two of Casa's. Simply appending one group to another would fail here.
        const QList<LlamadaLog> esperadas {
            L("Casa", QDate(2026, 2, 16), "10:00:00", 330, 3, 1984),
            L("Casa", QDate(2026, 2, 20), "21:00:00", 1800, 11, 7273),
            L("Casa", QDate(2026, 3, 16), "19:57:00", 600, 5, 3306),
            L("Módem", QDate(2026, 3, 17), "10:00:00", 135, 2, 1322),
            L("Casa", QDate(2026, 3, 20), "23:58:10", 370, 4, 2645),
            L("Casa", QDate(2026, 3, 21), "12:00:00", 60, 2, 1322),
        };
        QCOMPARE(h.Llamadas, esperadas);
        // The period log repeats the three March calls of Casa and Módem's.
        QCOMPARE(h.Repetidas, 4);
        // Four files from three groups, since casa000.LOG brings casa.LOG with it.
        QCOMPARE(h.Leidos.size(), 4);
        QVERIFY(h.Errores.isEmpty());

        // A torn last record and a start time with a letter O: named, not guessed.
        QCOMPARE(h.Ilegibles.size(), 2);
        QCOMPARE(h.Ilegibles.at(0).Archivo, Dato(QStringLiteral("telvora.LOG")));
        // Record numbers count from 1 and include the nine lines that precede the calls, so they
        // match the line a reader would find in the file.
        QCOMPARE(h.Ilegibles.at(0).Registro, 12);
        QCOMPARE(h.Ilegibles.at(0).Motivo, QStringLiteral("hora de inicio"));
        QCOMPARE(h.Ilegibles.at(1).Archivo, Dato(QStringLiteral("casa000.LOG")));
        QCOMPARE(h.Ilegibles.at(1).Registro, 13);
        QCOMPARE(h.Ilegibles.at(1).Motivo, QStringLiteral("registro incompleto"));

        // One connection cannot start two calls in the same second: a line
        // repeated in one log is one call, and the repeat is named.
        QTemporaryDir dir;
        QFile::copy(Dato(QStringLiteral("modem.LOG")), dir.filePath(QStringLiteral("a.LOG")));
        QFile f(dir.filePath(QStringLiteral("a.LOG")));
        QVERIFY(f.open(QIODevice::Append));
        QFile m(Dato(QStringLiteral("modem.LOG")));
        QVERIFY(m.open(QIODevice::ReadOnly));
        f.write(m.readAll().mid(9 * 81));
        // Closing writes out the buffered bytes. Without it LeeHistorial could read the copy
        // before the added line is in it.
        f.close();
        // The same call now comes three times: once in the first group and twice in the second.
        // The copy across groups is an expected overlap and counts in Repetidas; the one within a
        // single file is reported in Ilegibles.
        const Historial dos
            = LeeHistorial({ { QStringLiteral("Telvora"), { Dato(QStringLiteral("modem.LOG")) } },
                { QStringLiteral("Módem"), { dir.filePath(QStringLiteral("a.LOG")) } } });
        QCOMPARE(dos.Llamadas.size(), 1);
        QCOMPARE(dos.Repetidas, 1);
        QCOMPARE(dos.Ilegibles.size(), 1);
        QCOMPARE(dos.Ilegibles.first().Archivo, dir.filePath(QStringLiteral("a.LOG")));
        QCOMPARE(dos.Ilegibles.first().Registro, 11);
        QCOMPARE(dos.Ilegibles.first().Motivo, QStringLiteral("repite la llamada de la línea 10"));
    }

    void logDeBasuraSeResume()
    {
        // 50 MB of garbage must not give a line of messages per record: the
        // first few of each file, then how many more.
        QTemporaryDir dir;
        const QString basura = dir.filePath(QStringLiteral("basura.LOG"));
        QFile f(basura);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first nine records are passed over as heading, so 1009 lines give 1000 unreadable
        // ones. Five are named and the remaining 995 are counted in the closing message.
        for (int i = 0; i < 1009; ++i)
            f.write(QByteArray(79, char('A' + i % 26)) + "\r\n");
        f.close();
        const Historial h = LeeHistorial(
            { { QStringLiteral("Telvora"), { Dato(QStringLiteral("telvora.LOG")), basura } } });
        // The limit of 5 applies to each file, not to the whole list, so the single bad line of
        // telvora.LOG takes nothing from the garbage's share.
        const QStringList textos = TextosIlegibles(h.Ilegibles, 5);
        // The fixture's one bad line, then five of the garbage and the rest counted.
        QCOMPARE(textos.size(), 1 + 5 + 1);
        QCOMPARE(textos.at(0),
            Dato(QStringLiteral("telvora.LOG")) + QStringLiteral(", línea 12 no se cuenta: hora de inicio"));
        QVERIFY2(textos.at(1).startsWith(basura + QStringLiteral(", línea 10 no se cuenta: ")),
            qPrintable(textos.at(1)));
        QCOMPARE(textos.at(6), basura + QStringLiteral(": y 995 líneas más que no se cuentan"));
    }

    void lineasQueNoSonLlamadas_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("motivo");
        // The columns the rows below overwrite: name from 0, tariff from 12, date from 26, start
        // from 37, end from 46, duration from 55, steps from 63 and amount from 69 to 78.
        const QByteArray buena
            = "Casa        Normal        16/03/2026 19:57:00 20:07:00 00:10:00     5     33,06";
        QCOMPARE(buena.size(), 79);
        // Overwrites in place with a text of the same length, so the line keeps its 79 characters
        // and the other columns do not shift. A replacement must end by column 78, or the line
        // would grow.
        const auto cambia = [&](int col, const QByteArray &por) {
            QByteArray l = buena;
            l.replace(col, por.size(), por);
            return l;
        };
        QTest::newRow("buena") << buena << QString();
        // The log may have been written under another locale, so a point and a comma both mark the
        // decimals and give the same 3306 cents.
        QTest::newRow("punto decimal, otro locale") << cambia(69, "     33.06") << QString();
        // A duration of 100 hours needs nine characters and loses its last one in a column of
        // eight. It must be refused rather than read as some shorter time.
        QTest::newRow("más de 99 horas, cortada") << cambia(55, "100:00:0") << QStringLiteral("duración");
        QTest::newRow("día 31 de abril") << cambia(26, "31/04/2026") << QStringLiteral("fecha");
        QTest::newRow("separadores distintos") << cambia(26, "16/03-2026") << QStringLiteral("fecha");
        QTest::newRow("minuto 60") << cambia(46, "20:60:00") << QStringLiteral("hora final");
        QTest::newRow("pasos vacíos") << cambia(63, "      ") << QStringLiteral("pasos");
        QTest::newRow("pasos negativos") << cambia(63, "    -5") << QStringLiteral("pasos");
        QTest::newRow("importe sin decimales") << cambia(69, "        33") << QStringLiteral("importe");
        // The amount fills its ten columns and ends at the comma, so its decimals are lost.
        // Reading it as a round sum would hide that.
        QTest::newRow("importe cortado") << cambia(69, "1.000.000,") << QStringLiteral("importe");
        // A blank name and tariff are not what gets reported: the date is the first field to fail.
        QTest::newRow("línea en blanco") << QByteArray(79, ' ') << QStringLiteral("fecha");
        // The length is given because a plain "\0" literal would make an empty array, and the line
        // would stay unchanged.
        QTest::newRow("carácter nulo en el nombre")
            << cambia(2, QByteArray("\0", 1)) << QStringLiteral("carácter de control");
        QTest::newRow("tabulador en la tarifa") << cambia(18, "\t") << QStringLiteral("carácter de control");
    }
    void lineasQueNoSonLlamadas()
    {
        QFETCH(QByteArray, linea);
        QFETCH(QString, motivo);
        LlamadaLog c;
        QString m;
        // The parser gets a bare pointer, so it must go by the fixed width and not stop at a null
        // character. It returns true just when the reason stays empty.
        QCOMPARE(LeeLineaLlamada(linea.constData(), c, m), motivo.isEmpty());
        QCOMPARE(m, motivo);
        if (motivo.isEmpty())
            QCOMPARE(c.Centimos, 3306);
    }

    void sumasPrevisionYHoras()
    {
        const QList<LlamadaLog> todas = LeeHistorial(Grupos()).Llamadas;
        // The totals are cents, seconds, calls and steps, in that order. The seconds, for example,
        // are 330 + 1800 + 600 + 135 + 370 + 60 = 3295.
        QCOMPARE(Suma(todas), (Totales { 17852, 3295, 6, 27 }));

        // Casa's billing period runs monthly from 10 March 2026.
        Conexion casa;
        casa.PeriodoInicio = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        casa.PeriodoDuracion = PeriodoMes;
        casa.NumeroPeriodos = 1;
        const Intervalo periodo = PeriodoDe(casa, QDate(2026, 3, 21));
        QCOMPARE(periodo.Desde, QDate(2026, 3, 10));
        // Both ends of a period belong to it, so the one from 10 March closes on 9 April and has
        // 31 days.
        QCOMPARE(periodo.Hasta, QDate(2026, 4, 9));
        // A record not rolled over since: the period that holds the day.
        QCOMPARE(PeriodoDe(casa, QDate(2026, 5, 12)).Desde, QDate(2026, 5, 10));
        // Before it, the months before, from the 10th too.
        QCOMPARE(PeriodoDe(casa, QDate(2026, 2, 12)).Desde, QDate(2026, 2, 10));
        QCOMPARE(PeriodoDe(casa, QDate(2026, 2, 12)).Hasta, QDate(2026, 3, 9));
        // The 9th still belongs to the period that began on the 10th of the month before, here in
        // the previous year.
        QCOMPARE(PeriodoDe(casa, QDate(2026, 1, 9)).Desde, QDate(2025, 12, 10));

        const QList<LlamadaLog> deCasa = Filtra(todas, periodo, QStringLiteral("Casa"));
        QCOMPARE(Suma(deCasa), (Totales { 3306 + 2645 + 1322, 1030, 3, 11 }));

        // Twelve of the period's 31 days gone: 85,95 spent, 85,95 x 31 / 12 = 222,04.
        const DiasPeriodo d = PorDia(todas, periodo, QDate(2026, 3, 21));
        QCOMPARE(d.Centimos.size(), 31);
        // The index counts days from the start of the period: 6 is 16 March and 7 is the 17th.
        QCOMPARE(d.Centimos.at(6), 3306);
        QCOMPARE(d.Centimos.at(7), 1322);
        // Today counts as a day gone: the 10th to the 21st makes 12. The forecast, 8595 x 31 / 12
        // = 22203,75, is rounded to the nearest cent.
        QCOMPARE(d.DiasTranscurridos, 12);
        QCOMPARE(d.Gastado, 8595);
        QCOMPARE(d.Prevision, 22204);
        // Before the period, nothing to carry; on its last day, what was spent.
        QCOMPARE(PorDia(todas, periodo, QDate(2026, 3, 1)).Prevision, 0);
        QCOMPARE(PorDia(todas, periodo, QDate(2026, 4, 30)).Prevision, 8595);

        // Twelve calendar months ending with today's, whether or not they had calls: index 0 is
        // April 2025, 10 is February 2026 and 11 is March.
        const QList<Mes> meses = PorMes(todas, QDate(2026, 3, 21));
        QCOMPARE(meses.size(), 12);
        QCOMPARE(meses.first().Primero, QDate(2025, 4, 1));
        QCOMPARE(meses.at(10).Total.Centimos, 1984 + 7273);
        QCOMPARE(meses.at(11).Total.Centimos, 8595);

        const Horas h = PorHora(todas);
        QCOMPARE(h.Llamadas[10], 2);
        QCOMPARE(h.Centimos[10], 1984 + 1322);
        QCOMPARE(h.Centimos[21], 7273);
        // A call counts whole in the hour it started. This one ran past midnight, yet its full
        // 26,45 stay at 23.
        QCOMPARE(h.Centimos[23], 2645);

        const QList<SumaConexion> filas = PorConexion(todas);
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.at(1).Conexion, QStringLiteral("Módem"));
        QCOMPARE(filas.at(1).Total.Llamadas, 1);
    }

    /// What dial-up calls moved, noted beside the logs, joins their lines
    /// by connection and start, and shows in the totals and the exports.
    void traficoUnidoYExportado()
    {
        QTemporaryDir dir;
        // The traffic file lies in the same folder as the logs, so the test works on copies and
        // leaves the fixtures as they are.
        for (const QString &n : QDir(Dato(QString())).entryList({ QStringLiteral("*.LOG") }, QDir::Files))
            QVERIFY(QFile::copy(Dato(n), dir.filePath(n)));
        const QString fichero = FicheroTrafico(dir.path());
        QString error;
        const auto anota = [&](const char *conexion, const QDateTime &inicio, qint64 enviados, qint64 recibidos) {
            QVERIFY2(AnotaTrafico(fichero, { QString::fromUtf8(conexion), inicio, enviados, recibidos }, error),
                qPrintable(error));
        };
        // The log keeps whole seconds, so a start noted with 431 milliseconds must still match the
        // line of 19:57:00.
        const QDateTime marzo16(QDate(2026, 3, 16), QTime(19, 57, 0, 431));
        const QDateTime marzo20(QDate(2026, 3, 20), QTime(23, 58, 10));
        anota("Casa", marzo16, 183042, 2894311);
        anota("Casa", marzo20, 100, 200); // the counters at the end, then pppd's own figures
        // A second note for the same call replaces the first instead of adding to it: the call
        // ends with 5000 and 70000, not 5100 and 70200.
        anota("Casa", marzo20, 5000, 70000);
        anota("Casa", QDateTime(QDate(2026, 3, 18), QTime(9, 0)), 1, 1); // a call not logged
        anota("Módem", marzo16, 9, 9); // another connection at the same time
        {
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::Append));
            // The second line names a real call of Casa's but has a letter where the bytes sent
            // should be. It must be skipped, so that call stays without traffic.
            f.write("no es una linea\n2026-03-21T12:00:00;x;1;Casa\n");
        }
        // The file records when and where calls were made, so neither the group nor others may
        // read it.
        QCOMPARE(QFile::permissions(fichero) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        const Historial h = LeeHistorial({ { QStringLiteral("Telvora"), FamiliaLog(dir.filePath("telvora.LOG")) },
            { QStringLiteral("Casa"), FamiliaLog(dir.filePath("casa000.LOG")) },
            { QStringLiteral("Módem"), FamiliaLog(dir.filePath("modem.LOG")) } });
        QCOMPARE(h.Llamadas.size(), 6);
        QList<QPair<qint64, qint64>> bytes;
        for (const LlamadaLog &c : h.Llamadas)
            bytes << qMakePair(c.Enviados, c.Recibidos);
        // -1 stands for a call with no traffic noted, which is different from a call that moved 0
        // bytes.
        const QPair<qint64, qint64> nada(-1, -1);
        QCOMPARE(bytes,
            (QList<QPair<qint64, qint64>> { nada, nada, { 183042, 2894311 }, nada, { 5000, 70000 }, nada }));

        const QList<SumaConexion> por = PorConexion(h.Llamadas);
        const auto casa = std::find_if(por.cbegin(), por.cend(), [](const SumaConexion &r) { return r.Conexion == "Casa"; });
        QVERIFY(casa != por.cend());
        // 183042 + 5000 = 188042. The calls without traffic must not take their -1 from the sum,
        // and ConTrafico tells how many calls it covers: two of Casa's five.
        QCOMPARE(casa->Total.Enviados, qint64(188042));
        QCOMPARE(casa->Total.Recibidos, qint64(2964311));
        QCOMPARE(casa->Total.ConTrafico, qint64(2));
        QVERIFY(TablaConexiones(por).contains(QStringLiteral("Enviados")));
        QVERIFY2(TablaConexiones(por).contains(QStringLiteral("188.042")), qPrintable(TablaConexiones(por)));

        Informe in;
        in.Llamadas = Filtra(h.Llamadas, MesDe(QDate(2026, 3, 1)));
        in.Llamadas.removeIf([](const LlamadaLog &c) { return c.Conexion != QLatin1String("Casa"); });
        const QByteArray csv = ExportaCsv(in);
        QVERIFY2(csv.contains("Importe,Enviados,Recibidos\r\n"), csv.constData());
        QVERIFY(csv.contains(",5,33.06,183042,2894311\r\n"));
        // A call without traffic leaves its two cells empty, so a reader of the CSV does not take
        // it for zero.
        QVERIFY(csv.contains(",2,13.22,,\r\n"));
        QVERIFY(csv.endsWith("Total,,,,,00:17:10,11,72.73,188042,2964311\r\n"));
        // The HTML groups the digits as the locale does, while the CSV keeps them plain for other
        // programs to read.
        QVERIFY(QString::fromUtf8(ExportaHtml(in)).contains(QStringLiteral("2.894.311")));
        // Without any traffic the exports keep their columns as they were.
        for (LlamadaLog &c : in.Llamadas)
            c.Enviados = c.Recibidos = -1;
        QVERIFY(!ExportaCsv(in).contains("Enviados"));
    }

    // The forecast of March 2026 from the days gone, or, while fewer than
    // three have gone, from the daily average of the months before.
    void prevision_data()
    {
        QTest::addColumn<QList<LlamadaLog>>("llamadas");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<qint64>("prevision");
        QTest::addColumn<int>("periodos");
        QTest::addColumn<QString>("modo");
        // Its 13,22 are all that March spends in these rows, so the forecasts differ only by
        // today's date and the earlier calls.
        const LlamadaLog marzo = L("Casa", QDate(2026, 3, 1), "10:00:00", 600, 4, 1322);
        // 59 days of January and February with 59,00 spent: 1,00 a day.
        const QList<LlamadaLog> antes = { L("Casa", QDate(2026, 1, 5), "10:00:00", 600, 4, 3100),
            L("Casa", QDate(2026, 2, 10), "10:00:00", 600, 4, 2800), marzo };
        // What is spent plus the average for the days left: 1322 + 30 x 100 = 4322. Only two
        // periods count, as December has no calls and comes before the first one.
        QTest::newRow("primer día, con meses antes") << antes << QDate(2026, 3, 1) << qint64(1322 + 30 * 100) << 2
                                                    << QStringLiteral("media diaria de los 2 periodos anteriores");
        QTest::newRow("segundo día") << antes << QDate(2026, 3, 2) << qint64(1322 + 29 * 100) << 2
                                     << QStringLiteral("media diaria de los 2 periodos anteriores");
        // From the third day the month's own pace is used and the earlier months are ignored: 1322
        // x 31 / 3 = 13660,67, rounded to 13661.
        QTest::newRow("tercer día: su propio ritmo") << antes << QDate(2026, 3, 3) << qint64(13661) << 0
                                                     << QStringLiteral("ritmo de los 3 días transcurridos");
        QTest::newRow("primer día, sin historia") << QList<LlamadaLog> { marzo } << QDate(2026, 3, 1)
                                                  << qint64(1322 * 31) << 0 << QStringLiteral("ritmo del primer día");
        // Months that had calls before them but none themselves: nothing to average.
        QTest::newRow("meses antes sin llamadas")
            << QList<LlamadaLog> { L("Casa", QDate(2025, 6, 1), "10:00:00", 600, 4, 9999), marzo } << QDate(2026, 3, 1)
            << qint64(1322 * 31) << 0 << QStringLiteral("ritmo del primer día");
        QTest::newRow("último día") << antes << QDate(2026, 3, 31) << qint64(1322) << 0
                                    << QStringLiteral("periodo cerrado");
        QTest::newRow("antes del periodo") << antes << QDate(2026, 2, 27) << qint64(0) << 0
                                           << QStringLiteral("el periodo no ha empezado");
    }

    void prevision()
    {
        QFETCH(QList<LlamadaLog>, llamadas);
        QFETCH(QDate, hoy);
        const Intervalo marzo = MesDe(QDate(2026, 3, 1));
        // With no record to follow, the periods are calendar months.
        const QList<Intervalo> anteriores = PeriodosAnteriores({}, QString(), marzo);
        // At most recent first: February, January and December, so the last one ends on 31
        // December 2025.
        QCOMPARE(anteriores.size(), 3);
        QCOMPARE(anteriores.first().Desde, QDate(2026, 2, 1));
        QCOMPARE(anteriores.last().Hasta, QDate(2025, 12, 31));
        const DiasPeriodo d = PorDia(llamadas, marzo, hoy, anteriores);
        QTEST(d.Prevision, "prevision");
        QTEST(d.PeriodosAnteriores, "periodos");
        QTEST(TextoModoPrevision(d), "modo");
        // Only March's own calls are its days.
        QCOMPARE(d.Centimos.at(0), 1322);
    }

    void csvHtmlYTexto()
    {
        Informe in;
        // The angle brackets here, and the comma and quotes in the tariff below, are there to be
        // escaped: as entities in the HTML, and by quoting the field and doubling its quotes in
        // the CSV.
        in.Titulo = QStringLiteral("Casa <marzo>");
        in.Llamadas = Filtra(LeeHistorial(Grupos()).Llamadas, MesDe(QDate(2026, 3, 1)));
        in.Llamadas.removeIf([](const LlamadaLog &c) { return c.Conexion != QLatin1String("Casa"); });
        in.Llamadas[0].Tarifa = QStringLiteral("Noche, \"24h\"");

        // The export opens with the UTF-8 byte order mark, by which spreadsheets recognise the
        // encoding of the accented headings. Dates are ISO and amounts have a point, whatever the
        // locale.
        const QByteArray csv = QByteArray("\xEF\xBB\xBF")
            + "Conexi\xC3\xB3n,Tarifa,Fecha,Inicio,Final,Duraci\xC3\xB3n,Pasos,Importe\r\n"
              "Casa,\"Noche, \"\"24h\"\"\",2026-03-16,19:57:00,20:07:00,00:10:00,5,33.06\r\n"
              "Casa,Normal,2026-03-20,23:58:10,00:04:20,00:06:10,4,26.45\r\n"
              "Casa,Normal,2026-03-21,12:00:00,12:01:00,00:01:00,2,13.22\r\n"
              "Total,,,,,00:17:10,11,72.73\r\n";
        QCOMPARE(ExportaCsv(in), csv);
        // The locale's comma: quoted, as the separator is a comma too.
        QVERIFY(ExportaCsv(in, true).endsWith("Total,,,,,00:17:10,11,\"72,73\"\r\n"));

        // One new price for each call, in the same order as Llamadas. They add up to 8595, and
        // 8595 - 7273 gives the difference of 13.22.
        in.Nuevos = { 3967, 3306, 1322 };
        in.TarifaNueva = QStringLiteral("Tarde");
        QVERIFY(ExportaCsv(in).endsWith(",Con Tarde,Diferencia\r\n") == false);
        QVERIFY(ExportaCsv(in).contains("Importe,Con Tarde,Diferencia\r\n"));
        QVERIFY(ExportaCsv(in).endsWith("Total,,,,,00:17:10,11,72.73,85.95,13.22\r\n"));
        // -1 marks a call that could not be priced under the new tariff. Its cells stay empty and
        // it is left out of both sides of the difference: 3967 + 1322 = 5289, less 3306 + 1322 =
        // 4628, is 661. Subtracting the full 72.73 would show a false saving.
        in.Nuevos[1] = -1;
        QVERIFY(ExportaCsv(in).contains(",4,26.45,,\r\n"));
        QVERIFY(ExportaCsv(in).endsWith("Total,,,,,00:17:10,11,72.73,52.89,6.61\r\n"));
        // Put back, as the HTML and text checks below expect the full 85,95.
        in.Nuevos[1] = 3306;

        const QString html = QString::fromUtf8(ExportaHtml(in));
        QVERIFY(html.contains(QStringLiteral("<title>Casa &lt;marzo&gt;</title>")));
        QVERIFY(html.contains(QStringLiteral("<td>Noche, &quot;24h&quot;</td>")));
        QVERIFY(html.contains(QStringLiteral("<td class=\"n\">85,95</td><td class=\"n\">13,22</td></tr>")));

        // The first call is at index 2 and the total at 6. With three calls, that leaves one line
        // between the headings and the calls and another before the total.
        const QStringList texto = TablaTexto(in).split(u'\n');
        QCOMPARE(texto.at(0).left(8), QStringLiteral("Conexión"));
        QVERIFY(texto.at(6).startsWith(QStringLiteral("Total")));
        QVERIFY2(texto.at(2).contains(QStringLiteral("16/3/2026  19:57:00  20:07:00  00:10:00")),
            qPrintable(texto.at(2)));
        QVERIFY(texto.at(6).endsWith(QStringLiteral("11    72,73      85,95       13,22")));
    }
};

// These tests use no widgets, so they run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestHistorial)
#include "tst_historial.moc"
