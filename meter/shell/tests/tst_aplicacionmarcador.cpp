// The dialer's windows in a whole meter on the sample store (manual clock,
// scripted message boxes) whose COM2 is a pseudo-terminal: the keypad, the
// enabled state and the tariff list, then a voice connection's "Marcar"
// through to "&Hablar" or "&Colgar" with the exact bytes the modem got.

#include "mundoprincipal.h"

#include "base/textos.h"
#include "dialer/frmestadollamada.h"
#include "dialer/frmmarcadortelefono.h"
#include "dialer/tests/terminal.h"
#include "platform/serialmodemport.h"
#include "tariffs/panelpresupuesto.h"
#include "tariffs/tarifas.h"
#include "testing/hijo.h"
#include "testing/scriptedmodemport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

/// Runs \a accion once the modal window named \a nombre is up, from inside
/// whatever event loop is running then.
void AlAbrirse(const QString &nombre, std::function<void(QWidget *)> accion)
{
    auto *sondeo = new QTimer;
    sondeo->setInterval(5);
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, nombre, accion] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != nombre || !modal->isVisible())
            return;
        sondeo->stop();
        sondeo->deleteLater();
        accion(modal);
    });
    sondeo->start();
}

/// The meter with its dialer, COM2 on a pseudo-terminal, started on the
/// voice connection "Abuela".
struct Mundo : MundoPrincipal {
    Terminal terminal;
    ScriptedModemPort modem;

    bool Arranca()
    {
        if (!terminal.Valido())
            return false;
        qputenv("TELVORA_COM2", terminal.Ruta().toLocal8Bit());
        if (!MundoPrincipal::Arranca())
            return false;
        EligeFila(QStringLiteral("Abuela"));
        return R().ConexionActual.Nombre == QLatin1String("Abuela");
    }
    /// The dialer on its own on the current connection, shown and active.
    std::unique_ptr<frmMarcadorTelefono> Marcador()
    {
        // The settings and their door, as the application hands them to the dialer.
        m_entorno = std::make_unique<EntornoMarcador>(EntornoMarcador { R(), app->TablaTarifas(),
            app->Config(), [this](const auto &cambio) { app->CambiaConfiguracion(cambio); }, prompter, clock,
            modem, &M(), &W(), {} });
        auto d = std::make_unique<frmMarcadorTelefono>(*m_entorno);
        d->show();
        QApplication::setActiveWindow(d.get());
        if (!QTest::qWaitForWindowActive(d.get()))
            qWarning("the dialer did not become active");
        return d;
    }

private:
    std::unique_ptr<EntornoMarcador> m_entorno;
};

} // namespace

class TestAplicacionMarcador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void teclado_data();
    void teclado();
    void numeroVacio();
    void metodoPorLaPuerta();
    void tarifas_data();
    void tarifas();
    void marcar_data();
    void marcar();
    void presupuesto();
};

void TestAplicacionMarcador::teclado_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("caretDespues");
    // The box holds "912345678".
    QTest::newRow("almohadilla en el caret") << 3 << 0 << 11 << "912#345678" << 4;
    QTest::newRow("asterisco al principio") << 0 << 0 << 10 << "*912345678" << 1;
    QTest::newRow("cifra al final") << 9 << 0 << 0 << "9123456780" << 10;
    QTest::newRow("reemplaza la selección") << 3 << 3 << 7 << "9127678" << 4;
}

void TestAplicacionMarcador::teclado()
{
    QFETCH(int, caret);
    QFETCH(int, seleccion);
    QFETCH(int, tecla);
    QFETCH(QString, numero);
    QFETCH(int, caretDespues);

    Mundo w;
    QVERIFY(w.Arranca());
    auto d = w.Marcador();
    auto *txt = Hijo<QLineEdit>(d.get(), QStringLiteral("txtNumeroTelefono"));
    QCOMPARE(txt->text(), QStringLiteral("912345678"));
    QVERIFY(txt->hasFocus());
    if (seleccion > 0)
        txt->setSelection(caret, seleccion);
    else
        txt->setCursorPosition(caret);

    QTest::mouseClick(Hijo<QPushButton>(d.get(), QStringLiteral("cmdNumero(%1)").arg(tecla)), Qt::LeftButton);
    QCOMPARE(txt->text(), numero);
    QCOMPARE(txt->cursorPosition(), caretDespues);
    QVERIFY(txt->hasFocus());
    QCOMPARE(w.R().ConexionActual.NumeroTelefono, numero);
    QVERIFY(w.terminal.Leido().isEmpty());
}

