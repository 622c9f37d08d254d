// The tariff editor and the band dialog on a seeded store: the tariff
// commands and the tree, bands edited and added with their neighbours,
// the holiday page, the price and tax fields, and the band in force once
// the editor closes.

#include "tariffs/calendariomes.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/paginafestivos.h"
#include "tariffs/paginatarifas.h"
#include "tariffs/seleccion.h"

#include "dialogotramo.h"
#include "mundotarifas.h"

#include "testing/hijo.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Store path of the weekday bands of "Normal", the key that the tests below read and write
// directly. Each value "tN" under it holds start;end;initial steps;cycle, with the limits in
// seconds of the day and the cycle in milliseconds, and optionally background;digit colour after
// them.
const QString LAV = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));

/// A seeded store with the editor open on it (not shown modally).
struct MundoEditor : MundoTarifas {
    // Taken from the front, one per input box, so a test queues them before it runs the command.
    // With the queue empty the box is accepted with an empty text.
    QStringList respuestas; ///< answers of the input boxes; "<cancel>" cancels
    QStringList preguntas;  ///< "title|prompt" of each input box
    // Stands after the two lists its input box lambda uses and before the editor, so the editor is
    // destroyed while all of them still exist. Tests replace CambiaConfiguracion on this object
    // after the editor is built and expect the editor to call the replacement.
    EntornoTarifas entorno { tarifas, tramos, config, prompter, clock, nullptr, {},
        [this](const QString &titulo, const QString &pregunta, QString &respuesta) {
            preguntas << titulo + u'|' + pregunta;
            respuesta = respuestas.isEmpty() ? QString() : respuestas.takeFirst();
            return respuesta != QLatin1String("<cancel>");
        },
        CambioDirecto(config) };
    std::unique_ptr<frmTarifas> editor;

    // The order matters: the locale first, because the expected texts have a decimal comma
    // ("5,70"), then the store, then CargaTarifas to read it, and last the editor, which shows
    // what was loaded.
    MundoEditor()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // Three bands that meet without a gap: 28800 s is 08:00, 72000 s is 20:00 and 86400 s is
        // 24:00. "t1" has no colours on purpose of the four-field form, while "t2" and "t3" carry
        // both, so edits are checked against either form.
        escribe(LAV, {{"t1", "0;28800;2;180000"}, {"t2", "28800;72000;2;180000;0;65280"},
                         {"t3", "72000;86400;1;90000;255;0"}, {"UltimoTramo", "3"}});
        // A single band, which menus() relies on to find the delete command disabled.
        escribe(QStringLiteral("Tarifas\\Normal\\SAB"), {{"t1", "0;86400;2;180000"}, {"UltimoTramo", "1"}});
        escribe(QStringLiteral("Tarifas\\Reducida\\LAV"), {{"t1", "0;86400;1;360000"}, {"UltimoTramo", "1"}});
        tarifas.CargaTarifas();
        editor = std::make_unique<frmTarifas>(entorno);
    }

    // The default argument is evaluated where hijo is called, so Hijo receives the line of the
    // test and not the one of this helper. Calls through arbol() and lista() pass the line inside
    // those two instead.
    template <typename T>
    T *hijo(const char *nombre, std::source_location donde = std::source_location::current()) const
    {
        return Hijo<T>(editor.get(), nombre, donde);
    }
    QTreeWidget *arbol() const { return hijo<QTreeWidget>("trvTarifas"); }
    QTreeWidget *lista() const { return hijo<QTreeWidget>("livTramos"); }

    // Searches by the visible text, first the tariff and then, if a label is given, its day type.
    // Gives nullptr when either is not found. The tests look a node up again after a command
    // instead of keeping the pointer, since the tree owns the items.
    QTreeWidgetItem *nodo(const QString &tarifa, const QString &etiqueta = {}) const
    {
        QTreeWidgetItem *raiz = arbol()->topLevelItem(0);
        for (int i = 0; i < raiz->childCount(); ++i) {
            QTreeWidgetItem *t = raiz->child(i);
            if (t->text(0) != tarifa)
                continue;
            if (etiqueta.isEmpty())
                return t;
            for (int j = 0; j < t->childCount(); ++j)
                if (t->child(j)->text(0) == etiqueta)
                    return t->child(j);
        }
        return nullptr;
    }
    QStringList textosArbol() const
    {
        QStringList t;
        QTreeWidgetItem *raiz = arbol()->topLevelItem(0);
        for (int i = 0; i < raiz->childCount(); ++i)
            t << raiz->child(i)->text(0);
        return t;
    }
    /// The band rows as "name start-end steps cycle", in list order.
    QStringList filas() const
    {
        // Colours are not among the five columns joined here, so a test that cares about them
        // reads the stored value with lee().
        QStringList f;
        for (int i = 0; i < lista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *r = lista()->topLevelItem(i);
            f << QStringLiteral("%1 %2-%3 %4 %5").arg(r->text(0), r->text(1), r->text(2), r->text(3), r->text(4));
        }
        return f;
    }
    void eligeLunesAViernes() { arbol()->setCurrentItem(nodo(QStringLiteral("Normal"), QStringLiteral("Lunes a Viernes"))); }
};

