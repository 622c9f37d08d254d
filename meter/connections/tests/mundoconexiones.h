#pragma once

#include "base/accionesaplicacion.h"
#include "connections/conexiones.h"
#include "connections/entornoconexiones.h"
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"

#include <QTemporaryDir>
#include <QTest>

/// The application's side of the register, counting what was asked.
struct AccionesContadas : AccionesAplicacion {
    int salidas = 0;
    void SalidaPrograma() override { ++salidas; }
    void MarcaConexionRAS() override { }
    void IniciaControlLlamada() override { }
    void AbreMarcador() override { }
};

/**
 * A fresh store with the two totals records and the tariffs "Normal" and
 * "Nocturna", the register and the tariffs on a manual clock and a
 * scripted prompter, and the environment the connection windows take.
 */
struct MundoConexiones {
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    ManualClock clock { QDateTime(QDate(2026, 12, 21), QTime(18, 30)) };
    ScriptedPrompter prompter;
    Tarifas tarifas { store, config, clock, prompter };
    SeleccionTramo tramos { tarifas, clock, prompter };
    AccionesContadas acciones;
    RegistroConexiones conexiones { store, config, tarifas, tramos, prompter, clock, acciones };
    InfoSistema sistema;
    EntornoConexiones entorno { conexiones, tarifas, config, prompter, clock, sistema };

    MundoConexiones()
    {
        if (!store.Abre(dir.filePath(QStringLiteral("store.sqlite"))))
            qFatal("cannot open the test store");
        if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz))
            qFatal("the test store has no root");
        config.LogsDir = dir.filePath(QStringLiteral("Logs")) + QLatin1Char('/');
        tarifas.CreaTarifa(QStringLiteral("Normal"));
        tarifas.CreaTarifa(QStringLiteral("Nocturna"));
        conexiones.CargaInicio();
    }

    /// A stored connection of kind \a tipo with some totals.
    Conexion crea(const QString &nombre, quint8 tipo)
    {
        Conexion c;
        if (!conexiones.CreaConexion(nombre, tipo) || !conexiones.CargaConexion(nombre, c))
            qFatal("cannot create a test connection");
        c.Tarifa = QStringLiteral("Normal");
        c.TiempoAcumulado = 3725;
        c.NumeroLlamadas = 12;
        c.Gasto = 45.5f;
        c.FicheroLog = dir.filePath(nombre + QStringLiteral(".LOG"));
        c.PeriodoInicio = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        c.NumeroPeriodos = 3;
        c.PeriodoDuracion = 2;
        c.UltimaConexion = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        conexiones.GrabaConexion(c);
        // A new record has no tariff yet: its load asked to take the first one.
        prompter.preguntas.clear();
        return c;
    }

    Conexion carga(const QString &nombre)
    {
        Conexion c;
        conexiones.CargaConexion(nombre, c);
        return c;
    }
};
