// Every window of the meter, opened as the user opens it on the sample
// store and walked page by page (every tab shown in turn, the wizard's
// pages); modal windows are walked while they are open.
// - Read by a screen reader, each control that takes the focus has a name
//   to read out: nombresEnProceso asks Qt's accessibility interfaces
//   directly; nombresPorAtspi asks the assistive bus itself (AT-SPI) from
//   outside the process, as a screen reader does, and skips where the bus
//   or pyatspi is missing.
// - dentroDeLaPantalla: no window is larger than the screen's available
//   area (run on a 1024x600 Xvfb).
#include "mundoprincipal.h"

#include "help/qthelpengine.h"
#include "connections/frmasistente.h"
#include "dialer/frmestadollamada.h"
#include "dialup/frmconectando.h"
#include "dialup/frmentrada.h"
#include "dialup/frminfoconexion.h"
#include "dialup/frmlogon.h"
#include "dialup/ordenesras.h"
#include "dialup/rasengine.h"
#include "help/frmayuda.h"
#include "logs/frmlog.h"
#include "programs/frmprograma.h"
#include "tariffs/frmcal.h"
#include "tariffs/frmtramo.h"
#include "testing/accesible.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using Abre = std::function<void(MundoPrincipal &)>;
using Mira = std::function<QStringList(QWidget *)>;

/// Runs \a mira over \a ventana with each page of each of its tab widgets in front.
QStringList PorPaginas(QWidget *ventana, const Mira &mira)
{
    QStringList faltan = mira(ventana);
    for (QTabWidget *t : ventana->findChildren<QTabWidget *>()) {
        if (!t->isVisible())
            continue;
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            faltan += mira(ventana);
        }
        t->setCurrentIndex(antes);
    }
    // A wizard's pages, up to the last one (whose button would create).
    if (QPointer<QPushButton> siguiente = qobject_cast<frmAsistente *>(ventana)
            ? ventana->findChild<QPushButton *>(QStringLiteral("cmdSiguiente"))
            : nullptr)
        for (int i = 0; i < 2 && siguiente && siguiente->isEnabled(); ++i) {
            siguiente->click();
            QApplication::processEvents();
            faltan += mira(ventana);
        }
    faltan.removeDuplicates();
    return faltan;
}

/**
 * Opens a window with \a abre and walks every top-level window then shown:
 * a modal one while it is open (then it is closed), the others once \a abre
 * is back (then they are closed, the main window apart). \a ventanas gets
 * the class of each window walked.
 */
QStringList Recorre(MundoPrincipal &m, const Abre &abre, const Mira &mira, QStringList &ventanas)
{
    QStringList faltan;
    QList<QWidget *> vistas;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || vistas.contains(w))
            return;
        vistas << w;
        ventanas << QLatin1String(w->metaObject()->className());
        espera.stop();
        faltan += PorPaginas(w, mira);
        w->close();
        espera.start();
    });
    espera.start(50);
    abre(m);
    espera.stop();
    // Guarded: walking a window lets events run, and a window closed before
    // may be deleted then, or take its own windows with it.
    QList<QPointer<QWidget>> abiertas;
    for (QWidget *w : QApplication::topLevelWidgets())
        abiertas << w;
    for (const QPointer<QWidget> &w : std::as_const(abiertas))
        if (w && w->isVisible() && !vistas.contains(w.data())) {
            ventanas << QLatin1String(w->metaObject()->className());
            faltan += PorPaginas(w, mira);
            if (w != &m.W())
                w->close();
        }
    faltan.removeDuplicates();
    return faltan;
}

void Orden_(MundoPrincipal &m, const char *id, const QString &fila = {})
{
    if (!fila.isEmpty())
        m.EligeFila(fila);
    m.app->Ordenes().Ejecuta(QLatin1String(id));
}

} // namespace

class TestCadaVentana : public QObject
{
    Q_OBJECT

