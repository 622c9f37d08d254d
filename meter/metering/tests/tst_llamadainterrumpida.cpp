// A meter killed during a call keeps the call in the store, and the next
// start logs it: the child medidor_hijo meters a manual call on "Modem" (2
// initial steps) and is killed, by the test a second into the call, or by
// itself on entering one store transaction after another: before the call
// is stored, after its start, after each step, between its final totals and
// its logs, between its logs and the clearing of its record. After every
// kill and the next start, each record with a log counts exactly what its
// log holds, and no call is counted or logged twice.
#include "mundo.h"

#include "logs/archivolog.h"
#include "reports/historial.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

/// What a log adds up to: its call lines, and its header's step total.
struct SumaLog {
    int llamadas = 0;
    qint64 pasos = 0;
    qint64 segundos = 0;
    qint64 pasosCabecera = -1;
    QStringList errores;
};

SumaLog SumaDe(const QString &ruta)
{
    SumaLog s;
    const Historial h = LeeHistorial({ { ruta, { ruta } } });
    for (const LlamadaLog &l : h.Llamadas) {
        ++s.llamadas;
        s.pasos += l.Pasos;
        s.segundos += l.Duracion;
    }
    s.errores = h.Errores + TextosIlegibles(h.Ilegibles, 5);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(2 * ArchivoLog::LargoRegistro)) {
        s.errores << QStringLiteral("no log ") + ruta;
        return s;
    }
    QString campo = QString::fromLatin1(f.read(ArchivoLog::LargoTexto).mid(23, 11)).trimmed();
    s.pasosCabecera = campo.remove(u'.').remove(u',').toLongLong();
    return s;
}

} // namespace

class TestLlamadaInterrumpida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void muerteDuranteLlamada_data();
    void muerteDuranteLlamada();
    void muerteEnCadaEscritura_data();
    void muerteEnCadaEscritura();

private:
    /// The tariff "Normal" with \a banda every day, logs for "Modem" and the
    /// period, and periods that never roll over.
    void Prepara(Mundo &m, const QString &banda);
    /// Runs the child on the store of \a m with \a argumentos; true when it
    /// ran to its end, false when it was killed.
    bool Hijo(Mundo &m, const QStringList &argumentos);
    /// Every record with a log counts what its log holds; "Hoy" counts what
    /// the period counts; no call is left in the store.
    void CompruebaLogs(Mundo &m, const QString &contexto, int llamadas);

    QString Almacen(Mundo &m) const { return m.dir.filePath(QStringLiteral("telvora.sqlite")); }
};

void TestLlamadaInterrumpida::Prepara(Mundo &m, const QString &banda)
{
    for (const char *dia : { "LAV", "SAB", "DOM" })
        QVERIFY(m.tarifas.GrabaTramo(
            Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QLatin1String(dia)), QStringLiteral("t1"), banda));
    // Periods that never roll over on whatever day the test runs, so each
    // call adds to the totals of the one before.
    for (const QString &nombre : { QStringLiteral("Modem"), NombreTotalPeriodo(), NombreTotalHoy() }) {
        KeyValueStore::Key k = 0;
        QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k));
        m.store.GrabaTexto(k, QStringLiteral("PeriodoDuracion"), QStringLiteral("0"));
        m.store.GrabaTexto(k, QStringLiteral("NumeroPeriodos"), QStringLiteral("999"));
        if (nombre != NombreTotalHoy())
            m.store.GrabaTexto(
                k, QStringLiteral("FicheroLog"), m.dir.filePath(nombre + QStringLiteral(".LOG")));
        m.store.CierraClave(k);
    }
}

bool TestLlamadaInterrumpida::Hijo(Mundo &m, const QStringList &argumentos)
{
    QProcess hijo;
    hijo.start(QStringLiteral(MEDIDOR_HIJO), QStringList { Almacen(m) } + argumentos);
    if (!hijo.waitForStarted() || !hijo.waitForFinished(30000))
        qFatal("medidor_hijo did not run");
    const QByteArray error = hijo.readAllStandardError();
    if (hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() != 0)
        qFatal("medidor_hijo failed: %s", error.constData());
    if (!error.isEmpty())
        qWarning("medidor_hijo: %s", error.constData());
    return hijo.exitStatus() == QProcess::NormalExit;
}

void TestLlamadaInterrumpida::CompruebaLogs(Mundo &m, const QString &contexto, int llamadas)
{
    const float precio = m.config.PrecioPaso * m.config.FactorIVA;
    const Conexion hoy = m.guardada(NombreTotalHoy());
    for (const QString &nombre : { QStringLiteral("Modem"), NombreTotalPeriodo() }) {
        const Conexion c = m.guardada(nombre);
        const SumaLog s = SumaDe(c.FicheroLog);
        const QString figura
            = QStringLiteral("%1, %2: stored %3 calls, %4 steps, %5 s; log %6 calls, %7 steps "
                             "(header %8), %9 s %10")
                  .arg(contexto, nombre)
                  .arg(c.NumeroLlamadas)
                  .arg(std::lround(c.Gasto / precio))
                  .arg(c.TiempoAcumulado)
                  .arg(s.llamadas)
                  .arg(s.pasos)
                  .arg(s.pasosCabecera)
                  .arg(s.segundos)
                  .arg(s.errores.join(u';'));
        QVERIFY2(s.errores.isEmpty(), qPrintable(figura));
        QVERIFY2(c.NumeroLlamadas == llamadas && s.llamadas == llamadas, qPrintable(figura));
        QVERIFY2(std::lround(c.Gasto / precio) == s.pasos, qPrintable(figura));
        QVERIFY2(s.pasosCabecera == s.pasos, qPrintable(figura));
        QVERIFY2(c.TiempoAcumulado == s.segundos, qPrintable(figura));
        if (nombre == NombreTotalPeriodo())
            QVERIFY2(hoy.NumeroLlamadas == c.NumeroLlamadas && hoy.TiempoAcumulado == c.TiempoAcumulado
                    && std::lround(hoy.Gasto / precio) == s.pasos,
                qPrintable(figura + QStringLiteral(" (Hoy differs)")));
    }
    KeyValueStore::Key k = 0;
    QVERIFY2(
        !m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("LlamadaEnCurso"), k), qPrintable(contexto));
}

