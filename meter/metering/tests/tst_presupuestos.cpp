#include "mundo.h"

#include "base/textos.h"
#include "metering/presupuestos.h"
#include "metering/registrotrafico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString Modem = QStringLiteral("Modem");
const QString Casa = QStringLiteral("Casa");

/// The meter with the budget watch following it.
struct MundoPresupuestos : Mundo {
    Presupuestos presupuestos { { medidor, conexiones, store, config, clock, sonido, ras } };
    QSignalSpy avisos { &presupuestos, &Presupuestos::aviso };

    MundoPresupuestos()
    {
        config.AvisoActivo = false;
        config.ConTiempoDescartar = false;
        config.TiempoNegociacion = 0;
    }

    /// One step of "Normal", tax included.
    float paso() const { return ImportePasos(1, config.PrecioPaso, config.FactorIVA); }

    void presupuesto(const QString &nombre, const LimitesConexion &p)
    {
        QVERIFY(GrabaLimitesConexion(store, config.ClaveRaiz, nombre, p));
    }

    /// The log of \a nombre in the test folder.
    QString conLog(const QString &nombre)
    {
        const QString log = dir.filePath(nombre + QStringLiteral(".LOG"));
        KeyValueStore::Key k = 0;
        store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k);
        store.GrabaTexto(k, QStringLiteral("FicheroLog"), log);
        store.CierraClave(k);
        return log;
    }

    /// A dial-up call on "Casa", detected as the link comes up.
    void iniciaRAS(const QString &interfaz = QString())
    {
        selecciona(Casa);
        medidor.Modo(Medidor::ModoATR);
        ras.activas = { { 7, Casa, DialUpService::EstadoConectado } };
        ras.activas[0].interfaz = interfaz;
        medidor.Tick();
        QVERIFY(medidor.RelojEnMarcha());
    }

    /// Ticks every 500 ms until \a hastaMs after the call's start, or
    /// until \a parar says so.
    void hasta(qint64 hastaMs, const std::function<bool()> &parar = {})
    {
        while (medidor.RelojEnMarcha() && medidor.TranscurridoLlamada() < hastaMs) {
            clock.advance(500);
            medidor.Tick();
            if (parar && parar())
                return;
        }
    }

    static int lineasLog(const QString &log)
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? int(f.size() / 81) - 9 : -1;
    }
};

void EscribeContadores(const QDir &carpeta, qint64 enviados, qint64 recibidos)
{
    carpeta.mkpath(QStringLiteral("ppp0/statistics"));
    for (const auto &[fichero, valor] : { std::pair { "tx_bytes", enviados }, std::pair { "rx_bytes", recibidos } }) {
        QFile f(carpeta.filePath(QStringLiteral("ppp0/statistics/") + QLatin1String(fichero)));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(valor) + '\n');
    }
}

} // namespace

class TestPresupuestos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valoresGuardados_data();
    void valoresGuardados();
    void avisaAntesDelPasoQueCruza_data();
    void avisaAntesDelPasoQueCruza();
    void llamadaDeVozSoloAvisa();
    void cuentaAtrasCuelgaAntesDelPaso_data();
    void cuentaAtrasCuelgaAntesDelPaso();
    void lineaInactivaColgadaAntesDelPaso_data();
    void lineaInactivaColgadaAntesDelPaso();
    void traficoAnotadoJuntoALosLogs_data();
    void traficoAnotadoJuntoALosLogs();
};

// --- The stored values --------------------------------------------------------

