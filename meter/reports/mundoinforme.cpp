/*
 * Prices logged calls again and lists the records, tariffs and log files the reports need. Both
 * constructors fill the settings first and then load the tariffs through Piezas, which holds the
 * state the methods share. Records are read from the store again on each request, while tariffs
 * come from the set loaded at construction. Repricing looks up the connection kind behind each log
 * line, derives the credit from it and hands the call to the tariff calculator.
 */
#include "reports/mundoinforme.h"

#include "connections/conexiones.h"
#include "platform/clock.h"
#include "platform/keyvaluestore.h"
#include "tariffs/calculo.h"
#include "tariffs/tarifas.h"

#include <QHash>
#include <QSize>

#include <algorithm>

// Leaves out the -1 marks of unpriced calls, which would lower the sum: 500, -1 and 250 give 750,
// not 749.
qint64 Reprecio::Total() const
{
    qint64 t = 0;
    for (qint64 c : Centimos)
        if (c > 0)
            t += c;
    return t;
}

int Reprecio::SinPrecio() const
{
    // A call priced at zero counts as priced: 500, -1 and 0 give 1.
    return int(std::count(Centimos.cbegin(), Centimos.cend(), qint64(-1)));
}

struct MundoInforme::Piezas {
    Piezas(KeyValueStore &s, Prompter &p)
        : store(s)
        , prompter(p)
    {
    }
    KeyValueStore &store;
    Prompter &prompter;
    Configuracion config;
    SystemClock clock;
    // Declared last, so it is destroyed before the config and clock it was built with.
    std::unique_ptr<Tarifas> tarifas;

    // Must run once config is filled, since the tariffs are built from it.
    void Prepara()
    {
        // A copy of the settings of its own, which nobody else follows.
        tarifas = std::make_unique<Tarifas>(store, config, CambioDirecto(config), clock, prompter);
        tarifas->CargaTarifas();
    }
};

MundoInforme::MundoInforme(KeyValueStore &store, const Configuracion &config, Prompter &prompter)
    : m(std::make_unique<Piezas>(store, prompter))
{
    m->config = config;
    m->Prepara();
}

MundoInforme::MundoInforme(KeyValueStore &store, Prompter &prompter, bool &ok)
    : m(std::make_unique<Piezas>(store, prompter))
{
    ok = CargaAjustes(m->config, m->store, m->prompter, QSize(15360, 11520));
    // Runs even when ok is false, so tarifas is never null for the other methods.
    m->Prepara();
}

MundoInforme::~MundoInforme() = default;

const Configuracion &MundoInforme::Config() const
{
    return m->config;
}

QList<Conexion> MundoInforme::Registros()
{
    return LeeConexionesGuardadas(m->store, m->config.ClaveRaiz, m->clock.now());
}

QStringList MundoInforme::ListaTarifas()
{
    return m->tarifas->ListaTarifas();
}

TarifaCalculo MundoInforme::TarifaParaCalculo(const QString &tarifa)
{
    return m->tarifas->TarifaParaCalculo(tarifa);
}

qint32 MundoInforme::CreditoDe(const QString &conexion)
{
    // The first record whose name matches, whatever its case, decides; the mode here is the
    // configured one, unlike in Reprecia.
    for (const Conexion &c : Registros())
        if (c.Nombre.compare(conexion, Qt::CaseInsensitive) == 0)
            return CreditoNegociacion(m->config.Modo, c.TipoConexion, m->config.TiempoNegociacion);
    return 0;
}

QList<GrupoLogs> MundoInforme::Grupos()
{
    QList<GrupoLogs> grupos;
    const QList<Conexion> registros = Registros();
    // The period log first: it holds every connection's calls.
    for (const Conexion &r : registros)
        if (r.TipoConexion == TipoPeriodo && !r.FicheroLog.isEmpty())
            grupos.append({ r.Nombre, FamiliaLog(r.FicheroLog) });
    for (const Conexion &r : registros)
        if (r.TipoConexion != TipoPeriodo && r.TipoConexion != TipoHoy && !r.FicheroLog.isEmpty())
            grupos.append({ r.Nombre, FamiliaLog(r.FicheroLog) });
    return grupos;
}

Reprecio MundoInforme::Reprecia(const QList<LlamadaLog> &llamadas, const QString &tarifa)
{
    Reprecio r;
    r.Tarifa = tarifa;

    // The kind of each line's connection: a voice line shows the number dialed.
    QHash<QString, quint8> tipos;
    for (const Conexion &c : Registros()) {
        // Keys are cut to 12 characters because the log's name column is: a 15-character name is
        // found by its first 12.
        tipos.insert(c.Nombre.left(12), c.TipoConexion);
        if (c.TipoConexion == TipoVoz && !c.NumeroTelefono.trimmed().isEmpty())
            tipos.insert(c.NumeroTelefono.left(12), c.TipoConexion);
    }

    const TarifaCalculo precios = m->tarifas->TarifaParaCalculo(tarifa);
    r.Pasos.reserve(llamadas.size());
    r.Centimos.reserve(llamadas.size());
    for (const LlamadaLog &c : llamadas) {
        // Each call as the meter meets it in its automatic modes: a dial-up
        // connection as it comes up, a BBS one by the modem's carrier, the
        // others started by hand.
        const quint8 tipo = tipos.value(c.Conexion, 0);
        const quint8 modo = tipo == TipoRAS ? 1 : tipo == TipoBBS ? 2 : 0;
        const qint32 credito = CreditoNegociacion(modo, tipo, m->config.TiempoNegociacion);
        // Inicio stays below 86400, so its milliseconds fit in 32 bits.
        const CosteLlamada coste
            = CalculaLlamada(precios, c.Fecha, c.Inicio * 1000, DuracionRealMs(c.Duracion, credito), credito);
        // Both lists grow once per call, unpriced ones included, so entry i belongs to call i of
        // llamadas.
        r.Pasos << coste.Pasos;
        r.Centimos << coste.Centimos();
    }
    return r;
}
