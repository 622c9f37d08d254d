/*
 * Starts the built command-line tool as a separate process and compares its exit code, standard
 * output and error output with fixed expectations. The store is filled once from a registry text
 * before the first test, and the tests then run the tool on it through one helper. Reports are
 * checked as text, CSV and HTML, quotes as whole tables, and refused arguments by their exact
 * message. The expected figures depend on the fixture's tariffs and logs, so a change there has to
 * be carried over here.
 */
#include "platform/regedit4.h"
#include "platform/sqlitestore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Resultado {
    // Stays at -1 until a run fills it in, a value the tool never returns itself.
    int codigo = -1;
    // Kept as raw bytes so that the byte order mark and the CRLF line ends of the CSV can be
    // compared.
    QByteArray salida;
    QString errores;
};

} // namespace

/// Runs the real telvora-informe on the reports' fixture store and logs.
class TestTelvoraInforme : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase and passed to the tool on each run of ejecuta.
    QString m_almacen;

    Resultado ejecuta(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks the other locale variables, so dates and decimal commas don't depend on
        // the machine. The rest of the environment is kept.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVORA_INFORME), QStringList { QStringLiteral("--store"), m_almacen } + args);
        p.waitForFinished(60000);
        return { p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError()) };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_almacen = m_dir.filePath(QStringLiteral("telvora.sqlite"));
        // Local to this function, so it is gone before the tool opens the same file.
        SqliteStore store;
        QVERIFY(store.Abre(m_almacen));
        QFile reg(QStringLiteral(INFORMES_DATA_DIR "/informes.reg"));
        QVERIFY(reg.open(QIODevice::ReadOnly));
        QByteArray texto = reg.readAll();
        // The fixture can't know where the sources lie, so its mark is replaced with the data
        // folder set at build time.
        texto.replace("@DATOS@", INFORMES_DATA_DIR);
        QVERIFY(Regedit4::Importa(store, texto));
    }

    void tablasDeTexto()
    {
        // One date in each form, so both ways of reading them are covered in one run.
        const Resultado r = ejecuta({ QStringLiteral("--desde"), QStringLiteral("2026-03-01"),
            QStringLiteral("--hasta"), QStringLiteral("31/03/2026") });
        QCOMPARE(r.codigo, 0);
        const QStringList lineas = QString::fromUtf8(r.salida).split(u'\n');
        QCOMPARE(lineas.at(0), QStringLiteral("Todas las conexiones, del 1/3/2026 al 31/3/2026"));
        // Lines are counted from the title at 0, so a row more or less in the table moves these
        // checks.
        QCOMPARE(lineas.at(5), QStringLiteral("Módem            1  00:02:15      2    13,22"));
        QCOMPARE(lineas.at(7), QStringLiteral("Total            4  00:19:25     13    85,95"));
        // A call across midnight: from 23:58:10 to 00:04:20 is 6 minutes 10 seconds, listed under
        // the day it started.
        QVERIFY(
            r.salida.contains("Casa      Normal  20/3/2026  23:58:10  00:04:20  00:06:10      4    26,45\n"));
        // The two lines that are not calls, named on the error output.
        QVERIFY(r.errores.contains(QStringLiteral("telvora.LOG, línea 12 no se cuenta: hora de inicio")));
        QVERIFY(
            r.errores.contains(QStringLiteral("casa000.LOG, línea 13 no se cuenta: registro incompleto")));

        const Resultado casa
            = ejecuta({ QStringLiteral("--conexion"), QStringLiteral("Casa"), QStringLiteral("--desde"),
                QStringLiteral("2026-02-01"), QStringLiteral("--hasta"), QStringLiteral("2026-02-28") });
        QVERIFY(casa.salida.contains("Total            2  00:35:30     14    92,57\n"));
    }

    void csvYOtraTarifa()
    {
        const QStringList marzo { QStringLiteral("--desde"), QStringLiteral("2026-03-01"),
            QStringLiteral("--hasta"), QStringLiteral("2026-03-31") };
        const Resultado csv = ejecuta(marzo + QStringList { QStringLiteral("--csv") });
        QCOMPARE(csv.codigo, 0);
        // The literal is broken after the bytes of the ó in Módem because a hex escape takes in
        // all hex digits that follow, and the d and e of dem are such digits. Conexión needs no
        // break, as n is not one.
        QVERIFY(csv.salida.startsWith(
            "\xEF\xBB\xBF"
            "Conexi\xC3\xB3n,Tarifa,Fecha,Inicio,Final,Duraci\xC3\xB3n,Pasos,Importe\r\n"
            "Casa,Normal,2026-03-16,19:57:00,20:07:00,00:10:00,5,33.06\r\n"
            "M\xC3\xB3"
            "dem,Normal,2026-03-17,10:00:00,10:02:15,00:02:15,2,13.22\r\n"));
        QVERIFY(csv.salida.endsWith("Total,,,,,00:19:25,13,85.95\r\n"));
        // With a decimal comma the amount contains the field separator, so it has to be quoted.
        QVERIFY(ejecuta(marzo + QStringList { QStringLiteral("--csv"), QStringLiteral("--coma") })
                    .salida.endsWith("Total,,,,,00:19:25,13,\"85,95\"\r\n"));
        QVERIFY(ejecuta(marzo + QStringList { QStringLiteral("--html") })
                    .salida.contains("<td>M\xC3\xB3"
                                     "dem</td>"));

        const Resultado tarde
            = ejecuta(marzo + QStringList { QStringLiteral("--tarifa"), QStringLiteral("Tarde") });
        QCOMPARE(tarde.codigo, 0);
        // The difference is new minus old, 105,79 - 85,95 = 19,84, and the CSV adds both figures
        // to its total line.
        QVERIFY(tarde.salida.endsWith("Con la tarifa Tarde: 105,79 en vez de 85,95 (diferencia 19,84).\n"));
        QVERIFY(ejecuta(marzo
            + QStringList { QStringLiteral("--tarifa"), QStringLiteral("Tarde"), QStringLiteral("--csv") })
                    .salida.endsWith("Total,,,,,00:19:25,13,85.95,105.79,19.84\r\n"));
    }

    // A step that would fall exactly at the end of the call is not counted. At noon Normal has 2
    // at once and others at 3, 6 and 9 minutes, 5 in all; Tarde has 1 at once and 9 more, 10 in
    // all.
    void cotiza_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("salida");
        // Normal: 2 steps at once, one every 3 minutes. Tarde on weekdays:
        // till 20:00 1 at once and one a minute, then 3 at once and one
        // every 5 minutes; 20:00:00 is still the first band's.
        QTest::newRow("weekday noon, every tariff")
            << QStringList { "--cotiza", "10m", "--a", "2027-01-04T12:00" }
            << "Llamada de 10 min el 4/1/2027 a las 12:00, la tarifa más barata primero:\n\n"
               "Tarifa  Pasos    Importe\n"
               "Normal      5      33,06\n"
               "Tarde      10      66,12\n";
        // The blank between date and time is on purpose. The 3 steps fit one at once from the
        // first band, then 20:01 and 20:06 at the second band's pace. Starting in the second band
        // would give 3 at once and one at 20:05, so 4.
        QTest::newRow("evening band, the order turns")
            << QStringList { "--cotiza", "10m", "--a", "2027-01-04 20:00" }
            << "Llamada de 10 min el 4/1/2027 a las 20:00, la tarifa más barata primero:\n\n"
               "Tarifa  Pasos    Importe\n"
               "Tarde       3      19,84\n"
               "Normal      5      33,06\n";
        // A Saturday. Normal's next step would come at exactly 3 minutes, so it stays at 2, level
        // with Tarde.
        QTest::newRow("a tie goes by name")
            << QStringList { "--cotiza", "3m", "--a", "2027-01-09T12:00" }
            << "Llamada de 3 min el 9/1/2027 a las 12:00, la tarifa más barata primero:\n\n"
               "Tarifa  Pasos    Importe\n"
               "Normal      2      13,22\n"
               "Tarde       2      13,22\n";
        // Two steps at once and 29 more from minute 3 to minute 87 make 31. With a single tariff
        // the title drops the words about the order.
        QTest::newRow("one tariff, letter case aside")
            << QStringList { "--cotiza", "1h30m", "--a", "2027-01-04T12:00", "--tarifa", "normal" }
            << "Llamada de 1 h 30 min el 4/1/2027 a las 12:00:\n\n"
               "Tarifa  Pasos    Importe\n"
               "Normal     31     204,97\n";
    }
    void cotiza()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, salida);
        const Resultado r = ejecuta(args);
        // Compared first, so that a failing run shows its message and not just a wrong code.
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.codigo, 0);
        QCOMPARE(QString::fromUtf8(r.salida), salida);
    }

    void cotizaRehusa_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no unit") << QStringList { "--cotiza", "10" }
                                 << "duración no válida: «10» (se escribe como 90s, 10m o 1h30m)";
        QTest::newRow("more than a day") << QStringList { "--cotiza", "25h" }
                                         << "duración no válida: «25h» (como mucho 24h)";
        QTest::newRow("no such day") << QStringList { "--cotiza", "10m", "--a", "2027-02-30T10:00" }
                                     << "fecha y hora no válida: 2027-02-30T10:00 (se escribe como 2027-01-03T22:00)";
        QTest::newRow("a date without time") << QStringList { "--cotiza", "10m", "--a", "2027-01-03" }
                                             << "fecha y hora no válida: 2027-01-03 (se escribe como 2027-01-03T22:00)";
        QTest::newRow("no such tariff") << QStringList { "--cotiza", "10m", "--tarifa", "Nocturna" }
                                        << "no existe la tarifa Nocturna";
        // This and the unknown tariff are found only with the store open; the other rows are
        // refused before that.
        QTest::newRow("no such connection") << QStringList { "--cotiza", "10m", "--conexion", "Oficina" }
                                            << "no existe la conexión Oficina";
        QTest::newRow("not with a report's dates") << QStringList { "--cotiza", "10m", "--desde", "2026-03-01" }
                                                   << "--cotiza no va con --desde";
        QTest::newRow("a moment needs a quote") << QStringList { "--a", "2027-01-03T22:00" }
                                                << "--a sólo va con --cotiza";
    }
    void cotizaRehusa()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const Resultado r = ejecuta(args);
        QCOMPARE(r.codigo, 2);
        // A refusal must leave the standard output empty, so that a redirected file never holds
        // half an answer.
        QCOMPARE(r.salida, QByteArray());
        QCOMPARE(r.errores, QStringLiteral("telvora-informe: ") + mensaje + u'\n');
    }

    void errores()
    {
        QCOMPARE(ejecuta({ QStringLiteral("--desde"), QStringLiteral("ayer") }).codigo, 2);
        // Takes the report's own check of the tariff name, not the quote's.
        QCOMPARE(ejecuta({ QStringLiteral("--tarifa"), QStringLiteral("Nocturna") }).codigo, 2);
        QCOMPARE(ejecuta({ QStringLiteral("--csv"), QStringLiteral("--html") }).codigo, 2);
        // A store that is not there is named, and not created.
        const QString otro = m_dir.filePath(QStringLiteral("no-existe.sqlite"));
        // Started by hand because ejecuta always names the fixture store.
        QProcess p;
        p.start(QStringLiteral(TELVORA_INFORME), { QStringLiteral("--store"), otro });
        QVERIFY(p.waitForFinished(60000));
        // Code 1, not 2: the arguments are well formed and it is the store that fails.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("no existe el almacén")));
        QVERIFY(!QFile::exists(otro));
    }
};

// A core application is enough, as QProcess needs no window system.
QTEST_GUILESS_MAIN(TestTelvoraInforme)
#include "tst_telvorainforme.moc"
