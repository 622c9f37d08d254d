// A warning that must not block: without a tray and without a session bus
// it opens a box that leaves its window usable and goes when dismissed.
#include "display/avisonobloqueante.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

class TestAvisoNoBloqueante : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sinBandejaNiBusCajaNoModal()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QWidget ventana;
        ventana.show();
        const QString texto = QStringLiteral("No se han podido guardar los totales.");
        QCOMPARE(AvisoNoBloqueante(nullptr, QStringLiteral("Telvora"), texto, &ventana), ViaAviso::Caja);
        QPointer<QMessageBox> caja = ventana.findChild<QMessageBox *>(QStringLiteral("AvisoNoBloqueante"));
        QVERIFY2(caja, "no box was opened");
        QVERIFY(caja->isVisible());
        QCOMPARE(caja->text(), texto);
        QCOMPARE(caja->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        caja->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!caja);
    }
};

QTEST_MAIN(TestAvisoNoBloqueante)
#include "tst_avisonobloqueante.moc"
