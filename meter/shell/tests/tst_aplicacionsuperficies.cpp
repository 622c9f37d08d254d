// The floating bar and the tray icon in a whole meter on the sample store:
// the figures the bar shows during a call, its menu and position kept across
// a restart; tray mode's state, pictures, tooltip and start-up; both surfaces
// entered from the main window; and the budget said by the tray.

#include "mundoprincipal.h"

#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "display/tests/taskbargrabada.h"
#include "metering/etiquetareloj.h"
#include "ui/twips.h"
#include "testing/hijo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

bool MismaImagen(const QIcon &a, const char *nombre)
{
    const QIcon b(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(nombre)));
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

} // namespace

class TestAplicacionSuperficies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void barraDuranteLlamada();
    void menuYPosicionBarra();
    void estadoBandeja();
    void abrirDesdeBandejaConBarra();
    void arranqueEnBandeja();
    void presupuestoEnLaBandeja();
};

void TestAplicacionSuperficies::barraDuranteLlamada()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    w.app->CambiaConfiguracion([](Configuracion &c) {
        c.BarraFlotanteAlMinimizar = true;
        c.MuestraPasos = c.MuestraCoste = c.MuestraSigPaso = true;
    });

    QTest::mouseClick(Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio")), Qt::LeftButton);
    QVERIFY(w.M().RelojEnMarcha());
    w.W().showMinimized();
    QTRY_VERIFY(w.W().BarraFlotante());
    frmBarraFlotante *b = w.W().Barra();
    QTRY_VERIFY(b->isVisible());
    QTRY_VERIFY(!w.W().isVisible());
    QVERIFY(w.M().RelojVisible());
    // The clock and the figures of the call move on the bar.
    QCOMPARE(w.M().Reloj().Canvas(), b->Reloj());
    QCOMPARE(b->Luz(), 2);
    w.clock.advance(180000 + 500);
    w.M().Tick();
    w.clock.advance(500);
    w.M().Tick();
    QCOMPARE(b->TextoPanel(QStringLiteral("Pasos")), QStringLiteral("3"));
    QCOMPARE(b->TextoPanel(QStringLiteral("Coste")), QStringLiteral("     19,84"));
    QCOMPARE(b->TextoPanel(QStringLiteral("SigPaso")), QStringLiteral("02:59"));
    QCOMPARE(b->Reloj()->text(), QStringLiteral("00:03:01"));

    // A double click leaves the mode: the window is back with its clock.
    QSignalSpy restaurar(b, &frmBarraFlotante::restaurarPedido);
    QTest::mouseDClick(b->Reloj(), Qt::LeftButton);
    QCOMPARE(restaurar.count(), 1);
    QVERIFY(!w.W().BarraFlotante());
    QTRY_VERIFY(w.W().isVisible() && !w.W().isMinimized());
    QCOMPARE(w.M().Reloj().Canvas(), Hijo<EtiquetaReloj>(&w.W(), QStringLiteral("lblReloj")));
}

void TestAplicacionSuperficies::menuYPosicionBarra()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    const Configuracion &c = w.app->Config();
    w.W().BarraFlotante(true);
    frmBarraFlotante *b = w.W().Barra();
    QMenu *menu = b->Menu();
    QCOMPARE(menu->defaultAction()->objectName(), QStringLiteral("mnuBarraFlotanteRestaurar"));
    QStringList textos;
    for (QAction *a : menu->actions())
        textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(textos, (QStringList{"Restaurar", "Cerrar Barra Flotante", "-", "Siempre Visible"}));

    // "Siempre Visible" keeps the bar where it is and goes to the settings.
    b->move(TwipsX(b, 4500), TwipsY(b, 1500));
    const QPoint donde = b->pos();
    w.Orden(QStringLiteral("mnuBarraFlotanteSiempreVisible"))->trigger();
    QVERIFY(c.SiempreVisibleBarraFlotante);
    QVERIFY(b->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(b->pos(), donde);

    // Alt+F4 (the window manager's close) only hides the bar.
    QCloseEvent cierre;
    QApplication::sendEvent(b, &cierre);
    QVERIFY(!cierre.isAccepted());
    QVERIFY(!b->isVisible());
    QVERIFY(w.W().BarraFlotante());
    QVERIFY(!w.app->Terminado());
    b->show();

    // Without the tray icon "Cerrar Barra Flotante" leaves the mode and keeps
    // the position for the next time.
    w.Orden(QStringLiteral("mnuBarraFlotanteCerrar"))->trigger();
    QVERIFY(!w.W().BarraFlotante());
    QCOMPARE(QPoint(c.LeftBF, c.TopBF), QPoint(4500, 1500));
    w.W().BarraFlotante(true);
    QCOMPARE(w.W().Barra()->pos(), donde);
    QVERIFY(w.W().Barra()->SiempreVisible());

    // And across a restart: the exit writes PosicionBF.
    w.W().close();
    QVERIFY(w.app->Terminado());
    QCOMPARE(w.Valor(QStringLiteral("Pantalla"), QStringLiteral("PosicionBF")), QStringLiteral("4500,1500"));
}

