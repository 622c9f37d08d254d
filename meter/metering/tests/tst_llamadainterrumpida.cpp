// A meter killed during a call keeps the call in the store: the child
// medidor_hijo starts a manual call on "Modem" (2 initial steps, then one
// every 3 minutes) and is killed with SIGKILL a second into it, twenty
// times on the same store.
#include "mundo.h"

#include <QProcess>
#include <QTest>

class TstLlamadaInterrumpida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void muerteEnElPrimerPaso();
};

void TstLlamadaInterrumpida::muerteEnElPrimerPaso()
{
    Mundo m;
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
    const float dos = 2 * m.config.PrecioPaso * m.config.FactorIVA;
    const QString almacen = m.dir.filePath(QStringLiteral("telvora.sqlite"));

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

        // The call and its initial steps are in all three records; only the
        // step still running when the meter died is missing.
        for (const QString &nombre : nombres) {
            const Conexion c = m.guardada(nombre);
            QVERIFY2(c.NumeroLlamadas == vez, qPrintable(QStringLiteral("%1 %2: %3 calls").arg(vez).arg(nombre).arg(c.NumeroLlamadas)));
            QVERIFY2(qAbs(c.Gasto - vez * dos) < 0.01f * vez,
                qPrintable(QStringLiteral("%1 %2: %3").arg(vez).arg(nombre).arg(c.Gasto)));
        }
    }
}

QTEST_GUILESS_MAIN(TstLlamadaInterrumpida)
#include "tst_llamadainterrumpida.moc"
