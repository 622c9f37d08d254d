// A dial-up link that outlives a killed meter: the meter started again on
// the same store goes on with the same call while the link is the one the
// call was metering, and otherwise logs the interrupted call and meters the
// link, if any, as a new one. The dial-up service is the fake one; the
// first meter is simply abandoned mid-call, as a SIGKILL leaves it.
#include "mundo.h"

#include "base/textos.h"
#include "reports/historial.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString Casa = QStringLiteral("Casa");

/// A second meter on the store of \a m, started as the program starts:
/// the totals loaded, metering on, the call left in the store taken up.
struct Reinicio {
    explicit Reinicio(Mundo &m)
        : m(m)
    {
        conexiones.CargaInicio();
        vista.tarifaFila = m.vista.tarifaFila;
        vista.Conecta(medidor, m.config);
        medidor.HabilitarControlLlamadas(true);
        medidor.Modo(m.config.Modo);
    }

    /// Time passes by \a ms with a tick every 500 ms.
    void avanza(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += 500) {
            m.clock.advance(qMin<qint64>(500, ms - t));
            medidor.Tick();
        }
    }

    Mundo &m;
    ScriptedPrompter prompter;
    Tarifas tarifas { m.store, m.config, CambioDirecto(m.config), m.clock, prompter };
    SeleccionTramo tramos { tarifas, m.clock, prompter };
    AccionesGrabadas acciones;
    RegistroConexiones conexiones { m.store, m.config, tarifas, tramos, prompter, m.clock, acciones };
    Logs logs { conexiones.TotalPeriodo, conexiones.ConexionActual, m.config, prompter, m.clock };
    SonidoGrabado sonido;
    VistaGrabadora vista;
    Medidor medidor { { m.config, tramos, conexiones, logs, m.clock, prompter, sonido, m.portadora, m.ras,
        m.sistema, vista } };
};

/// Logs for "Casa" and the period, in the test's folder.
void ConLogs(Mundo &m)
{
    for (const QString &nombre : { Casa, NombreTotalPeriodo() }) {
        KeyValueStore::Key k = 0;
        m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k);
        m.store.GrabaTexto(k, QStringLiteral("FicheroLog"), m.dir.filePath(nombre + QStringLiteral(".LOG")));
        m.store.CierraClave(k);
    }
    m.conexiones.CargaConexion(NombreTotalPeriodo(), m.conexiones.TotalPeriodo);
}

/// The call lines of the log \a ruta.
QList<LlamadaLog> Lineas(const QString &ruta)
{
    return LeeHistorial({ { ruta, { ruta } } }).Llamadas;
}

} // namespace

class TestReanudacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void reanuda_data();
    void reanuda();
    void reanudadaNoSeDescarta();
    void registroIlegible_data();
    void registroIlegible();
};

void TestReanudacion::reanuda_data()
{
    QTest::addColumn<DialUpService::Handle>("handle"); // the link up at the restart (0: none)
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("reanudada");
    QTest::addColumn<bool>("cadaPaso"); // the call's line rewritten at every step
    QTest::newRow("the same link") << DialUpService::Handle(7) << Casa << true << false;
    QTest::newRow("the same link, line at every step") << DialUpService::Handle(7) << Casa << true << true;
    QTest::newRow("no link any more") << DialUpService::Handle(0) << Casa << false << false;
    QTest::newRow("no link any more, line at every step")
        << DialUpService::Handle(0) << Casa << false << true;
    QTest::newRow("another pppd on the entry") << DialUpService::Handle(8) << Casa << false << false;
    QTest::newRow("another entry on the pid")
        << DialUpService::Handle(7) << QStringLiteral("Otra") << false << false;
}

