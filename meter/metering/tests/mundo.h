#pragma once

#include "logs/logs.h"
#include "metering/medidor.h"
#include "connections/tests/mundonucleo.h"

#include "vistagrabadora.h"

/**
 * A fresh meter on a store in a temporary folder, Monday 5 January 2026 at
 * 12:00: the tariff "Normal" (all day, 2 initial steps, 180 s a step), the
 * two totals records and the connections "Modem" (BBS), "Casa" (dial-up),
 * "Voz" and "Fax", all on "Normal"; metering switched on.
 */
struct Mundo : MundoNucleo {
    Logs logs { conexiones.TotalPeriodo, conexiones.ConexionActual, config, prompter, clock };
    SonidoGrabado sonido;
    PortadoraFija portadora;
    RasFalso ras;
    VistaGrabadora vista;
    InfoSistema sistema { PlataformaLinux, 6.1f, true, true };
    Medidor medidor { { config, tramos, conexiones, logs, clock, prompter, sonido, portadora, ras, sistema, vista } };

    explicit Mundo(quint32 tickInicial = 1000)
        : MundoNucleo(QDateTime(QDate(2026, 1, 5), QTime(12, 0)), QStringLiteral("telvora.sqlite"))
    {
        clock.setTick(tickInicial);
        tarifas.CreaTarifa(QStringLiteral("Normal"));
        conexiones.CreaConexion(NombreTotalPeriodo(), TipoPeriodo);
        conexiones.CreaConexion(NombreTotalHoy(), TipoHoy);
        conexiones.CargaConexion(NombreTotalPeriodo(), conexiones.TotalPeriodo);
        conexiones.CargaConexion(NombreTotalHoy(), conexiones.TotalHoy);
        creaConexion(QStringLiteral("Modem"), TipoBBS);
        creaConexion(QStringLiteral("Casa"), TipoRAS);
        creaConexion(QStringLiteral("Voz"), TipoVoz);
        creaConexion(QStringLiteral("Fax"), TipoFax);

        acciones.alIniciar = [this] { medidor.IniciaControlLlamada(); };
        vista.Conecta(medidor, config);
        // The settings keep the mode switched to, as the application does.
        QObject::connect(&medidor, &Medidor::modoCambiado, [this](quint8 modo) { config.Modo = modo; });
        medidor.FijaSuperficieReloj(&vista);
        medidor.FijaPuerto(config.PuertoCOM);
        medidor.HabilitarControlLlamadas(true);
        olvida();
    }

    void creaConexion(const QString &nombre, quint8 tipo, const QString &tarifa = QStringLiteral("Normal"))
    {
        conexiones.CreaConexion(nombre, tipo);
        KeyValueStore::Key k = 0;
        store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k);
        store.GrabaTexto(k, QStringLiteral("Tarifa"), tarifa);
        store.CierraClave(k);
        vista.tarifaFila[nombre] = tarifa;
    }

    /// The user picks \a nombre in the list.
    void selecciona(const QString &nombre)
    {
        conexiones.SeleccionaConexion(nombre);
        vista.filaSeleccionada = nombre;
        medidor.SeleccionaItem(nombre);
        medidor.CambiaModo();
    }

    /// A manual call on \a nombre, started with the button.
    void iniciaManual(const QString &nombre = QStringLiteral("Modem"))
    {
        selecciona(nombre);
        medidor.Modo(Medidor::ModoManual);
        medidor.ClickInicio();
    }

    /// A call detected by the modem's carrier on \a nombre.
    void iniciaPortadora(const QString &nombre = QStringLiteral("Modem"))
    {
        selecciona(nombre);
        medidor.Modo(Medidor::ModoBBS);
        portadora.valor = 0x80;
        medidor.Tick();
    }

    /// Time passes by \a ms with a tick every \a paso ms.
    void avanza(qint64 ms, qint64 paso = 500)
    {
        for (qint64 t = 0; t < ms; t += paso) {
            clock.advance(qMin(paso, ms - t));
            medidor.Tick();
        }
    }

    /// Forgets what was written so far.
    void olvida()
    {
        vista.registro.clear();
        store.escrituras.clear();
        store.operaciones = 0;
        prompter.preguntas.clear();
        sonido.ficheros.clear();
    }

    /// The record as it is in the store.
    Conexion guardada(const QString &nombre)
    {
        Conexion c;
        conexiones.CargaConexion(nombre, c);
        return c;
    }
};
