// The meter starts the programs of the list when a dial-up call is up and
// asks them to close when the call ends.
#include "mundoprincipal.h"

#include "programs/programas.h"

#include <QTest>

// Starts a meter with a recording desktop in place of a real one, then emits the metering signals
// for a call going up and ending, so no connection is dialed. The desktop's lists show what was
// launched and what was asked to close.
class TestAplicacionProgramas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conLaLlamada()
    {
        MundoPrincipal w;
        QVERIFY(w.Siembra());
        EscritorioGrabado escritorio;
        // Built by hand because Crea() leaves the desktop unset, and it must be in place before
        // Aplicacion is constructed.
        PlataformaAplicacion p{w.store, w.clock, w.prompter, w.sonido, w.portadora, w.ayuda, w.ras};
        p.escritorio = &escritorio;
        p.sondeo = [&w] { return w.sistema; };
        p.conSplash = false;
        w.app = std::make_unique<Aplicacion>(p);
        w.app->AlTerminar = [&w](int codigo) { w.terminado << codigo; };
        QVERIFY(w.app->Inicio());
        // Added after Inicio(), so the launch below depends on the list being read later than
        // start-up.
        QVERIFY(CreaPrograma(w.store, w.app->Config().ClaveRaiz,
            {QStringLiteral("Eco"), QStringLiteral("/bin/echo"), QStringLiteral("hola"), 1, true}));

        Q_EMIT w.M().conexionEstablecida();
        QCOMPARE(escritorio.lanzados.size(), 1);
        QCOMPARE(escritorio.lanzados.at(0).argumentos, QStringList{"hola"});
        QVERIFY(escritorio.cerrados.isEmpty());
        Q_EMIT w.M().llamadaTerminada();
        QCOMPARE(escritorio.cerrados, QList<qint64>{1000});
    }
};

QTEST_MAIN(TestAplicacionProgramas)
#include "tst_aplicacionprogramas.moc"
