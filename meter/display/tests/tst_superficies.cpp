// The floating bar and the tray icon on their own: the bar's layout per
// option set; the tray's busy mark, the warnings that do not stop the meter,
// and the hang-up countdown that can be cancelled.

#include "taskbargrabada.h"

#include "base/configuracion.h"
#include "display/avisoescritorio.h"
#include "display/vistapresupuestos.h"
#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "metering/etiquetareloj.h"
#include "ui/ordenes.h"
#include "ui/twips.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Lists the labels directly under the status panel, hidden ones included, in child order. A panel
// that is switched off must therefore not exist at all, and the order of creation is part of what
// is compared.
QStringList Paneles(const frmBarraFlotante &b)
{
    QStringList claves;
    for (const QLabel *p : Hijo<QWidget>(&b, QStringLiteral("pnlStatus"))->findChildren<QLabel *>(
             QString(), Qt::FindDirectChildrenOnly))
        claves << p->objectName();
    return claves;
}

} // namespace

class TestSuperficies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the language and number format, so that texts do not depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void disposicionBarra_data();
    void disposicionBarra();
    void ocupadaIgnoraOtraOrden();
    void avisoSinDetenerLaMedicion_data();
    void avisoSinDetenerLaMedicion();
    void cuentaAtrasSeCancela();
};

void TestSuperficies::disposicionBarra_data()
{
    QTest::addColumn<bool>("sigPaso");
    QTest::addColumn<bool>("pasos");
    QTest::addColumn<bool>("coste");
    QTest::addColumn<bool>("tarifa");
    QTest::addColumn<bool>("conexion");
    QTest::addColumn<QStringList>("paneles");
    // "Bola" has no option of its own and appears in every row, even with the five switches off.
    QTest::newRow("sólo el reloj y la bola") << false << false << false << false << false << QStringList{"Bola"};
    QTest::newRow("cifras de la llamada")
        << true << true << true << false << false << QStringList{"SigPaso", "Pasos", "Coste", "Bola"};
    QTest::newRow("tarifa y conexión") << false << false << false << true << true
                                       << QStringList{"Tarifa", "Conexion", "Bola"};
    QTest::newRow("todo") << true << true << true << true << true
                          << QStringList{"SigPaso", "Pasos", "Coste", "Tarifa", "Conexion", "Bola"};
}

void TestSuperficies::disposicionBarra()
{
    QFETCH(bool, sigPaso);
    QFETCH(bool, pasos);
    QFETCH(bool, coste);
    QFETCH(bool, tarifa);
    QFETCH(bool, conexion);
    QFETCH(QStringList, paneles);
    Configuracion c;
    c.MuestraSigPaso = sigPaso;
    c.MuestraPasos = pasos;
    c.MuestraCoste = coste;
    c.MuestraTarifa = tarifa;
    c.MuestraConexion = conexion;
    // The position is stored in twips and converted to pixels for the window, which is checked
    // against the same numbers below.
    c.LeftBF = 1500;
    c.TopBF = 3000;
    ConjuntoOrdenes ordenes(nullptr);
    frmBarraFlotante b(ordenes, c, 0, 0x00FF00, QStringLiteral("Normal"), QStringLiteral("Casa"), 0);

    QCOMPARE(Paneles(b), paneles);
    // Smallest widths in twips, paired by index with the names in claves. A panel may grow beyond
    // its minimum to fit its text, so the widths are compared with >=.
    const int minimos[] = {530, 500, 850, 500, 500, 315};
    const char *const claves[] = {"SigPaso", "Pasos", "Coste", "Tarifa", "Conexion", "Bola"};
    int ancho = 0;
    for (int i = 0; i < 6; ++i) {
        auto *p = b.findChild<QLabel *>(QLatin1String(claves[i]));
        // Panels that are switched off add nothing, so ancho ends up as the sum of the real widths
        // of those present.
        if (!p)
            continue;
        QVERIFY2(p->width() >= TwipsX(&b, minimos[i]), claves[i]);
        ancho += p->width();
    }
    if (tarifa)
        QCOMPARE(b.TextoPanel(QStringLiteral("Tarifa")), QStringLiteral("Normal    "));
    // The status bar holds exactly the panels shown; the bar is fitted
    // around the clock and the panels.
    auto *estado = Hijo<QWidget>(&b, QStringLiteral("pnlStatus"));
    QCOMPARE(estado->width(), ancho);
    const QSize reloj = b.Reloj()->size();
    // The 120 twips are the left margin of 45, the gap of 30 between clock and panels, and the
    // right margin of 45. In height, the 90 are 45 above and 45 below.
    QCOMPARE(b.width(), ancho + reloj.width() + TwipsX(&b, 120));
    QCOMPARE(b.height(), reloj.height() + TwipsY(&b, 90));
    // An even margin all round, the panels 30 twips right of the clock.
    QCOMPARE(b.Reloj()->pos(), QPoint(TwipsX(&b, 45), TwipsY(&b, 45)));
    QCOMPARE(estado->x(), b.Reloj()->x() + reloj.width() + TwipsX(&b, 30));
    // QRect::right() is x + width - 1, so one more pixel is taken off to get the true margin.
    QCOMPARE(b.width() - estado->geometry().right() - 1, TwipsX(&b, 45));
    QCOMPARE(b.pos(), QPoint(TwipsX(&b, 1500), TwipsY(&b, 3000)));
    QVERIFY(b.windowFlags() & Qt::Tool);
    QVERIFY(b.windowFlags() & Qt::FramelessWindowHint);
}