void TestReanudacion::reanuda()
{
    QFETCH(DialUpService::Handle, handle);
    QFETCH(QString, entrada);
    QFETCH(bool, reanudada);
    QFETCH(bool, cadaPaso);

    Mundo m;
    m.config.TiempoNegociacion = 15;
    m.config.ActLogsCadaPaso = cadaPaso;
    m.creaConexion(QStringLiteral("Otra"), TipoRAS);
    ConLogs(m);
    m.selecciona(Casa);
    QCOMPARE(m.medidor.Modo(), quint8(Medidor::ModoATR));
    m.ras.activas = { { 7, Casa, DialUpService::EstadoConectado } };
    m.avanza(500);
    QVERIFY(m.medidor.RelojEnMarcha());
    const QDateTime inicio = m.medidor.InicioLlamada();
    const TarifaCalculo tarifa = m.medidor.TarifaLlamada();
    // Three further steps (at 165, 345 and 525 s: 180 s less the 15 s of
    // negotiation), then the kill.
    m.avanza(700000);
    QCOMPARE(m.medidor.PasosLlamada(), 5);

    // Ten minutes without a meter, the link (or another) still up.
    m.clock.advance(600000);
    m.ras.activas.clear();
    if (handle != 0)
        m.ras.activas = { { handle, entrada, DialUpService::EstadoConectado } };
    Reinicio r(m);
    r.medidor.RecuperaLlamada();
    QCOMPARE(r.medidor.RelojEnMarcha(), reanudada);
    if (reanudada) {
        // The same call: counted once, its steps to now from its true start.
        const qint64 hastaAhora = inicio.msecsTo(m.clock.now());
        QCOMPARE(r.medidor.PasosLlamada(), CalculaLlamada(tarifa, inicio, hastaAhora, 15).Pasos);
        QCOMPARE(r.medidor.PasosLlamada(), 9);
        QCOMPARE(r.medidor.InicioLlamada(), inicio);
        QCOMPARE(r.conexiones.ConexionActual.NumeroLlamadas, 1);
        QCOMPARE(r.conexiones.TotalPeriodo.NumeroLlamadas, 1);
        QCOMPARE(r.vista.disponibles.textoInicio, TextoRecurso(1002));
        QCOMPARE(r.vista.luz, 2);
        QCOMPARE(r.vista.programasLanzados, 0);
    } else {
        // Logged as far as it was stored; a link that is up is a new call.
        r.avanza(500);
        QCOMPARE(r.medidor.RelojEnMarcha(), handle != 0);
    }
    r.avanza(200000);
    m.ras.activas.clear();
    r.avanza(500);
    QVERIFY(!r.medidor.RelojEnMarcha());

    // Casa's log: the one call, or the interrupted one and, on its entry,
    // the new one; the period log has every call.
    const bool nueva = !reanudada && handle != 0;
    const Conexion casa = m.guardada(Casa);
    const QList<LlamadaLog> lineas = Lineas(casa.FicheroLog);
    const QList<LlamadaLog> periodo = Lineas(m.guardada(NombreTotalPeriodo()).FicheroLog);
    QCOMPARE(lineas.size(), nueva && entrada == Casa ? 2 : 1);
    QCOMPARE(periodo.size(), nueva ? 2 : 1);
    QCOMPARE(periodo.first(), lineas.first());
    QCOMPARE(int(casa.NumeroLlamadas), int(lineas.size()));
    QCOMPARE(int(m.guardada(NombreTotalPeriodo()).NumeroLlamadas), int(periodo.size()));
    const LlamadaLog &primera = lineas.first();
    QCOMPARE(primera.Comienzo(),
        QDateTime(inicio.date(), QTime(0, 0).addSecs(inicio.time().msecsSinceStartOfDay() / 1000)));
    if (reanudada) {
        // One line from the true start to the end, priced from the true start.
        const qint64 duracion = inicio.msecsTo(m.clock.now());
        const CosteLlamada coste = CalculaLlamada(tarifa, inicio, duracion, 15);
        QCOMPARE(primera.Pasos, coste.Pasos);
        QCOMPARE(primera.Centimos, CentimosDe(coste.Importe));
        QCOMPARE(qint64(primera.Duracion), (duracion + 15000) / 1000);
    } else {
        // The interrupted call as it was stored at its last step.
        QCOMPARE(primera.Pasos, 5);
    }
    qint64 centimos = 0;
    qint32 segundos = 0;
    for (const LlamadaLog &l : lineas) {
        centimos += l.Centimos;
        segundos += l.Duracion;
    }
    QCOMPARE(CentimosDe(casa.Gasto), centimos);
    QCOMPARE(casa.TiempoAcumulado, segundos);
    KeyValueStore::Key k = 0;
    QVERIFY(!m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("LlamadaEnCurso"), k));
}

