// The set of commands: every command declared once under its id, an id
// asked for without a declaration reported, and a variant that follows
// and runs its command.

#include "ui/idsordenes.h"
#include "ui/ordenes.h"

#include <QAction>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// Each test builds its own ConjuntoOrdenes, so installed behaviours and undeclared ids do not
// carry over to the next.
class TestOrdenes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cadaOrdenUnaVez();
    void idSinDeclarar_data();
    void idSinDeclarar();
    void varianteSigueYEjecuta();
    void ordenConResultado();
};

void TestOrdenes::cadaOrdenUnaVez()
{
    // Declared before the set, so the set is destroyed first and detaches itself; the other way
    // round, duenio would delete a child that lives on the stack.
    QObject duenio;
    ConjuntoOrdenes ordenes(&duenio);
    const QStringList ids = ordenes.Ids();
    QVERIFY(ids.contains(QLatin1String(IdsOrdenes::MnuModoATR)));
    QVERIFY(ids.contains(QLatin1String(IdsOrdenes::MnuSalir)));
    for (const QString &id : ids) {
        // Ids() lists hash keys, so an id declared twice would show there once; both actions would
        // still be children of the set, and the recursive search by name counts them.
        const QList<QAction *> conEseNombre = duenio.findChildren<QAction *>(id);
        QVERIFY2(conEseNombre.size() == 1, qPrintable(id));
        QCOMPARE(ordenes.Accion(id), conEseNombre.first());
        QVERIFY2(!ordenes.Accion(id)->text().isEmpty(), qPrintable(id));
    }
    // Asked again, a command is the same action, and nothing was missing.
    QCOMPARE(ordenes.Accion(QLatin1String(IdsOrdenes::MnuInformes)),
        ordenes.Accion(QLatin1String(IdsOrdenes::MnuInformes)));
    QVERIFY(ordenes.SinDeclarar().isEmpty());
}

// Each row reaches Accion() by a different route, directly or through AlElegir() or Variante(),
// and Accion() is what notes the unknown id.
void TestOrdenes::idSinDeclarar_data()
{
    QTest::addColumn<std::function<QAction *(ConjuntoOrdenes &)>>("pide");
    QTest::newRow("looked up") << std::function<QAction *(ConjuntoOrdenes &)>(
        [](ConjuntoOrdenes &o) { return o.Accion(QStringLiteral("mnuModoATRR")); });
    QTest::newRow("given a behaviour") << std::function<QAction *(ConjuntoOrdenes &)>(
        [](ConjuntoOrdenes &o) { return o.AlElegir(QStringLiteral("mnuModoATRR"), [] {}); });
    QTest::newRow("given a variant") << std::function<QAction *(ConjuntoOrdenes &)>(
        [](ConjuntoOrdenes &o) { return o.Variante(QStringLiteral("mnuModoATRR"), QStringLiteral("tbrX"), QStringLiteral("X")); });
}

void TestOrdenes::idSinDeclarar()
{
    QFETCH(std::function<QAction *(ConjuntoOrdenes &)>, pide);
    QObject duenio;
    ConjuntoOrdenes ordenes(&duenio);
    // Answered, so the surface still works, but named as missing.
    QVERIFY(pide(ordenes) != nullptr);
    // The id appears once, and tbrX not at all, since Variante() makes that action without asking
    // Accion() for it.
    QCOMPARE(ordenes.SinDeclarar(), QStringList{QStringLiteral("mnuModoATRR")});
}

void TestOrdenes::varianteSigueYEjecuta()
{
    QObject duenio;
    ConjuntoOrdenes ordenes(&duenio);
    int veces = 0;
    QAction *orden = ordenes.AlElegir(QLatin1String(IdsOrdenes::MnuModoBBS), [&] { ++veces; });
    QAction *boton = ordenes.Variante(QLatin1String(IdsOrdenes::MnuModoBBS), QLatin1String(IdsOrdenes::TbrModoBBS),
        QStringLiteral("Modo BBS"));
    QCOMPARE(boton->objectName(), QLatin1String(IdsOrdenes::TbrModoBBS));
    QVERIFY(boton->isCheckable());

    orden->setEnabled(false);
    QVERIFY(!boton->isEnabled());
    orden->setEnabled(true);
    orden->setChecked(true);
    QVERIFY(boton->isChecked());

    // Both start checked. The click unchecks the button, then its handler triggers the command,
    // which unchecks itself and adds one to veces; copying the state back leaves both unchecked.
    boton->trigger();
    QCOMPARE(veces, 1);
    // The command decided: the button shows what it decided.
    QCOMPARE(boton->isChecked(), orden->isChecked());
}

void TestOrdenes::ordenConResultado()
{
    ConjuntoOrdenes ordenes(nullptr);
    const QString id = QLatin1String(IdsOrdenes::MnuTarifas);
    QSignalSpy cambios(&ordenes, &ConjuntoOrdenes::instalacionCambiada);
    int dentro = 0;
    bool envuelta = false;
    // The wrapper must hand back the command's result, because Ejecuta() returns what the wrapper
    // returns. The flag is up only during the call, so the command can tell it runs inside.
    ordenes.FijaEnvoltura([&](const std::function<bool()> &orden) {
        envuelta = true;
        const bool r = orden();
        envuelta = false;
        return r;
    });

    // Not installed: nothing runs, from code or from its entry.
    QVERIFY(!ordenes.Instalada(id));
    QVERIFY(!ordenes.Ejecuta(id));
    ordenes.Accion(id)->trigger();

    bool resultado = true;
    bool corrioEnvuelta = false;
    ordenes.Instala(id, [&] {
        ++dentro;
        corrioEnvuelta = envuelta;
        return resultado;
    });
    QVERIFY(ordenes.Instalada(id));
    QCOMPARE(cambios.count(), 1);
    QVERIFY(ordenes.Ejecuta(id));
    // The installed lambda holds resultado by reference, so its answer changes without installing
    // again.
    resultado = false;
    QVERIFY(!ordenes.Ejecuta(id));
    ordenes.Accion(id)->trigger();
    // Two calls of Ejecuta() and one trigger of the action.
    QCOMPARE(dentro, 3);
    QVERIFY(corrioEnvuelta);

    // Uninstalled again.
    ordenes.Instala(id, {});
    QVERIFY(!ordenes.Instalada(id));
    // Uninstalling emits the signal too, so the count goes from 1 to 2.
    QCOMPARE(cambios.count(), 2);
    ordenes.Accion(id)->trigger();
    QCOMPARE(dentro, 3);
    QVERIFY(ordenes.SinDeclarar().isEmpty());
}

QTEST_MAIN(TestOrdenes)
#include "tst_ordenes.moc"
