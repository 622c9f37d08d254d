// For the screenshots: the tariff editor on its two pages and the band
// dialog, over a fresh store in a temporary folder with two tariffs.
// Argument: tarifas, festivos or tramo.
#include "base/configuracion.h"
#include "platform/clock.h"
#include "platform/qtprompter.h"
#include "platform/sqlitestore.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/frmtramo.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/almacennuevo.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Without an argument the tariffs page is shown. An unknown word ends there too, because only
    // "tramo" and "festivos" are compared below.
    const QString ventana = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tarifas");

    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    // Nothing below can work without the opened store and the settings filled here, so a failure
    // ends the program with code 1 before a window appears.
    if (!AbreAlmacenNuevo(store, dir, config))
        return 1;
    SystemClock reloj;
    QtPrompter prompter(QStringLiteral("Telvora"));
    Tarifas tarifas(store, config, CambioDirecto(config), reloj, prompter);
    SeleccionTramo tramos(tarifas, reloj, prompter);
    tarifas.CreaTarifa(QStringLiteral("Normal"));
    tarifas.CreaTarifa(QStringLiteral("Reducida"));
    // The three bands cover the whole day without a gap. Each text holds start and end in seconds,
    // initial steps, milliseconds per step and two colours: "28800;79200;2;180000;..." runs from
    // 08:00 to 22:00 with two initial steps and then one every three minutes.
    const QString lav = Tarifas::RutaDiaTarifa(QStringLiteral("Normal"), QStringLiteral("LAV"));
    tarifas.GrabaTramo(lav, QStringLiteral("t1"), QStringLiteral("0;28800;2;240000;0;65280"));
    tarifas.GrabaTramo(lav, QStringLiteral("t2"), QStringLiteral("28800;79200;2;180000;8388608;65535"));
    tarifas.GrabaTramo(lav, QStringLiteral("t3"), QStringLiteral("79200;86400;1;360000;0;65280"));
    // The holidays fall in the system clock's year, so the picture depends on when it is taken.
    const int anio = reloj.now().date().year();
    for (const QDate &d : {QDate(anio, 1, 1), QDate(anio, 1, 6), QDate(anio, 5, 1), QDate(anio, 8, 15),
             QDate(anio, 10, 12), QDate(anio, 12, 8), QDate(anio, 12, 25)})
        tarifas.CambiaFestivo(NumeroDia(d));

    EntornoTarifas entorno { tarifas, tramos, config, prompter, reloj, nullptr, [](int) {}, {},
        CambioDirecto(config) };
    if (ventana == QLatin1String("tramo")) {
        frmTramo d(config.CustomColors, prompter);
        // Same text as band t2 above, so the dialog agrees with the editor's pictures.
        d.CargaTramo(QStringLiteral("28800;79200;2;180000;8388608;65535"));
        d.show();
        return app.exec();
    }
    frmTarifas editor(entorno);
    editor.show();
    if (ventana == QLatin1String("festivos")) {
        // The timer fires only once app.exec() runs, when the editor is already shown. Having the
        // editor as context cancels the call if it is destroyed first.
        QTimer::singleShot(100, &editor, [&] { Hijo<QTabWidget>(&editor, QStringLiteral("tabTarifas"))->setCurrentIndex(1); });
    } else {
        QTimer::singleShot(100, &editor, [&] {
            auto *arbol = Hijo<QTreeWidget>(&editor, QStringLiteral("trvTarifas"));
            // The tariff is found by position, not by name: the first child of the first top item,
            // which must itself have a child to select.
            QTreeWidgetItem *normal = arbol->topLevelItem(0)->child(0);
            normal->setExpanded(true);
            arbol->setCurrentItem(normal->child(0));
        });
    }
    return app.exec();
}