void TestReanudacion::reanudadaNoSeDescarta()
{
    // Killed ten seconds into the call, started again at once, and the line
    // drops five seconds later: short, but counted and stored since its
    // start, so it is kept and logged.
    Mundo m;
    m.config.TiempoNegociacion = 0;
    m.config.TiempoDescartar = 25;
    ConLogs(m);
    m.selecciona(Casa);
    m.ras.activas = { { 7, Casa, DialUpService::EstadoConectado } };
    m.avanza(10000);
    QVERIFY(m.medidor.RelojEnMarcha());
    Reinicio r(m);
    r.medidor.RecuperaLlamada();
    QVERIFY(r.medidor.RelojEnMarcha());
    r.avanza(5000);
    m.ras.activas.clear();
    r.avanza(500);
    QVERIFY(!r.medidor.RelojEnMarcha());
    const Conexion casa = m.guardada(Casa);
    QCOMPARE(casa.NumeroLlamadas, qint16(1));
    QCOMPARE(m.guardada(NombreTotalHoy()).NumeroLlamadas, qint16(1));
    const QList<LlamadaLog> lineas = Lineas(casa.FicheroLog);
    QCOMPARE(lineas.size(), 1);
    QCOMPARE(lineas.first().Duracion, 15);
}

void TestReanudacion::registroIlegible_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("a start that is no date") << "Inicio"
                                             << "ayer";
    QTest::newRow("steps below zero") << "Pasos"
                                      << "-3";
    QTest::newRow("a mode that is none") << "Modo"
                                         << "7";
    QTest::newRow("a name with a backslash") << "Conexion"
                                             << "Casa\\Otra";
    QTest::newRow("the clock missing") << "Reloj" << QString();
}

void TestReanudacion::registroIlegible()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    // A call killed mid-way, one of its stored values then spoilt (or removed).
    Mundo m;
    ConLogs(m);
    m.iniciaManual();
    m.avanza(1000);
    KeyValueStore::Key k = 0;
    QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("LlamadaEnCurso"), k));
    if (texto.isEmpty())
        QVERIFY(m.store.BorraValor(k, valor));
    else
        QVERIFY(m.store.GrabaTexto(k, valor, texto));
    m.store.CierraClave(k);

    Reinicio r(m);
    QSignalSpy avisos(&r.medidor, &Medidor::avisoPedido);
    r.medidor.RecuperaLlamada();
    // Said, naming the value; nothing logged, nothing metered, the key kept.
    QCOMPARE(avisos.size(), 1);
    const QString aviso = avisos.first().first().toString();
    QVERIFY2(aviso.contains(QStringLiteral("LlamadaEnCurso, %1 = «%2»")
                                .arg(valor, texto.isEmpty() ? QStringLiteral("falta") : texto)),
        qPrintable(aviso));
    QVERIFY(!r.medidor.RelojEnMarcha());
    QVERIFY(Lineas(m.guardada(NombreTotalPeriodo()).FicheroLog).isEmpty());
    QVERIFY(m.store.AbreClave(m.config.ClaveRaiz, QStringLiteral("LlamadaEnCurso"), k));
    m.store.CierraClave(k);
}

QTEST_GUILESS_MAIN(TestReanudacion)
#include "tst_reanudacion.moc"
