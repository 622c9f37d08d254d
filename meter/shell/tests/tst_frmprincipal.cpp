// The main window on a temporary store: the list and its columns, greyed
// rows, selection during a call, the context menu, sorting, the view
// toggles and size limits, and the minimised caption.

#include "mundoprincipal.h"

#include "ui/ordenes.h"
#include "ui/panelrecortado.h"
#include "testing/hijo.h"

#include <QComboBox>
#include <QTreeView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

class TestFrmPrincipal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected cells hold decimal commas and day-first dates, so the default locale is fixed
    // before the first test and not taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void filasYColumnas();
    void filaGris_data();
    void filaGris();
    void seleccionDuranteLlamada();
    void menuContexto_data();
    void menuContexto();
    void ordenacion_data();
    void ordenacion();
    void limitesDeTamano();
    void vistasCambianAlto_data();
    void vistasCambianAlto();
    void tituloMinimizado();
    void temporizadorSigueLaMedicion();
    void ordenesDeModo();
    void ordenesDeclaradasYColocadas();
};

namespace {

// Keys from the top row down in the order now shown, so that one list comparison covers both the
// content and the sorting.
QStringList Claves(const ListaConexiones &l)
{
    QStringList claves;
    for (int f = 0; f < l.Modelo()->rowCount(); ++f)
        claves << l.ClaveDeFila(f);
    return claves;
}

QStringList Fila(const ListaConexiones &l, const QString &clave)
{
    QStringList celdas;
    const int f = l.FilaDeClave(clave);
    for (int c = 0; c < ListaConexiones::NumColumnas; ++c)
        celdas << l.TextoCelda(f, c);
    return celdas;
}

} // namespace

void TestFrmPrincipal::filasYColumnas()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    const ListaConexiones &l = *w.W().Lista();

    // User connections in the store's order, then the two totals and the wizard's row.
    QCOMPARE(Claves(l), (QStringList{QStringLiteral("Abuela"), QStringLiteral("BBS Club"), QStringLiteral("Fax Oficina"),
                            QStringLiteral("Infovía"), QStringLiteral("Telvora"), QStringLiteral("Hoy"), QStringLiteral("NC")}));
    QCOMPARE(Fila(l, QStringLiteral("BBS Club")),
        (QStringList{QStringLiteral("BBS Club"), QStringLiteral("13,22"), QStringLiteral("00:15:00"), QStringLiteral("2"),
            QStringLiteral("18/12/2026"), QStringLiteral("Metropolitana"), w.Logs() + QStringLiteral("/bbs.LOG")}));
    QCOMPARE(Fila(l, QStringLiteral("Telvora")),
        (QStringList{QStringLiteral("Periodo Actual"), QStringLiteral("123,45"), QStringLiteral("01:30:00"),
            QStringLiteral("12"), QStringLiteral("20/12/2026"), QString(), w.Logs() + QStringLiteral("/periodo.LOG")}));
    QCOMPARE(Fila(l, QStringLiteral("NC")).first(), QStringLiteral("Nueva Conexión"));
    // A figure that grows during a call, padded as the status bar has it,
    // is shown whole: its column widens.
    ListaConexiones &lista = *w.W().Lista();
    const int bbs = lista.FilaDeClave(QStringLiteral("BBS Club"));
    lista.Celda(bbs, ListaConexiones::ColGasto, QStringLiteral("  123.456,78"));
    QCOMPARE(lista.TextoCelda(bbs, ListaConexiones::ColGasto), QStringLiteral("123.456,78"));
    const QTreeView *detalles = lista.VistaDetalles();
    QVERIFY(detalles->columnWidth(ListaConexiones::ColGasto)
        > detalles->fontMetrics().horizontalAdvance(QStringLiteral("123.456,78")));
    QCOMPARE(l.Modelo()->index(l.FilaDeClave(QStringLiteral("Hoy")), 0).data(ListaConexiones::RolTipo).toInt(), int(TipoHoy));

    auto *combo = Hijo<QComboBox>(&w.W(), QStringLiteral("cboConexiones"));
    QStringList nombres;
    for (int i = 0; i < combo->count(); ++i)
        nombres << combo->itemText(i);
    QCOMPARE(nombres, (QStringList{QStringLiteral("Abuela"), QStringLiteral("BBS Club"), QStringLiteral("Fax Oficina"),
                          QStringLiteral("Infovía")}));

    // The last connection used is current and selected, ready to start.
    QCOMPARE(w.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QCOMPARE(combo->currentText(), QStringLiteral("Fax Oficina"));
    auto *inicio = Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio"));
    QVERIFY(inicio->isEnabled());
    QCOMPARE(inicio->text(), QStringLiteral("Iniciar"));
    auto *tarifa = Hijo<PanelRecortado>(&w.W(), QStringLiteral("pnlStatus4"));
    QCOMPARE(tarifa->text(), QStringLiteral("Metropolitana"));
    QCOMPARE(tarifa->toolTip(), QStringLiteral("Metropolitana"));

    // A long tariff name shows its beginning, cut at the right; the light's
    // panel keeps its place whole inside the window.
    w.W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.W()));
    const QString largo = QStringLiteral("TarifaEjemplo").repeated(8);
    tarifa->PonTexto(largo);
    QVERIFY2(tarifa->text().startsWith(QStringLiteral("TarifaEjemploTarifa")), qPrintable(tarifa->text()));
    QVERIFY(tarifa->text().endsWith(QChar(0x2026)));
    QCOMPARE(tarifa->toolTip(), largo);
    auto *luz = Hijo<QLabel>(&w.W(), QStringLiteral("pnlStatus5"));
    const QRect enVentana(luz->mapTo(&w.W(), QPoint(0, 0)), luz->size());
    QVERIFY2(w.W().rect().adjusted(0, 0, -2, 0).contains(enVentana), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5")
        .arg(enVentana.x()).arg(enVentana.y()).arg(enVentana.width()).arg(enVentana.height()).arg(w.W().width())));
}