void TestAplicacionMarcador::numeroVacio()
{
    Mundo w;
    QVERIFY(w.Arranca());
    w.R().ConexionActual.NumeroTelefono = QStringLiteral(" ");
    auto d = w.Marcador();
    auto *txt = Hijo<QLineEdit>(d.get(), QStringLiteral("txtNumeroTelefono"));
    auto *marcar = Hijo<QPushButton>(d.get(), QStringLiteral("cmdMarcar"));
    QVERIFY(marcar->isDefault());
    QCOMPARE(txt->text(), QString());
    QVERIFY(!marcar->isEnabled());
    // Enter does not dial without a number.
    QTest::keyClick(txt, Qt::Key_Return);
    QVERIFY(w.modem.registro.isEmpty());

    QTest::mouseClick(Hijo<QPushButton>(d.get(), QStringLiteral("cmdNumero(5)")), Qt::LeftButton);
    QVERIFY(marcar->isEnabled());
    QTest::keyClick(txt, Qt::Key_Backspace);
    QVERIFY(!marcar->isEnabled());
    QCOMPARE(w.R().ConexionActual.NumeroTelefono, QStringLiteral("5"));
}

void TestAplicacionMarcador::metodoPorLaPuerta()
{
    // The dialing method chosen reaches the application's settings through
    // their door, once for each change and not for a click that changes nothing.
    Mundo w;
    QVERIFY(w.Arranca());
    QCOMPARE(w.app->Config().MarcarPor, qint16(0));
    auto d = w.Marcador();
    QSignalSpy cambios(w.app.get(), &Aplicacion::configuracionCambiada);
    const auto pulsa = [&](int metodo) {
        Hijo<QRadioButton>(d.get(), QStringLiteral("optMarcarPor(%1)").arg(metodo))->click();
    };
    pulsa(1);
    QCOMPARE(w.app->Config().MarcarPor, qint16(1));
    QCOMPARE(cambios.count(), 1);
    pulsa(1);
    QCOMPARE(cambios.count(), 1);
    pulsa(0);
    QCOMPARE(w.app->Config().MarcarPor, qint16(0));
    QCOMPARE(cambios.count(), 2);
}

void TestAplicacionMarcador::tarifas_data()
{
    QTest::addColumn<QString>("tarifa");
    QTest::addColumn<int>("elegida");
    QTest::newRow("la de la conexión") << "Nacional" << 1;
    QTest::newRow("otras mayúsculas") << "nacional" << -1;
    QTest::newRow("que ya no existe") << "Vieja" << -1;
}

void TestAplicacionMarcador::tarifas()
{
    QFETCH(QString, tarifa);
    QFETCH(int, elegida);

    Mundo w;
    QVERIFY(w.Arranca());
    QVERIFY(w.app->TablaTarifas().CreaTarifa(QStringLiteral("Zona Sur")));
    QVERIFY(w.app->TablaTarifas().CreaTarifa(QStringLiteral("Nacional")));
    w.R().ConexionActual.Tarifa = tarifa;
    auto d = w.Marcador();
    auto *cbo = Hijo<QComboBox>(d.get(), QStringLiteral("cboTarifa"));
    QStringList lista;
    for (int i = 0; i < cbo->count(); ++i)
        lista << cbo->itemText(i);
    QCOMPARE(lista, (QStringList{"Metropolitana", "Nacional", "Zona Sur"}));
    QCOMPARE(cbo->currentIndex(), elegida);

    // Leaving the list makes its entry (or none) the connection's tariff.
    cbo->setFocus();
    Hijo<QLineEdit>(d.get(), QStringLiteral("txtNumeroTelefono"))->setFocus();
    QCOMPARE(w.R().ConexionActual.Tarifa, cbo->currentText());
    // Picking one counts at once, before the list is left.
    cbo->setFocus();
    cbo->setCurrentIndex(2);
    Q_EMIT cbo->activated(2);
    QCOMPARE(w.R().ConexionActual.Tarifa, QStringLiteral("Zona Sur"));
}

