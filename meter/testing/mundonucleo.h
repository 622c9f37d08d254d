#pragma once

#include "base/configuracion.h"
#include "connections/conexiones.h"
#include "platform/sqlitestore.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/dobles.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"
#include "testing/storecontado.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>

/**
 * \brief The meter's core on a fresh store, for tests: a store in a
 * temporary folder with the installation keys (reached through a counting
 * store) and its root open in the settings, a manual clock, a scripted
 * prompter, the tariffs with the band selection, and the connections
 * register with recorded application actions. The settings record is the
 * world's own, changed in place through its door (CambioDirecto). Each
 * folder's fixture extends it with what its tests need.
 *
 * A set-up that fails stops the test run with what went wrong, rather than
 * letting tests run on a half-built world.
 */
struct MundoNucleo {
    explicit MundoNucleo(const QDateTime &ahora = QDateTime(QDate(2026, 1, 5), QTime(12, 0)),
        const QString &fichero = QStringLiteral("store.sqlite"))
        : clock(ahora)
    {
        Requiere(dir.isValid(), "no temporary folder for the test store");
        Requiere(sqlite.Abre(dir.filePath(fichero)), "cannot open the test store");
        Requiere(sqlite.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz),
            "the test store has no root");
    }
    MundoNucleo(const MundoNucleo &) = delete;
    MundoNucleo &operator=(const MundoNucleo &) = delete;

    static void Requiere(bool cumplido, const char *fallo)
    {
        if (!cumplido)
            qFatal("test set-up: %s", fallo);
    }

    QTemporaryDir dir;
    SqliteStore sqlite;
    StoreContado store { sqlite };
    Configuracion config;
    ManualClock clock;
    ScriptedPrompter prompter;
    AccionesGrabadas acciones;
    Tarifas tarifas { store, config, CambioDirecto(config), clock, prompter };
    SeleccionTramo tramos { tarifas, clock, prompter };
    RegistroConexiones conexiones { store, config, tarifas, tramos, prompter, clock, acciones };
    /// The register's request to end, recorded as the application would act on it.
    QMetaObject::Connection salida
        = QObject::connect(&conexiones, &RegistroConexiones::salidaPedida, [this] { acciones.SalidaPrograma(); });
};
