#include "logs/cp1252.h"
#include "logs/logs.h"
#include "base/configuracion.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray Lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}

/// The test is declared from the folder above tests/, so TEST_DATA_DIR
/// names its data/; the fixtures lie in tests/data/.
QByteArray Fixture(const char *nombre)
{
    return Lee(QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data/") + QString::fromUtf8(nombre)));
}

/// Compares a written file with its fixture byte for byte; on a mismatch
/// the bytes written are kept beside the build for a look.
bool IgualQueFixture(const QByteArray &escrito, const char *nombre)
{
    if (escrito == Fixture(nombre))
        return true;
    Escribe(
        QStringLiteral(TEST_BINARY_DIR "/") + QString::fromUtf8(nombre) + QStringLiteral(".actual"), escrito);
    return false;
}

/// The 79 characters of record \a n of \a bytes.
QString Registro(const QByteArray &bytes, int n)
{
    return DeCp1252(bytes.mid((n - 1) * 81, 79));
}

/// A prompter that runs \a alPreguntar before answering, so a test can
/// mend what failed when the user asks to retry.
class PrompterQueArregla : public ScriptedPrompter
{
public:
    std::function<void(Respuesta)> alResponder;
    Respuesta Pregunta(const Mensaje &m) override
    {
        const Respuesta r = respuestas.isEmpty() ? RespuestaPorDefecto(m) : respuestas.first();
        if (alResponder)
            alResponder(r);
        return ScriptedPrompter::Pregunta(m);
    }
};

/// Caps the size of any file this process writes; writes past it fail.
class LimiteTamano
{
public:
    explicit LimiteTamano(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        Fija(bytes);
    }
    ~LimiteTamano() { setrlimit(RLIMIT_FSIZE, &m_antes); }
    void Fija(rlim_t bytes)
    {
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    void Quita() { setrlimit(RLIMIT_FSIZE, &m_antes); }

private:
    rlimit m_antes {};
};

/// The writer with its two records and a call in progress.
struct MundoLogs {
    QTemporaryDir dir;
    Configuracion config;
    ManualClock clock { QDateTime(QDate(2026, 3, 14), QTime(18, 25, 40)) };
    PrompterQueArregla prompter;
    Conexion periodo;
    Conexion actual;
    Logs logs { periodo, actual, config, prompter, clock };

    MundoLogs()
    {
        logs.NombreUsuario = QStringLiteral("ana");
        periodo.Nombre = QStringLiteral("Telvora");
        periodo.TipoConexion = TipoPeriodo;
        periodo.PeriodoDuracion = PeriodoMes;
        periodo.NumeroPeriodos = 1;
        periodo.PeriodoInicio = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        actual.Nombre = QStringLiteral("Casa");
        actual.TipoConexion = TipoBBS;
        actual.Tarifa = QStringLiteral("Normal");
        actual.PeriodoDuracion = PeriodoMes;
        actual.NumeroPeriodos = 1;
        actual.PeriodoInicio = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    }

    QString Ruta(const QString &nombre) const { return dir.filePath(nombre); }

    /// One kept call from now, of \a segundos and \a pasos, as the engine
    /// drives the writer: open, count the call, final line, close.
    void Llamada(int segundos, int pasos, bool cadaPaso = false)
    {
        DatosLlamada d;
        d.InicioLlamada = clock.now();
        logs.AbreLogs();
        for (Conexion *r : { &actual, &periodo }) {
            r->NumeroLlamadas += 1;
            r->TiempoAcumulado += segundos;
            r->Gasto += float(pasos) * config.PrecioPaso * config.FactorIVA;
        }
        if (cadaPaso)
            for (int i = 0; i < pasos; ++i) {
                d.PasosLlamada = i + 1;
                clock.advance(segundos * 1000 / pasos);
                logs.EscribeLineaLog(false, d);
            }
        else
            clock.advance(segundos * 1000);
        d.PasosLlamada = pasos;
        d.FinLlamada = clock.now();
        d.DuracionLlamada = segundos * 1000;
        logs.EscribeLineaLog(true, d);
        logs.CierraLogs();
        clock.advance(600000);
    }
};

} // namespace

class TestLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void cp1252_data();
    void cp1252();
    void primeraLlamada();
    void segundaLlamada();
    void lineaLlamada_data();
    void lineaLlamada();
    void logDelPeriodo();
    void lineaReescrita();
    void largoNoMultiplo_data();
    void largoNoMultiplo();
    void pasosQueNoSonNumero();
    void cabeceraEnOtroLocale();
    void registrosDeLargoFijo();
    void carpetaImposible();
    void modosPrivados();
    void reintentarAbrir();
    void reintentarGrabar();
};

