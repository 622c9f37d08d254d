#include "reports/historial.h"
#include "reports/mundoinforme.h"

#include "metering/tests/mundo.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

QString Dato(const QString &nombre)
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data/") + nombre);
}

/// "Tarde": on weekdays one initial step and a step a minute until 20:00,
/// then three initial steps and five minutes a step; weekends as the sample.
void CreaTarde(Tarifas &tarifas, KeyValueStore &store, const Configuracion &config)
{
    tarifas.CreaTarifa(QStringLiteral("Tarde"));
    KeyValueStore::Key k = 0;
    QVERIFY(store.AbreClave(config.ClaveRaiz, QStringLiteral("Tarifas\\Tarde\\LAV"), k));
    store.GrabaTexto(k, QStringLiteral("t1"), QStringLiteral("0;72000;1;60000"));
    store.GrabaTexto(k, QStringLiteral("t2"), QStringLiteral("72000;86400;3;300000"));
    store.GrabaTexto(k, QStringLiteral("UltimoTramo"), QStringLiteral("2"));
    store.CierraClave(k);
}

void FijaLog(Mundo &w, const QString &nombre, const QString &ruta)
{
    KeyValueStore::Key k = 0;
    QVERIFY(w.store.AbreClave(w.config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k));
    w.store.GrabaTexto(k, QStringLiteral("FicheroLog"), ruta);
    w.store.CierraClave(k);
}

} // namespace

