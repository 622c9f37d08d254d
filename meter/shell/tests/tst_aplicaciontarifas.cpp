// The tariff editor in a whole meter on the sample store: opened from the
// main window's menu, its edit of today's band reaches the main clock at
// once, with no tick and no restart.

#include "mundoprincipal.h"

#include "metering/etiquetareloj.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/paginatarifas.h"
#include "tariffs/seleccion.h"
#include "tariffs/tests/dialogotramo.h"
#include "testing/hijo.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

class TestAplicacionTarifas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
};

QTEST_MAIN(TestAplicacionTarifas)
#include "tst_aplicaciontarifas.moc"