void TestLogs::cp1252_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("leido");
    QTest::newRow("ASCII") << "Casa 12:00" << QByteArray("Casa 12:00") << "Casa 12:00";
    QTest::newRow("Latin-1") << "Año niño Día"
                             << QByteArray("A\xF1o ni\xF1o D\xED"
                                           "a")
                             << "Año niño Día";
    QTest::newRow("the 0x80 block")
        << "€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ"
        << QByteArray("\x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B \x8C \x8E \x91 \x92 "
                      "\x93 \x94 \x95 \x96 \x97 \x98 \x99 \x9A \x9B \x9C \x9E \x9F")
        << "€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ";
    QTest::newRow("undefined bytes round-trip")
        << QString(QChar(0x81)) + QChar(0x9D) << QByteArray("\x81\x9D") << QString(QChar(0x81)) + QChar(0x9D);
    QTest::newRow("outside the code page") << "Ω→" << QByteArray("??") << "??";
    QTest::newRow("a surrogate pair is one byte") << "a😀b" << QByteArray("a?b") << "a?b";
    QTest::newRow("narrow no-break space") << "1\u202F234"
                                           << QByteArray("1\xA0"
                                                         "234")
                                           << "1\u00A0"
                                              "234";
}

void TestLogs::cp1252()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, leido);
    QCOMPARE(ACp1252(texto), bytes);
    QCOMPARE(DeCp1252(bytes), leido);
}

void TestLogs::primeraLlamada()
{
    // A log in a folder that does not exist yet: the folder and the file
    // are made, the header written, and the call goes to record 10.
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("Logs/Arvenor/casa.LOG"));
    m.Llamada(330, 3);
    QVERIFY(m.prompter.preguntas.isEmpty());
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(escrito.size(), 10 * 81);
    QVERIFY(IgualQueFixture(escrito, "una-llamada.LOG"));
}

void TestLogs::segundaLlamada()
{
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    Escribe(m.actual.FicheroLog, Fixture("una-llamada.LOG"));
    m.actual.NumeroLlamadas = 1;
    m.actual.TiempoAcumulado = 330;
    m.actual.Gasto = 19.84f;
    m.clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 2, 3)));
    m.Llamada(3725, 21);
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(escrito.size(), 11 * 81);
    QVERIFY(IgualQueFixture(escrito, "dos-llamadas.LOG"));
}

void TestLogs::lineaLlamada_data()
{
    QTest::addColumn<Conexion>("actual");
    QTest::addColumn<QString>("fixture");

    Conexion voz;
    voz.Nombre = QStringLiteral("Llamar a mamá");
    voz.TipoConexion = TipoVoz;
    voz.NumeroTelefono = QStringLiteral("912345678");
    voz.Tarifa = QStringLiteral("Metropolitana");
    QTest::newRow("voice: the number in place of the name") << voz << "linea-voz.LOG";

    Conexion largo;
    largo.Nombre = QStringLiteral("Conexión de la oficina");
    largo.TipoConexion = TipoRAS;
    largo.Tarifa = QStringLiteral("Interprovincial nocturna");
    QTest::newRow("name and tariff cut to their columns") << largo << "linea-nombre-largo.LOG";
}