class TestReprecio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    /// The fixture's calls priced under "Tarde", counted by hand: the band
    /// change at 20:00 (the boundary second still the day band's), the
    /// weekday bands kept past midnight into Saturday, the negotiation
    /// credit of a BBS call.
    void preciosContadosAMano()
    {
        Mundo w;
        CreaTarde(w.tarifas, w.store, w.config);
        w.creaConexion(QStringLiteral("Casa"), TipoFax);
        w.creaConexion(QStringLiteral("Módem"), TipoBBS);
        const Historial h
            = LeeHistorial({ { QStringLiteral("Casa"), FamiliaLog(Dato(QStringLiteral("casa000.LOG"))) },
                { QStringLiteral("Módem"), { Dato(QStringLiteral("modem.LOG")) } } });
        QCOMPARE(h.Llamadas.size(), 6);

        MundoInforme informe(w.sqlite, w.config, w.prompter);
        const Reprecio r = informe.Reprecia(h.Llamadas, QStringLiteral("Tarde"));
        // Mon 10:00 5:30, Fri 21:00 30:00, Mon 19:57 10:00, Tue BBS 2:15, Fri 23:58:10 6:10, Sat 12:00 1:00.
        QCOMPARE(r.Pasos, QList<qint32>({ 6, 8, 6, 3, 5, 2 }));
        QCOMPARE(r.Centimos, QList<qint64>({ 3967, 5290, 3967, 1984, 3306, 1322 }));
        QCOMPARE(r.Total(), 3967 + 5290 + 3967 + 1984 + 3306 + 1322);

        // Nothing reached the user's store: no record, no total.
        Conexion periodo;
        w.conexiones.CargaConexion(NombreTotalPeriodo(), periodo);
        QCOMPARE(periodo.Gasto, 0.0f);
        QVERIFY(!w.conexiones.ExisteConexion(QStringLiteral("Informe de llamadas")));

        // A tariff without bands for the day prices nothing, and says so.
        KeyValueStore::Key k = 0;
        QVERIFY(w.store.AbreClave(w.config.ClaveRaiz, QStringLiteral("Tarifas\\Tarde"), k));
        QVERIFY(w.store.BorraClave(k, QStringLiteral("SAB")));
        w.store.CierraClave(k);
        MundoInforme sinSabado(w.sqlite, w.config, w.prompter);
        const Reprecio s = sinSabado.Reprecia(h.Llamadas, QStringLiteral("Tarde"));
        QCOMPARE(s.Centimos.last(), -1);
        QCOMPARE(s.SinPrecio(), 1);
    }

    /// The live engine meters calls into real logs, ticking every 500 ms;
    /// the history read back and priced again under the same tariffs gives
    /// every call's steps and amount to the cent.
    void igualQueElMedidor()
    {
        Mundo w;
        CreaTarde(w.tarifas, w.store, w.config);
        w.creaConexion(QStringLiteral("Tarde"), TipoBBS, QStringLiteral("Tarde"));
        const QString log = w.dir.filePath(QStringLiteral("tarde.LOG"));
        const QString logFax = w.dir.filePath(QStringLiteral("fax.LOG"));
        FijaLog(w, QStringLiteral("Tarde"), log);
        FijaLog(w, QStringLiteral("Fax"), logFax);
        KeyValueStore::Key k = 0;
        QVERIFY(w.store.AbreClave(w.config.ClaveRaiz, QStringLiteral("Tarifas\\Normal\\LAV"), k));
        w.store.GrabaTexto(k, QStringLiteral("t1"), QStringLiteral("0;72000;2;180000"));
        w.store.GrabaTexto(k, QStringLiteral("t2"), QStringLiteral("72000;86400;1;45000"));
        w.store.CierraClave(k);
        // Holidays are "DOM" whatever the weekday: Wednesday 18 March.
        w.tarifas.CambiaFestivo(NumeroDia(QDate(2026, 3, 18)));

        struct Caso {
            const char *conexion;
            QDateTime inicio;
            int segundos;
        };
        const Caso casos[] = {
            { "Tarde", QDateTime(QDate(2026, 3, 16), QTime(19, 51, 7)), 731 },
            { "Tarde", QDateTime(QDate(2026, 3, 20), QTime(23, 55, 0)), 900 },
            { "Tarde", QDateTime(QDate(2026, 3, 17), QTime(8, 0, 0)), 3600 },
            { "Tarde", QDateTime(QDate(2026, 3, 18), QTime(19, 59, 0)), 400 },
            { "Fax", QDateTime(QDate(2026, 3, 16), QTime(19, 50, 0)), 1234 },
            { "Fax", QDateTime(QDate(2026, 3, 21), QTime(23, 59, 30)), 95 },
        };
        for (const Caso &c : casos) {
            const QString nombre = QLatin1String(c.conexion);
            w.clock.setNow(c.inicio);
            if (nombre == QLatin1String("Fax")) {
                w.iniciaManual(nombre);
                w.avanza(qint64(c.segundos) * 1000);
                w.medidor.ClickInicio();
            } else {
                w.iniciaPortadora(nombre);
                // The logged duration includes the 15 s credited at the start.
                w.avanza(qint64(c.segundos - 15) * 1000);
                w.portadora.valor = 0;
                w.medidor.Tick();
            }
            QVERIFY(!w.medidor.RelojEnMarcha());
        }

        // The monthly periods rolled over on the way: the calls lie in
        // tarde000.LOG and tarde001.LOG, and the same for the fax.
        MundoInforme informe(w.sqlite, w.config, w.prompter);
        const Historial h = LeeHistorial(informe.Grupos());
        QCOMPARE(h.Leidos.size(), 4);
        QCOMPARE(h.Llamadas.size(), 6);
        QVERIFY(h.Ilegibles.isEmpty());
        for (const QString &tarifa : { QStringLiteral("Tarde"), QStringLiteral("Normal") }) {
            QList<LlamadaLog> deTarifa = h.Llamadas;
            deTarifa.removeIf([&](const LlamadaLog &c) { return c.Tarifa != tarifa; });
            const Reprecio r = informe.Reprecia(deTarifa, tarifa);
            for (qsizetype i = 0; i < deTarifa.size(); ++i) {
                const LlamadaLog &c = deTarifa.at(i);
                const QString donde = c.Conexion + u' ' + c.Comienzo().toString(Qt::ISODate);
                QVERIFY2(c.Pasos >= 2, qPrintable(donde));
                QCOMPARE(r.Pasos.at(i), c.Pasos);
                QCOMPARE(r.Centimos.at(i), c.Centimos);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestReprecio)
#include "tst_reprecio.moc"