void TestAplicacionSuperficies::estadoBandeja()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    w.Crea();
    TaskBarGrabada *t = nullptr;
    w.app->FabricaBandeja = [&t] {
        auto b = std::make_unique<TaskBarGrabada>();
        t = b.get();
        return b;
    };
    QVERIFY(w.Arranca());
    QVERIFY(t);
    frmPrincipal &v = w.W();

    v.ConMiniIcono(true);
    v.ConMiniIcono(true);
    QCOMPARE(t->anadidos, 1);
    QVERIFY(MismaImagen(t->Icono(), "semaforo0"));
    QCOMPARE(t->Tooltip(), QStringLiteral("Telvora"));

    // Metering off shows the disabled sign; on again, light 0.
    w.Orden(QStringLiteral("mnuMiniIconoDeshabilitar"))->trigger();
    QVERIFY(MismaImagen(t->Icono(), "prohibido"));
    QCOMPARE(w.Orden(QStringLiteral("mnuMiniIconoDeshabilitar"))->text(), QStringLiteral("Habilitar"));
    w.Orden(QStringLiteral("mnuMiniIconoDeshabilitar"))->trigger();
    QVERIFY(MismaImagen(t->Icono(), "semaforo0"));

    // A call: light 2, and the tooltip follows the caption, cut to 63.
    w.app->CambiaConfiguracion([](Configuracion &c) { c.MuestraConexion = true; });
    QTest::mouseClick(Hijo<QPushButton>(&v, QStringLiteral("cmdInicio")), Qt::LeftButton);
    QVERIFY(w.M().RelojEnMarcha());
    QVERIFY(MismaImagen(t->Icono(), "semaforo2"));
    QCOMPARE(t->Tooltip(), QStringLiteral("Fax Oficina"));
    v.Bandeja().TituloEnMiniIcono(QString(80, u'x'));
    QCOMPARE(t->Tooltip(), QString(63, u'x'));

    // During a call the tray's toggle is not offered; the connect entry
    // names the start button's caption and the connection.
    QMenu *menu = v.Bandeja().Menu();
    QCOMPARE(menu->defaultAction()->objectName(), QStringLiteral("mnuMiniIconoAbrir"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!w.Orden(QStringLiteral("mnuMiniIconoDeshabilitar"))->isEnabled());
    QCOMPARE(w.Orden(QStringLiteral("mnuMiniIconoConectar"))->text(), QStringLiteral(" Parar Fax Oficina"));

    // In tray mode the close box only hides the window.
    v.close();
    QVERIFY(!w.app->Terminado());
    QVERIFY(!v.isVisible());

    v.ConMiniIcono(false);
    v.ConMiniIcono(false);
    QCOMPARE(t->quitados, 1);
    QVERIFY(!t->Visible());
}

void TestAplicacionSuperficies::abrirDesdeBandejaConBarra()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    w.Crea();
    w.app->FabricaBandeja = [] { return std::make_unique<TaskBarGrabada>(); };
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    v.ConMiniIcono(true);
    v.BarraFlotante(true);
    frmBarraFlotante *b = v.Barra();
    b->move(200, 150);
    // With the tray icon "Cerrar Barra Flotante" hides the bar; the mode stays.
    w.Orden(QStringLiteral("mnuBarraFlotanteCerrar"))->trigger();
    QVERIFY(v.BarraFlotante());
    QVERIFY(!b->isVisible());
    // The tray's open command brings the bar back where it was, not the window.
    w.Orden(QStringLiteral("mnuMiniIconoAbrir"))->trigger();
    QVERIFY(b->isVisible());
    QCOMPARE(b->pos(), QPoint(200, 150));
    QVERIFY(!v.isVisible());
}

