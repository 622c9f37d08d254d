// The connection list's rules, without a window: which rows it has and in
// what order, which are greyed, what can be started from a row, and what
// making a row current or deleting a record does to the register; and the
// item model that holds those rows for the views.

#include "connections/filasconexiones.h"
#include "connections/modeloconexiones.h"

#include "base/sistema.h"
#include "base/textos.h"
#include "mundoconexiones.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

class TestFilasConexiones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void filas();
    void iniciable_data();
    void iniciable();
    void hazActual();
    void elimina_data();
    void elimina();
    void modelo();
    void ordena();
};

void TestFilasConexiones::filas()
{
    MundoConexiones m;
    m.crea(QStringLiteral("Modem"), TipoBBS);
    m.crea(QStringLiteral("Infovía"), TipoRAS);
    m.crea(QStringLiteral("Otra"), TipoRAS);
    InfoSistema sistema;
    sistema.RASDisponible = true;

    const QList<FilaConexion> filas = FilasConexiones(m.conexiones, sistema, { QStringLiteral("Infovía") });
    QStringList claves;
    for (const FilaConexion &f : filas)
        claves << f.clave;
    // The user's connections in the store's order, then the totals and "NC".
    QCOMPARE(claves,
        (QStringList { "Infovía", "Modem", "Otra", NombreTotalPeriodo(), NombreTotalHoy(), ClaveNuevaConexion() }));
    // A dial-up connection without its phonebook entry is greyed.
    QVERIFY(!filas[0].gris);
    QVERIFY(!filas[1].gris);
    QVERIFY(filas[2].gris);
    QCOMPARE(filas[3].texto, TextoTipoConexion(TipoPeriodo));
    QCOMPARE(filas[5].texto, QStringLiteral("Nueva Conexión"));
    QCOMPARE(filas[1].registro.NumeroLlamadas, 12);

    // Without dial-up networking every dial-up row is greyed.
    sistema.RASDisponible = false;
    const QList<FilaConexion> sinRas = FilasConexiones(m.conexiones, sistema, { QStringLiteral("Infovía") });
    QVERIFY(sinRas[0].gris && sinRas[2].gris && !sinRas[1].gris);
}

void TestFilasConexiones::iniciable_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("gris");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("marcador");
    QTest::addColumn<bool>("marcaRas");
    QTest::addColumn<bool>("iniciable");
    QTest::newRow("bbs") << "Modem" << int(TipoBBS) << false << true << false << false << true;
    QTest::newRow("gris") << "Casa" << int(TipoRAS) << true << true << true << true << false;
    QTest::newRow("total del periodo") << NombreTotalPeriodo() << int(TipoPeriodo) << false << true << true << true << false;
    QTest::newRow("nueva conexión") << ClaveNuevaConexion() << int(TipoNueva) << false << true << true << true << false;
    QTest::newRow("voz sin marcador") << "Voz" << int(TipoVoz) << false << true << false << true << false;
    QTest::newRow("voz con marcador") << "Voz" << int(TipoVoz) << false << true << true << false << true;
    QTest::newRow("acceso telefónico manual") << "Casa" << int(TipoRAS) << false << true << false << false << true;
    QTest::newRow("acceso telefónico sin marcado") << "Casa" << int(TipoRAS) << false << false << false << false << false;
    QTest::newRow("acceso telefónico con marcado") << "Casa" << int(TipoRAS) << false << false << false << true << true;
}

void TestFilasConexiones::iniciable()
{
    QFETCH(QString, clave);
    QFETCH(int, tipo);
    QFETCH(bool, gris);
    QFETCH(bool, manual);
    QFETCH(bool, marcador);
    QFETCH(bool, marcaRas);
    QFETCH(bool, iniciable);
    CondicionesInicio c;
    c.modoManual = manual;
    c.marcadorDisponible = marcador;
    c.marcaRASDisponible = marcaRas;
    QCOMPARE(FilaIniciable(clave, tipo, gris, c), iniciable);
}

