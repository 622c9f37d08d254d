// The dialer's rules on a scripted modem port: the command lines and their
// order, the port failures, numbers refused before anything is written, and
// the number and tariff choices.

#include "base/textos.h"
#include "dialer/marcador.h"
#include "connections/tests/mundonucleo.h"
#include "testing/scriptedmodemport.h"

#include <QTest>

namespace {

// Builds an expected record entry through LineaOrden() itself, so the rows follow any change of
// line ending; the exact bytes are pinned only in lineaOrden().
QString Linea(const char *orden)
{
    return QString::fromLatin1(Marcador::LineaOrden(orden));
}

} // namespace

// Each test that needs a dialer builds its own MundoNucleo and ScriptedModemPort, so no row sees
// the record or the messages of another. Qt Test calls a test once per row of its _data slot.
class TestMarcador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineaOrden();
    void ordenes_data();
    void ordenes();
    void falloPuerto_data();
    void falloPuerto();
    void numeros_data();
    void numeros();
    void numeroYMetodo();
    void hablaSinPoderGrabar();

private:
    /// A dial on \a modem whose wait and talk window leave their mark in the
    /// port's record; the wait says whether the dialer is still open.
    Marcador::Resultado Marca(Marcador &m, ScriptedModemPort &modem, const QString &numero, bool sigueAbierto = true);
};

Marcador::Resultado TestMarcador::Marca(Marcador &m, ScriptedModemPort &modem, const QString &numero, bool sigueAbierto)
{
    // Both callbacks write into the port's own list, so one comparison checks the waits and the
    // talk window in order with the opens, writes and closes.
    Marcador::Ventana v;
    v.Espera = [&modem, sigueAbierto](int ms) {
        modem.registro << QStringLiteral("espera %1").arg(ms);
        return sigueAbierto;
    };
    v.Conversacion = [&modem] { modem.registro << QStringLiteral("conversación"); };
    return m.Marca(numero, v);
}

// The explicit length counts 3 letters and 3 control bytes, so a missing or an extra byte fails
// the comparison.
void TestMarcador::lineaOrden()
{
    // The command, CR, then the CR LF of a text line.
    QCOMPARE(Marcador::LineaOrden("ATZ"), QByteArray("ATZ\x0D\x0D\x0A", 6));
}

void TestMarcador::ordenes_data()
{
    QTest::addColumn<int>("marcarPor");
    QTest::addColumn<bool>("fallaApertura");
    // Which write fails, counted from 1: 1 is ATZ, 2 is ATO, 3 is the number; 0 lets them all
    // through.
    QTest::addColumn<int>("fallaEscritura");
    QTest::addColumn<bool>("sigueAbierto");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("registro");

    // What every dial that gets as far as the wait records first. The port is closed before the
    // 2000 ms wait and opened again for the number.
    const QStringList inicio = {"abre 2", Linea("ATZ"), Linea("ATO"), "cierra", "espera 2000"};
    // Hanging up is a session of its own: the port is opened again, and ATH comes before the
    // reset.
    const QStringList libera = {"abre 2", Linea("ATH"), Linea("ATZ"), "cierra"};
    const int marcado = int(Marcador::Resultado::Marcado);
    const int ocupado = int(Marcador::Resultado::PuertoOcupado);
    // The blank, the hyphen and the # reach the modem as typed; only the T or P after ATD depends
    // on marcarPor.
    QTest::newRow("tonos") << 0 << false << 0 << true << marcado
                           << inicio + QStringList{"abre 2", Linea("ATDT91 234-56#"), "cierra", "conversación"} + libera;
    QTest::newRow("impulsos") << 1 << false << 0 << true << marcado
                              << inicio + QStringList{"abre 2", Linea("ATDP91 234-56#"), "cierra", "conversación"} + libera;
    // A failed open leaves just the attempt in the record: there is no port to close and no wait.
    QTest::newRow("el puerto no se abre") << 0 << true << 0 << true << ocupado << QStringList{"abre 2"};
    // A write that fails is not recorded, but the port that was opened must still be closed.
    QTest::newRow("ATZ no se escribe") << 0 << false << 1 << true << ocupado << QStringList{"abre 2", "cierra"};
    QTest::newRow("ATO no se escribe") << 0 << false << 2 << true << ocupado
                                       << QStringList{"abre 2", Linea("ATZ"), "cierra"};
    // Once the modem was reset and on line, a failure is the modem's business.
    QTest::newRow("el número no se escribe") << 0 << false << 3 << true << marcado
                                             << inicio + QStringList{"abre 2", "cierra", "conversación"} + libera;
    // Closing during the wait means no number and no talk window, yet the line is released: the
    // record is the 5 entries of inicio and then the 4 of libera.
    QTest::newRow("cerrado mientras espera") << 0 << false << 0 << false << int(Marcador::Resultado::Cancelado)
                                             << inicio + libera;
}