void TestAplicacionSuperficies::arranqueEnBandeja()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    QVERIFY(w.Graba(QStringLiteral("Inicio"), QStringLiteral("WinEstadoInicial"), QStringLiteral("3")));
    w.Crea();
    w.app->FabricaBandeja = [] { return std::make_unique<TaskBarGrabada>(); };
    QVERIFY(w.Arranca());
    QVERIFY(w.W().ConMiniIcono());
    QVERIFY(!w.W().isVisible());
    QCOMPARE(int(w.app->Config().WinEstadoInicial), 3);
    QVERIFY(w.M().HabilitarControlLlamadas());
    // The last connection is current: the tray's menu offers to start it.
    QCOMPARE(w.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QMetaObject::invokeMethod(w.W().Bandeja().Menu(), "aboutToShow");
    auto *conectar = w.Orden(QStringLiteral("mnuMiniIconoConectar"));
    QVERIFY(conectar->isEnabled());
    QCOMPARE(conectar->text(), QStringLiteral(" Iniciar Fax Oficina"));
    // An "&" in the name is shown, not taken as the entry's shortcut.
    w.R().ConexionActual.Nombre = QStringLiteral("Fax P&L");
    QMetaObject::invokeMethod(w.W().Bandeja().Menu(), "aboutToShow");
    QCOMPARE(conectar->text(), QStringLiteral(" Iniciar Fax P&&L"));
}

void TestAplicacionSuperficies::presupuestoEnLaBandeja()
{
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    QVERIFY(w.Graba(QStringLiteral("Inicio"), QStringLiteral("WinEstadoInicial"), QStringLiteral("3")));
    w.Crea();
    TaskBarGrabada *taskbar = nullptr;
    w.app->FabricaBandeja = [&] {
        auto t = std::make_unique<TaskBarGrabada>();
        taskbar = t.get();
        return t;
    };
    QVERIFY(w.Arranca());
    QVERIFY(taskbar);
    w.app->CambiaConfiguracion([](Configuracion &c) {
        c.MuestraTiempo = c.MuestraSigPaso = c.MuestraPasos = c.MuestraCoste = c.MuestraTarifa = c.MuestraConexion = true;
    });
    const QString fax = QStringLiteral("Fax Oficina");
    const qint32 tiempo = w.R().ConexionActual.TiempoAcumulado;
    // 40 s of the period are left: going on 35 s does not reach it, 40 s does.
    QVERIFY(w.Graba(QStringLiteral("Conexiones\\") + fax, QStringLiteral("PresupuestoTiempo"),
        QString::number(tiempo + 40)));

    w.M().ClickInicio();
    QVERIFY(w.M().RelojEnMarcha());
    auto *coste = w.W().findChild<QLabel *>(QStringLiteral("pnlStatus3"));
    QVERIFY(coste);
    QCOMPARE(coste->toolTip(), QStringLiteral("Quedan 00:00:40"));
    QVERIFY2(taskbar->Tooltip().endsWith(QStringLiteral(" | Quedan 00:00:40")), qPrintable(taskbar->Tooltip()));
    QVERIFY(taskbar->Tooltip().size() <= CTaskBar::LargoTooltip);
    // 80 % of the budget is behind already: said by the tray at once.
    QCOMPARE(taskbar->mensajes.size(), 1);
    QVERIFY2(taskbar->mensajes.at(0).contains(QStringLiteral("80 %")), qPrintable(taskbar->mensajes.at(0)));

    for (int i = 0; i < 10; ++i) {
        w.clock.advance(500);
        w.M().Tick();
    }
    QCOMPARE(coste->toolTip(), QStringLiteral("Quedan 00:00:35"));
    // The limit is warned once, and the fax call goes on: the meter cannot hang it up.
    QCOMPARE(taskbar->mensajes.size(), 2);
    QVERIFY2(taskbar->mensajes.at(1).startsWith(QStringLiteral("Presupuesto de Fax Oficina: La llamada está a punto de agotar")),
        qPrintable(taskbar->mensajes.at(1)));
    QVERIFY(!w.W().findChild<QWidget *>(QStringLiteral("frmCuentaAtras"))->isVisible());
    QVERIFY(w.M().RelojEnMarcha());
}

QTEST_MAIN(TestAplicacionSuperficies)
#include "tst_aplicacionsuperficies.moc"
