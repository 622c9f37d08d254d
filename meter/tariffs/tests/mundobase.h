#pragma once

#include "base/configuracion.h"
#include "platform/sqlitestore.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"
#include "testing/storecontado.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>

/**
 * \brief The meter's core below the connections on a fresh store, for
 * tests: a store in a temporary folder with the installation keys (reached
 * through a counting store) and its root open in the settings, a manual
 * clock, a scripted prompter, and the tariffs with the band selection. The
 * tariffs' tests extend it; the connections' core world (MundoNucleo) adds
 * the register on top.
 *
 * A set-up that fails stops the test run with what went wrong, rather than
 * letting tests run on a half-built world.
 */
struct MundoBase {
    explicit MundoBase(const QDateTime &ahora = QDateTime(QDate(2026, 1, 5), QTime(12, 0)),
        const QString &fichero = QStringLiteral("store.sqlite"))
        : clock(ahora)
    {
        Requiere(dir.isValid(), "no temporary folder for the test store");
        Requiere(sqlite.Abre(dir.filePath(fichero)), "cannot open the test store");
        Requiere(sqlite.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz),
            "the test store has no root");
    }
    MundoBase(const MundoBase &) = delete;
    MundoBase &operator=(const MundoBase &) = delete;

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
    Tarifas tarifas { store, config, CambioDirecto(config), clock, prompter };
    SeleccionTramo tramos { tarifas, clock, prompter };
};