void TestPresupuestos::valoresGuardados_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<float>("gasto");
    QTest::addColumn<int>("tiempo");
    QTest::addColumn<int>("aviso");
    QTest::addColumn<bool>("colgar");
    QTest::addColumn<bool>("malo");

    QTest::newRow("nada guardado") << QString() << QString() << 0.0f << 0 << 80 << false << false;
    QTest::newRow("gasto con coma") << "PresupuestoGasto" << "12,5" << 12.5f << 0 << 80 << false << false;
    QTest::newRow("gasto con punto") << "PresupuestoGasto" << "7.25" << 7.25f << 0 << 80 << false << false;
    QTest::newRow("gasto negativo") << "PresupuestoGasto" << "-3" << 0.0f << 0 << 80 << false << true;
    QTest::newRow("tiempo en segundos") << "PresupuestoTiempo" << "36000" << 0.0f << 36000 << 80 << false << false;
    QTest::newRow("tiempo que no es numero") << "PresupuestoTiempo" << "10h" << 0.0f << 0 << 80 << false << true;
    QTest::newRow("aviso al 90") << "PresupuestoAviso" << "90" << 0.0f << 0 << 90 << false << false;
    QTest::newRow("aviso fuera de rango") << "PresupuestoAviso" << "100" << 0.0f << 0 << 80 << false << true;
    QTest::newRow("colgar") << "ColgarAlLimite" << "-1" << 0.0f << 0 << 80 << true << false;
}

void TestPresupuestos::valoresGuardados()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    MundoPresupuestos m;
    if (!valor.isEmpty()) {
        KeyValueStore::Key k = 0;
        QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\Modem"), k));
        QVERIFY(m.store.GrabaTexto(k, valor, texto));
        m.store.CierraClave(k);
    }
    LimitesConexion p;
    QStringList malos;
    QVERIFY(LeeLimitesConexion(m.store, m.config.ClaveRaiz, Modem, p, &malos));
    QTEST(p.LimiteGasto, "gasto");
    QTEST(int(p.LimiteTiempo), "tiempo");
    QTEST(p.AvisoPorcentaje, "aviso");
    QTEST(p.ColgarAlLimite, "colgar");
    QTEST(!malos.isEmpty(), "malo");
    if (!malos.isEmpty()) {
        QCOMPARE(malos, QStringList { valor });
        // A call on the connection says which value it could not read.
        m.iniciaManual();
        QCOMPARE(m.avisos.size(), 1);
        QVERIFY2(m.avisos.at(0).at(1).toString().contains(valor), qPrintable(m.avisos.at(0).at(1).toString()));
        m.medidor.ClickInicio();
    }

    // What is written reads back the same; a budget taken away leaves no value behind.
    LimitesConexion escrito = p;
    escrito.SegundosInactiva = 90;
    QVERIFY(GrabaLimitesConexion(m.store, m.config.ClaveRaiz, Modem, escrito));
    LimitesConexion leido;
    QVERIFY(LeeLimitesConexion(m.store, m.config.ClaveRaiz, Modem, leido));
    QCOMPARE(leido, escrito);
    QVERIFY(GrabaLimitesConexion(m.store, m.config.ClaveRaiz, Modem, LimitesConexion()));
    KeyValueStore::Key k = 0;
    QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\Modem"), k));
    for (const char *v : { "PresupuestoGasto", "PresupuestoTiempo", "PresupuestoAviso", "ColgarAlLimite",
             "SegundosInactiva" }) {
        QVariant leidoValor;
        QVERIFY2(!m.store.LeeValor(k, QLatin1String(v), leidoValor, QVariant()), v);
    }
    m.store.CierraClave(k);
    // A record that is not there has no budget to read or write.
    QVERIFY(!LeeLimitesConexion(m.store, m.config.ClaveRaiz, QStringLiteral("Nadie"), p));
    QVERIFY(!GrabaLimitesConexion(m.store, m.config.ClaveRaiz, QStringLiteral("Nadie"), p));
}

// --- Warnings -----------------------------------------------------------------