void TestLogs::lineaLlamada()
{
    QFETCH(Conexion, actual);
    QFETCH(QString, fixture);
    DatosLlamada d;
    d.InicioLlamada = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 1));
    d.FinLlamada = QDateTime(QDate(2026, 3, 9), QTime(19, 45, 59));
    d.DuracionLlamada = 42058000; // 11:40:58
    d.PasosLlamada = 1234;
    const QString linea = LineaLlamada(actual, d, 1234 * 5.7f * 1.16f);
    QCOMPARE(linea.size(), 79);
    QVERIFY(IgualQueFixture(ArchivoLog::Registro(linea), fixture.toUtf8().constData()));
}

void TestLogs::logDelPeriodo()
{
    // The period log lists the calls of every connection; its header counts
    // the steps it holds and shows the period record's own totals.
    MundoLogs m;
    m.periodo.FicheroLog = m.Ruta(QStringLiteral("periodo.LOG"));
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    m.periodo.NumeroLlamadas = 40;
    m.periodo.TiempoAcumulado = 36000;
    m.periodo.Gasto = 1500.0f;
    m.Llamada(330, 3);
    m.actual.Nombre = QStringLiteral("Trabajo");
    m.actual.FicheroLog.clear();
    m.Llamada(60, 4);

    const QByteArray periodo = Lee(m.periodo.FicheroLog);
    QCOMPARE(periodo.size(), 11 * 81);
    QCOMPARE(Registro(periodo, 3).mid(23, 11), QStringLiteral("          7"));
    QCOMPARE(Registro(periodo, 3).mid(56), QStringLiteral("01/03/2026 - 31/03/2026"));
    QCOMPARE(Registro(periodo, 4).mid(25, 9), QStringLiteral("       42"));
    QCOMPARE(Registro(periodo, 5).mid(23, 11), QStringLiteral("   10:06:30"));
    QCOMPARE(Registro(periodo, 6).mid(22, 12), QStringLiteral("    1.546,28"));
    QVERIFY(Registro(periodo, 10).startsWith(QStringLiteral("Casa        Normal")));
    QVERIFY(Registro(periodo, 11).startsWith(QStringLiteral("Trabajo     Normal")));
    // The connection's own log has its first call only.
    QCOMPARE(Lee(m.Ruta(QStringLiteral("casa.LOG"))).size(), 10 * 81);
}

void TestLogs::lineaReescrita()
{
    // Writing after every step rewrites one record; a line written before
    // the end shows the call so far.
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    DatosLlamada d;
    d.InicioLlamada = m.clock.now();
    QVERIFY(!m.logs.AbreLogs()); // the period has no log
    QCOMPARE(m.logs.LineaPeriodo(), 0);
    QCOMPARE(m.logs.LineaConexion(), 10);
    for (int paso = 1; paso <= 30; ++paso) {
        m.clock.advance(180000);
        d.PasosLlamada = paso;
        m.logs.EscribeLineaLog(false, d);
    }
    m.logs.CierraLogs();
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(escrito.size(), 10 * 81);
    QCOMPARE(Registro(escrito, 10).mid(26),
        QStringLiteral("14/03/2026 18:25:40 19:55:40 01:30:00    30    198,36"));
    // Nothing but the line: the header is brought up to date by the final write only.
    QCOMPARE(Registro(escrito, 3).mid(23, 11), QStringLiteral("          0"));
}

void TestLogs::largoNoMultiplo_data()
{
    QTest::addColumn<int>("largo");
    QTest::addColumn<int>("linea");
    QTest::newRow("partial last record is overwritten") << 10 * 81 + 30 << 11;
    QTest::newRow("one byte short of a record") << 11 * 81 - 1 << 11;
    QTest::newRow("cut inside the header") << 100 << 10;
}

