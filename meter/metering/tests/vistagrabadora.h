#pragma once

#include "base/configuracion.h"
#include "metering/medidor.h"
#include "metering/panelesbarra.h"
#include "metering/reloj.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>

/**
 * The surfaces of the engine for its tests, in one: follows every signal of
 * the engine as the main window, the floating bar and the tray icon would
 * (each showing only while it is there), answers the engine's questions,
 * and logs every write, so a test can check both what is shown and how
 * often it was written.
 */
class VistaGrabadora : public PreguntasMedidor, public SuperficieReloj
{
public:
    /// The tray's picture while metering is switched off.
    static constexpr int ImagenProhibido = -1;

    // --- what the engine wrote -------------------------------------------
    bool temporizador = false;
    QMap<int, QString> paneles; ///< status panels 1 to 4
    int luz = -9; ///< status panel 5
    QMap<QString, QString> panelesBarra; ///< floating bar panels
    int luzBarra = -9;
    QString caption;
    QString tooltip;
    int imagenBandeja = -9;
    bool iconoHabilitado = false;
    Disponibilidad disponibles; ///< the commands available, as last told
    int modo = -1; ///< the mode the mode commands show checked
    QMap<QPair<QString, int>, QString> celdas;
    QString textoReloj;
    quint32 fondo = 0;
    quint32 digitos = 65280;

    QStringList registro; ///< one line per write, in order
    int eventosProcesados = 0;
    int listasReconstruidas = 0;
    int asistentesAbiertos = 0;
    int programasLanzados = 0;

    // --- what the window looks like ----------------------------------------
    bool barraVisible = false;
    bool ventanaVisible = true;
    bool minimizada = false;
    bool bandeja = false;
    QString filaSeleccionada;
    QMap<QString, QString> tarifaFila; ///< rows of the list: name -> "Tarifa"

    std::function<void()> alProcesarEventos; ///< runs inside ProcesaEventos()

    int escrituras(const QString &prefijo) const
    {
        int n = 0;
        for (const QString &l : registro)
            n += l.startsWith(prefijo);
        return n;
    }

    /// Follows \a m as the windows do; \a config says which figures the
    /// floating bar shows.
    void Conecta(Medidor &m, const Configuracion &config)
    {
        QObject::connect(&m, &Medidor::medicionCambiada, [this](bool h) {
            temporizador = h;
            iconoHabilitado = h;
            if (!h && bandeja)
                imagenBandeja = ImagenProhibido;
        });
        QObject::connect(&m, &Medidor::panelCambiado, [this, &config](int panel, const QString &t) {
            paneles[panel] = t;
            registro << QStringLiteral("panel%1=%2").arg(panel).arg(t);
            // The bar follows the figures by the program's own rule.
            if (const char *clave = ClavePanelBarra(config, panel); barraVisible && clave) {
                panelesBarra[QLatin1String(clave)] = t;
                registro << QStringLiteral("barra.%1=%2").arg(QLatin1String(clave), t);
            }
        });
        QObject::connect(&m, &Medidor::luzCambiada, [this](int l) {
            if (bandeja)
                imagenBandeja = l;
            luz = l;
            registro << QStringLiteral("luz=%1").arg(l);
            if (barraVisible)
                luzBarra = l;
        });
        QObject::connect(&m, &Medidor::tituloCambiado, [this](const QString &t) {
            if (minimizada) {
                caption = t;
                registro << "caption=" + t;
            }
            if (bandeja) {
                tooltip = t;
                registro << "tooltip=" + t;
            }
        });
        QObject::connect(&m, &Medidor::celdaCambiada, [this](const QString &clave, Medidor::Columna col, const QString &t) {
            celdas[{ clave, int(col) }] = t;
            registro << QStringLiteral("celda.%1.%2=%3").arg(clave).arg(int(col)).arg(t);
        });
        QObject::connect(&m, &Medidor::modoCambiado, [this](quint8 md) { modo = md; });
        QObject::connect(&m, &Medidor::disponibilidadCambiada, [this](const Disponibilidad &d) { disponibles = d; });
        QObject::connect(&m, &Medidor::llamadaTerminada, [this] { ++listasReconstruidas; });
        QObject::connect(&m, &Medidor::ventanaPedida, [this](bool minimizar) {
            if (!minimizar && barraVisible) {
                barraVisible = false;
                registro << "cierraBarra";
            }
            if (!ventanaVisible) {
                ventanaVisible = true;
                minimizada = false;
                registro << "abreVentana";
            }
            if (minimizar) {
                minimizada = true;
                registro << "minimiza";
            }
        });
        QObject::connect(&m, &Medidor::asistentePedido, [this] { ++asistentesAbiertos; });
        QObject::connect(&m, &Medidor::conexionEstablecida, [this] {
            ++programasLanzados;
            registro << "lanzaProgramas";
        });
    }

    // --- PreguntasMedidor ------------------------------------------------------
    void ProcesaEventos() override
    {
        ++eventosProcesados;
        if (alProcesarEventos)
            alProcesarEventos();
    }
    std::optional<QString> SeleccionaFila(const QString &nombre) override
    {
        if (!tarifaFila.contains(nombre))
            return std::nullopt;
        filaSeleccionada = nombre;
        return tarifaFila.value(nombre);
    }
    QString ClaveFilaSeleccionada() const override { return filaSeleccionada; }

    // --- SuperficieReloj -----------------------------------------------------
    void EscribeTexto(const QString &t) override
    {
        textoReloj = t;
        registro << "reloj=" + t;
    }
    quint32 ColorFondo() const override { return fondo; }
    void FijaColorFondo(quint32 c) override
    {
        fondo = c;
        registro << QStringLiteral("fondo=%1").arg(c);
    }
    quint32 ColorDigitos() const override { return digitos; }
    void FijaColorDigitos(quint32 c) override
    {
        digitos = c;
        registro << QStringLiteral("digitos=%1").arg(c);
    }
};
