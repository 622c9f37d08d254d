#pragma once

#include "base/conexion.h"
#include "base/configuracion.h"
#include "reports/historial.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class KeyValueStore;

/// What pricing calls again under another tariff gave, one entry per call.
struct Reprecio {
    QString Tarifa;
    QList<qint32> Pasos;
    QList<qint64> Centimos; ///< -1 for a call the tariff cannot price (no band for its day)
    qint64 Total() const;
    /// How many calls could not be priced.
    int SinPrecio() const;
};

/**
 * \brief The reports' own copy of the meter's world: the settings, the
 * tariffs and the connection records, read from the user's store into
 * memory once, and the metering engine running on that copy.
 *
 * Nothing the reports do reaches the user's store: the copy answers the
 * tariff checks of the record loads, and the engine that prices the calls
 * again writes its totals into the copy.
 */
class MundoInforme
{
public:
    /// A copy of \a store's settings tree, with the settings \a config the
    /// meter runs with (the window's case).
    MundoInforme(KeyValueStore &store, const Configuracion &config);
    /// A copy of \a store with the settings read from it (the command-line
    /// tool's case). False in \a ok when the store holds no settings.
    MundoInforme(KeyValueStore &store, bool &ok);
    ~MundoInforme();
    MundoInforme(const MundoInforme &) = delete;
    MundoInforme &operator=(const MundoInforme &) = delete;

    const Configuracion &Config() const;
    /// Every connection record, the period total included.
    QList<Conexion> Registros();
    /// The stored tariffs, in the store's order.
    QStringList ListaTarifas();
    /// The logs of every record: the period log first, then each connection's.
    QList<GrupoLogs> Grupos();

    /**
     * Prices every call of \a llamadas again under \a tarifa with the
     * metering engine itself, on a clock that replays each call: the call
     * starts at its logged start, the engine ticks every 500 ms from there
     * (only the ticks that charge a step are run, which changes nothing),
     * and the call ends after its logged duration. Initial steps, band
     * changes within the call, day types, holidays, the step price and the
     * tax come out as they would have on a live call.
     *
     * Calls on dial-up and BBS connections are credited the negotiation
     * time, as the meter credits them in its automatic modes; the logged
     * duration includes it.
     */
    Reprecio Reprecia(const QList<LlamadaLog> &llamadas, const QString &tarifa);

private:
    struct Piezas;
    void Prepara();
    std::unique_ptr<Piezas> m;
};