// The dial-up row is usable when the service exists and the connection's name is in the phone
// book. The first case has the entry but no service, the second has the service but another entry,
// and both are grey.
void TestFrmPrincipal::filaGris_data()
{
    QTest::addColumn<bool>("ras");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<bool>("gris");
    QTest::newRow("sin servicio de marcado") << false << QStringList{QStringLiteral("Infovía")} << true;
    QTest::newRow("no está en la agenda") << true << QStringList{QStringLiteral("Otra")} << true;
    QTest::newRow("en la agenda") << true << QStringList{QStringLiteral("Infovía")} << false;
}

void TestFrmPrincipal::filaGris()
{
    QFETCH(bool, ras);
    QFETCH(QStringList, entradas);
    QFETCH(bool, gris);
    MundoPrincipal w;
    w.sistema.RASDisponible = ras;
    QVERIFY(w.Siembra());
    w.Crea();
    w.ras.entradas = entradas;
    // Dialing itself is there, so only the row's state decides.
    w.app->Ordenes().Instala(QLatin1String(IdsOrdenes::OrdMarcaRAS), [] { return true; });
    QVERIFY(w.Arranca());

    QCOMPARE(w.W().FilaGris(QStringLiteral("Infovía")), gris);
    QVERIFY(!w.W().FilaGris(QStringLiteral("BBS Club")));
    w.EligeFila(QStringLiteral("Infovía"));
    QCOMPARE(w.R().ConexionActual.Nombre, QStringLiteral("Infovía"));
    auto *inicio = Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio"));
    QCOMPARE(inicio->isEnabled(), !gris);
    QCOMPARE(Hijo<QComboBox>(&w.W(), QStringLiteral("cboConexiones"))->isEnabled(), !gris);
    // A greyed row cannot be started from the list either.
    w.W().Conectar();
    QVERIFY(!w.M().RelojEnMarcha());
}

