// The set of commands: every command declared once under its id, an id
// asked for without a declaration reported, and a variant that follows
// and runs its command.

#include "ui/idsordenes.h"
#include "ui/ordenes.h"

#include <QAction>
#include <QSet>
#include <QTest>

#include <functional>

class TestOrdenes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cadaOrdenUnaVez();
    void idSinDeclarar_data();
    void idSinDeclarar();
    void varianteSigueYEjecuta();
};

void TestOrdenes::cadaOrdenUnaVez()
{
    QObject duenio;
    ConjuntoOrdenes ordenes(&duenio);
    const QStringList ids = ordenes.Ids();
    QVERIFY(ids.contains(QLatin1String(IdsOrdenes::MnuModoATR)));
    QVERIFY(ids.contains(QLatin1String(IdsOrdenes::MnuSalir)));
    for (const QString &id : ids) {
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

    boton->trigger();
    QCOMPARE(veces, 1);
    // The command decided: the button shows what it decided.
    QCOMPARE(boton->isChecked(), orden->isChecked());
}

QTEST_MAIN(TestOrdenes)
#include "tst_ordenes.moc"
