// A meter killed during a call keeps the call in the store: the child
// medidor_hijo starts a manual call on "Modem" (2 initial steps) and is
// killed with SIGKILL a second into it, twenty times on the same store.
#include "mundo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

class TestLlamadaInterrumpida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void muerteDuranteLlamada_data();
    void muerteDuranteLlamada();
};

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
    for (const char *dia : { "LAV", "SAB", "DOM" })
        QVERIFY(m.tarifas.GrabaTramo(
            Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QLatin1String(dia)), QStringLiteral("t1"), banda));
    // Periods that never roll over on whatever day the test runs, so each
    // call adds to the totals of the one before.
    const QString nombres[] = { QStringLiteral("Modem"), NombreTotalPeriodo(), NombreTotalHoy() };
    for (const QString &nombre : nombres) {
        KeyValueStore::Key k = 0;
        QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k));
        m.store.GrabaTexto(k, QStringLiteral("PeriodoDuracion"), QStringLiteral("0"));
        m.store.GrabaTexto(k, QStringLiteral("NumeroPeriodos"), QStringLiteral("999"));
        m.store.CierraClave(k);
    }
    const float precio = m.config.PrecioPaso * m.config.FactorIVA;
    const QString almacen = m.dir.filePath(QStringLiteral("telvora.sqlite"));
    const QRegularExpression lineaPasos(QStringLiteral("^pasos (\\d+)$"), QRegularExpression::MultilineOption);

    float gastoAntes[3] = { 0, 0, 0 };
    QStringList figuras;
    for (int vez = 1; vez <= 20; ++vez) {
        QProcess hijo;
        hijo.start(QStringLiteral(MEDIDOR_HIJO), { almacen });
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
}

QTEST_GUILESS_MAIN(TestLlamadaInterrumpida)
#include "tst_llamadainterrumpida.moc"