/// Moves the spinner of \a texto (a text box of the band dialog) by the key.
void Pulsa(frmTramo &d, const char *texto, Qt::Key tecla, int veces = 1)
{
    // Each key press moves the box by one unit: "txtInicio(0)" and "txtFinal(0)" show the hours,
    // so four Down presses take 24 to 20. The keys go to the box itself, whichever widget has the
    // focus.
    auto *t = Hijo<QLineEdit>(&d, QLatin1String(texto));
    for (int i = 0; i < veces; ++i)
        QTest::keyClick(t, tecla);
}

QString Texto(frmTramo &d, const char *nombre)
{
    return Hijo<QLineEdit>(&d, QLatin1String(nombre))->text();
}

} // namespace

// Each test builds its own MundoEditor, so no stored band or setting passes from one to the next.
// Where a command opens the band dialog, EnDialogoTramo is called before the command, because what
// it does has to be waiting when the dialog appears. Its last argument names the button that ends
// the dialog; without it the changes are accepted.
class TestFrmTarifas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carga();
    void ordenesDeTarifa_data();
    void ordenesDeTarifa();
    void renombra_data();
    void renombra();
    void menus();
    void editaTramoConVecinos();
    void coloresPersonalizados();
    void anadeTramoAlFinal();
    void cancelarNoGuardaNada();
    void eliminaTramo();
    void dialogoTramo();
    void festivos();
    void precioEImpuestos();
    void tramoEnVigorAlCerrar();
};

void TestFrmTarifas::carga()
{
    MundoEditor w;
    QCOMPARE(w.textosArbol(), QStringList({QStringLiteral("Normal"), QStringLiteral("Reducida")}));
    // The user data of a node is its key, apart from the label shown: "raiz" for the root, the
    // name for a tariff, and tariff_daytype for a day type. ordenesDeTarifa() uses the same keys
    // to tell which node is selected.
    QCOMPARE(w.arbol()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("raiz"));
    QCOMPARE(w.nodo(QStringLiteral("Normal"), QStringLiteral("Sábados"))->data(0, Qt::UserRole).toString(),
        QStringLiteral("Normal_SAB"));
    QCOMPARE(w.hijo<QLineEdit>("txtPrecioPaso")->text(), QStringLiteral("5,70"));
    QCOMPARE(w.hijo<QLineEdit>("txtIVA")->text(), QStringLiteral("16,00"));
    QVERIFY(w.hijo<QCheckBox>("chkAñadirIVA")->isChecked());

    // A day type fills the list sorted by start; a tariff empties it.
    w.eligeLunesAViernes();
    QCOMPARE(w.filas(), QStringList({QStringLiteral("t1 00:00-08:00 2 180000"), QStringLiteral("t2 08:00-20:00 2 180000"),
                            QStringLiteral("t3 20:00-24:00 1 90000")}));
    w.arbol()->setCurrentItem(w.nodo(QStringLiteral("Normal")));
    QCOMPARE(w.lista()->topLevelItemCount(), 0);
}

void TestFrmTarifas::ordenesDeTarifa_data()
{
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("tarifas");
    QTest::addColumn<QString>("mensaje");
    // Key of the node that must be selected afterwards; empty means that the selection is not
    // checked, as after a deletion.
    QTest::addColumn<QString>("elegido");

    const QStringList ambas{QStringLiteral("Normal"), QStringLiteral("Reducida")};
    // The blanks around the name are dropped, and the new tariff takes its alphabetical place,
    // ahead of "Normal", and becomes the selected node.
    QTest::newRow("new") << "nueva" << "  Nocturna " << QStringList{"Nocturna", "Normal", "Reducida"} << "" << "Nocturna";
    QTest::newRow("new cancelled") << "nueva" << "<cancel>" << ambas << "" << "raiz";
    // "1,5" counts as a number because the locale is Spanish. A refused name leaves the tariffs
    // and the selection as they were.
    QTest::newRow("new numeric") << "nueva" << "1,5" << ambas
                                 << "El nombre 1,5 de la tarifa no es válido.\nNo puede comenzar con un número." << "raiz";
    // Names are compared without regard to letter case, so "reducida" clashes with "Reducida"; the
    // message repeats the name as typed.
    QTest::newRow("new existing") << "nueva" << "reducida" << ambas << "Ya existe una Tarifa con el nombre reducida." << "raiz";
    QTest::newRow("copy") << "copiar" << "Copia" << QStringList{"Copia", "Normal", "Reducida"} << "" << "Copia";
    QTest::newRow("copy with backslash") << "copiar" << "A\\B" << ambas
                                         << "El nombre A\\B de la tarifa no es válido.\nNo puede contener la barra invertida (\\)."
                                         << "Normal";
    QTest::newRow("delete, yes") << "eliminar-si" << "" << QStringList{"Reducida"} << "¿ Desea realmente eliminar la Tarifa Normal ?" << "";
    QTest::newRow("delete, no") << "eliminar-no" << "" << ambas << "¿ Desea realmente eliminar la Tarifa Normal ?" << "Normal";
}