// Covers two ways of being busy: a request that is still being handled, and a modal window that is
// open.
void TestSuperficies::ocupadaIgnoraOtraOrden()
{
    QWidget duenio;
    ConjuntoOrdenes ordenes(&duenio);
    int abiertas = 0;
    int conexiones = 0;
    IconoBandeja bandeja(ordenes, std::make_unique<TaskBarGrabada>(), &duenio);
    QObject::connect(&bandeja, &IconoBandeja::abrirPedido, [&] { ++abiertas; });
    QObject::connect(&bandeja, &IconoBandeja::conectarPedido, [&] {
        // This runs inside the signal, while the outer Conectar has not returned. If the nested
        // Conectar got through, it would enter this handler again without end.
        ++conexiones;
        // The dial lets events run: the icon's requests meanwhile do nothing.
        bandeja.DobleClick();
        bandeja.Conectar();
        bandeja.MenuPedido();
        QVERIFY(!bandeja.Menu()->isVisible());
    });
    bandeja.ConMiniIcono(true);
    bandeja.Conectar();
    QCOMPARE(conexiones, 1);
    QCOMPARE(abiertas, 0);
    // The mark is cleared once the handler returns, so the double click that follows does open the
    // window.
    QVERIFY(!bandeja.Ocupado());
    bandeja.DobleClick();
    QCOMPARE(abiertas, 1);

    // A modal window of the meter (the options dialog, say) has the user.
    QDialog modal;
    // exec() blocks until the dialog closes, so the checks are queued to run inside its event
    // loop, and reject() then ends it.
    QTimer::singleShot(0, &modal, [&] {
        QVERIFY(bandeja.Ocupado());
        bandeja.DobleClick();
        bandeja.MenuPedido();
        QVERIFY(!bandeja.Menu()->isVisible());
        modal.reject();
    });
    modal.exec();
    // Still the 1 from the double click before the dialog; the one made under it was dropped.
    QCOMPARE(abiertas, 1);
    QVERIFY(!bandeja.Ocupado());
}

void TestSuperficies::avisoSinDetenerLaMedicion_data()
{
    QTest::addColumn<bool>("bandeja");
    QTest::addColumn<int>("servicio"); // 0 no session bus, 1 it takes the notification, 2 it refuses it
    QTest::addColumn<int>("via");
    QTest::addColumn<bool>("caja");
    // The service would take the notification here too, which shows that the tray icon goes first.
    QTest::newRow("bandeja") << true << 1 << int(AvisoEscritorio::PorBandeja) << false;
    QTest::newRow("notificacion") << false << 1 << int(AvisoEscritorio::PorNotificacion) << false;
    // The way reported is still the notification, since the refusal comes after Muestra has
    // returned; the box follows later.
    QTest::newRow("servicio que rehusa") << false << 2 << int(AvisoEscritorio::PorNotificacion) << true;
    QTest::newRow("sin servicio") << false << 0 << int(AvisoEscritorio::PorCaja) << true;
}