void TestLogs::largoNoMultiplo()
{
    QFETCH(int, largo);
    QFETCH(int, linea);
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    QByteArray datos = Fixture("una-llamada.LOG");
    datos.append(81, 'x');
    Escribe(m.actual.FicheroLog, datos.left(largo));
    m.Llamada(330, 3);
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(escrito.size(), linea * 81);
    QVERIFY(Registro(escrito, linea).startsWith(QStringLiteral("Casa        Normal")));
    for (int n = 1; n <= linea; ++n)
        QCOMPARE(escrito.mid(n * 81 - 2, 2), QByteArray("\r\n"));
    // The header is whole again: its first record kept, the rest as written.
    QCOMPARE(escrito.left(81), Fixture("una-llamada.LOG").left(81));
    QCOMPARE(Registro(escrito, 8), Registro(Fixture("una-llamada.LOG"), 8));
}

void TestLogs::pasosQueNoSonNumero()
{
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    QByteArray datos = Fixture("una-llamada.LOG");
    datos.replace(2 * 81 + 23, 11, "  doce mil ");
    Escribe(m.actual.FicheroLog, datos);
    m.Llamada(60, 4);
    const QString linea3 = Registro(Lee(m.actual.FicheroLog), 3);
    QCOMPARE(linea3.mid(23, 11), QStringLiteral("          4"));
    QVERIFY(linea3.startsWith(QStringLiteral("Total Pasos...........:")));
}

void TestLogs::cabeceraEnOtroLocale()
{
    // A header written with Spanish grouping goes on counting under an
    // English locale, and the new figures follow that locale.
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    QByteArray datos = Fixture("una-llamada.LOG");
    datos.replace(2 * 81 + 23, 11, "      1.234");
    Escribe(m.actual.FicheroLog, datos);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m.actual.Gasto = 1019.5f;
    m.Llamada(60, 2);
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(Registro(escrito, 3).mid(23, 11), QStringLiteral("      1,236"));
    QCOMPARE(Registro(escrito, 6).mid(22, 12), QStringLiteral("    1,032.72"));
    QCOMPARE(Registro(escrito, 11).mid(63), QStringLiteral("     2     13.22"));
}

void TestLogs::registrosDeLargoFijo()
{
    // Whatever the names hold, every record is 79 bytes and CR LF.
    MundoLogs m;
    m.actual.Nombre = QStringLiteral("a😀😀😀😀😀😀😀😀😀😀😀😀😀");
    m.actual.Tarifa = QStringLiteral("línea\r\nrota\tcon tabulador y mucho más texto");
    m.actual.FicheroLog = m.Ruta(QStringLiteral("raro.LOG"));
    m.logs.NombreUsuario = QString(200, u'ü');
    m.config.PrecioPaso = 3.0e9f;
    m.Llamada(999999, 32767);
    const QByteArray escrito = Lee(m.actual.FicheroLog);
    QCOMPARE(escrito.size(), 10 * 81);
    for (int n = 1; n <= 10; ++n) {
        const QByteArray r = escrito.mid((n - 1) * 81, 81);
        QCOMPARE(r.indexOf('\r'), 79);
        QCOMPARE(r.indexOf('\n'), 80);
    }
    QVERIFY(Registro(escrito, 10).startsWith(QStringLiteral("a???????????línea  rota ")));
}

void TestLogs::carpetaImposible()
{
    // A file stands where the folder should be: the opening message, and
    // on Ignore the call goes on without that log.
    MundoLogs m;
    Escribe(m.Ruta(QStringLiteral("Logs")), "no soy una carpeta");
    m.actual.FicheroLog = m.Ruta(QStringLiteral("Logs/casa.LOG"));
    m.prompter.respuestas = { Prompter::Ignore };
    QVERIFY(!m.logs.AbreLogs());
    QCOMPARE(m.logs.LineaConexion(), 0);
    QCOMPARE(m.prompter.preguntas.size(), 1);
    const Prompter::Mensaje &aviso = m.prompter.preguntas.first();
    QVERIFY(
        aviso.texto.startsWith(QStringLiteral("Se ha producido un Error al intentar abrir en el Archivo Log ")
            + m.actual.FicheroLog + QStringLiteral("\r\n(")));
    QVERIFY(aviso.texto.endsWith(u')'));
    QCOMPARE(aviso.botones, Prompter::BotonesAbortRetryIgnore);
    QCOMPARE(aviso.icono, Prompter::IconoCritico);
    QCOMPARE(aviso.botonPorDefecto, 2);
    DatosLlamada d;
    m.logs.EscribeLineaLog(true, d);
    m.logs.CierraLogs();
    QCOMPARE(m.prompter.preguntas.size(), 1);
}

