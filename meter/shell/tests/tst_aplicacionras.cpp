// The dial-up layer in the whole meter: the start-up message where the
// service says why it is missing, and the hang-up at program end after a
// call the meter dialed itself.
#include "mundoprincipal.h"

class TestAplicacionRas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void avisoDeArranque()
    {
        MundoPrincipal w;
        w.sistema.RASDisponible = false;
        w.ras.aviso = QStringLiteral("pppd está instalado, pero su usuario no puede usarlo: adduser ana dip");
        QVERIFY(w.Arranca());
        QCOMPARE(w.prompter.textos(), QStringList{w.ras.aviso});
    }

    void colgarAlSalir_data()
    {
        QTest::addColumn<int>("marcado");
        QTest::addColumn<int>("colgadas");
        QTest::newRow("dialed by the meter: every link") << 7 << 2;
        QTest::newRow("dialed by another program: none") << 0 << 0;
    }
    void colgarAlSalir()
    {
        QFETCH(int, marcado);
        QFETCH(int, colgadas);
        MundoPrincipal w;
        QVERIFY(w.Arranca());
        w.ras.activas = {{7, QStringLiteral("Infovía"), 4}, {8, QStringLiteral("Otra"), 4}};
        w.M().FijaHandleMarcado(DialUpService::Handle(marcado));
        w.app->SalidaPrograma();
        QCOMPARE(w.terminado, QList<int>{0});
        QCOMPARE(w.ras.colgadas.size(), colgadas);
        QCOMPARE(w.ras.activas.size(), 2 - colgadas);
    }
};

QTEST_MAIN(TestAplicacionRas)
#include "tst_aplicacionras.moc"
