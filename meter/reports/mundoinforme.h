#pragma once

#include "base/conexion.h"
#include "base/configuracion.h"
#include "reports/historial.h"
#include "tariffs/calculo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class KeyValueStore;
class Prompter;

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
 * \brief What the reports read of the meter's store: the settings, the
 * tariffs and the connection records, as they are stored.
 *
 * The reports only read: records come as stored (no tariff check, nothing
 * written back), and calls are priced again by the tariff calculator.
 */
class MundoInforme
{
public:
    /// The store the meter runs on, with its settings \a config (the window's case).
    MundoInforme(KeyValueStore &store, const Configuracion &config, Prompter &prompter);
    /// A store with the settings read from it (the command-line tool's
    /// case). False in \a ok when the store holds no settings.
    MundoInforme(KeyValueStore &store, Prompter &prompter, bool &ok);
    ~MundoInforme();
    MundoInforme(const MundoInforme &) = delete;
    MundoInforme &operator=(const MundoInforme &) = delete;

    const Configuracion &Config() const;
    /// Every connection record, the period total included.
    QList<Conexion> Registros();
    /// The stored tariffs, in the store's order.
    QStringList ListaTarifas();
    /// Everything the calculator needs to price a call on \a tarifa.
    TarifaCalculo TarifaParaCalculo(const QString &tarifa);
    /// The negotiation credit a call on the record named \a conexion is
    /// given in the meter's detection mode; 0 for a name no record has.
    qint32 CreditoDe(const QString &conexion);
    /// The logs of every record: the period log first, then each connection's.
    QList<GrupoLogs> Grupos();

    /**
     * Prices every call of \a llamadas again under \a tarifa, as the meter
     * would have charged it: the start day's bands, initial steps, band
     * changes within the call, holidays, the step price and the tax.
     *
     * Calls on dial-up and BBS connections are credited the negotiation
     * time, as the meter credits them in its automatic modes; the logged
     * duration includes the call clock's preset.
     */
    Reprecio Reprecia(const QList<LlamadaLog> &llamadas, const QString &tarifa);

private:
    struct Piezas;
    std::unique_ptr<Piezas> m;
};