void TestAplicacionMarcador::presupuesto()
{
    Mundo w;
    QVERIFY(w.Arranca());
    Tarifas &tarifas = w.app->TablaTarifas();
    QVERIFY(tarifas.CreaTarifa(QStringLiteral("Noches")));
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Noches"), QStringLiteral("LAV"));
    QVERIFY(tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;79200;2;60000")));
    QVERIFY(tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("79200;86400;1;240000")));
    // No tax added: each step costs the price as it is.
    w.app->CambiaConfiguracion([](Configuracion &c) {
        c.PrecioPaso = 0.25f;
        c.AñadirIVA = false;
        c.Modo = 0;
    });
    w.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(21, 55)));
    w.R().ConexionActual.Tarifa = QStringLiteral("Vieja");

    auto d = w.Marcador();
    auto *panel = Hijo<PanelPresupuesto>(d.get(), QStringLiteral("fraPresupuesto"));
    QTRY_VERIFY(!panel->Notas().isEmpty());
    // A tariff that no longer exists: no tariff chosen, no quote.
    QCOMPARE(panel->Notas(), QStringList{ QStringLiteral("Sin tarifa no hay presupuesto.") });

    // The quote follows the tariff picked: 5 min at 21:55 is 2 + 4 steps
    // in the day band; from 22:00, 2 + 1 step.
    auto *cbo = Hijo<QComboBox>(d.get(), QStringLiteral("cboTarifa"));
    cbo->setCurrentIndex(cbo->findText(QStringLiteral("Noches")));
    QCOMPARE(panel->Lineas().value(0), QStringLiteral("5 min ahora: 1,50; desde las 22:00: 0,75"));
    QVERIFY(panel->Notas().isEmpty());
    QVERIFY(panel->toolTip().startsWith(QStringLiteral("5 min ahora: 1,50")));
    QCOMPARE(panel->Actual().ProximoCambio, QDateTime(QDate(2026, 1, 5), QTime(22, 0, 1)));

    // Worked out again once the band has changed.
    w.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(22, 0, 1)));
    panel->Actualiza();
    QCOMPARE(panel->Lineas().value(0), QStringLiteral("5 min ahora: 0,50"));
}

void TestAplicacionMarcador::marcar_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("metodo");
    QTest::addColumn<bool>("ocupado");
    QTest::addColumn<QString>("respuesta"); // the talk window's button, or "cierra" the dialer meanwhile
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("medida");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("guardado"); // the stored number afterwards

    QTest::newRow("tonos y hablar") << "91 234#" << 0 << false << "cmdHablar"
                                    << Lineas({"ATZ", "ATO", "ATDT91 234#", "ATH", "ATZ"}) << true << ""
                                    << "91 234#";
    QTest::newRow("impulsos y colgar") << "91 234#" << 1 << false << "cmdColgar"
                                       << Lineas({"ATZ", "ATO", "ATDP91 234#", "ATH", "ATZ"}) << false << ""
                                       << "912345678";
    QTest::newRow("cerrado antes de marcar") << "91 234#" << 0 << false << "cierra" << Lineas({"ATZ", "ATO", "ATH", "ATZ"})
                                             << false << "" << "912345678";
    QTest::newRow("puerto de otro programa") << "91 234#" << 0 << true << "" << QByteArray() << false
                                             << TextoRecurso(1501) << "912345678";
    QTest::newRow("número con otra orden") << "912\rATH1" << 0 << false << "" << QByteArray() << false
                                           << "Este número no se puede marcar" << "912345678";
}

