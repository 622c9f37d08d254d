#pragma once

#include "connections/entornoconexiones.h"
#include "connections/tests/mundonucleo.h"

#include <QTest>

/**
 * A fresh store with the two totals records and the tariffs "Normal" and
 * "Nocturna", the register and the tariffs on a manual clock and a
 * scripted prompter, and the environment the connection windows take.
 */
struct MundoConexiones : MundoNucleo {
    InfoSistema sistema;
    EntornoConexiones entorno { conexiones, tarifas, config, prompter, clock, sistema, {}, {}, {}, nullptr, {}, {}, {} };

    MundoConexiones()
        : MundoNucleo(QDateTime(QDate(2026, 12, 21), QTime(18, 30)))
    {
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
