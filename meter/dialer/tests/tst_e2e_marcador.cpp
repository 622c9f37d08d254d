// The real telvora32 under Xvfb with openbox, started for the first time on
// an empty store, its COM2 a pseudo-terminal: the wizard's voice connection,
// "Marcar", the keypad, "&Marcar", "&Hablar", the call metered and stopped
// with the start/stop button; the modem's bytes, their timing, the stored
// connection and its log line checked. All from the keyboard.

#include "dialer/marcador.h"
#include "dialer/tests/terminal.h"
#include "testing/escritorio.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray Lineas(std::initializer_list<const char *> ordenes)
{
    QByteArray b;
    for (const char *o : ordenes)
        b += Marcador::LineaOrden(o);
    return b;
}

/// A dial-up service the program will find: then the wizard starts on that kind.
bool HayPppd()
{
    QStringList rutas = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    rutas << QStringLiteral("/usr/sbin") << QStringLiteral("/sbin");
    for (const QString &r : std::as_const(rutas))
        if (QFileInfo(r + QStringLiteral("/pppd")).isExecutable())
            return true;
    return false;
}

} // namespace

class TestE2EMarcador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void primerArranqueYLlamadaDeVoz();

private:
    EscritorioPrueba m_e;
};

void TestE2EMarcador::initTestCase()
{
    const QString falta = EscritorioPrueba::Falta();
    if (!falta.isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed (./test.sh installs it)").arg(falta)));
    QVERIFY(m_e.Abre());
    if (m_e.Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
}

void TestE2EMarcador::primerArranqueYLlamadaDeVoz()
{
    Terminal modem;
    QVERIFY(modem.Valido());
    m_e.extra.insert(QStringLiteral("TELVORA_COM2"), modem.Ruta());
    QVERIFY(m_e.Prepara(false));
    const bool ras = HayPppd();
    // The window titled so is there, \a cuantas of them, and has the keyboard.
    const auto ventana = [this](const char *titulo, int cuantas = 1) {
        const QString t = QString::fromUtf8(titulo);
        return Espera([&] { return m_e.Ventanas(t) == cuantas; }) && (cuantas == 0 || m_e.EsperaActiva(t));
    };
    // What the program traced, and its windows.
    const auto traza = [this] {
        return (m_e.Traza() + m_e.Arbol().split(QLatin1Char('\n')).filter(QStringLiteral("telvora32")).join(QLatin1Char('\n')))
            .toLocal8Bit();
    };

    QVERIFY(m_e.Lanza());
    // Message boxes are captioned as the program, as is its start-up picture.
    if (!ras) {
        // Dial-up networking is not installed: the program says so first.
        QVERIFY2(ventana("Telvora", 2), traza().constData());
        QCOMPARE(m_e.Pulsa({"Return"}), 0);
    }
    // The wizard: a voice connection "casa" with its number.
    QVERIFY2(ventana("Asistente para nueva Conexión — Telvora"), traza().constData());
    // Each text box selects its text once it has the focus: a pause before typing.
    const auto pulsa = [this](const QStringList &teclas) {
        const bool ok = m_e.Pulsa(teclas) == 0;
        QTest::qWait(300);
        return ok;
    };
    QVERIFY(pulsa(ras ? QStringList{"Return", "Down", "Down", "Return"} : QStringList{"Return", "Return"}));
    QVERIFY(pulsa({"c", "a", "s", "a", "Tab"}));
    QVERIFY(pulsa({"9", "1", "2", "space", "3", "4", "5", "Return"}));
    QVERIFY(pulsa({"Return"}));
    // No tariff yet: the sample one is made.
    QVERIFY2(ventana("Telvora", 2), traza().constData());
    QCOMPARE(m_e.Pulsa({"Return"}), 0);
    QVERIFY2(Espera([this] { return m_e.Traza().contains(QStringLiteral("fila casa casa|")); }), traza().constData());

    // The window starts minimised: a second start brings it forward.
    QProcess segunda;
    QVERIFY(m_e.Lanza(segunda));
    QVERIFY(ventana("Telvora", 2));
    QCOMPARE(m_e.Pulsa({"Return"}), 0);
    QVERIFY(segunda.waitForFinished(10000));
    // Restored, its caption is the title and one blank (X adds the program's name).
    QVERIFY2(ventana("Telvora  — Telvora"), traza().constData());
    QVERIFY(m_e.Traza().trimmed().endsWith(QStringLiteral("cmdInicio Marcar")));

    // "Marcar" opens the dialer on the number; the keypad adds "#" at its end.
    QCOMPARE(m_e.Pulsa({"Return"}), 0);
    QVERIFY2(ventana("Marcador — Telvora"), traza().constData());
    QStringList teclas{"End"};
    // The number box, the tariff, "&Marcar", then the keys 1 to 9, *, 0 and #.
    for (int i = 0; i < 14; ++i)
        teclas << "Tab";
    teclas << "space" << "Return";
    QCOMPARE(m_e.Pulsa(teclas), 0);

    // The modem is reset and taken on line, and dials more than two seconds later.
    QVERIFY2(ventana("Estado de la llamada — Telvora"), traza().constData());
    QVERIFY2(Espera([&] { return modem.Leido().endsWith("ATDT912 345#\r\r\n"); }), modem.Leido().constData());
    const qint64 enLinea = modem.Llegado("ATO\r");
    const qint64 marcado = modem.Llegado("ATDT");
    qInfo("%lld ms between ATO and ATDT on the terminal", marcado - enLinea);
    QVERIFY2(marcado - enLinea >= Marcador::PausaMarcadoMs,
        qPrintable(QStringLiteral("%1 ms between ATO and ATDT").arg(marcado - enLinea)));
    QCOMPARE(modem.Leido(), Lineas({"ATZ", "ATO", "ATDT912 345#"}));

    // "&Hablar": the call is metered and the line let go.
    QCOMPARE(m_e.Pulsa({"Return"}), 0);
    QVERIFY2(Espera([this] { return m_e.Traza().contains(QStringLiteral("cmdInicio Parar")); }), traza().constData());
    QVERIFY(Espera([&] { return modem.Leido() == Lineas({"ATZ", "ATO", "ATDT912 345#", "ATH", "ATZ"}); }));
    QVERIFY(ventana("Estado de la llamada — Telvora", 0));
    QVERIFY(ventana("Marcador — Telvora", 0));

    // The start/stop button ends it.
    QTest::qWait(2500);
    const int parar = m_e.Ultima(QStringLiteral("cmdInicio Parar"));
    QCOMPARE(m_e.Pulsa({"Return"}), 0);
    QVERIFY2(Espera([&] { return m_e.Ultima(QStringLiteral("cmdInicio Marcar")) > parar; }), traza().constData());
    m_e.meter.terminate();
    QVERIFY(m_e.meter.waitForFinished(10000));
    QCOMPARE(m_e.meter.exitCode(), 0);
    QCOMPARE(modem.Leido(), Lineas({"ATZ", "ATO", "ATDT912 345#", "ATH", "ATZ"}));

    // The number dialed is the connection's now; the call is counted and logged.
    const QString casa = m_e.Conexion(QStringLiteral("casa"));
    QVERIFY2(casa.contains(QStringLiteral("\"NumeroTelefono\"=\"912 345#\"")), qPrintable(casa));
    QVERIFY2(casa.contains(QStringLiteral("\"NumeroLlamadas\"=\"1\"")), qPrintable(casa));
    const int segundos
        = QRegularExpression(QStringLiteral("\"TiempoAcumulado\"=\"(\\d+)\"")).match(casa).captured(1).toInt();
    QVERIFY2(segundos >= 2 && segundos < 30, qPrintable(casa));
    QFile log(m_e.Ruta(QStringLiteral(".local/share/Arvenor/Telvora/Logs/casa.LOG")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray contenido = log.readAll();
    // One call line after the nine header lines, named by the number dialed.
    QCOMPARE(contenido.size(), 10 * 81);
    QVERIFY2(contenido.mid(9 * 81).startsWith("912 345#"), contenido.mid(9 * 81).constData());
}

QTEST_GUILESS_MAIN(TestE2EMarcador)
#include "tst_e2e_marcador.moc"
