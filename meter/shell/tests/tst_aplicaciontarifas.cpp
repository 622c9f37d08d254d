// The tariff editor in a whole meter on the sample store: opened from the
// main window's menu, its edit of today's band reaches the main clock at
// once, with no tick and no restart, and its tariff-wide edits reach the
// application's settings through their door.

#include "mundoprincipal.h"

#include "metering/etiquetareloj.h"
#include "base/conexion.h"
#include "tariffs/calendariomes.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/paginafestivos.h"
#include "tariffs/paginatarifas.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "tariffs/tests/dialogotramo.h"
#include "testing/hijo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

class TestAplicacionTarifas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Prices are typed as a Spanish desktop writes them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }

    void relojDelPrincipalSinReiniciar()
    {
        MundoPrincipal w; // Monday noon; "Fax Oficina" on "Metropolitana", 00:00-24:00 green on black
        QVERIFY(w.Arranca());
        w.W().SiempreVisible(true);
        auto *reloj = Hijo<EtiquetaReloj>(&w.W(), QStringLiteral("lblReloj"));
        QVERIFY(reloj);
        QCOMPARE(reloj->ColorFondo(), 0u);

        // "&Tarifas..." from the menu: today's band gets a blue background.
        bool encimaMientras = true;
        QTimer::singleShot(0, [&] {
            auto *e = qobject_cast<frmTarifas *>(QApplication::activeModalWidget());
            QVERIFY(e);
            encimaMientras = w.W().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            auto *arbol = Hijo<QTreeWidget>(e, QStringLiteral("trvTarifas"));
            arbol->setCurrentItem(arbol->findItems(QStringLiteral("Lunes a Viernes"), Qt::MatchExactly | Qt::MatchRecursive).first());
            e->TabTarifas().FilaPulsada(0);
            EnDialogoTramo([](frmTramo &d) { Hijo<MuestraReloj>(&d, QStringLiteral("lblReloj"))->Colores(0xFF0000, 0xFFFFFF); });
            e->TabTarifas().TramoPropiedades();
            Hijo<QPushButton>(e, QStringLiteral("cmdAceptar"))->click();
        });
        w.Orden(QStringLiteral("mnuTarifas"))->trigger();
        QVERIFY(!encimaMientras);
        QVERIFY(w.W().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The clock shows the edited band at once, with no tick and no restart.
        QCOMPARE(reloj->ColorFondo(), 0xFF0000u);
        QCOMPARE(reloj->ColorDigitos(), 0xFFFFFFu);
        QCOMPARE(w.app->Tramos().TramoActual().ColorFondo, 0xFF0000);
    }

    void cambiosPorLaPuertaDeLaAplicacion()
    {
        MundoPrincipal w; // 21 December 2026
        QVERIFY(w.Arranca());
        const Configuracion &config = w.app->Config();
        QVERIFY(config.AñadirIVA);
        QVERIFY(config.DiasFestivos.isEmpty());
        QSignalSpy cambios(w.app.get(), &Aplicacion::configuracionCambiada);
        const qint32 reyes = NumeroDia(QDate(2026, 1, 6));

        // Each edit reaches the application's settings at once, told to their
        // followers once; an edit that changes nothing is not handed over.
        QTimer::singleShot(0, [&] {
            auto *e = qobject_cast<frmTarifas *>(QApplication::activeModalWidget());
            QVERIFY(e);
            // "Aceptar" closes it, a failed check on the way too.
            const auto cierra = qScopeGuard([e] { Hijo<QPushButton>(e, QStringLiteral("cmdAceptar"))->click(); });
            QApplication::setActiveWindow(e);
            auto *precio = Hijo<QLineEdit>(e, QStringLiteral("txtPrecioPaso"));
            auto *añadir = Hijo<QCheckBox>(e, QStringLiteral("chkAñadirIVA"));
            const auto escribe = [&](const QString &texto) {
                precio->setFocus();
                precio->selectAll();
                QTest::keyClicks(precio, texto);
                añadir->setFocus();
            };
            escribe(QStringLiteral("6,25"));
            QCOMPARE(config.PrecioPaso, 6.25f);
            QCOMPARE(cambios.count(), 1);
            escribe(QStringLiteral("6,250"));
            QCOMPARE(cambios.count(), 1);

            añadir->setChecked(false);
            QVERIFY(!config.AñadirIVA);
            QCOMPARE(config.FactorIVA, 1.0f);
            QCOMPARE(cambios.count(), 2);

            Hijo<QTabWidget>(e, QStringLiteral("tabTarifas"))->setCurrentIndex(1);
            VistaMes *enero = e->TabFestivos().Mes(1);
            const GeometriaMes g = CalculaGeometria(enero->grid, enero->size());
            QTest::mouseClick(enero, Qt::LeftButton, {}, g.celda(2, QDate(2026, 1, 6).dayOfWeek()).center());
            QCOMPARE(config.DiasFestivos, QString::number(reyes));
            QVERIFY(w.app->TablaTarifas().EsFestivo(reyes));
            QCOMPARE(cambios.count(), 3);
        });
        w.Orden(QStringLiteral("mnuTarifas"))->trigger();
        // Closing hands the settings over once more, as they are.
        QCOMPARE(cambios.count(), 4);
        QCOMPARE(config.PrecioPaso, 6.25f);
        QCOMPARE(config.DiasFestivos, QString::number(reyes));

        // The holiday list follows a change of the settings made elsewhere.
        const qint32 lunes = NumeroDia(QDate(2026, 12, 21));
        const QString texto = QStringLiteral("%1;%2").arg(lunes).arg(reyes);
        w.app->CambiaConfiguracion([&](Configuracion &c) { c.DiasFestivos = texto; });
        QCOMPARE(w.app->TablaTarifas().Festivos(), (QList<qint32> { reyes, lunes }));
        QCOMPARE(w.app->TablaTarifas().DiaTarifaDe(QDate(2026, 12, 21)), 7);
        QCOMPARE(w.app->TablaTarifas().TarifaParaCalculo(QStringLiteral("Metropolitana")).Festivos,
            (QList<qint32> { reyes, lunes }));
    }
};

QTEST_MAIN(TestAplicacionTarifas)
#include "tst_aplicaciontarifas.moc"