void TestPresupuestos::avisaAntesDelPasoQueCruza_data()
{
    QTest::addColumn<QString>("registro");
    QTest::addColumn<int>("limitePasos"); // 0: no money limit
    QTest::addColumn<int>("limiteTiempo"); // seconds; 0: none
    QTest::addColumn<int>("porcentaje");
    QTest::addColumn<qint64>("avisoParteMs");
    QTest::addColumn<qint64>("avisoLimiteMs");

    // "Normal": 2 steps at the start, one more every 180 s. The warning
    // comes at the first tick from which going on 35 s would cross.
    // 80 % of 5 steps is the 4th step, charged at 360 s; the 5th at 540 s.
    QTest::newRow("gasto de la conexion") << Modem << 5 << 0 << 80 << qint64(325500) << qint64(505500);
    QTest::newRow("gasto del periodo") << NombreTotalPeriodo() << 5 << 0 << 80 << qint64(325500) << qint64(505500);
    // Half of 5 steps is already passed by the 3rd step (180 s).
    QTest::newRow("aviso a la mitad") << Modem << 5 << 0 << 50 << qint64(145500) << qint64(505500);
    // 80 % of 600 s is 480 s: 35 s before it, and 35 s before 600 s.
    QTest::newRow("tiempo") << Modem << 0 << 600 << 80 << qint64(445000) << qint64(565000);
}

void TestPresupuestos::avisaAntesDelPasoQueCruza()
{
    QFETCH(QString, registro);
    QFETCH(int, limitePasos);
    QFETCH(int, limiteTiempo);
    QFETCH(int, porcentaje);
    QFETCH(qint64, avisoParteMs);
    QFETCH(qint64, avisoLimiteMs);

    MundoPresupuestos m;
    LimitesConexion p;
    p.LimiteGasto = limitePasos * m.paso();
    p.LimiteTiempo = limiteTiempo;
    p.AvisoPorcentaje = porcentaje;
    p.Sonido = QStringLiteral("/sonidos/presupuesto.wav");
    m.presupuesto(registro, p);

    // When each warning comes, and what had been charged then.
    QList<qint64> momentos;
    QList<qint32> pasosEntonces;
    connect(&m.presupuestos, &Presupuestos::aviso, &m.presupuestos, [&] {
        momentos << m.medidor.TranscurridoLlamada();
        pasosEntonces << m.medidor.PasosLlamada();
    });

    m.iniciaManual();
    m.hasta(700000);
    QVERIFY(m.medidor.RelojEnMarcha());
    QCOMPARE(m.avisos.size(), 2);
    QCOMPARE(momentos, (QList<qint64> { avisoParteMs, avisoLimiteMs }));
    const QString rotulo = registro == Modem ? Modem : TextoRecurso(5040);
    QCOMPARE(m.avisos.at(0).at(0).toString(), QStringLiteral("Presupuesto de ") + rotulo);
    QVERIFY2(m.avisos.at(0).at(1).toString().contains(QStringLiteral("%1 %").arg(porcentaje)),
        qPrintable(m.avisos.at(0).at(1).toString()));
    QVERIFY(m.avisos.at(1).at(1).toString().contains(QStringLiteral("agotar el presupuesto de ") + rotulo));
    QCOMPARE(m.sonido.ficheros.count(p.Sonido), 2);
    if (limitePasos > 0) {
        // Both came before the step that crossed: the limit step not yet charged.
        QVERIFY(pasosEntonces.at(1) < limitePasos);
        QCOMPARE(m.presupuestos.TextoRestante(), QStringLiteral("Presupuesto agotado"));
    }
    // A call is not kept by its budget: the manual call ends as asked. The
    // next call is warned again, at once and once, of the spent budget.
    m.medidor.ClickInicio();
    QVERIFY(!m.medidor.RelojEnMarcha());
    QVERIFY(m.presupuestos.TextoRestante().isEmpty());
    m.iniciaManual();
    m.hasta(1000);
    QCOMPARE(m.avisos.size(), 3);
    QCOMPARE(momentos.last(), qint64(0));
    QVERIFY(m.avisos.last().at(1).toString().contains(QStringLiteral("agotar")));
}

void TestPresupuestos::llamadaDeVozSoloAvisa()
{
    MundoPresupuestos m;
    LimitesConexion p;
    p.LimiteGasto = 3 * m.paso();
    p.ColgarAlLimite = true;
    m.presupuesto(QStringLiteral("Voz"), p);
    QSignalSpy cuenta(&m.presupuestos, &Presupuestos::cuentaAtras);
    m.selecciona(QStringLiteral("Voz"));
    m.medidor.IniciaControlLlamada();
    QVERIFY(m.medidor.RelojEnMarcha());
    m.hasta(400000);
    QVERIFY(m.medidor.RelojEnMarcha());
    QCOMPARE(m.avisos.size(), 1); // the limit says what the share would have said
    QVERIFY(!m.avisos.at(0).at(1).toString().contains(QStringLiteral("colgará")));
    QVERIFY(cuenta.isEmpty());
    QVERIFY(m.ras.colgadas.isEmpty());
}

