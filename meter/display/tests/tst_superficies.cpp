// The floating bar and the tray icon: the bar's layout per option set, the
// figures it shows during a call, its menu and position; tray mode's state,
// pictures, tooltip and busy mark; both surfaces entered from the main window.

#include "shell/tests/mundoprincipal.h"

#include "display/avisoescritorio.h"
#include "display/ctaskbar.h"
#include "display/vistapresupuestos.h"
#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "metering/etiquetareloj.h"
#include "metering/presupuestos.h"
#include "ui/ordenes.h"
#include "ui/twips.h"
#include "testing/hijo.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

/// A notification area that is there (or not), counting what was asked.
class TaskBarGrabada : public CTaskBar
{
public:
    explicit TaskBarGrabada(bool hay = true)
        : m_hay(hay)
    {
    }
    bool TieneTaskBar() const override { return m_hay; }
    void AddIcon(int id, const QString &tip, const QIcon &icono) override
    {
        ++anadidos;
        CTaskBar::AddIcon(id, tip, icono);
    }
    void DeleteIcon(int id) override
    {
        ++quitados;
        CTaskBar::DeleteIcon(id);
    }
    bool MuestraMensaje(const QString &titulo, const QString &texto) override
    {
        if (!Visible())
            return false;
        mensajes << titulo + QStringLiteral(": ") + texto;
        return true;
    }
    int anadidos = 0;
    int quitados = 0;
    QStringList mensajes;

private:
    bool m_hay;
};

bool MismaImagen(const QIcon &a, const char *nombre)
{
    const QIcon b(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(nombre)));
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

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
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void disposicionBarra_data();
    void disposicionBarra();
    void barraDuranteLlamada();
    void menuYPosicionBarra();
    void estadoBandeja();
    void ocupadaIgnoraOtraOrden();
    void abrirDesdeBandejaConBarra();
    void arranqueEnBandeja();
    void avisoSinDetenerLaMedicion_data();
    void avisoSinDetenerLaMedicion();
    void presupuestoEnLaBandeja();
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
    c.LeftBF = 1500;
    c.TopBF = 3000;
    ConjuntoOrdenes ordenes(nullptr);
    frmBarraFlotante b(ordenes, c, 0, 0x00FF00, QStringLiteral("Normal"), QStringLiteral("Casa"), 0);

    QCOMPARE(Paneles(b), paneles);
    const int minimos[] = {530, 500, 850, 500, 500, 315};
    const char *const claves[] = {"SigPaso", "Pasos", "Coste", "Tarifa", "Conexion", "Bola"};
    int ancho = 0;
    for (int i = 0; i < 6; ++i) {
        auto *p = b.findChild<QLabel *>(QLatin1String(claves[i]));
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
    QCOMPARE(b.width(), ancho + reloj.width() + TwipsX(&b, 120));
    QCOMPARE(b.height(), reloj.height() + TwipsY(&b, 90));
    // An even margin all round, the panels 30 twips right of the clock.
    QCOMPARE(b.Reloj()->pos(), QPoint(TwipsX(&b, 45), TwipsY(&b, 45)));
    QCOMPARE(estado->x(), b.Reloj()->x() + reloj.width() + TwipsX(&b, 30));
    QCOMPARE(b.width() - estado->geometry().right() - 1, TwipsX(&b, 45));
    QCOMPARE(b.pos(), QPoint(TwipsX(&b, 1500), TwipsY(&b, 3000)));
    QVERIFY(b.windowFlags() & Qt::Tool);
    QVERIFY(b.windowFlags() & Qt::FramelessWindowHint);
}

void TestSuperficies::barraDuranteLlamada()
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

void TestSuperficies::menuYPosicionBarra()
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

void TestSuperficies::estadoBandeja()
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