void TestFrmPrincipal::seleccionDuranteLlamada()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    auto *inicio = Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio"));
    QTest::mouseClick(inicio, Qt::LeftButton);
    QVERIFY(w.M().RelojEnMarcha());
    QCOMPARE(inicio->text(), QStringLiteral("Parar"));
    QVERIFY(!Hijo<QComboBox>(&w.W(), QStringLiteral("cboConexiones"))->isEnabled());

    w.EligeFila(QStringLiteral("BBS Club"));
    QCOMPARE(w.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QCOMPARE(w.R().ConexionActual.Nombre, QStringLiteral("Fax Oficina"));
    // No context menu during a call.
    w.W().Lista()->MenuContextoPedido(QStringLiteral("BBS Club"), QPoint());
    QVERIFY(!Hijo<QMenu>(&w.W(), QStringLiteral("mnuContexto"))->isVisible());

    QTest::mouseClick(inicio, Qt::LeftButton);
    QVERIFY(!w.M().RelojEnMarcha());
    w.EligeFila(QStringLiteral("BBS Club"));
    QCOMPARE(w.R().ConexionActual.Nombre, QStringLiteral("BBS Club"));
    // In carrier mode the carrier starts calls, not the button.
    QCOMPARE(w.M().Modo(), quint8(Medidor::ModoBBS));
    QVERIFY(!inicio->isEnabled());
}

// The text of the first entry follows the kind of row. For the two totals only the properties are
// enabled, and they are the default. A grey row has its first entry disabled, yet that entry stays
// the default.
void TestFrmPrincipal::menuContexto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("habilitadas"); // Conectar, Eliminar, Propiedades: 1 or 0
    QTest::addColumn<int>("porDefecto");
    QTest::newRow("nueva conexión") << "NC" << "Crear" << "100" << 0;
    QTest::newRow("periodo") << "Telvora" << "C&onectar" << "001" << 2;
    QTest::newRow("hoy") << "Hoy" << "C&onectar" << "001" << 2;
    QTest::newRow("fax") << "Fax Oficina" << "Iniciar" << "111" << 0;
    QTest::newRow("gris") << "Infovía" << "Conectar" << "011" << 0;
    QTest::newRow("voz") << "Abuela" << "Marcar" << "111" << 0;
}

void TestFrmPrincipal::menuContexto()
{
    QFETCH(QString, clave);
    QFETCH(QString, primera);
    QFETCH(QString, habilitadas);
    QFETCH(int, porDefecto);
    MundoPrincipal w;
    QVERIFY(w.Siembra());
    w.Crea();
    w.app->Ordenes().Instala(QLatin1String(IdsOrdenes::OrdNuevaConexion), [] { return false; });
    QVERIFY(w.Arranca());

    w.EligeFila(clave);
    QMenu *menu = w.W().PreparaMenuContexto(clave);
    const QList<QAction *> entradas = menu->actions();
    QCOMPARE(entradas.size(), 3);
    QCOMPARE(entradas[0]->text(), primera);
    QString estado;
    for (QAction *a : entradas)
        estado += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(estado, habilitadas);
    QCOMPARE(menu->defaultAction(), entradas[porDefecto]);
}

// Keys in ascending order of the column. NC has no figures and no date, so it comes first in those
// columns. As plain text 123,45 would stand before 13,22; by value the period's total comes last.
void TestFrmPrincipal::ordenacion_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QStringList>("ascendente");
    QTest::newRow("por nombre") << int(ListaConexiones::ColConexion)
                                << QStringList{"Abuela", "BBS Club", "Fax Oficina", "Hoy", "Infovía", "NC", "Telvora"};
    // Figures sort by their value, not by their text: 12 calls after 9.
    QTest::newRow("por llamadas") << int(ListaConexiones::ColLlamadas)
                                  << QStringList{"NC", "Abuela", "Fax Oficina", "Hoy", "BBS Club", "Infovía", "Telvora"};
    QTest::newRow("por gasto") << int(ListaConexiones::ColGasto)
                               << QStringList{"NC", "Abuela", "Hoy", "Fax Oficina", "BBS Club", "Infovía", "Telvora"};
    QTest::newRow("por fecha") << int(ListaConexiones::ColUltima)
                               << QStringList{"NC", "Abuela", "BBS Club", "Infovía", "Fax Oficina", "Telvora", "Hoy"};
}