void TestMarcador::ordenes()
{
    QFETCH(int, marcarPor);
    QFETCH(bool, fallaApertura);
    QFETCH(int, fallaEscritura);
    QFETCH(bool, sigueAbierto);
    QFETCH(int, resultado);
    QFETCH(QStringList, registro);

    MundoNucleo w;
    w.config.PuertoCOM = 2;
    w.config.MarcarPor = qint16(marcarPor);
    ScriptedModemPort modem;
    modem.fallaApertura = fallaApertura;
    modem.fallaEscritura = fallaEscritura;
    Marcador m(w.conexiones, w.config, CambioDirecto(w.config), modem, w.prompter);

    QCOMPARE(int(Marca(m, modem, QStringLiteral("91 234-56#"), sigueAbierto)), resultado);
    QCOMPARE(modem.registro, registro);
    // Only the busy port speaks. The row whose number could not be written expects silence, as do
    // the cancelled and the successful ones.
    QCOMPARE(w.prompter.textos(),
        resultado == int(Marcador::Resultado::PuertoOcupado) ? QStringList{TextoRecurso(1501)} : QStringList());
    // Rows without a message have no entry 0 to look at.
    if (!w.prompter.preguntas.isEmpty())
        QCOMPARE(w.prompter.preguntas[0].icono, Prompter::IconoExclamacion);
}

void TestMarcador::falloPuerto_data()
{
    // The port is named both ways: COM ports count from 1 and ttyS devices from 0, so PuertoCOM 3
    // has to show as COM3 and /dev/ttyS2.
    QTest::addColumn<int>("fallo");
    QTest::addColumn<QStringList>("dice");
    using F = ModemPort::Fallo;
    // A missing device is named, with where another port is chosen; a
    // device the user may not open, with the group that gives access.
    QTest::newRow("no existe") << int(F::NoExiste)
                               << QStringList{"/dev/ttyS2", "COM3", "Puerto de Comunicaciones"};
    QTest::newRow("sin permiso") << int(F::SinPermiso) << QStringList{"/dev/ttyS2", "COM3", "dialout"};
    QTest::newRow("en uso") << int(F::EnUso) << QStringList{TextoRecurso(1501)};
}

void TestMarcador::falloPuerto()
{
    QFETCH(int, fallo);
    QFETCH(QStringList, dice);

    MundoNucleo w;
    w.config.PuertoCOM = 3;
    ScriptedModemPort modem;
    modem.fallaApertura = true;
    modem.fallo = ModemPort::Fallo(fallo);
    Marcador m(w.conexiones, w.config, CambioDirecto(w.config), modem, w.prompter);
    // The three failures share one result; what tells them apart is the text, checked below.
    QCOMPARE(Marca(m, modem, QStringLiteral("912")), Marcador::Resultado::PuertoOcupado);
    QCOMPARE(modem.registro, QStringList{"abre 3"});
    // Checked before entry 0 is read; it also rules out a second message for the same failure.
    QCOMPARE(w.prompter.preguntas.size(), 1);
    const QString texto = w.prompter.preguntas[0].texto;
    for (const QString &parte : dice)
        QVERIFY2(texto.contains(parte), qPrintable(texto));
    // Only a port another program holds is the busy-port text.
    QCOMPARE(texto == TextoRecurso(1501), ModemPort::Fallo(fallo) == ModemPort::Fallo::EnUso);
    // A device path is shown as it is, per cent signs and all.
    const QString raro = QStringLiteral("/tmp/m%3o%1");
    const QString conRaro = Marcador::TextoFalloPuerto(ModemPort::Fallo(fallo), 3, raro);
    // The busy text names no device, so for EnUso the path must be absent.
    QCOMPARE(conRaro.contains(raro), ModemPort::Fallo(fallo) != ModemPort::Fallo::EnUso);
}

void TestMarcador::numeros_data()
{
    // The accepted rows mix digits, punctuation and the letters W, P, t and w in either case. The
    // refused ones hold characters that could end the dial command or change its meaning: a
    // carriage return, for one, would make the ATH after it a command of its own.
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("marcable");
    QTest::newRow("cifras y signos") << "+34 (91) 234-56,78*#" << true;
    QTest::newRow("modificadores") << "0W912P3t4w" << true;
    QTest::newRow("retorno de carro") << "912\rATH" << false;
    QTest::newRow("salto de línea") << "912\n" << false;
    QTest::newRow("punto y coma") << "912;" << false;
    QTest::newRow("otra orden") << "ATS0=1" << false;
    QTest::newRow("número guardado") << "S=0" << false;
    QTest::newRow("tabulador") << "912\t345" << false;
    QTest::newRow("letra acentuada") << "91ñ" << false;
}