void TestFilasConexiones::hazActual()
{
    MundoConexiones m;
    m.crea(QStringLiteral("Modem"), TipoBBS);
    QVERIFY(HazConexionActual(m.conexiones, m.prompter, QStringLiteral("Modem")));
    QCOMPARE(m.conexiones.ConexionActual.Nombre, QStringLiteral("Modem"));
    QVERIFY(m.prompter.preguntas.isEmpty());

    // A record that cannot be loaded leaves the current one as it was, and says so.
    QVERIFY(!HazConexionActual(m.conexiones, m.prompter, QStringLiteral("No existe")));
    QCOMPARE(m.conexiones.ConexionActual.Nombre, QStringLiteral("Modem"));
    QCOMPARE(m.conexiones.ConexionActual.NumeroLlamadas, 12);
    QCOMPARE(m.prompter.textos(), QStringList { "error en CambiaCaptioncmdInicio" });
}

void TestFilasConexiones::elimina_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("si");
    QTest::addColumn<bool>("borrada");
    QTest::newRow("sí") << "Modem" << true << true;
    QTest::newRow("no") << "Modem" << false << false;
    QTest::newRow("un total no se borra") << NombreTotalPeriodo() << true << false;
    QTest::newRow("tampoco la nueva") << ClaveNuevaConexion() << true << false;
}

void TestFilasConexiones::elimina()
{
    QFETCH(QString, clave);
    QFETCH(bool, si);
    QFETCH(bool, borrada);
    MundoConexiones m;
    m.crea(QStringLiteral("Modem"), TipoBBS);
    QVERIFY(HazConexionActual(m.conexiones, m.prompter, QStringLiteral("Modem")));
    m.prompter.respuestas = { si ? Prompter::Yes : Prompter::No };
    const bool existia = m.conexiones.ExisteConexion(clave);

    QCOMPARE(EliminaConexion(m.conexiones, m.prompter, clave), borrada);
    QCOMPARE(m.conexiones.ExisteConexion(clave), existia && !borrada);
    if (EsConexionDeUsuario(clave)) {
        QCOMPARE(m.prompter.textos(), QStringList { TextoRecurso(1006, { QStringLiteral("|1"), clave }) });
        QCOMPARE(m.prompter.preguntas.first().botonPorDefecto, 1); // "No"
    } else {
        QVERIFY(m.prompter.preguntas.isEmpty());
    }
    // The current connection loses its name with its record.
    QCOMPARE(m.conexiones.ConexionActual.Nombre.isEmpty(), borrada);
}

