#include "mundo.h"

#include "tariffs/calculo.h"
#include "tariffs/presupuesto.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

/// A random band table for one day type: the day cut at random seconds
/// into one to four bands, sometimes with a gap, sometimes a band without
/// a cycle, sometimes a last band that ends before midnight.
QStringList BandasAlAzar(QRandomGenerator &azar)
{
    static const qint32 ciclos[] = { 0, 7000, 15000, 45000, 60000, 90000, 120000, 180000, 240000, 600000 };
    const int n = 1 + int(azar.bounded(4));
    QList<qint32> cortes;
    for (int i = 0; i < n - 1; ++i)
        cortes << qint32(azar.bounded(1, 86400));
    std::sort(cortes.begin(), cortes.end());
    cortes.prepend(0);
    cortes << 86400;
    QStringList textos;
    for (int i = 0; i < n; ++i) {
        qint32 inicio = cortes.at(i);
        qint32 final = cortes.at(i + 1);
        if (azar.bounded(10) == 0 && final - inicio > 100)
            inicio += qint32(azar.bounded(1, 100)); // a gap before the band
        if (i == n - 1 && azar.bounded(10) == 0)
            final -= qint32(azar.bounded(1, 3600)); // the day not covered to its end
        const qint32 ciclo
            = azar.bounded(4) == 0 ? qint32(azar.bounded(5000, 400000)) : ciclos[azar.bounded(10)];
        textos << QStringLiteral("%1;%2;%3;%4").arg(inicio).arg(final).arg(azar.bounded(4)).arg(ciclo);
    }
    return textos;
}

/// Starts (\a empieza) or ends a call as the detection mode sees it: the
/// start button by hand, the modem's carrier otherwise.
void Conmuta(Mundo &w, quint8 modo, bool empieza)
{
    if (modo == Medidor::ModoManual) {
        w.medidor.ClickInicio();
    } else {
        w.portadora.valor = empieza ? 0x80 : 0;
        w.medidor.Tick();
    }
}

} // namespace

/**
 * The live engine, driven tick by tick on the manual clock, against the
 * calculator: for random calls over random tariffs both charge the same
 * steps at the same moments, and the same amount to the cent.
 */