void TestFrmPrincipal::ordenacion()
{
    QFETCH(int, columna);
    QFETCH(QStringList, ascendente);
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    ListaConexiones &l = *w.W().Lista();

    l.OrdenaPorColumna(columna);
    // Equal values keep no particular order: compare what can be told apart.
    auto sinEmpates = [&](QStringList claves) {
        // Fax Oficina and Hoy have the same number of calls. Under one name their two possible
        // orders become the same list, while a different row between them would still fail.
        if (columna == ListaConexiones::ColLlamadas)
            for (QString &c : claves)
                if (c == QLatin1String("Hoy"))
                    c = QStringLiteral("Fax Oficina");
        // Three rows share the latest date. The last three expected keys all turn into Fax
        // Oficina, and in the reversed order the first three do.
        if (columna == ListaConexiones::ColUltima)
            for (QString &c : claves)
                if (c == QLatin1String("Hoy") || c == QLatin1String("Telvora"))
                    c = QStringLiteral("Fax Oficina");
        return claves;
    };
    QCOMPARE(sinEmpates(Claves(l)), sinEmpates(ascendente));

    // The same column again reverses the order; another one starts ascending.
    l.OrdenaPorColumna(columna);
    QStringList descendente = ascendente;
    std::reverse(descendente.begin(), descendente.end());
    QCOMPARE(sinEmpates(Claves(l)), sinEmpates(descendente));

    // A rebuild of the list keeps the order chosen.
    w.W().ActualizaListaConexiones();
    QCOMPARE(sinEmpates(Claves(l)), sinEmpates(descendente));
    // The selection is found again by its key, so it survives the rebuild wherever the row now
    // stands.
    QCOMPARE(w.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
}

void TestFrmPrincipal::limitesDeTamano()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    const int ancho = TwipsX(&v, 4020);
    const int alto = TwipsY(&v, 3300);
    QVERIFY(v.ConexionesVisibles());
    QCOMPARE(v.minimumSize(), QSize(ancho, alto));
    QCOMPARE(v.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(v.width() > ancho);

    // Without the list the window cannot be resized: narrowest width, its own height.
    v.VerConexiones(false);
    QCOMPARE(v.minimumSize(), QSize(ancho, v.AltoVentana()));
    QCOMPARE(v.maximumSize(), v.minimumSize());
    QCOMPARE(v.size(), v.minimumSize());
    QVERIFY(!Hijo<QToolBar>(&v, QStringLiteral("tbr"))->actions().isEmpty());
    QVERIFY(!w.Orden(QStringLiteral("tbrDetalles"))->isEnabled());

    auto *propiedades = w.Orden(QStringLiteral("tbrPropiedades"));
    QVERIFY(!propiedades->isEnabled());

    // "Ver › Conexiones" brings the list back with its row still selected,
    // and the properties of that row at hand.
    w.Orden(QStringLiteral("mnuConexiones"))->trigger();
    QCOMPARE(v.minimumSize(), QSize(ancho, alto));
    QCOMPARE(v.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(w.Orden(QStringLiteral("tbrDetalles"))->isEnabled());
    QCOMPARE(v.ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QVERIFY(propiedades->isEnabled());
    v.resize(ancho + 200, alto + 300);
    QCOMPARE(v.size(), QSize(ancho + 200, alto + 300));

    // A start with the list hidden: the last connection is selected, and
    // showing the list offers its properties at once.
    MundoPrincipal oculta;
    QVERIFY(oculta.Siembra());
    QVERIFY(oculta.Graba(QStringLiteral("Pantalla"), QStringLiteral("VerConexiones"), QStringLiteral("0")));
    QVERIFY(oculta.Arranca());
    auto *boton = oculta.Orden(QStringLiteral("tbrPropiedades"));
    QVERIFY(!oculta.W().ConexionesVisibles());
    QVERIFY(!boton->isEnabled());
    oculta.Orden(QStringLiteral("mnuConexiones"))->trigger();
    QVERIFY(oculta.W().ConexionesVisibles());
    QCOMPARE(oculta.W().ClaveFilaSeleccionada(), QStringLiteral("Fax Oficina"));
    QVERIFY(boton->isEnabled());
}

void TestFrmPrincipal::vistasCambianAlto_data()
{
    QTest::addColumn<QString>("elemento");
    QTest::newRow("barra de herramientas") << "tbr";
    QTest::newRow("barra de estado") << "estado";
    QTest::newRow("lista") << "lista";
}

void TestFrmPrincipal::vistasCambianAlto()
{
    QFETCH(QString, elemento);
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    // From a window with nothing but the clock and the menu.
    v.VerBarraHerramientas(false);
    v.VerBarraEstado(false);
    v.VerConexiones(false);
    const int base = v.height();
    QCOMPARE(v.AltoVentana(), base);

    if (elemento == QLatin1String("tbr")) {
        v.VerBarraHerramientas(true);
        QCOMPARE(v.height() - base, Hijo<QToolBar>(&v, QStringLiteral("tbr"))->sizeHint().height() + TwipsY(&v, 60));
    } else if (elemento == QLatin1String("estado")) {
        v.VerBarraEstado(true);
        QCOMPARE(v.height() - base, Hijo<QStatusBar>(&v, QStringLiteral("pnlStatus"))->height());
    } else {
        v.VerConexiones(true);
        // The list in its frame, 1095 twips high, and the frame's margins.
        QVERIFY(v.height() - base >= TwipsY(&v, 1095 + 60));
        QVERIFY(v.height() - base <= TwipsY(&v, 1095 + 60) + 2 * TwipsX(&v, 90));
    }
    QVERIFY(v.height() > base);
    QCOMPARE(v.AltoVentana(), v.height());
    // Without the list the window keeps the height of what it shows; with
    // it, the user may make it taller.
    QCOMPARE(v.maximumHeight(), v.ConexionesVisibles() ? QWIDGETSIZE_MAX : v.height());

    // Hidden again: back to where it was.
    if (elemento == QLatin1String("tbr"))
        v.VerBarraHerramientas(false);
    else if (elemento == QLatin1String("estado"))
        v.VerBarraEstado(false);
    else
        v.VerConexiones(false);
    QCOMPARE(v.height(), base);
    QCOMPARE(v.AltoVentana(), base);
    QVERIFY(!w.app->Config().VerBarraHerramientas && !w.app->Config().VerBarraEstado && !w.app->Config().VerConexiones);
}

void TestFrmPrincipal::tituloMinimizado()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    w.app->CambiaConfiguracion([](Configuracion &c) {
        c.MuestraConexion = true;
        c.MuestraCoste = true;
    });

    QTest::mouseClick(Hijo<QPushButton>(&w.W(), QStringLiteral("cmdInicio")), Qt::LeftButton);
    QVERIFY(w.M().RelojEnMarcha());
    // Two initial steps and one further step after three minutes: 3 x 5,7 x 1,16.
    // The panels show a step on the tick after the one that charged it.
    w.clock.advance(180000 + 500);
    w.M().Tick();
    w.clock.advance(500);
    w.M().Tick();
    QCOMPARE(w.M().PasosLlamada(), 3);
    QCOMPARE(Hijo<QLabel>(&w.W(), QStringLiteral("pnlStatus3"))->text(), QStringLiteral("     19,84"));

    w.W().showMinimized();
    QTRY_VERIFY(w.W().isMinimized());
    QCOMPARE(w.M().TextoTitulo(), QStringLiteral("19,84 Fax Oficina"));
    QCOMPARE(w.W().windowTitle(), QStringLiteral("19,84 Fax Oficina"));
    // The caption follows the call while minimised.
    w.clock.advance(180000);
    w.M().Tick();
    w.clock.advance(500);
    w.M().Tick();
    QCOMPARE(w.W().windowTitle(), QStringLiteral("26,45 Fax Oficina"));

    w.W().showNormal();
    QTRY_VERIFY(!w.W().isMinimized());
    QCOMPARE(w.W().windowTitle(), QStringLiteral("Telvora "));

    // With none of the figures chosen a minimised window keeps the program's name.
    w.app->CambiaConfiguracion([](Configuracion &c) {
        c.MuestraConexion = false;
        c.MuestraCoste = false;
    });
    w.W().showMinimized();
    QTRY_VERIFY(w.W().isMinimized());
    QCOMPARE(w.W().windowTitle(), QStringLiteral("Telvora"));
}

void TestFrmPrincipal::temporizadorSigueLaMedicion()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    QTimer &tick = v.TemporizadorTick();
    QVERIFY(tick.isActive());
    QCOMPARE(tick.interval(), 500);
    QCOMPARE(tick.timerType(), Qt::PreciseTimer);

    auto *deshabilitar = w.Orden(QStringLiteral("mnuDeshabilitar"));
    QVERIFY(deshabilitar->isVisible());
    QCOMPARE(deshabilitar->text(), QStringLiteral("Deshabilitar"));
    deshabilitar->trigger();
    QVERIFY(!tick.isActive());
    QCOMPARE(deshabilitar->text(), QStringLiteral("Habilitar"));
    QVERIFY(!Hijo<QPushButton>(&v, QStringLiteral("cmdInicio"))->isEnabled());

    deshabilitar->trigger();
    QVERIFY(tick.isActive());
    QCOMPARE(deshabilitar->text(), QStringLiteral("Deshabilitar"));
    QVERIFY(Hijo<QPushButton>(&v, QStringLiteral("cmdInicio"))->isEnabled());
}

void TestFrmPrincipal::ordenesDeModo()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    auto accion = [&](const char *nombre) { return w.Orden(QLatin1String(nombre)); };
    auto *inicio = Hijo<QPushButton>(&v, QStringLiteral("cmdInicio"));
    // A fax connection is metered by hand only.
    QCOMPARE(w.M().Modo(), quint8(Medidor::ModoManual));
    QVERIFY(accion("tbrModoManual")->isChecked());
    QVERIFY(!accion("tbrModoBBS")->isEnabled() && !accion("tbrModoATR")->isEnabled());

    // A BBS connection by its carrier, or by hand.
    w.EligeFila(QStringLiteral("BBS Club"));
    QCOMPARE(w.M().Modo(), quint8(Medidor::ModoBBS));
    QVERIFY(accion("tbrModoBBS")->isEnabled());
    QVERIFY(accion("mnuModoBBS")->isChecked() && accion("mnuMiniIconoModoBBS")->isChecked());
    QVERIFY(!inicio->isEnabled());
    accion("mnuMiniIconoModoManual")->trigger();
    QCOMPARE(w.M().Modo(), quint8(Medidor::ModoManual));
    QVERIFY(accion("tbrModoManual")->isChecked() && accion("mnuModoManual")->isChecked());
    QVERIFY(!accion("tbrModoBBS")->isChecked());
    QVERIFY(inicio->isEnabled());
    accion("tbrModoBBS")->trigger();
    QCOMPARE(w.M().Modo(), quint8(Medidor::ModoBBS));
    QVERIFY(!inicio->isEnabled());
}


void TestFrmPrincipal::ordenesDeclaradasYColocadas()
{
    MundoPrincipal w;
    QVERIFY(w.Arranca());
    frmPrincipal &v = w.W();
    // Every surface fills its menus: nothing it asks for is missing.
    for (QMenu *m : v.findChildren<QMenu *>())
        Q_EMIT m->aboutToShow();
    v.PreparaMenuContexto(QStringLiteral("NC"));
    v.BarraFlotante(true);
    const ConjuntoOrdenes &ordenes = v.Ordenes();
    QCOMPARE(&ordenes, &w.app->Ordenes());
    QCOMPARE(ordenes.SinDeclarar(), QStringList());
    // And every command declared is offered somewhere; one reached only by
    // a window's button is installed, or that button would lead nowhere.
    for (const QString &id : ordenes.Ids()) {
        const QAction *a = w.Orden(id);
        if (ordenes.EnSuperficie(id))
            QVERIFY2(!a->associatedObjects().isEmpty(), qPrintable(id));
        else
            QVERIFY2(ordenes.Instalada(id), qPrintable(id));
    }
}

QTEST_MAIN(TestFrmPrincipal)
#include "tst_frmprincipal.moc"