void TestLlamadaInterrumpida::muerteDuranteLlamada_data()
{
    QTest::addColumn<QString>("banda");
    QTest::newRow("before the first further step") << "0;86400;2;180000";
    QTest::newRow("steps of 300 ms") << "0;86400;2;300";
}

void TestLlamadaInterrumpida::muerteDuranteLlamada()
{
    QFETCH(QString, banda);
    Mundo m;
    Prepara(m, banda);
    if (QTest::currentTestFailed())
        return;
    const QString nombres[] = { QStringLiteral("Modem"), NombreTotalPeriodo(), NombreTotalHoy() };
    const float precio = m.config.PrecioPaso * m.config.FactorIVA;
    const QRegularExpression lineaPasos(QStringLiteral("^pasos (\\d+)$"), QRegularExpression::MultilineOption);

    float gastoAntes[3] = { 0, 0, 0 };
    QStringList figuras;
    for (int vez = 1; vez <= 20; ++vez) {
        QProcess hijo;
        hijo.start(QStringLiteral(MEDIDOR_HIJO), { Almacen(m) });
        QVERIFY(hijo.waitForStarted());
        while (!hijo.canReadLine())
            QVERIFY2(hijo.waitForReadyRead(10000), hijo.readAllStandardError().constData());
        QCOMPARE(hijo.readLine(), QByteArray("llamada\n"));
        QTest::qWait(1000);
        QCOMPARE(hijo.state(), QProcess::Running);
        hijo.kill();
        QVERIFY(hijo.waitForFinished(5000));

        // The steps the meter had charged and reported before it died.
        int informados = 2;
        for (const QRegularExpressionMatch &p : lineaPasos.globalMatch(QString::fromLatin1(hijo.readAllStandardOutput())))
            informados = p.captured(1).toInt();

        // The call is in all three records with every step it had charged
        // and reported; only the step being charged when it died may be
        // missing. (A step stored but not yet reported is there as well.)
        for (int i = 0; i < 3; ++i) {
            const Conexion c = m.guardada(nombres[i]);
            const int guardados = int(std::lround((c.Gasto - gastoAntes[i]) / precio));
            gastoAntes[i] = c.Gasto;
            const QString figura = QStringLiteral("%1 %2: %3 calls, %4 steps stored, %5 reported")
                                       .arg(vez).arg(nombres[i]).arg(c.NumeroLlamadas).arg(guardados).arg(informados);
            QVERIFY2(c.NumeroLlamadas == vez, qPrintable(figura));
            QVERIFY2(guardados >= informados, qPrintable(figura));
            if (i == 0)
                figuras << QStringLiteral("%1/%2").arg(guardados).arg(informados);
        }
    }
    qInfo("steps stored/reported per kill: %s", qPrintable(figuras.join(u' ')));

    // Each start logged the call the kill before it left; the next start
    // logs the last one.
    QVERIFY(Hijo(m, { QStringLiteral("--recupera") }));
    CompruebaLogs(m, QStringLiteral("after 20 kills"), 20);
}

void TestLlamadaInterrumpida::muerteEnCadaEscritura_data()
{
    QTest::addColumn<bool>("cadaPaso");
    QTest::newRow("line written at the end") << false;
    QTest::newRow("line written at every step") << true;
}

void TestLlamadaInterrumpida::muerteEnCadaEscritura()
{
    QFETCH(bool, cadaPaso);
    Mundo m;
    // Two initial steps, then one a second: a call of six ticks charges five more.
    Prepara(m, QStringLiteral("0;86400;2;1000"));
    if (QTest::currentTestFailed())
        return;

    int llamadas = 0;
    bool completa = false;
    for (int muere = 1; !completa && muere < 50; ++muere) {
        QStringList argumentos { QStringLiteral("--pasos"), QStringLiteral("6"), QStringLiteral("--desde"),
            QString::number(muere * 60), QStringLiteral("--muere"), QString::number(muere) };
        if (cadaPaso)
            argumentos << QStringLiteral("--cada-paso");
        completa = Hijo(m, argumentos);
        // Killed on entering the first transaction, before its call was stored.
        if (muere > 1 || completa)
            ++llamadas;
        // The next start, killed nowhere, logs what the kill left.
        QVERIFY(Hijo(m,
            { QStringLiteral("--recupera"), QStringLiteral("--desde"), QString::number(muere * 60 + 30) }));
        CompruebaLogs(m, QStringLiteral("killed on entering store transaction %1").arg(muere), llamadas);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(completa);
}

QTEST_GUILESS_MAIN(TestLlamadaInterrumpida)
#include "tst_llamadainterrumpida.moc"
