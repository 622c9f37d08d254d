/*
 * Copies a store's settings tree into memory and meters logged calls again there, under a tariff
 * the caller names. Both constructors fill the store and settings in Piezas, then Prepara builds
 * the tariffs, the band selection and the connection records on them. Reprecia runs a Medidor over
 * the calls, moving the replay clock and the carrier by hand before it asks the engine for a tick.
 * The replayed calls are metered on a record of their own, which Registros leaves out of its list.
 */
#include "reports/mundoinforme.h"

#include "base/accionesaplicacion.h"
#include "connections/conexiones.h"
#include "logs/logs.h"
#include "metering/medidor.h"
#include "platform/carrierprobe.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/soundplayer.h"
#include "reports/memorystore.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"

#include <QSize>

namespace {

/// The replay clock: it stands wherever the replay puts it.
class RelojReplay : public Clock
{
public:
    quint32 tickCount() const override { return m_tick; }
    QDateTime now() const override { return m_ahora; }
    // Date and tick count are set together because the engine is given this one clock for both;
    // within a call they must advance by the same number of milliseconds.
    void Fija(const QDateTime &ahora, quint32 tick)
    {
        m_ahora = ahora;
        m_tick = tick;
    }

private:
    QDateTime m_ahora = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    quint32 m_tick = 1000;
};

/// Nobody is asked anything: the first button answers.
class SinPreguntas : public Prompter
{
public:
    // A yes/no question gets No, abort/retry/ignore gets Ignore, and a box with a Cancel beside Ok
    // or Retry gets Cancel. Other boxes get Ok, so a replay never waits for a person.
    Respuesta Pregunta(const Mensaje &m) override
    {
        switch (m.botones) {
        case BotonesYesNo:
        case BotonesYesNoCancel:
            return No;
        case BotonesAbortRetryIgnore:
            return Ignore;
        case BotonesRetryCancel:
        case BotonesOkCancel:
            return Cancel;
        default:
            return Ok;
        }
    }
};

class Mudo : public SoundPlayer
{
public:
    void Reproduce(const QString &) override { }
};

class Portadora : public CarrierProbe
{
public:
    // Reprecia raises this when a call metered in ModoBBS starts and lowers it when the call ends,
    // so it is false again before the next call.
    bool hay = false;
    quint16 Inpw(quint16) override { return hay ? BitPortadora : 0; }
};

class SinAcciones : public AccionesAplicacion
{
public:
    void SalidaPrograma() override { }
    void MarcaConexionRAS() override { }
    void IniciaControlLlamada() override { }
    void AbreMarcador() override { }
};

/// The replay has no window: no row to select, nobody to ask.
class SinVentana : public PreguntasMedidor
{
public:
    void ProcesaEventos() override { }
    std::optional<QString> SeleccionaFila(const QString &) override { return std::nullopt; }
    QString ClaveFilaSeleccionada() const override { return {}; }
    void AbreAsistenteConexiones() override { }
};

/// The record the replayed calls are metered on, in the copy only.
const QString NombreReplay = QStringLiteral("Informe de llamadas");

constexpr qint32 Tick = 500;

} // namespace

qint64 Reprecio::Total() const
{
    // Unpriced calls hold -1 and must not lower the sum: for 120, -1 and 30 the total is 150, and
    // SinPrecio gives 1.
    qint64 t = 0;
    for (qint64 c : Centimos)
        if (c > 0)
            t += c;
    return t;
}

int Reprecio::SinPrecio() const
{
    return int(std::count(Centimos.cbegin(), Centimos.cend(), qint64(-1)));
}

// Members are destroyed in reverse order, so conexiones, tramos and tarifas go before the store,
// settings and clock they were built with. Keep those three last.
struct MundoInforme::Piezas {
    MemoryStore store;
    Configuracion config;
    RelojReplay clock;
    SinPreguntas prompter;
    Mudo sonido;
    Portadora portadora;
    SinAcciones acciones;
    SinVentana vista;
    /// A modem whose lines can be read; dial-up networking is never asked.
    InfoSistema sistema { PlataformaLinux, 0, false, true };
    std::unique_ptr<Tarifas> tarifas;
    std::unique_ptr<SeleccionTramo> tramos;
    std::unique_ptr<RegistroConexiones> conexiones;
};