// --- Hanging up at the limit ----------------------------------------------------

void TestPresupuestos::cuentaAtrasCuelgaAntesDelPaso_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("sin cancelar") << false;
    QTest::newRow("cancelada") << true;
}

void TestPresupuestos::cuentaAtrasCuelgaAntesDelPaso()
{
    QFETCH(bool, cancela);
    MundoPresupuestos m;
    const QString log = m.conLog(Casa);
    LimitesConexion p;
    p.LimiteGasto = 3 * m.paso(); // the 3rd step, due at 180 s, reaches it
    p.ColgarAlLimite = true;
    m.presupuesto(Casa, p);
    QSignalSpy cuenta(&m.presupuestos, &Presupuestos::cuentaAtras);
    QSignalSpy fin(&m.presupuestos, &Presupuestos::cuentaAtrasTerminada);

    m.iniciaRAS();
    m.hasta(145000);
    QVERIFY(cuenta.isEmpty());
    m.hasta(145500);
    QCOMPARE(m.avisos.size(), 1);
    QVERIFY(m.avisos.at(0).at(1).toString().contains(QStringLiteral("Se colgará dentro de 30 s")));
    QCOMPARE(cuenta.size(), 1);
    QCOMPARE(cuenta.at(0).at(0).toInt(), 30);

    if (cancela) {
        m.hasta(160000);
        m.presupuestos.CancelaCuentaAtras();
        QCOMPARE(fin.size(), 1);
        m.hasta(400000);
        QVERIFY(m.medidor.RelojEnMarcha());
        QVERIFY(m.ras.colgadas.isEmpty());
        QVERIFY(m.medidor.PasosLlamada() >= 4);
        QCOMPARE(m.avisos.size(), 1); // the limit is not warned again in the call
        return;
    }

    // Every second shown, then the link hung up 30 s on, before the step of 180 s.
    m.hasta(180000, [&] { return !m.ras.colgadas.isEmpty(); });
    QCOMPARE(m.ras.colgadas, (QList<DialUpService::Handle> { 7 }));
    QCOMPARE(m.medidor.TranscurridoLlamada(), qint64(175500));
    QCOMPARE(cuenta.size(), 30);
    QCOMPARE(cuenta.last().at(0).toInt(), 1);
    QCOMPARE(fin.size(), 1);
    // The engine sees the link gone at the next tick and ends the call as any other.
    m.clock.advance(500);
    m.medidor.Tick();
    QVERIFY(!m.medidor.RelojEnMarcha());
    QCOMPARE(MundoPresupuestos::lineasLog(log), 1);
    const Conexion guardada = m.guardada(Casa);
    QCOMPARE(guardada.NumeroLlamadas, qint16(1));
    QCOMPARE(CentimosDe(guardada.Gasto), CentimosDe(ImportePasos(2, m.config.PrecioPaso, m.config.FactorIVA)));
    // The time the call lasted, to the tick that saw the link gone, as its log line.
    QCOMPARE(guardada.TiempoAcumulado, 176);
}

// --- Hanging up an idle link ------------------------------------------------------

void TestPresupuestos::lineaInactivaColgadaAntesDelPaso_data()
{
    QTest::addColumn<qint64>("quietaDesdeMs"); // the counters stop moving; -1: they never do
    QTest::addColumn<qint64>("colgadaMs"); // -1: never hung up

    // Idle for 60 s by 210 s, too late for the step of 180 s: hung up 5 s
    // before the step of 360 s.
    QTest::newRow("quieta a los 150 s") << qint64(150000) << qint64(355000);
    // Idle for 60 s by 70 s: 5 s before the step of 180 s.
    QTest::newRow("quieta a los 10 s") << qint64(10000) << qint64(175000);
    QTest::newRow("siempre con trafico") << qint64(-1) << qint64(-1);
}

