// The options dialog in a whole meter on the sample store: the main clock
// follows the dialog while it is open, and goes back with "Cancelar".

#include "mundoprincipal.h"

#include "display/frmopciones.h"
#include "metering/etiquetareloj.h"
#include "testing/hijo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

// Opens the options dialog from the main window's command, changes the clock's background inside
// it and cancels. Both dialogs are modal and block their caller, so each is driven by a zero-delay
// timer queued just before it opens. What the timers see is gathered in a list and compared once
// the dialog has closed.
class TestAplicacionOpciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relojPrincipalAlMomento()
    {
        MundoPrincipal w;
        QVERIFY(w.Arranca());
        Configuracion c = w.app->Config();
        c.ColoresRelojSegunTarifa = true;
        w.app->AplicaConfiguracion(c);
        auto *reloj = Hijo<EtiquetaReloj>(&w.W(), "lblReloj");
        const quint32 fondoTarifa = reloj->ColorFondo();

        QStringList vistos;
        // Queued before the trigger below, which returns only when the dialog closes; the dialog's
        // own event loop runs this.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<frmOpciones *>(QApplication::activeModalWidget());
            QVERIFY(d);
            vistos << QString::number(w.app->Config().PuertoCOM);
            QVERIFY(w.prompter.ModalAbierto()); // the metering tick holds back
            Hijo<QTabWidget>(d, "tabOpciones")->setCurrentIndex(1);
            // The setting was applied as true, so this click turns tariff colours off before a
            // fixed background is picked.
            Hijo<QCheckBox>(d, "chkColoresRelojSegunTarifa")->click();
            QTimer::singleShot(0, [&] {
                auto *color = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                QVERIFY(color);
                color->setCurrentColor(QColor(255, 0, 0));
                color->accept();
            });
            Hijo<QAction>(d, "mnuColorFondo")->trigger();
            // Red sits in the low byte, so QColor(255, 0, 0) reads back as "ff", not "ff0000".
            vistos << QString::number(reloj->ColorFondo(), 16);
            Hijo<QPushButton>(d, "cmdAyuda")->click();
            Hijo<QPushButton>(d, "cmdCancelar")->click();
        });
        w.Orden("mnuConfiguracion")->trigger();
        // Also fails if the dialog never came up, as the list would then be empty.
        QCOMPARE(vistos, (QStringList{"2", "ff"}));
        QCOMPARE(w.ayuda.peticiones.last().contexto, 23000);
        QVERIFY(w.app->Config().ColoresRelojSegunTarifa);
        QCOMPARE(reloj->ColorFondo(), fondoTarifa);
        QVERIFY(!w.prompter.ModalAbierto());
    }
};

QTEST_MAIN(TestAplicacionOpciones)
#include "tst_aplicacionopciones.moc"