    void tabla()
    {
        QTest::addColumn<Abre>("abre");
        QTest::newRow("principal") << Abre([](MundoPrincipal &) {});
        QTest::newRow("opciones") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuConfiguracion); });
        QTest::newRow("tarifas") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuTarifas); });
        QTest::newRow("tramo") << Abre([](MundoPrincipal &m) {
            QString colores;
            frmTramo tramo(colores, m.prompter, &m.W());
            tramo.exec();
        });
        QTest::newRow("calendario") << Abre([](MundoPrincipal &m) {
            auto *cal = new frmCal(&m.W());
            cal->setAttribute(Qt::WA_DeleteOnClose);
            cal->show();
        });
        QTest::newRow("asistente") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::OrdNuevaConexion); });
        QTest::newRow("conexion-ras") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuPropiedades, QStringLiteral("Infovía")); });
        QTest::newRow("conexion-bbs") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuPropiedades, QStringLiteral("BBS Club")); });
        QTest::newRow("conexion-voz") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuPropiedades, QStringLiteral("Abuela")); });
        QTest::newRow("conexion-hoy") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuPropiedades, QStringLiteral("Hoy")); });
        QTest::newRow("conexion-periodo") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuPropiedades, QStringLiteral("Telvora")); });
        QTest::newRow("marcador") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::OrdMarcador, QStringLiteral("Abuela")); });
        QTest::newRow("inicio-de-sesion") << Abre([](MundoPrincipal &m) {
            EntornoRAS e{m.app->MotorRAS(), m.prompter, m.R(), {}, {}, {}, &m.W()};
            frmLogon logon(e, &m.W());
            logon.exec();
        });
        QTest::newRow("conectando") << Abre([](MundoPrincipal &m) {
            m.ras.activas = {{7, QStringLiteral("Infovía"), 0}};
            EntornoRAS e{m.app->MotorRAS(), m.prompter, m.R(), [](int) {}, [](DialUpService::Handle) {}, {}, &m.W()};
            frmConectando conectando(e, 7, QStringLiteral("Infovía"), &m.W());
            conectando.exec();
        });
        QTest::newRow("informacion-conexion") << Abre([](MundoPrincipal &m) {
            Connection c;
            c.EntryName = QStringLiteral("Infovía");
            c.State = DialUpService::EstadoConectado;
            c.DeviceName = QStringLiteral("/dev/ttyS1");
            frmInfoConexion informacion(c, &m.W());
            informacion.exec();
        });
        QTest::newRow("entrada-ppp") << Abre([](MundoPrincipal &m) {
            frmEntrada entrada(m.app->MotorRAS(), m.prompter, QString(), 2, &m.W());
            entrada.exec();
        });
        QTest::newRow("estado-llamada") << Abre([](MundoPrincipal &m) {
            auto *estado = new frmEstadoLlamada(&m.W());
            estado->setAttribute(Qt::WA_DeleteOnClose);
            estado->show();
        });
        QTest::newRow("informes") << Abre([](MundoPrincipal &m) {
            if (auto *a = m.app->Ordenes().findChild<QAction *>(QStringLiteral("mnuInformes")))
                a->trigger();
        });
        QTest::newRow("barra-flotante") << Abre([](MundoPrincipal &m) { m.W().BarraFlotante(true); });
        QTest::newRow("consejo") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuConsejo); });
        QTest::newRow("acerca-de") << Abre([](MundoPrincipal &m) { Orden_(m, IdsOrdenes::MnuAcercaDe); });
        QTest::newRow("log") << Abre([](MundoPrincipal &m) {
            auto *visor = new frmLog(m.prompter);
            visor->setAttribute(Qt::WA_DeleteOnClose);
            visor->setArchivoLog(m.dir.filePath(QStringLiteral("casa.LOG")));
            visor->show();
        });
        QTest::newRow("programa") << Abre([](MundoPrincipal &m) {
            EntornoPrograma e{m.store, m.app->Config().ClaveRaiz, m.prompter, {}};
            EditaPrograma(&m.W(), e, QString());
        });
        QTest::newRow("ayuda") << Abre([](MundoPrincipal &) {
            static auto *ayuda = new QtHelpEngine; // lives to the end: its window is walked after this returns
            ayuda->FijaFichero(QStringLiteral(COLECCION_AYUDA));
            ayuda->Contenido(nullptr);
        });
    }

    /// The windows \a abre shows, walked by \a mira, with the failure naming each control.
    void Comprueba(const Mira &mira)
    {
        QFETCH(Abre, abre);
        MundoPrincipal m;
        QVERIFY(m.Arranca());
        m.W().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.W()));
        QStringList ventanas;
        const QStringList faltan = Recorre(m, abre, mira, ventanas);
        // Each row opens a window of its own beside the main one.
        ventanas.removeAll(QStringLiteral("frmPrincipal"));
        QVERIFY2(!ventanas.isEmpty() || QByteArray(QTest::currentDataTag()) == "principal",
            qPrintable(ventanas.join(u' ')));
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QStringLiteral("; "))));
    }

    /// The shown, focusable controls without a name, as pyatspi reads them
    /// over the bus from this very process.
    static QStringList PorAtspi(QWidget *)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QEventLoop bucle;
        QObject::connect(&p, &QProcess::finished, &bucle, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &bucle, &QEventLoop::quit);
        QTimer::singleShot(60000, &bucle, &QEventLoop::quit);
        p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(RECORRE_ATSPI), QString::number(QCoreApplication::applicationPid())});
        // This process answers the walker's questions meanwhile.
        bucle.exec();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {QStringLiteral("<the AT-SPI walk did not end>")};
        }
        const QString salida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (p.exitCode() != 0 && p.exitCode() != 1)
            return {QStringLiteral("<AT-SPI walk failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()))};
        return salida.isEmpty() ? QStringList() : salida.split(u'\n');
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void nombresEnProceso_data() { tabla(); }
    void nombresEnProceso() { Comprueba(&accesible::SinNombre); }

    void dentroDeLaPantalla_data() { tabla(); }
    void dentroDeLaPantalla()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real screen: run under xvfb-run at 1024x600");
        Comprueba([](QWidget *w) -> QStringList {
            const QRect area = w->screen()->availableGeometry();
            const QSize fuera = w->frameGeometry().size();
            if (fuera.width() <= area.width() && fuera.height() <= area.height())
                return {};
            return {QStringLiteral("%1 %2x%3 on %4x%5")
                        .arg(accesible::Describe(w))
                        .arg(fuera.width())
                        .arg(fuera.height())
                        .arg(area.width())
                        .arg(area.height())};
        });
    }

    void nombresPorAtspi_data() { tabla(); }
    void nombresPorAtspi()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("AT-SPI needs an X display: run under xvfb-run and dbus-run-session");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no D-Bus session bus: run under dbus-run-session");
        QProcess hay;
        hay.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (!hay.waitForFinished(20000) || hay.exitStatus() != QProcess::NormalExit || hay.exitCode() != 0)
            QSKIP("python3-pyatspi is not installed (scripts/deps.sh installs it)");
        Comprueba(&PorAtspi);
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestCadaVentana test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cadaventana.moc"