void TestPresupuestos::lineaInactivaColgadaAntesDelPaso()
{
    QFETCH(qint64, quietaDesdeMs);
    QFETCH(qint64, colgadaMs);
    MundoPresupuestos m;
    const QDir red(m.dir.filePath(QStringLiteral("net")));
    m.presupuestos.CarpetaRed = red.path();
    LimitesConexion p;
    p.ColgarInactiva = true;
    m.presupuesto(Casa, p);
    EscribeContadores(red, 100, 200);

    m.iniciaRAS(QStringLiteral("ppp0"));
    qint64 bytes = 200;
    qint64 colgada = -1;
    m.hasta(420000, [&] {
        if (colgada < 0 && !m.ras.colgadas.isEmpty())
            colgada = m.medidor.TranscurridoLlamada();
        if (quietaDesdeMs < 0 || m.medidor.TranscurridoLlamada() < quietaDesdeMs)
            EscribeContadores(red, 100, bytes += 10); // only received bytes move
        return colgada >= 0;
    });
    QCOMPARE(colgada, colgadaMs);
    if (colgadaMs >= 0) {
        QCOMPARE(m.avisos.size(), 1);
        QVERIFY(m.avisos.at(0).at(1).toString().contains(QStringLiteral("sin tráfico")));
        QCOMPARE(m.presupuestos.BytesEnviados(), qint64(100));
    }
}

// --- What each call moved -------------------------------------------------------

void TestPresupuestos::traficoAnotadoJuntoALosLogs_data()
{
    QTest::addColumn<int>("pppd"); // 0 pppd says nothing, 1 before the call ends, 2 after it
    QTest::addColumn<QStringList>("lineas");
    QTest::newRow("pppd antes del fin") << 1 << QStringList { "2026-01-05T12:00:00;4242;31337;Casa" };
    QTest::newRow("solo los contadores") << 0 << QStringList { "2026-01-05T12:00:00;100;2000;Casa" };
    // Ended by hand: the counters first, pppd's figures when it has gone.
    QTest::newRow("pppd despues del fin")
        << 2 << QStringList { "2026-01-05T12:00:00;100;2000;Casa", "2026-01-05T12:00:00;4242;31337;Casa" };
}

void TestPresupuestos::traficoAnotadoJuntoALosLogs()
{
    QFETCH(int, pppd);
    QFETCH(QStringList, lineas);
    MundoPresupuestos m;
    const QString log = m.conLog(Casa);
    const QDir red(m.dir.filePath(QStringLiteral("net")));
    m.presupuestos.CarpetaRed = red.path();
    EscribeContadores(red, 100, 2000);
    RegistroTrafico trafico(m.medidor, m.conexiones, m.ras, &m.presupuestos);

    m.iniciaRAS(QStringLiteral("ppp0"));
    m.hasta(60000);
    if (pppd == 1)
        Q_EMIT m.ras.TraficoFinal(Casa, 4242, 31337);
    if (pppd == 2)
        m.medidor.Modo(Medidor::ModoManual);
    m.ras.activas.clear();
    m.clock.advance(500);
    m.medidor.Tick();
    if (pppd == 2)
        m.medidor.ClickInicio();
    QVERIFY(!m.medidor.RelojEnMarcha());
    // Another connection's link, and a second report of the same one, change nothing.
    Q_EMIT m.ras.TraficoFinal(QStringLiteral("Otra"), 1, 1);
    if (pppd == 2)
        Q_EMIT m.ras.TraficoFinal(Casa, 4242, 31337);
    if (pppd != 0)
        Q_EMIT m.ras.TraficoFinal(Casa, 7, 7);

    QFile f(FicheroTrafico(QFileInfo(log).absolutePath()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts), lineas);
    QCOMPARE(MundoPresupuestos::lineasLog(log), 1);
}

QTEST_GUILESS_MAIN(TestPresupuestos)
#include "tst_presupuestos.moc"