void TestSuperficies::ocupadaIgnoraOtraOrden()
{
    QWidget duenio;
    ConjuntoOrdenes ordenes(&duenio);
    int abiertas = 0;
    int conexiones = 0;
    IconoBandeja bandeja(ordenes, std::make_unique<TaskBarGrabada>(), &duenio);
    QObject::connect(&bandeja, &IconoBandeja::abrirPedido, [&] { ++abiertas; });
    QObject::connect(&bandeja, &IconoBandeja::conectarPedido, [&] {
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
    QVERIFY(!bandeja.Ocupado());
    bandeja.DobleClick();
    QCOMPARE(abiertas, 1);

    // A modal window of the meter (the options dialog, say) has the user.
    QDialog modal;
    QTimer::singleShot(0, &modal, [&] {
        QVERIFY(bandeja.Ocupado());
        bandeja.DobleClick();
        bandeja.MenuPedido();
        QVERIFY(!bandeja.Menu()->isVisible());
        modal.reject();
    });
    modal.exec();
    QCOMPARE(abiertas, 1);
    QVERIFY(!bandeja.Ocupado());
}

void TestSuperficies::abrirDesdeBandejaConBarra()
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

void TestSuperficies::arranqueEnBandeja()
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

void TestSuperficies::avisoSinDetenerLaMedicion_data()
{
    QTest::addColumn<bool>("bandeja");
    QTest::addColumn<int>("servicio"); // 0 no session bus, 1 it takes the notification, 2 it refuses it
    QTest::addColumn<int>("via");
    QTest::addColumn<bool>("caja");
    QTest::newRow("bandeja") << true << 1 << int(AvisoEscritorio::PorBandeja) << false;
    QTest::newRow("notificacion") << false << 1 << int(AvisoEscritorio::PorNotificacion) << false;
    QTest::newRow("servicio que rehusa") << false << 2 << int(AvisoEscritorio::PorNotificacion) << true;
    QTest::newRow("sin servicio") << false << 0 << int(AvisoEscritorio::PorCaja) << true;
}

void TestSuperficies::avisoSinDetenerLaMedicion()
{
    QFETCH(bool, bandeja);
    QFETCH(int, servicio);
    QWidget duenio;
    ConjuntoOrdenes ordenes(&duenio);
    auto *taskbar = new TaskBarGrabada;
    IconoBandeja icono(ordenes, std::unique_ptr<CTaskBar>(taskbar), &duenio);
    icono.ConMiniIcono(bandeja);
    AvisoEscritorio aviso(&icono, &duenio);
    QStringList notificados;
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
    QCOMPARE(notificados.size(), !bandeja && servicio ? 1 : 0);
    QFETCH(bool, caja);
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
        QCOMPARE(aviso.Caja(), primera);
    }
}

void TestSuperficies::presupuestoEnLaBandeja()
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

void TestSuperficies::cuentaAtrasSeCancela()
{
    // "No colgar", or closing the window, keeps the link.
    for (const bool cierra : { false, true }) {
        frmCuentaAtras cuenta;
        QSignalSpy cancelada(&cuenta, &frmCuentaAtras::cancelada);
        cuenta.Muestra(30, QStringLiteral("Presupuesto de Casa agotado."));
        QVERIFY(cuenta.isVisible());
        QVERIFY(!cuenta.isModal());
        auto *texto = cuenta.findChild<QLabel *>(QStringLiteral("lblCuentaAtras"));
        QVERIFY(texto);
        cuenta.Muestra(29, QStringLiteral("Presupuesto de Casa agotado."));
        QCOMPARE(texto->text(), QStringLiteral("Presupuesto de Casa agotado.\nSe colgará la línea dentro de 29 s."));
        if (cierra)
            cuenta.close();
        else
            QTest::mouseClick(cuenta.findChild<QPushButton *>(QStringLiteral("cmdNoColgar")), Qt::LeftButton);
        QCOMPARE(cancelada.size(), 1);
        QVERIFY(!cuenta.isVisible());
    }
}

QTEST_MAIN(TestSuperficies)
#include "tst_superficies.moc"