void TestSuperficies::avisoSinDetenerLaMedicion()
{
    QFETCH(bool, bandeja);
    QFETCH(int, servicio);
    QWidget duenio;
    ConjuntoOrdenes ordenes(&duenio);
    // The icon takes ownership through the unique_ptr; this plain pointer is kept to read the
    // recorded messages and is valid as long as icono lives.
    auto *taskbar = new TaskBarGrabada;
    IconoBandeja icono(ordenes, std::unique_ptr<CTaskBar>(taskbar), &duenio);
    icono.ConMiniIcono(bandeja);
    AvisoEscritorio aviso(&icono, &duenio);
    QStringList notificados;
    // The result says whether the notification could be sent: false makes the warning fall back to
    // the box at once, while a later failure is reported through fallo.
    aviso.Notifica = [&](const QString &titulo, const QString &texto, std::function<void()> fallo) {
        if (servicio == 0)
            return false;
        notificados << titulo + QStringLiteral(": ") + texto;
        if (servicio == 2)
            QTimer::singleShot(0, fallo); // the service's error comes later
        return true;
    };

    QTEST(int(aviso.Muestra(QStringLiteral("Presupuesto de Casa"), QStringLiteral("Casi agotado."))), "via");
    QCOMPARE(taskbar->mensajes.size(), bandeja ? 1 : 0);
    // The condition groups as (!bandeja && servicio) ? 1 : 0: one notification when there is no
    // tray icon and a service exists, even one that refuses it afterwards.
    QCOMPARE(notificados.size(), !bandeja && servicio ? 1 : 0);
    QFETCH(bool, caja);
    // Waits with the event loop running, because after a refusal the box appears only when the
    // queued error arrives.
    QTRY_COMPARE(aviso.Caja() != nullptr, caja);
    if (caja) {
        // A box that lets the meter go on; a second warning reuses it.
        QVERIFY(aviso.Caja()->isVisible());
        QVERIFY(!aviso.Caja()->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(aviso.Caja()->text(), QStringLiteral("Casi agotado."));
        QMessageBox *primera = aviso.Caja();
        aviso.Muestra(QStringLiteral("Presupuesto de Casa"), QStringLiteral("Agotado."));
        QTRY_COMPARE(aviso.Caja()->text(), QStringLiteral("Agotado."));
        // The same box with new text: repeated warnings must not pile up windows.
        QCOMPARE(aviso.Caja(), primera);
    }
}

void TestSuperficies::cuentaAtrasSeCancela()
{
    // "No colgar", or closing the window, keeps the link.
    for (const bool cierra : { false, true }) {
        // A new window per pass, so the signal count starts at zero for both the button and the
        // close.
        frmCuentaAtras cuenta;
        QSignalSpy cancelada(&cuenta, &frmCuentaAtras::cancelada);
        cuenta.Muestra(30, QStringLiteral("Presupuesto de Casa agotado."));
        QVERIFY(cuenta.isVisible());
        QVERIFY(!cuenta.isModal());
        auto *texto = cuenta.findChild<QLabel *>(QStringLiteral("lblCuentaAtras"));
        QVERIFY(texto);
        // A second call on the visible window just changes the text, from 30 to 29 seconds.
        cuenta.Muestra(29, QStringLiteral("Presupuesto de Casa agotado."));
        QCOMPARE(texto->text(), QStringLiteral("Presupuesto de Casa agotado.\nSe colgará la línea dentro de 29 s."));
        if (cierra)
            cuenta.close();
        else
            QTest::mouseClick(cuenta.findChild<QPushButton *>(QStringLiteral("cmdNoColgar")), Qt::LeftButton);
        // Exactly one signal either way. The button hides the window, and hiding sends no close
        // event, so closeEvent does not add a second one.
        QCOMPARE(cancelada.size(), 1);
        QVERIFY(!cuenta.isVisible());
    }
}

QTEST_MAIN(TestSuperficies)
#include "tst_superficies.moc"