class TestMedidorCalculo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The engine writes the totals after every step: on a memory file
        // system those writes cost nothing to wait for.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }

    void elMedidorCobraLoQueDiceLaCalculadora()
    {
        QRandomGenerator azar(20270102);
        Mundo w;
        w.config.ColoresRelojSegunTarifa = false;
        w.config.ConTiempoDescartar = false;
        w.config.AvisoActivo = false;
        w.tarifas.CreaTarifa(QStringLiteral("Azar"));
        for (const char *c : { "Modem", "Voz", "Fax" })
            w.creaConexion(QLatin1String(c), QLatin1String(c) == QLatin1String("Modem") ? TipoBBS
                    : QLatin1String(c) == QLatin1String("Voz") ? TipoVoz : TipoFax,
                QStringLiteral("Azar"));

        const int llamadas = 2000;
        int ticks = 0;
        for (int n = 0; n < llamadas; ++n) {
            // A fresh tariff.
            for (const char *dia : { "LAV", "SAB", "DOM" }) {
                const QString ruta = Tarifas::RutaDiaTarifa(QStringLiteral("Azar"), QLatin1String(dia));
                for (const auto &t : w.tarifas.LeeTextosTramos(ruta))
                    w.tarifas.BorraTramo(ruta, t.first);
                const QStringList bandas = BandasAlAzar(azar);
                for (int i = 0; i < bandas.size(); ++i)
                    w.tarifas.GrabaTramo(ruta, QStringLiteral("t%1").arg(i + 1), bandas.at(i));
            }
            const QDateTime inicio(QDate(2026, 1, 1).addDays(azar.bounded(365)),
                QTime::fromMSecsSinceStartOfDay(int(azar.bounded(86400000))));
            if (azar.bounded(8) == 0)
                w.tarifas.CambiaFestivo(NumeroDia(inicio.date()));
            w.config.TiempoNegociacion = qint16(azar.bounded(4) == 0 ? 0 : azar.bounded(91));
            const int clase = int(azar.bounded(4)); // manual, carrier, voice, fax
            const QString conexion = clase == 2 ? QStringLiteral("Voz")
                : clase == 3                    ? QStringLiteral("Fax")
                                                : QStringLiteral("Modem");
            const qint64 duracion = azar.bounded(3) == 0 ? azar.bounded(60000) : azar.bounded(2 * 3600 * 1000);

            w.clock.setNow(inicio);
            w.clock.setTick(quint32(azar.generate()));
            w.tramos.CargaTarifaConexion(QStringLiteral("Azar"));
            w.tramos.RefrescaTramoActual(true);
            w.selecciona(conexion);
            const quint8 modo = clase == 0 ? Medidor::ModoManual : Medidor::ModoBBS;
            w.medidor.Modo(modo);
            const quint32 tick0 = w.clock.tickCount();
            if (modo == Medidor::ModoManual) {
                w.medidor.ClickInicio();
                w.medidor.Tick();
            } else {
                w.portadora.valor = 0x80;
                w.medidor.Tick();
            }
            QVERIFY2(w.medidor.RelojEnMarcha(), qPrintable(conexion));

            const TarifaCalculo tarifa = w.tarifas.TarifaParaCalculo(QStringLiteral("Azar"));
            const qint32 credito = CreditoNegociacion(modo, w.conexiones.ConexionActual.TipoConexion,
                w.config.TiempoNegociacion);
            CursorPasos cursor(tarifa, inicio, credito);
            while (cursor.Vencimiento() < 0)
                cursor.Avanza();
            QCOMPARE(w.medidor.PasosLlamada(), cursor.Pasos());

            // Ticks at random moments: mostly just after a step falls due,
            // sometimes late by a long stretch (a window held the ticks back).
            qint64 transcurrido = 0;
            qint64 ultimoTick = 0;
            while (true) {
                qint64 siguiente;
                const qint64 vence = qint64(TicksEntre(tick0, w.medidor.TickSigPaso()));
                switch (azar.bounded(6)) {
                case 0:
                    siguiente = transcurrido + azar.bounded(1, 400000);
                    break;
                case 1:
                case 2:
                    siguiente = transcurrido + azar.bounded(1, 700);
                    break;
                default:
                    siguiente = vence >= transcurrido ? vence + 1 + azar.bounded(500)
                                                       : transcurrido + azar.bounded(1, 60000);
                }
                if (siguiente >= duracion)
                    break;
                w.clock.advance(siguiente - transcurrido);
                transcurrido = siguiente;
                w.medidor.Tick();
                ultimoTick = transcurrido;
                while (cursor.Vencimiento() < transcurrido)
                    cursor.Avanza();
                QVERIFY2(w.medidor.PasosLlamada() == cursor.Pasos(),
                    qPrintable(QStringLiteral("call %1 at %2 ms: engine %3 steps, calculator %4")
                                   .arg(n)
                                   .arg(transcurrido)
                                   .arg(w.medidor.PasosLlamada())
                                   .arg(cursor.Pasos())));
                if (cursor.Vencimiento() != CursorPasos::Nunca)
                    QCOMPARE(qint64(TicksEntre(tick0, w.medidor.TickSigPaso())), cursor.Vencimiento());
                ++ticks;
            }
            w.clock.advance(duracion - transcurrido);
            Conmuta(w, modo, false);
            QVERIFY(!w.medidor.RelojEnMarcha());
            const CosteLlamada coste = CalculaLlamada(tarifa, inicio, ultimoTick, credito);
            QCOMPARE(w.medidor.PasosLlamada(), coste.Pasos);
            QCOMPARE(CentimosDe(w.medidor.ImporteLlamada()), coste.Centimos());
            if (azar.bounded(8) == 0)
                w.tarifas.CambiaFestivo(NumeroDia(inicio.date()));
        }
        QVERIFY(ticks > llamadas);
    }
    /// A quote for "now", then the same call metered from that moment:
    /// the same steps and cents, across a band change and with the
    /// negotiation credit of a detected call.
    void elPresupuestoEsLoQueSeCobra_data()
    {
        QTest::addColumn<QString>("conexion");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QTime>("hora");
        QTest::newRow("by hand into the night band") << "Modem" << int(Medidor::ModoManual) << QTime(21, 50);
        QTest::newRow("carrier, credited") << "Modem" << int(Medidor::ModoBBS) << QTime(21, 41, 17);
        QTest::newRow("voice by carrier, no credit") << "Voz" << int(Medidor::ModoBBS) << QTime(7, 33);
    }
    void elPresupuestoEsLoQueSeCobra()
    {
        QFETCH(QString, conexion);
        QFETCH(int, modo);
        QFETCH(QTime, hora);
        const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
        for (qint32 segundos : DuracionesPresupuesto) {
            Mundo w;
            w.config.ConTiempoDescartar = false;
            w.config.AvisoActivo = false;
            w.config.TiempoNegociacion = 15;
            w.tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;28800;1;240000"));
            w.tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("28800;79200;2;60000"));
            w.tarifas.GrabaTramo(lav, QStringLiteral("t3"), QStringLiteral("79200;86400;1;240000"));
            const QDateTime inicio(QDate(2026, 1, 5), hora);
            w.clock.setNow(inicio);
            w.selecciona(conexion);
            w.medidor.Modo(quint8(modo));

            // What the quote says, from the settings and the connection.
            const qint32 credito = CreditoNegociacion(
                quint8(modo), w.conexiones.ConexionActual.TipoConexion, w.config.TiempoNegociacion);
            const Presupuesto p = CalculaPresupuesto(
                w.tarifas.TarifaParaCalculo(w.conexiones.ConexionActual.Tarifa), inicio, credito, { segundos });

            Conmuta(w, quint8(modo), true);
            QVERIFY(w.medidor.RelojEnMarcha());
            w.avanza(qint64(segundos) * 1000 - 500);
            w.clock.advance(500);
            Conmuta(w, quint8(modo), false);
            QVERIFY(!w.medidor.RelojEnMarcha());
            QCOMPARE(w.medidor.PasosLlamada(), p.Filas.first().Ahora.Pasos);
            QCOMPARE(CentimosDe(w.medidor.ImporteLlamada()), p.Filas.first().Ahora.Centimos());
        }
    }
};

QTEST_GUILESS_MAIN(TestMedidorCalculo)
#include "tst_medidorcalculo.moc"