namespace {

// Copies the tree under RutaClaveRaiz to the same path in memory. The user's store is opened but
// never created in, so a store without that key gives false and leaves the copy empty.
bool CopiaRaiz(KeyValueStore &desde, MemoryStore &hacia)
{
    KeyValueStore::Key origen = 0;
    KeyValueStore::Key destino = 0;
    if (!desde.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), origen))
        return false;
    const bool ok = hacia.CreaClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), destino)
        && CopiaArbol(desde, origen, hacia, destino);
    desde.CierraClave(origen);
    hacia.CierraClave(destino);
    return ok;
}

} // namespace

MundoInforme::MundoInforme(KeyValueStore &store, const Configuracion &config)
    : m(std::make_unique<Piezas>())
{
    CopiaRaiz(store, m->store);
    m->config = config;
    // The handle in config belongs to the user's store and has no meaning in the memory store, so
    // the root is opened again in the copy.
    m->config.ClaveRaiz = 0;
    m->store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), m->config.ClaveRaiz);
    Prepara();
}

MundoInforme::MundoInforme(KeyValueStore &store, bool &ok)
    : m(std::make_unique<Piezas>())
{
    // The settings are read from the copy, and only once the copy has succeeded. Prepara runs even
    // when ok is false, because the other methods use the objects it makes without checking them.
    ok = CopiaRaiz(store, m->store) && CargaAjustes(m->config, m->store, m->prompter, QSize(15360, 11520));
    Prepara();
}

MundoInforme::~MundoInforme() = default;

// The order matters: the store and settings must be filled before this runs, the tariffs are
// loaded before the band selection is built on them, and the records take both.
void MundoInforme::Prepara()
{
    m->tarifas = std::make_unique<Tarifas>(m->store, m->config, m->clock, m->prompter);
    m->tarifas->CargaTarifas();
    m->tramos = std::make_unique<SeleccionTramo>(*m->tarifas, m->clock, m->prompter);
    m->conexiones = std::make_unique<RegistroConexiones>(
        m->store, m->config, *m->tarifas, *m->tramos, m->prompter, m->clock, m->acciones);
}

const Configuracion &MundoInforme::Config() const
{
    return m->config;
}

QList<Conexion> MundoInforme::Registros()
{
    QList<Conexion> lista = m->conexiones->ListaConexiones();
    lista.removeIf([](const Conexion &c) { return c.Nombre == NombreReplay; });
    return lista;
}

QStringList MundoInforme::ListaTarifas()
{
    return m->tarifas->ListaTarifas();
}