void TestFilasConexiones::modelo()
{
    MundoConexiones m;
    m.crea(QStringLiteral("Modem"), TipoBBS);
    m.crea(QStringLiteral("Otra"), TipoRAS);
    InfoSistema sistema;
    sistema.RASDisponible = true;
    ModeloConexiones modelo;
    modelo.PonFilas(FilasConexiones(m.conexiones, sistema, {}));

    QCOMPARE(modelo.rowCount(), 5);
    QCOMPARE(modelo.columnCount(), int(ModeloConexiones::NumColumnas));
    const int modem = modelo.FilaDeClave(QStringLiteral("Modem"));
    QCOMPARE(modelo.index(modem, ModeloConexiones::ColTiempo).data().toString(), QStringLiteral("01:02:05"));
    QCOMPARE(modelo.TextoCelda(modem, ModeloConexiones::ColLlamadas), QStringLiteral("12"));
    QCOMPARE(modelo.TextoCelda(modem, ModeloConexiones::ColTarifa), QStringLiteral("Normal"));
    // "Nueva Conexión" shows its name and no figures.
    const int nueva = modelo.FilaDeTexto(QStringLiteral("Nueva Conexión"));
    QCOMPARE(modelo.ClaveDeFila(nueva), ClaveNuevaConexion());
    QVERIFY(modelo.TextoCelda(nueva, ModeloConexiones::ColGasto).isEmpty());
    QCOMPARE(modelo.index(nueva, 0).data(ModeloConexiones::RolTipo).toInt(), int(TipoNueva));

    // The rules asked of a row come from the row the model holds.
    CondicionesInicio c;
    QVERIFY(modelo.Gris(QStringLiteral("Otra")));
    QVERIFY(!modelo.Iniciable(QStringLiteral("Otra"), c));
    QVERIFY(modelo.Iniciable(QStringLiteral("Modem"), c));
    QVERIFY(!modelo.Iniciable(NombreTotalHoy(), c));
    QVERIFY(!modelo.Iniciable(QStringLiteral("No existe"), c));

    // A figure the engine updates loses the status bar's padding, sorts by
    // its value and tells the views; an unknown row or column is ignored.
    QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
    QCOMPARE(modelo.Celda(modem, ModeloConexiones::ColGasto, QStringLiteral("  1.234,50")), QStringLiteral("1.234,50"));
    QCOMPARE(cambios.size(), 1);
    QCOMPARE(modelo.index(modem, ModeloConexiones::ColGasto).data(ModeloConexiones::RolOrden).toDouble(), 1234.5);
    modelo.Celda(-1, ModeloConexiones::ColGasto, QStringLiteral("1"));
    modelo.Celda(modem, ModeloConexiones::NumColumnas, QStringLiteral("1"));
    QCOMPARE(cambios.size(), 1);

    modelo.QuitaFila(QStringLiteral("Modem"));
    QCOMPARE(modelo.rowCount(), 4);
    QCOMPARE(modelo.FilaDeClave(QStringLiteral("Modem")), -1);
}

void TestFilasConexiones::ordena()
{
    MundoConexiones m;
    m.crea(QStringLiteral("a"), TipoBBS);
    m.crea(QStringLiteral("B"), TipoBBS);
    m.crea(QStringLiteral("c"), TipoBBS);
    ModeloConexiones modelo;
    modelo.PonFilas(FilasConexiones(m.conexiones, InfoSistema(), {}));
    auto claves = [&] {
        QStringList r;
        for (int f = 0; f < modelo.rowCount(); ++f)
            r << modelo.ClaveDeFila(f);
        return r;
    };
    modelo.Celda(0, ModeloConexiones::ColLlamadas, QStringLiteral("10"));
    modelo.Celda(1, ModeloConexiones::ColLlamadas, QStringLiteral("9"));
    modelo.Celda(2, ModeloConexiones::ColLlamadas, QStringLiteral("1.000"));
    const QPersistentModelIndex elegida = modelo.index(modelo.FilaDeClave(QStringLiteral("c")), 0);

    // By value, not by text, a four-digit figure grouped as the list shows
    // it; the empty cell of "Nueva Conexión" first; a held index follows its row.
    modelo.sort(ModeloConexiones::ColLlamadas, Qt::DescendingOrder);
    QCOMPARE(claves().mid(0, 3), (QStringList { "c", "a", "B" }));
    QCOMPARE(claves().last(), ClaveNuevaConexion());
    QCOMPARE(elegida.row(), 0);
    // Names without regard to case.
    modelo.sort(ModeloConexiones::ColConexion);
    QCOMPARE(claves().mid(0, 3), (QStringList { "a", "B", "c" }));
    QCOMPARE(elegida.row(), 2);
    // Equal keys keep the order they had.
    modelo.Celda(modelo.FilaDeClave(QStringLiteral("a")), ModeloConexiones::ColTarifa, QStringLiteral("x"));
    modelo.Celda(modelo.FilaDeClave(QStringLiteral("B")), ModeloConexiones::ColTarifa, QStringLiteral("x"));
    modelo.sort(ModeloConexiones::ColConexion, Qt::DescendingOrder);
    modelo.sort(ModeloConexiones::ColTarifa);
    QVERIFY(modelo.FilaDeClave(QStringLiteral("B")) < modelo.FilaDeClave(QStringLiteral("a")));
}

QTEST_GUILESS_MAIN(TestFilasConexiones)
#include "tst_filasconexiones.moc"