void TestFrmTarifas::ordenesDeTarifa()
{
    QFETCH(QString, orden);
    QFETCH(QString, respuesta);
    QFETCH(QStringList, tarifas);
    QFETCH(QString, mensaje);
    QFETCH(QString, elegido);
    MundoEditor w;
    // The deletion rows open no input box, so for them this answer stays unused; their yes or no
    // goes through the prompter below.
    w.respuestas << respuesta;
    if (orden == QLatin1String("nueva")) {
        w.editor->TabTarifas().TarifaNueva();
        QCOMPARE(w.preguntas, QStringList{QStringLiteral("Nueva Tarifa|Escriba el nombre de la Tarifa")});
    } else if (orden == QLatin1String("copiar")) {
        w.arbol()->setCurrentItem(w.nodo(QStringLiteral("Normal")));
        w.editor->TabTarifas().TarifaCopiar();
        QCOMPARE(w.preguntas, QStringList{QStringLiteral("Copiar Tarifa|Escriba el nombre de la nueva Tarifa ")});
    } else {
        w.arbol()->setCurrentItem(w.nodo(QStringLiteral("Normal")));
        // Queued before the command, which asks and acts on the answer in the same call.
        w.prompter.respuestas << (orden.endsWith(QLatin1String("si")) ? Prompter::Yes : Prompter::No);
        w.editor->TabTarifas().TarifaEliminar();
        QCOMPARE(w.prompter.preguntas.size(), 1);
        QCOMPARE(w.prompter.preguntas[0].titulo, QStringLiteral("Eliminar Tarifa"));
        QCOMPARE(w.prompter.preguntas[0].botonPorDefecto, 1);
    }
    // The loaded tariffs and the tree are compared with the same list, so a command that changes
    // one and forgets the other fails here.
    QCOMPARE(w.tarifas.ListaTarifas(), tarifas);
    QCOMPARE(w.textosArbol(), tarifas);
    QCOMPARE(w.prompter.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    if (!elegido.isEmpty())
        QCOMPARE(w.arbol()->currentItem()->data(0, Qt::UserRole).toString(), elegido);
    // A copy carries every band.
    if (orden == QLatin1String("copiar") && tarifas.contains(QStringLiteral("Copia")))
        QCOMPARE(w.lee(Tarifas::RutaDiaTarifa(QStringLiteral("Copia"), QStringLiteral("LAV")), QStringLiteral("t3")),
            QStringLiteral("72000;86400;1;90000;255;0"));
}

void TestFrmTarifas::renombra_data()
{
    QTest::addColumn<QString>("nodo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("tarifas");
    QTest::addColumn<QString>("mensaje");

    const QStringList ambas{QStringLiteral("Normal"), QStringLiteral("Reducida")};
    QTest::newRow("new name") << "Normal" << " Diurna " << QStringList{"Diurna", "Reducida"} << "";
    // The same tariff under another letter case is not a clash with itself, although "Normal" and
    // "NORMAL" count as equal names in the next row's kind of check.
    QTest::newRow("letter case only") << "Normal" << "NORMAL" << QStringList{"NORMAL", "Reducida"} << "";
    QTest::newRow("existing name") << "Normal" << "REDUCIDA" << ambas << "Ya existe una Tarifa con el nombre REDUCIDA.";
    QTest::newRow("backslash") << "Normal" << "Nor\\mal" << ambas
                               << "El nombre Nor\\mal de la tarifa no es válido.\nNo puede contener la barra invertida (\\).";
    QTest::newRow("numeric") << "Normal" << "123" << ambas
                             << "El nombre 123 de la tarifa no es válido.\nNo puede comenzar con un número.";
    // A name of blanks alone is given up without a message, and the old name stays.
    QTest::newRow("empty") << "Normal" << "   " << ambas << "";
    QTest::newRow("day type") << "Lunes a Viernes" << "Otro" << ambas << "";
}

void TestFrmTarifas::renombra()
{
    QFETCH(QString, nodo);
    QFETCH(QString, texto);
    QFETCH(QStringList, tarifas);
    QFETCH(QString, mensaje);
    MundoEditor w;
    // The editor has to be shown: a child of a hidden window never reports itself visible, so the
    // check on day types below would pass without proving anything.
    w.editor->show();
    QTreeWidgetItem *n = nodo == QLatin1String("Normal") ? w.nodo(nodo) : w.nodo(QStringLiteral("Normal"), nodo);
    w.arbol()->setCurrentItem(n);
    w.editor->TabTarifas().TarifaCambiarNombre();
    // The tree view makes its in-place text box a child of the viewport, so this finds the name
    // being edited, or nothing when no edit was started.
    auto *editor = w.arbol()->viewport()->findChild<QLineEdit *>();
    if (nodo != QLatin1String("Normal")) {
        QVERIFY(!editor || !editor->isVisible()); // a day type is never edited
    } else {
        QVERIFY(editor);
        editor->setText(texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the edit from its event loop
    }
    QCOMPARE(w.tarifas.ListaTarifas(), tarifas);
    QCOMPARE(w.textosArbol(), tarifas);
    QCOMPARE(w.prompter.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    // The renamed tariff's bands are still there, reached through its node.
    w.arbol()->setCurrentItem(w.nodo(tarifas.first(), QStringLiteral("Lunes a Viernes")));
    // The first expected name is the tariff seeded as "Normal" in each row, renamed or not. It has
    // three weekday bands against the one of "Reducida", so a node that led to the wrong tariff
    // would show another count.
    QCOMPARE(w.lista()->topLevelItemCount(), 3);
}

void TestFrmTarifas::menus()
{
    MundoEditor w;
    // The root offers only "&Nueva"; a tariff all four; a day type none.
    QMenu *m = w.editor->TabTarifas().PreparaMenuTarifa();
    // Nothing has been selected yet, so the menu is prepared for the root.
    QVERIFY(m);
    QStringList activas;
    for (QAction *a : m->actions())
        if (a->isEnabled())
            activas << a->objectName();
    QCOMPARE(activas, QStringList{QStringLiteral("mnuTarifaNueva")});
    w.arbol()->setCurrentItem(w.nodo(QStringLiteral("Reducida")));
    for (QAction *a : w.editor->TabTarifas().PreparaMenuTarifa()->actions())
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    w.eligeLunesAViernes();
    QVERIFY(!w.editor->TabTarifas().PreparaMenuTarifa());

    // The band menu: bold default, needs a clicked row, and "E&liminar"
    // only with more than one band.
    QVERIFY(!w.editor->TabTarifas().PreparaMenuTramo());
    // Rows count from 0, so this is "t2". The band commands work on the row clicked last, which is
    // why the tests call FilaPulsada before each of them.
    w.editor->TabTarifas().FilaPulsada(1);
    QMenu *t = w.editor->TabTarifas().PreparaMenuTramo();
    QVERIFY(t);
    QCOMPARE(t->defaultAction()->text(), QStringLiteral("P&ropiedades"));
    // The delete command is the last action of the menu; it is enabled here with three bands and
    // disabled below for Saturday, which has one.
    QVERIFY(t->actions().last()->isEnabled());
    w.arbol()->setCurrentItem(w.nodo(QStringLiteral("Normal"), QStringLiteral("Sábados")));
    w.editor->TabTarifas().FilaPulsada(0);
    QVERIFY(!w.editor->TabTarifas().PreparaMenuTramo()->actions().last()->isEnabled());
}

void TestFrmTarifas::coloresPersonalizados()
{
    // The colour picker's custom colours of a band dialog reach the
    // settings through their door, even when the band is not kept.
    MundoEditor w;
    QList<QString> entregados;
    // Applies the change as the real door would and also records the colours after it, so the size
    // of the list tells how many times the settings were handed over.
    w.entorno.CambiaConfiguracion = [&](const std::function<void(Configuracion &)> &cambio) {
        cambio(w.config);
        entregados << w.config.CustomColors;
    };
    w.eligeLunesAViernes();
    w.editor->TabTarifas().FilaPulsada(1);
    EnDialogoTramo(
        [](frmTramo &d) {
            // The colour picker is modal and runs inside trigger(), which returns once it closes.
            // The timer must therefore be set first, so that it fires in the picker's own event
            // loop.
            QTimer::singleShot(0, [] {
                auto *color = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                QVERIFY(color);
                QColorDialog::setCustomColor(0, QColor(0x12, 0x34, 0x56));
                color->accept();
            });
            Hijo<QAction>(&d, QStringLiteral("mnuColorFondo"))->trigger();
        },
        "cmdCancelar");
    w.editor->TabTarifas().TramoPropiedades();
    QCOMPARE(entregados.size(), 1);
    // The colour is packed with red in the lowest byte: 0x12 + 0x34 * 256 + 0x56 * 65536 = 18 +
    // 13312 + 5636096 = 5649426. The comma closes the first of the custom colours.
    QVERIFY2(entregados[0].startsWith(QStringLiteral("5649426,")), qPrintable(entregados[0]));
    // The band dialog was cancelled, so the band keeps its old text although the custom colours
    // were handed over.
    QCOMPARE(w.lee(LAV, QStringLiteral("t2")), QStringLiteral("28800;72000;2;180000;0;65280"));

    // A dialog that leaves them as they are hands nothing over.
    w.editor->TabTarifas().FilaPulsada(1);
    EnDialogoTramo([](frmTramo &) {}, "cmdCancelar");
    w.editor->TabTarifas().TramoPropiedades();
    QCOMPARE(entregados.size(), 1);
}

void TestFrmTarifas::editaTramoConVecinos()
{
    MundoEditor w;
    w.eligeLunesAViernes();
    w.editor->TabTarifas().FilaPulsada(1);
    // One hour later at both ends and one step more: 08:00-20:00 with 2 steps becomes 09:00-21:00
    // with 3.
    EnDialogoTramo([](frmTramo &d) {
        QCOMPARE(Texto(d, "txtInicio(0)"), QStringLiteral("08"));
        Pulsa(d, "txtInicio(0)", Qt::Key_Up);
        Pulsa(d, "txtFinal(0)", Qt::Key_Up);
        Pulsa(d, "txtPasosIniciales", Qt::Key_Up);
    });
    w.editor->TabTarifas().TramoPropiedades();
    // The neighbours follow the edited band so that no gap or overlap appears: "t1" now ends at
    // 32400 (09:00) and "t3" starts at 75600 (21:00). Their other fields stay, and "t1" is still
    // written without colours.
    QCOMPARE(w.lee(LAV, QStringLiteral("t1")), QStringLiteral("0;32400;2;180000"));
    QCOMPARE(w.lee(LAV, QStringLiteral("t2")), QStringLiteral("32400;75600;3;180000;0;65280"));
    QCOMPARE(w.lee(LAV, QStringLiteral("t3")), QStringLiteral("75600;86400;1;90000;255;0"));
    QCOMPARE(w.filas(), QStringList({QStringLiteral("t1 00:00-09:00 2 180000"), QStringLiteral("t2 09:00-21:00 3 180000"),
                            QStringLiteral("t3 21:00-24:00 1 90000")}));

    // The first band's start is fixed at 00:00.
    w.editor->TabTarifas().FilaPulsada(0);
    EnDialogoTramo([](frmTramo &d) {
        Pulsa(d, "txtInicio(0)", Qt::Key_Up);
        QCOMPARE(Texto(d, "txtInicio(0)"), QStringLiteral("00"));
    }, "cmdCancelar");
    w.editor->TabTarifas().TramoPropiedades();
}

void TestFrmTarifas::anadeTramoAlFinal()
{
    MundoEditor w;
    // Bands 00:00-08:00 and 08:00-24:00; "t5" was deleted before.
    w.escribe(LAV, {{"t2", "28800;86400;2;180000"}, {"UltimoTramo", "5"}});
    // With "t3" gone, "t2" is the last band and ends at 24:00. "UltimoTramo" is the highest number
    // given out, not a count of bands, so the next name is "t6" and a deleted name is not used
    // again.
    QVERIFY(w.tarifas.BorraTramo(LAV, QStringLiteral("t3")));
    w.eligeLunesAViernes();
    w.editor->TabTarifas().FilaPulsada(1);
    EnDialogoTramo([](frmTramo &d) {
        // The new band opens empty at the end of the selected one, 24:00-24:00; the four Down
        // presses then pull its start back to 20:00.
        QCOMPARE(Texto(d, "txtInicio(0)"), QStringLiteral("24"));
        QCOMPARE(Texto(d, "txtFinal(0)"), QStringLiteral("24"));
        QCOMPARE(Texto(d, "txtPasosIniciales"), QStringLiteral("1"));
        Pulsa(d, "txtInicio(0)", Qt::Key_Down, 4);
    });
    w.editor->TabTarifas().TramoNuevo();
    QCOMPARE(w.prompter.textos(), QStringList());
    QCOMPARE(w.lee(LAV, QStringLiteral("t6")), QStringLiteral("72000;86400;1;180000;0;65280"));
    // The band before gives up the time taken by the new one: its end goes from 86400 to 72000.
    QCOMPARE(w.lee(LAV, QStringLiteral("t2")), QStringLiteral("28800;72000;2;180000"));
    // The number is stored with a leading blank, and this comparison is exact.
    QCOMPARE(w.lee(LAV, QStringLiteral("UltimoTramo")), QStringLiteral(" 6"));
    QCOMPARE(w.filas(), QStringList({QStringLiteral("t1 00:00-08:00 2 180000"), QStringLiteral("t2 08:00-20:00 2 180000"),
                            QStringLiteral("t6 20:00-24:00 1 180000")}));

    // Lowering the start below the selected band's start is not possible.
    w.editor->TabTarifas().FilaPulsada(2);
    EnDialogoTramo([](frmTramo &d) {
        Pulsa(d, "txtInicio(0)", Qt::Key_Down, 30);
        // Thirty presses would go far below zero; the box stops at 20, the start of the selected
        // "t6".
        QCOMPARE(Texto(d, "txtInicio(0)"), QStringLiteral("20"));
    }, "cmdCancelar");
    w.editor->TabTarifas().TramoNuevo();
}

void TestFrmTarifas::cancelarNoGuardaNada()
{
    MundoEditor w;
    w.eligeLunesAViernes();
    const QString antes = w.lee(LAV, QStringLiteral("t2"));
    // Counting writes also catches one that stores the same text again, which comparing values
    // would miss. It is taken after the selection, so anything written by then is not counted.
    const int escrituras = w.store.escrituras.size();
    for (auto orden : {&PaginaTarifas::TramoPropiedades, &PaginaTarifas::TramoNuevo}) {
        w.editor->TabTarifas().FilaPulsada(1);
        EnDialogoTramo([](frmTramo &d) { Pulsa(d, "txtFinal(0)", Qt::Key_Down); }, "cmdCancelar");
        (w.editor->TabTarifas().*orden)();
    }
    // A refused band (a cycle of 0) stores nothing either.
    w.editor->TabTarifas().FilaPulsada(1);
    // No cancel button is named here, so the dialog is accepted and its own check of the cycle has
    // to refuse the band.
    EnDialogoTramo([](frmTramo &d) { Hijo<QLineEdit>(&d, QStringLiteral("txtDuracionCiclo"))->setText(QStringLiteral("0")); });
    w.editor->TabTarifas().TramoPropiedades();
    QCOMPARE(w.store.escrituras.size(), escrituras);
    QCOMPARE(w.lee(LAV, QStringLiteral("t2")), antes);
    QCOMPARE(w.lee(LAV, QStringLiteral("UltimoTramo")), QStringLiteral("3"));
    // Exactly one message in the whole test, so the two cancelled dialogs asked nothing.
    QCOMPARE(w.prompter.textos(),
        QStringList{QStringLiteral("La Duración del Ciclo ha de ser un número entero de milisegundos mayor que 0")});
    QCOMPARE(w.prompter.preguntas[0].titulo, QStringLiteral("Telvora"));
    QCOMPARE(w.prompter.preguntas[0].icono, Prompter::IconoInformacion);
}

void TestFrmTarifas::eliminaTramo()
{
    MundoEditor w;
    w.eligeLunesAViernes();
    w.editor->TabTarifas().FilaPulsada(1);
    w.prompter.respuestas << Prompter::Yes;
    w.editor->TabTarifas().TramoEliminar();
    QCOMPARE(w.prompter.textos(), QStringList{QStringLiteral("¿ Desea realmente eliminar el Tramo ?")});
    // "UltimoTramo" remains after the deletion, so the numbering goes on from it.
    QCOMPARE(w.nombresValores(LAV), QStringList({QStringLiteral("t1"), QStringLiteral("t3"), QStringLiteral("UltimoTramo")}));
    // The neighbours stay: the gap is left for the user to close.
    QCOMPARE(w.filas(), QStringList({QStringLiteral("t1 00:00-08:00 2 180000"), QStringLiteral("t3 20:00-24:00 1 90000")}));
}

void TestFrmTarifas::dialogoTramo()
{
    MundoEditor w;
    frmTramo d(w.config.CustomColors, w.prompter);
    // A band without colours opens green on black and is written with six fields.
    d.CargaTramo(QStringLiteral("28800;72000;2;180000"));
    auto *reloj = Hijo<MuestraReloj>(&d, QStringLiteral("lblReloj"));
    QCOMPARE(reloj->ColorFondo(), 0u);
    // 65280 is 0x00FF00, pure green in this packing; both colours are the defaults for a band of
    // four fields.
    QCOMPARE(reloj->ColorDigitos(), 65280u);
    QCOMPARE(reloj->palette().color(QPalette::Window), QColor(0, 0, 0));
    QCOMPARE(reloj->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(Texto(d, "txtFinal(0)"), QStringLiteral("20"));
    Pulsa(d, "txtFinal(0)", Qt::Key_Up);
    QCOMPARE(Texto(d, "txtFinal(0)"), QStringLiteral("21"));
    // The cycle takes digits and the decimal separator only.
    auto *ciclo = Hijo<QLineEdit>(&d, QStringLiteral("txtDuracionCiclo"));
    ciclo->clear();
    QTest::keyClicks(ciclo, QStringLiteral("12a0,5"));
    // The letter is dropped as it is typed, and the rest stays: "12a0,5" gives "120,5".
    QCOMPARE(ciclo->text(), QStringLiteral("120,5"));
    ciclo->setText(QStringLiteral("60000"));
    Hijo<QPushButton>(&d, QStringLiteral("cmdAceptar"))->click();
    // The end is 21 * 3600 = 75600, and the default colours are now written out, so four fields
    // went in and six come out.
    QCOMPARE(d.TramoResultado(), QStringLiteral("28800;75600;2;60000;0;65280"));

    // After a new band's limits from 08:00-14:30 with no band after it.
    frmTramo n(w.config.CustomColors, w.prompter);
    n.CargaTramo(QStringLiteral("52200;86400;1;180000"));
    n.LimitaTramoNuevo(QStringLiteral("28800;52200;2;180000"), QString());
    QCOMPARE(Texto(n, "txtInicio(0)"), QStringLiteral("24"));
    QCOMPARE(Texto(n, "txtFinal(0)"), QStringLiteral("24"));
    // From 24, twenty presses would reach 04. The start stops at 08 because the new band may not
    // begin before the one it follows, which starts at 28800.
    Pulsa(n, "txtInicio(0)", Qt::Key_Down, 20);
    QCOMPARE(Texto(n, "txtInicio(0)"), QStringLiteral("08"));
    // The frame's close box cancels.
    n.show();
    n.close();
    // An empty result is how the dialog tells its caller that nothing is to be stored, even though
    // a band had been loaded.
    QCOMPARE(n.TramoResultado(), QString());
    QCOMPARE(Hijo<QMenu>(&n, QStringLiteral("mnuColor"))->defaultAction()->objectName(),
        QStringLiteral("mnuColorDigitos"));
}

void TestFrmTarifas::festivos()
{
    MundoEditor w;
    w.editor->show();
    w.hijo<QTabWidget>("tabTarifas")->setCurrentIndex(1);
    auto *ano = w.hijo<QLineEdit>("txtAno");
    QCOMPARE(ano->text(), QStringLiteral("2026")); // the clock's year
    QVERIFY(!w.hijo<QWidget>("picFondo(1)")->isEnabled());

    // 6 January: marked by a press, unmarked by a second.
    VistaMes *enero = w.editor->TabFestivos().Mes(1);
    const GeometriaMes g = CalculaGeometria(enero->grid, enero->size());
    // 1 January 2026 is a Thursday, so with weeks from Monday the 6th falls in the second week. It
    // is a Tuesday, and dayOfWeek() gives 2 as its column.
    const int columna = QDate(2026, 1, 6).dayOfWeek();
    const QPoint punto = g.celda(2, columna).center();
    // Checks that drawing geometry and hit test agree before the presses depend on them.
    QCOMPARE(DiaEnPunto(enero->grid, enero->size(), punto), 6);
    QTest::mouseClick(enero, Qt::LeftButton, {}, punto);
    // Holidays are kept as day numbers counted from 30 December 1899, which makes 6 January 2026
    // number 46028. The text becomes empty again when the last one is unmarked.
    QCOMPARE(w.config.DiasFestivos, QStringLiteral("46028"));
    QVERIFY(w.tarifas.EsFestivo(46028));
    // One pixel lower but in the same cell: the press counts for the day, not for the exact point.
    QTest::mouseClick(enero, Qt::LeftButton, {}, punto + QPoint(0, 1));
    QCOMPARE(w.config.DiasFestivos, QString());
    // A press outside the days marks nothing.
    QTest::mouseClick(enero, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(w.config.DiasFestivos, QString());

    // The second half of the year in the same places.
    QVERIFY(w.editor->TabFestivos().Mes(1)->isVisible() && !w.editor->TabFestivos().Mes(7)->isVisible());
    w.hijo<QScrollBar>("vsSemestre")->setValue(1);
    QVERIFY(!w.editor->TabFestivos().Mes(1)->isVisible() && w.editor->TabFestivos().Mes(7)->isVisible());

    // The year turns with Up and Down and stops at 1996 and 2050.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(ano, Qt::Key_Up);
    // From 2026, forty presses would reach 2066; the year stops at 2050. The sixty Down presses
    // would then lead to 1990 and stop at 1996. The months are checked too, as they must follow
    // the text box.
    QCOMPARE(ano->text(), QStringLiteral("2050"));
    QCOMPARE(w.editor->TabFestivos().Mes(12)->grid.fecha, QDate(2050, 12, 1));
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(ano, Qt::Key_Down);
    QCOMPARE(ano->text(), QStringLiteral("1996"));
    QCOMPARE(w.editor->TabFestivos().Mes(3)->grid.fecha, QDate(1996, 3, 1));
}

void TestFrmTarifas::precioEImpuestos()
{
    MundoEditor w;
    w.editor->show();
    // Keyboard focus is given to a widget only in the active window, and this test depends on
    // focus moving between fields.
    QApplication::setActiveWindow(w.editor.get());
    auto *precio = w.hijo<QLineEdit>("txtPrecioPaso");
    auto *iva = w.hijo<QLineEdit>("txtIVA");
    // Types over the whole field and then moves the focus to the check box, because a field passes
    // its value to the settings when the focus leaves it.
    const auto escribe = [&](QLineEdit *campo, const QString &texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        w.hijo<QCheckBox>("chkAñadirIVA")->setFocus();
    };

    escribe(precio, QStringLiteral("6,25"));
    QCOMPARE(w.config.PrecioPaso, 6.25f);
    QCOMPARE(precio->text(), QStringLiteral("6,25"));
    // "." is no decimal separator here: it is refused as typed.
    escribe(precio, QStringLiteral("5.7"));
    // Without the refused "." the keys "5.7" leave "57", which is taken as 57.
    QCOMPARE(w.config.PrecioPaso, 57.0f);
    QCOMPARE(precio->text(), QStringLiteral("57,00"));
    escribe(precio, QStringLiteral("5,7"));
    QCOMPARE(w.config.PrecioPaso, 5.7f);
    QCOMPARE(precio->text(), QStringLiteral("5,70"));

    // The tax takes five characters at most and recomputes the factor.
    escribe(iva, QStringLiteral("16,5"));
    QCOMPARE(w.config.IVA, 16.5f);
    // The factor is 1 + 16.5 / 100 = 1.165.
    QCOMPARE(w.config.FactorIVA, 1.165f);
    QCOMPARE(iva->text(), QStringLiteral("16,50"));
    escribe(iva, QStringLiteral("123456"));
    // The sixth character is not accepted. The limit holds for typing alone: the formatted text
    // shown below, "12345,00", is longer.
    QCOMPARE(w.config.IVA, 12345.0f);

    // A text that is no number: text 5007, the value kept, the focus back.
    escribe(iva, QStringLiteral("1,2,3"));
    // "1,2,3" gets through the typing filter, since it has just digits and separators, and is
    // refused when the focus leaves the field.
    QCOMPARE(w.prompter.textos(), QStringList{QStringLiteral("El número no es correcto")});
    QCOMPARE(w.config.IVA, 12345.0f);
    QCOMPARE(iva->text(), QStringLiteral("12345,00"));
    QVERIFY(iva->hasFocus());

    w.hijo<QCheckBox>("chkAñadirIVA")->setChecked(false);
    // With the tax switched off the factor is 1, whatever percentage is set.
    QCOMPARE(w.config.FactorIVA, 1.0f);
    QVERIFY(!w.config.AñadirIVA);
}

void TestFrmTarifas::tramoEnVigorAlCerrar()
{
    MundoEditor w;
    // AbreTarifas makes its own editor, so the one from the seeded store is removed first.
    w.editor.reset();
    QVERIFY(w.tramos.CargaTarifaConexion(QStringLiteral("Normal"))); // Monday noon: t2
    QCOMPARE(w.tramos.TramoActual().ColorFondo, 0);

    // The user opens the editor, gives today's band a blue background and closes it.
    QTimer::singleShot(0, [&w] {
        auto *e = qobject_cast<frmTarifas *>(QApplication::activeModalWidget());
        QVERIFY(e);
        QVERIFY(w.prompter.ModalAbierto()); // the metering tick holds back
        auto *arbol = Hijo<QTreeWidget>(e, QStringLiteral("trvTarifas"));
        // The search runs through all tariffs; "Normal" stands first in the tree, so the first
        // match is its weekday node.
        arbol->setCurrentItem(arbol->findItems(QStringLiteral("Lunes a Viernes"), Qt::MatchExactly | Qt::MatchRecursive).first());
        e->TabTarifas().FilaPulsada(1);
        EnDialogoTramo([](frmTramo &d) {
            auto *reloj = Hijo<MuestraReloj>(&d, QStringLiteral("lblReloj"));
            reloj->Colores(0xFF0000, 0x00FFFF);
        });
        e->TabTarifas().TramoPropiedades();
        Hijo<QPushButton>(e, QStringLiteral("cmdAceptar"))->click();
    });
    // The settings are handed over through their door once, unchanged.
    QList<float> aplicados;
    w.entorno.CambiaConfiguracion = [&](const std::function<void(Configuracion &)> &cambio) {
        cambio(w.config);
        aplicados << w.config.PrecioPaso;
    };
    QVERIFY(AbreTarifas(nullptr, w.entorno));
    QVERIFY(!w.prompter.ModalAbierto());
    // One handover with the price of 5,70 still in place, since the test changed a band and none
    // of the settings.
    QCOMPARE(aplicados, QList<float>{5.7f});
    // The tariff is not loaded again by the test, so the blue background shows that closing the
    // editor refreshed the band in force.
    QCOMPARE(w.tramos.TramoActual(), UnTramo(28800, 72000, 2, 180000, 0xFF0000, 0x00FFFF));

    // No root key, no editor.
    w.config.ClaveRaiz = 0;
    // Returns at once with no dialog. No timer is waiting to close one here, so an editor that
    // opened would block the test.
    QVERIFY(!AbreTarifas(nullptr, w.entorno));
}

QTEST_MAIN(TestFrmTarifas)
#include "tst_frmtarifas.moc"