void TestMarcador::numeros()
{
    QFETCH(QString, numero);
    QFETCH(bool, marcable);
    QCOMPARE(Marcador::NumeroMarcable(numero), marcable);
    // Accepted numbers need only the predicate; what is written for a dial is checked in
    // ordenes().
    if (marcable)
        return;

    // Refused with a message before the port is even opened.
    MundoNucleo w;
    ScriptedModemPort modem;
    Marcador m(w.conexiones, w.config, CambioDirecto(w.config), modem, w.prompter);
    QCOMPARE(Marca(m, modem, numero), Marcador::Resultado::NumeroNoValido);
    QVERIFY(modem.registro.isEmpty());
    QCOMPARE(w.prompter.preguntas.size(), 1);
    // Only the start of the text is fixed, so its explanation can be reworded without touching
    // this test.
    QVERIFY(w.prompter.preguntas[0].texto.startsWith(QStringLiteral("Este número no se puede marcar")));
}

void TestMarcador::numeroYMetodo()
{
    MundoNucleo w;
    ScriptedModemPort modem;
    Marcador m(w.conexiones, w.config, CambioDirecto(w.config), modem, w.prompter);
    // A reference to the current connection, so what CambiaNumero() and CambiaTarifa() store shows
    // here without another read.
    Conexion &actual = w.conexiones.ConexionActual;

    // Stored as one blank when empty: no number.
    actual.NumeroTelefono = QStringLiteral(" ");
    QCOMPARE(m.NumeroInicial(), QString());
    actual.NumeroTelefono = QStringLiteral("  912 345 ");
    // Only the outer blanks go; the one between the groups stays.
    QCOMPARE(m.NumeroInicial(), QStringLiteral("912 345"));

    QVERIFY(m.CambiaNumero(QStringLiteral("5")));
    QCOMPARE(actual.NumeroTelefono, QStringLiteral("5"));
    // An emptied box disables "&Marcar" and keeps the last number.
    QVERIFY(!m.CambiaNumero(QString()));
    QCOMPARE(actual.NumeroTelefono, QStringLiteral("5"));

    m.CambiaTarifa(QStringLiteral("Nacional"));
    QCOMPARE(actual.Tarifa, QStringLiteral("Nacional"));
    m.CambiaMarcarPor(1);
    QCOMPARE(w.config.MarcarPor, qint16(1));
    m.CambiaMarcarPor(0);
    QCOMPARE(w.config.MarcarPor, qint16(0));
    // Choosing a number, a tariff or a method must not touch the port.
    QVERIFY(modem.registro.isEmpty());
}

void TestMarcador::hablaSinPoderGrabar()
{
    MundoNucleo w;
    ScriptedModemPort modem;
    Marcador m(w.conexiones, w.config, CambioDirecto(w.config), modem, w.prompter);
    // The tariff is created first, so that the connection saved below names one that exists.
    QVERIFY(w.tarifas.CreaTarifa(QStringLiteral("Normal")));
    QVERIFY(w.conexiones.CreaConexion(QStringLiteral("Abuela"), TipoVoz));
    Conexion &actual = w.conexiones.ConexionActual;
    actual.Nombre = QStringLiteral("Abuela");
    actual.TipoConexion = TipoVoz;
    actual.Tarifa = QStringLiteral("Normal");
    actual.NumeroTelefono = QStringLiteral("912345678");
    // Puts 912345678 in the store while writes still work; it is the value the test expects to get
    // back.
    QVERIFY(w.conexiones.GrabaConexion(actual));

    QVERIFY(m.CambiaNumero(QStringLiteral("5")));
    // Writes fail only around Habla(), so the preparation is really stored and the single failure
    // is the saving of the new number.
    w.store.fallanEscrituras = true;
    m.Habla(nullptr);
    w.store.fallanEscrituras = false;

    // Said, not taken for stored: the record is what the store holds.
    QCOMPARE(w.prompter.textos(),
        QStringList{QStringLiteral("No se han podido guardar el número y la tarifa elegidos para Abuela: disco lleno\n"
                                   "La llamada se mide con los que estaban guardados.")});
    QCOMPARE(actual.Nombre, QStringLiteral("Abuela"));
    // The 5 typed above must be gone: the call is measured with the stored number, as the message
    // says.
    QCOMPARE(actual.NumeroTelefono, QStringLiteral("912345678"));
}

// A core application without a display is enough, because the prompter and the port are scripted.
// The moc file is included below because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestMarcador)
#include "tst_marcador.moc"