void TestAplicacionMarcador::marcar()
{
    QFETCH(QString, numero);
    QFETCH(int, metodo);
    QFETCH(bool, ocupado);
    QFETCH(QString, respuesta);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, medida);
    QFETCH(QString, aviso);
    QFETCH(QString, guardado);

    Mundo w;
    QVERIFY(w.Arranca());
    QCOMPARE(Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio"))->text(), QStringLiteral("Marcar"));
    w.W().SiempreVisible(true);
    // A tariff removed meanwhile: the list opens without one and the user picks one.
    w.R().ConexionActual.Tarifa = QStringLiteral("Vieja");
    SerialModemPort otro;
    if (ocupado)
        QVERIFY(otro.Abre(2));

    // The manual clock runs while the modem waits to dial.
    QTimer avanza;
    QObject::connect(&avanza, &QTimer::timeout, [&w] { w.clock.advance(50); });
    bool dialogo = false;
    bool encimaDurante = true;
    bool conversacion = false;
    AlAbrirse(QStringLiteral("frmMarcadorTelefono"), [&](QWidget *d) {
        dialogo = true;
        encimaDurante = w.W().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        auto *cbo = Hijo<QComboBox>(d, QStringLiteral("cboTarifa"));
        QCOMPARE(cbo->currentIndex(), -1);
        cbo->setCurrentIndex(0);
        Q_EMIT cbo->activated(0);
        Hijo<QLineEdit>(d, QStringLiteral("txtNumeroTelefono"))->setText(numero);
        // Dial-up networking is installed, yet the dialing method is the user's.
        QVERIFY(Hijo<QGroupBox>(d, QStringLiteral("fraMarcarPor"))->isEnabled());
        Hijo<QRadioButton>(d, QStringLiteral("optMarcarPor(%1)").arg(metodo))->click();
        if (respuesta == QLatin1String("cierra")) {
            // Closed while the modem waits to dial: the clock runs on only then.
            QTimer::singleShot(20, d, [d, &avanza] {
                d->close();
                avanza.start(1);
            });
        } else if (!respuesta.isEmpty()) {
            AlAbrirse(QStringLiteral("frmEstadoLlamada"), [&](QWidget *e) {
                avanza.stop();
                conversacion = true;
                // The number went out; the line is let go only afterwards.
                QTRY_VERIFY(w.terminal.Leido().endsWith("ATDT91 234#\r\r\n")
                    || w.terminal.Leido().endsWith("ATDP91 234#\r\r\n"));
                Hijo<QPushButton>(e, respuesta)->click();
            });
        }
        if (respuesta != QLatin1String("cierra"))
            avanza.start(1);
        Hijo<QPushButton>(d, QStringLiteral("cmdMarcar"))->click();
        // A refused number leaves the dialer open to mend it.
        if (d->isVisible()) {
            QVERIFY(aviso.startsWith(QStringLiteral("Este número")));
            QVERIFY(!conversacion);
            d->close();
        }
    });
    w.M().ClickInicio();
    avanza.stop();
    otro.Cierra();

    QVERIFY(dialogo);
    QVERIFY(!encimaDurante);
    QVERIFY(w.W().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(conversacion, respuesta.startsWith(QLatin1String("cmd")));
    QTRY_COMPARE(w.terminal.Leido(), bytes);
    QCOMPARE(w.prompter.preguntas.size(), aviso.isEmpty() ? 0 : 1);
    if (!aviso.isEmpty())
        QVERIFY2(w.prompter.preguntas[0].texto.startsWith(aviso), qPrintable(w.prompter.preguntas[0].texto));
    QCOMPARE(w.app->Config().MarcarPor, qint16(metodo));

    // "&Hablar" stored the number and the tariff picked, and the call is metered.
    QCOMPARE(w.M().RelojEnMarcha(), medida);
    QCOMPARE(w.Valor(QStringLiteral("Conexiones\\Abuela"), QStringLiteral("NumeroTelefono")), guardado);
    if (!medida)
        return;
    QCOMPARE(w.Valor(QStringLiteral("Conexiones\\Abuela"), QStringLiteral("Tarifa")), QStringLiteral("Metropolitana"));
    QCOMPARE(w.R().ConexionActual.Nombre, QStringLiteral("Abuela"));
    QCOMPARE(w.M().PasosLlamada(), 2);
    // It ends with the start/stop button, and is kept however short it was.
    w.M().ClickInicio();
    QVERIFY(!w.M().RelojEnMarcha());
    QCOMPARE(w.Valor(QStringLiteral("Conexiones\\Abuela"), QStringLiteral("NumeroLlamadas")), QStringLiteral("1"));
    QCOMPARE(w.terminal.Leido(), bytes);
}

QTEST_MAIN(TestAplicacionMarcador)
#include "tst_aplicacionmarcador.moc"