void TestLogs::modosPrivados()
{
    // The call history is for its owner's eyes only: new folders and new
    // logs, whatever the umask; a log that exists keeps its mode.
    const mode_t antes = ::umask(022);
    const auto modo = [](const QString &ruta) {
        struct stat st = {};
        return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("Arvenor/Logs/casa.LOG"));
    m.periodo.FicheroLog = m.Ruta(QStringLiteral("Arvenor/Logs/Telvora.LOG"));
    m.Llamada(60, 3);
    QCOMPARE(m.prompter.preguntas.size(), 0);
    QCOMPARE(modo(m.Ruta(QStringLiteral("Arvenor"))), 0700);
    QCOMPARE(modo(m.Ruta(QStringLiteral("Arvenor/Logs"))), 0700);
    QCOMPARE(modo(m.actual.FicheroLog), 0600);
    QCOMPARE(modo(m.periodo.FicheroLog), 0600);
    QVERIFY(::chmod(QFile::encodeName(m.actual.FicheroLog).constData(), 0644) == 0);
    m.Llamada(60, 3);
    QCOMPARE(modo(m.actual.FicheroLog), 0644);
    ::umask(antes);
}

void TestLogs::reintentarAbrir()
{
    // Retry tries again: once the obstacle is gone the log opens.
    MundoLogs m;
    const QString estorbo = m.Ruta(QStringLiteral("Logs"));
    Escribe(estorbo, "x");
    m.actual.FicheroLog = m.Ruta(QStringLiteral("Logs/casa.LOG"));
    m.prompter.respuestas = { Prompter::Retry, Prompter::Retry };
    int vez = 0;
    m.prompter.alResponder = [&](Prompter::Respuesta) {
        if (++vez == 2)
            QFile::remove(estorbo);
    };
    m.Llamada(330, 3);
    QCOMPARE(m.prompter.preguntas.size(), 2);
    QVERIFY(IgualQueFixture(Lee(m.actual.FicheroLog), "una-llamada.LOG"));
}

void TestLogs::reintentarGrabar()
{
    MundoLogs m;
    m.actual.FicheroLog = m.Ruta(QStringLiteral("casa.LOG"));
    {
        // Room for the header only: the call line cannot be written.
        LimiteTamano limite(9 * 81);
        m.prompter.respuestas = { Prompter::Retry, Prompter::Ignore };
        m.Llamada(330, 3);
    }
    QCOMPARE(m.prompter.preguntas.size(), 2);
    QVERIFY(m.prompter.preguntas.first().texto.startsWith(
        QStringLiteral("Se ha producido un Error al intentar grabar en el Archivo Log \r\n(")));
    QCOMPARE(m.prompter.preguntas.first().botones, Prompter::BotonesAbortRetryIgnore);
    QCOMPARE(Lee(m.actual.FicheroLog).size(), 9 * 81);

    // Now Retry finds room the second time round.
    MundoLogs otro;
    otro.actual.FicheroLog = otro.Ruta(QStringLiteral("casa.LOG"));
    LimiteTamano limite(9 * 81);
    otro.prompter.respuestas = { Prompter::Retry };
    otro.prompter.alResponder = [&](Prompter::Respuesta r) {
        if (r == Prompter::Retry)
            limite.Quita();
    };
    otro.Llamada(330, 3);
    QCOMPARE(otro.prompter.preguntas.size(), 1);
    QVERIFY(IgualQueFixture(Lee(otro.actual.FicheroLog), "una-llamada.LOG"));
}

QTEST_GUILESS_MAIN(TestLogs)
#include "tst_logs.moc"
