/*
 * Checks the conversions between what the options dialog shows and what the settings store: typed
 * paths into folders, a sound's tick and file into one text and back, and list positions into
 * stored numbers. The functions are called directly with plain values, so no window is needed and
 * the tests share no state. The path cases form a table, which Qt Test feeds row by row to the
 * test of the same name.
 */
#include "display/opciones.h"

#include "base/configuracion.h"

#include <QDir>
#include <QTest>

class TestOpciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carpeta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("carpeta");
        const QString home = QDir::homePath();

        QTest::newRow("fichero") << "/prog/Telvora.hlp" << "/prog/";
        QTest::newRow("carpeta") << "/prog/" << "/prog/";
        QTest::newRow("último nombre") << "/prog" << "/";
        QTest::newRow("raíz") << "/" << "/";
        QTest::newRow("barras dobles") << "/prog/ayuda//" << "/prog/ayuda/";
        QTest::newRow("solo barras") << "///" << "/";
        // Without a slash the text names no folder, so the second argument is used, with a slash
        // added: "/actual" gives "/actual/".
        QTest::newRow("sin barra") << "ayuda" << "/actual/";
        QTest::newRow("relativa") << "docs/ayuda/x.html" << "docs/ayuda/";
        QTest::newRow("barra inversa es un nombre") << "/a\\b\\c" << "/";
        QTest::newRow("blancos") << "  /prog/x  " << "/prog/";
        QTest::newRow("casa") << "~/Telvora/Logs/" << home + "/Telvora/Logs/";
        QTest::newRow("casa sola") << "~" << home + "/";
        // The tilde means home when it stands alone or before a slash; "~ana" is kept as a plain
        // name.
        QTest::newRow("casa de otro no") << "~ana/x" << "~ana/";
        QTest::newRow("vacía") << "" << "";
    }

    void carpeta()
    {
        QFETCH(QString, texto);
        QFETCH(QString, carpeta);
        QCOMPARE(CarpetaDeRuta(texto, QStringLiteral("/actual")), carpeta);
    }

    void sonidos()
    {
        QCOMPARE(ValorSonido(true, QStringLiteral("/s/bye.wav")), QStringLiteral("1;/s/bye.wav"));
        QCOMPARE(ValorSonido(false, QString()), QStringLiteral("0;"));
        bool activo = false;
        QString fichero;
        // Just the first semicolon separates, so a file name may contain others.
        PartesSonido(QStringLiteral("1;/s/a;b.wav"), activo, fichero);
        QVERIFY(activo);
        QCOMPARE(fichero, QStringLiteral("/s/a;b.wav"));
        // Both variables still hold the values of the call before, which shows that a text without
        // a mark resets them.
        PartesSonido(QStringLiteral("/s/sin-marca.wav"), activo, fichero);
        QVERIFY(!activo);
        QVERIFY(fichero.isEmpty());
    }

    void listas()
    {
        // "Normal", "Minimizado", "Mini-Icono" and "No Cambiar", "Normal", "Minimizado".
        QCOMPARE((QList<int>{EstadoInicialDeIndice(0), EstadoInicialDeIndice(1), EstadoInicialDeIndice(2)}),
            (QList<int>{0, 1, 3}));
        QCOMPARE((QList<int>{AlConectarDeIndice(0), AlConectarDeIndice(1), AlConectarDeIndice(2)}),
            (QList<int>{3, 0, 1}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(IndiceDeEstadoInicial(EstadoInicialDeIndice(i)), i);
            QCOMPARE(IndiceDeAlConectar(AlConectarDeIndice(i)), i);
        }
        // A stored number outside the list falls back to the first entry.
        QCOMPARE(IndiceDeEstadoInicial(7), 0);
        QCOMPARE(IndiceDeAlConectar(9), 0);
    }
};

QTEST_GUILESS_MAIN(TestOpciones)
#include "tst_opciones.moc"