QList<GrupoLogs> MundoInforme::Grupos()
{
    QList<GrupoLogs> grupos;
    const QList<Conexion> registros = Registros();
    // The period log first: it holds every connection's calls.
    for (const Conexion &r : registros)
        if (r.TipoConexion == TipoPeriodo && !r.FicheroLog.isEmpty())
            grupos.append({ r.Nombre, FamiliaLog(r.FicheroLog) });
    // The second pass adds the ordinary connections. Records of TipoHoy and records without a log
    // file name give no group.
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
    // Keys are cut to 12 characters to match the names in the log lines. When two records share a
    // key the later one replaces the earlier, and a name not found gives kind 0 below.
    for (const Conexion &c : Registros()) {
        tipos.insert(c.Nombre.left(12), c.TipoConexion);
        if (c.TipoConexion == TipoVoz && !c.NumeroTelefono.trimmed().isEmpty())
            tipos.insert(c.NumeroTelefono.left(12), c.TipoConexion);
    }

    // A live call as the engine meters it, without anything that is only
    // shown, asked or logged.
    Configuracion &cfg = m->config;
    // These changes stay in the copy's settings after the return, so Config() shows them too.
    cfg.ActLogsCadaPaso = false;
    cfg.AvisoActivo = false;
    cfg.ColoresRelojSegunTarifa = false;
    cfg.ConTiempoDescartar = false;
    cfg.SonidoInicio.clear();
    cfg.SonidoFin.clear();
    cfg.SonidoAvisoLeve.clear();
    cfg.ListView = 0;

    RegistroConexiones &conexiones = *m->conexiones;
    // Both totals start empty, so nothing from an earlier repricing carries over into this one.
    conexiones.TotalPeriodo = Conexion();
    conexiones.TotalHoy = Conexion();
    Logs logs(conexiones.TotalPeriodo, conexiones.ConexionActual, cfg, m->prompter, m->clock);
    NullDialUpService sinRas;
    Medidor medidor({ cfg, *m->tramos, conexiones, logs, m->clock, m->prompter, m->sonido, m->portadora,
        sinRas, m->sistema, m->vista });
    medidor.HabilitarControlLlamadas(true);

    const quint32 t0 = 1000;
    for (const LlamadaLog &c : llamadas) {
        const quint8 tipo = tipos.value(c.Conexion, 0);
        const bool credito = tipo == TipoRAS || tipo == TipoBBS;
        // The credit is held between 0 and 59 seconds. With 15 seconds, a logged call of 60 is
        // replayed for 45000 ms, and one of 10 for 0 ms.
        const qint64 negociacion = credito ? qBound(qint64(0), qint64(cfg.TiempoNegociacion), qint64(59)) : 0;
        const qint64 duracion = qMax<qint64>(0, qint64(c.Duracion) - negociacion) * 1000;

        const QDateTime comienzo = c.Comienzo();
        // The clock goes to the call's start before the record is created and selected, so
        // whatever reads the time meanwhile gets that moment.
        m->clock.Fija(comienzo, t0);
        conexiones.CreaConexion(NombreReplay, tipo == TipoVoz || tipo == TipoFax ? tipo : quint8(TipoBBS));
        KeyValueStore::Key k = 0;
        if (m->store.AbreClave(cfg.ClaveRaiz, QStringLiteral("Conexiones\\") + NombreReplay, k)) {
            m->store.GrabaTexto(k, QStringLiteral("Tarifa"), tarifa);
            m->store.CierraClave(k);
        }
        // The failed call still adds an entry to both lists, which keeps index i of the result on
        // call i of llamadas.
        if (!conexiones.SeleccionaConexion(NombreReplay)) {
            r.Pasos << 0;
            r.Centimos << -1;
            continue;
        }
        // In ModoBBS the call starts from a tick that finds the carrier present; in ModoManual it
        // has to be started explicitly.
        if (credito) {
            medidor.Modo(Medidor::ModoBBS);
            m->portadora.hay = true;
            medidor.Tick();
        } else {
            medidor.Modo(Medidor::ModoManual);
            medidor.IniciaControlLlamada();
        }

        // From tick to tick that charges, on the 500 ms grid from the start.
        qint64 t = 0;
        const auto ir = [&](qint64 offset) {
            m->clock.Fija(comienzo.addMSecs(offset), t0 + quint32(offset));
            t = offset;
        };
        while (medidor.RelojEnMarcha) {
            // With 1200 ms left at t = 0 the next tick is (1200 / 500 + 1) * 500 = 1500. With
            // exactly 1000 left it is also 1500, since the grid point must lie past the step's
            // moment. A step already due waits for the next 500 ms.
            const qint32 hasta = TicksEntre(m->clock.tickCount(), medidor.TickSigPaso);
            const qint64 siguiente = hasta <= 0 ? t + Tick : ((t + hasta) / Tick + 1) * Tick;
            // A tick falling exactly on the end of the call is not run in this loop.
            if (siguiente >= duracion)
                break;
            ir(siguiente);
            medidor.Tick();
        }
        // The clock never steps back: t is kept if it is already past the duration. Dropping the
        // carrier then needs one more tick for the engine to notice it.
        ir(qMax(duracion, t));
        if (credito) {
            m->portadora.hay = false;
            medidor.Tick();
        }
        medidor.TerminaControlLlamada();
        r.Pasos << medidor.PasosLlamada;
        // In cents as the log line rounds the amount.
        r.Centimos << qint64(std::round(double(medidor.ImporteLlamada) * 100.0));
    }
    medidor.HabilitarControlLlamadas(false);
    conexiones.BorraConexion(NombreReplay);
    return r;
}
