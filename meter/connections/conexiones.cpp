/*
 * Loads, checks and saves the connection records kept as subkeys of "Conexiones" in the key-value
 * store, among them the two totals. CargaInicio() selects the last connection, creates any missing
 * total and loads both. After that the registry works on three records in memory, ConexionActual,
 * TotalPeriodo and TotalHoy, and GrabaTotales() writes them back as one unit. Loading a metered
 * connection also checks its tariff, which may ask the user, rewrite the record or request the end
 * of the program; m_salidaPedida remembers that request so nothing more is asked. Most functions
 * open a key, hand it to a ClaveAbierta and work value by value.
 */
#include "connections/conexiones.h"

#include "base/accionesaplicacion.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"

#include <QLocale>

#include <cmath>
#include <limits>

using Key = KeyValueStore::Key;

namespace {

const QString ClaveConexiones = QStringLiteral("Conexiones");

/// Closes a key when the scope ends, however it ends.
class ClaveAbierta
{
public:
    // Takes over a key that is already open, so it is built only after the opening has succeeded.
    // The store must outlive it.
    ClaveAbierta(KeyValueStore &store, Key clave)
        : m_store(store)
        , m_clave(clave)
    {
    }
    ~ClaveAbierta() { m_store.CierraClave(m_clave); }
    // A copy would close the same key a second time.
    ClaveAbierta(const ClaveAbierta &) = delete;
    ClaveAbierta &operator=(const ClaveAbierta &) = delete;

private:
    KeyValueStore &m_store;
    Key m_clave;
};

/// Reads a value as text; false when it is not stored.
bool LeeTextoGuardado(KeyValueStore &store, Key clave, const QString &nombre, QString &texto)
{
    // When the value is missing, texto keeps what it held; callers either test the result or clear
    // the field first.
    QVariant valor;
    if (!store.LeeValor(clave, nombre, valor, QVariant()))
        return false;
    texto = valor.toString();
    return true;
}

} // namespace

namespace {

/// Whether an empty stored text is a value to convert (and so take the
/// default) or leaves the field as it was (the two period fields).
enum class Vacio { Defecto, Conserva };

/// A whole number value of type T: missing, or a text that is not such a
/// number, gives \a defecto.
template <typename T>
void LeeEnteroDe(
    KeyValueStore &store, Key clave, const QString &nombre, T defecto, T &destino, Vacio vacio = Vacio::Defecto)
{
    QString texto;
    if (!LeeTextoGuardado(store, clave, nombre, texto)) {
        destino = defecto;
        return;
    }
    // The field is left exactly as it was, so a fresh record keeps its initial value.
    if (vacio == Vacio::Conserva && texto.trimmed().isEmpty())
        return;
    qint64 n = 0;
    // The limits of T are checked before narrowing. For a quint8, "256" and "-1" give the default
    // instead of wrapping to 0 and 255. An empty text that gets this far is no number and gives
    // the default too.
    destino = LeeEntero(texto, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n) ? T(n) : defecto;
}

/// Money as stored: the locale's decimal separator or a point, read whole.
bool LeeImporte(const QString &texto, float &valor)
{
    QString t = texto.trimmed();
    // With both separators turned into a point, an amount reads the same whatever locale wrote it.
    // Grouped amounts do not pass: "1.234,56" becomes "1.234.56", which is no number.
    t.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    // The size is tested before the conversion, since a double beyond the range of float has no
    // defined result. On failure valor is untouched.
    if (!ok || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    // Rounds to cents while still a double, so "6,614" becomes 661.4, then 661, then 6.61.
    valor = float(std::round(d * 100.0) / 100.0);
    return true;
}

/// A date value: missing, or a text that is no date, gives \a ahora; an
/// empty text keeps the field.
void LeeFechaDe(
    KeyValueStore &store, Key clave, const QString &nombre, const QDateTime &ahora, QDateTime &destino)
{
    QString texto;
    if (!LeeTextoGuardado(store, clave, nombre, texto)) {
        destino = ahora;
        return;
    }
    // Three outcomes: an empty text skips the conversion and keeps the field, a readable one sets
    // it, and any other gives the current time.
    if (!texto.trimmed().isEmpty() && !LeeFechaHora(texto, destino))
        destino = ahora;
}

} // namespace

// Accepts the words in English and Spanish in any case, then a number, where anything but zero is
// true. The number goes through LeeImporte and is rounded to cents first, so "-1" is true and
// "0,004" is false. On a text of neither kind valor is left alone.
bool LeeBooleano(const QString &texto, bool &valor)
{
    const QString t = texto.trimmed();
    for (const char *si : { "true", "verdadero" })
        if (t.compare(QLatin1String(si), Qt::CaseInsensitive) == 0)
            return valor = true, true;
    for (const char *no : { "false", "falso" })
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return valor = false, true;
    float numero = 0;
    if (!LeeImporte(t, numero))
        return false;
    valor = numero != 0;
    return true;
}

namespace {

// Writes with the default locale's decimal separator, falling back to a point. LeeImporte takes
// either, so a change of language does not spoil stored amounts.
QString TextoImporte(float gasto)
{
    const QString decimal = QLocale().decimalPoint();
    return TextoRealAlmacenado(gasto, decimal.isEmpty() ? u'.' : decimal.front());
}

} // namespace

// Fills every stored field but not Nombre, which the caller sets. ahora stands in for dates that
// are missing or unreadable. The kind has to be read before the phone number and the tariff,
// because it decides whether those are read.
void LeeCamposConexion(KeyValueStore &store, Key clave, const QDateTime &ahora, Conexion &registro)
{
    // Value by value, as the settings load: a value that does not
    // convert takes its default and the others still load, so one bad
    // text never hides a record or keeps it from being metered.
    QString texto;

    registro.FicheroLog
        = LeeTextoGuardado(store, clave, QStringLiteral("FicheroLog"), texto) ? texto : QString();
    // Covers the missing value; the assignment after the test covers a text that LeeImporte
    // refuses.
    registro.Gasto = 0;
    if (LeeTextoGuardado(store, clave, QStringLiteral("Gasto"), texto) && !LeeImporte(texto, registro.Gasto))
        registro.Gasto = 0;
    LeeEnteroDe<qint16>(store, clave, QStringLiteral("NumeroLlamadas"), 0, registro.NumeroLlamadas);
    LeeEnteroDe<quint8>(store, clave, QStringLiteral("TipoConexion"), TipoNueva, registro.TipoConexion);
    // The number belongs to voice connections, the tariff to the kinds
    // that are metered; the others never carry one over from the record
    // loaded before.
    registro.NumeroTelefono.clear();
    if (registro.TipoConexion == TipoVoz)
        LeeTextoGuardado(store, clave, QStringLiteral("NumeroTelefono"), registro.NumeroTelefono);
    LeeEnteroDe<qint32>(store, clave, QStringLiteral("TiempoAcumulado"), 0, registro.TiempoAcumulado);
    registro.Tarifa.clear();
    // The comparison relies on the numbering of the kinds: those above TipoHoy are the metered
    // ones. CargaConexion and CreaConexion make the same test, so a new kind must be numbered to
    // suit all three.
    if (registro.TipoConexion > TipoHoy)
        LeeTextoGuardado(store, clave, QStringLiteral("Tarifa"), registro.Tarifa);
    LeeFechaDe(store, clave, QStringLiteral("UltimaConexion"), ahora, registro.UltimaConexion);
    LeeFechaDe(store, clave, QStringLiteral("PeriodoInicio"), ahora, registro.PeriodoInicio);
    // Without the value a record has always loaded with a period of one quarter.
    LeeEnteroDe<quint8>(store, clave, QStringLiteral("PeriodoDuracion"), quint8(PeriodoTrimestre),
        registro.PeriodoDuracion, Vacio::Conserva);
    LeeEnteroDe<qint16>(
        store, clave, QStringLiteral("NumeroPeriodos"), 1, registro.NumeroPeriodos, Vacio::Conserva);
}

// Reads the records without a RegistroConexiones, so no tariff is checked, nobody is asked and
// nothing is written. The totals are listed too if stored. Without a root key or a "Conexiones"
// key the list is empty.
QList<Conexion> LeeConexionesGuardadas(KeyValueStore &store, Key raiz, const QDateTime &ahora)
{
    QList<Conexion> lista;
    Key conexiones = 0;
    if (raiz == 0 || !store.AbreClave(raiz, ClaveConexiones, conexiones))
        return lista;
    ClaveAbierta cierre(store, conexiones);
    QString nombre;
    for (int i = 0; store.EnumeraClave(conexiones, i, nombre); ++i) {
        Conexion registro;
        registro.Nombre = nombre;
        Key clave = 0;
        // A subkey that cannot be opened still gets an entry, holding just its name and the
        // initial values.
        if (NombreConexionValido(nombre) && store.AbreClave(conexiones, nombre, clave)) {
            ClaveAbierta cierreRegistro(store, clave);
            LeeCamposConexion(store, clave, ahora, registro);
        }
        lista << registro;
    }
    return lista;
}

// Only references are kept, so all seven objects must outlive the registry. The root key is read
// from the configuration at each use and may be filled in after construction.
RegistroConexiones::RegistroConexiones(KeyValueStore &store, const Configuracion &config, Tarifas &tarifas,
    SeleccionTramo &tramos, Prompter &prompter, const Clock &clock, AccionesAplicacion &acciones)
    : m_store(store)
    , m_config(config)
    , m_tarifas(tarifas)
    , m_tramos(tramos)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_acciones(acciones)
{
}

// Copies the three records in memory for RestauraRespaldos(). The store is not touched in either
// direction, so after a restore it holds the old values only once they are written again.
void RegistroConexiones::TomaRespaldos()
{
    RespaldoActual = ConexionActual;
    RespaldoPeriodo = TotalPeriodo;
    RespaldoHoy = TotalHoy;
}

void RegistroConexiones::RestauraRespaldos()
{
    ConexionActual = RespaldoActual;
    TotalPeriodo = RespaldoPeriodo;
    TotalHoy = RespaldoHoy;
}

// On true the caller owns the open key and must close it. A root key of 0 means there is no open
// root, and fails before the store is asked.
bool RegistroConexiones::AbreConexiones(Key &clave)
{
    return m_config.ClaveRaiz != 0 && m_store.AbreClave(m_config.ClaveRaiz, ClaveConexiones, clave);
}

// The name is checked before it is joined into the path, where the backslash separates levels. On
// true the caller must close the key.
bool RegistroConexiones::AbreRegistro(const QString &nombre, Key &clave)
{
    return NombreConexionValido(nombre) && m_config.ClaveRaiz != 0
        && m_store.AbreClave(m_config.ClaveRaiz, ClaveConexiones + u'\\' + nombre, clave);
}

// --- Storage ---------------------------------------------------------------------

bool RegistroConexiones::CargaConexion(const QString &nombre, Conexion &registro)
{
    // Kept because the fields are overwritten before the tariff check can end the load; on that
    // way out the caller gets its record back unchanged.
    const Conexion copia = registro;
    Key clave = 0;
    if (!AbreRegistro(nombre, clave))
        return false;

    {
        // The inner block closes the key before ComprobarTarifa may wait for the user and before
        // GrabaConexion opens the same record again.
        ClaveAbierta cierre(m_store, clave);
        LeeCamposConexion(m_store, clave, m_clock.now(), registro);
    }
    registro.Nombre = nombre;

    if (registro.TipoConexion > TipoHoy) {
        bool reemplazada = false;
        bool saliendo = false;
        ComprobarTarifa(registro, reemplazada, saliendo);
        if (saliendo) {
            registro = copia;
            return false;
        }
        // Saved at once, so the next load finds a tariff that exists and does not repeat the
        // message. A failed write does not fail the load: the record in memory is usable.
        if (reemplazada)
            GrabaConexion(registro);
    }
    return true;
}

// Ends in one of three ways: both flags untouched when the tariff exists, reemplazada when the
// record was given the first tariff, saliendo when the program is to end. The record is changed in
// memory only; saving it is left to CargaConexion.
void RegistroConexiones::ComprobarTarifa(Conexion &registro, bool &reemplazada, bool &saliendo)
{
    if (m_tarifas.ExisteTarifa(registro.Tarifa))
        return;
    // The user already chose to end the program: ask nothing more.
    if (m_salidaPedida) {
        saliendo = true;
        return;
    }

    QString primera = m_tarifas.PrimeraTarifa();
    if (!primera.isEmpty()) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5015,
            { QStringLiteral("|1"), registro.Tarifa, QStringLiteral("|2"), registro.Nombre,
                QStringLiteral("|3"), primera });
        // With a single button there is nothing to choose: the message only reports the
        // replacement.
        m.botones = Prompter::BotonesOk;
        m.icono = Prompter::IconoExclamacion;
        m_prompter.Pregunta(m);
    } else {
        // Without any tariff nothing can be metered: a sample tariff, or the end.
        while (primera.isEmpty()) {
            Prompter::Mensaje m;
            m.texto = TextoRecurso(5016);
            m.botones = Prompter::BotonesOkCancel;
            m.icono = Prompter::IconoExclamacion;
            // Any answer but Ok counts as leaving.
            if (m_prompter.Pregunta(m) != Prompter::Ok) {
                saliendo = true;
                // Set before the signal, because directly connected slots run inside the emit and
                // may load another connection, which must not ask again.
                m_salidaPedida = true;
                Q_EMIT salidaPedida();
                return;
            }
            m_tarifas.CreaTarifa(Tarifas::NombreTarifaEjemplo());
            // Read again instead of assumed: if the sample could not be created this stays empty,
            // and the loop asks once more.
            primera = m_tarifas.PrimeraTarifa();
        }
    }
    registro.Tarifa = primera;
    reemplazada = true;
}

// Writes to a record that already exists and does not create one; without its subkey the result is
// false.
bool RegistroConexiones::GrabaConexion(Conexion &registro)
{
    Key clave = 0;
    if (!AbreRegistro(registro.Nombre, clave))
        return false;
    ClaveAbierta cierre(m_store, clave);

    // This changes the caller's record too, which is why the parameter is not const. An empty
    // number is stored as one blank.
    if (registro.NumeroTelefono.isEmpty())
        registro.NumeroTelefono = QStringLiteral(" ");
    const Conexion &r = registro;
    // Groups the writes into one batch. GrabaTotales calls this inside a batch of its own, so Lote
    // has to work nested.
    return m_store.Lote([&] {
        bool ok = true;
        const auto graba = [&](const char *nombre, const QString &texto) {
            // The write stands before "&& ok", so one failure does not stop the remaining values
            // from being tried.
            ok = m_store.GrabaTexto(clave, QString::fromUtf8(nombre), texto) && ok;
        };
        // The record of today's total has no log file, so its value is not written.
        if (r.TipoConexion != TipoHoy)
            graba("FicheroLog", r.FicheroLog);
        graba("Gasto", TextoImporte(r.Gasto));
        graba("NumeroLlamadas", QString::number(r.NumeroLlamadas));
        graba("NumeroTelefono", r.NumeroTelefono);
        graba("TiempoAcumulado", QString::number(r.TiempoAcumulado));
        graba("TipoConexion", QString::number(r.TipoConexion));
        graba("Tarifa", r.Tarifa);
        graba("UltimaConexion", TextoFechaGeneral(r.UltimaConexion));
        // Only the date is stored, with no time of day; UltimaConexion above keeps both. Both go
        // through LeeFechaHora when loaded.
        graba("PeriodoInicio", TextoFechaAnioMesDia(r.PeriodoInicio.date()));
        graba("PeriodoDuracion", QString::number(r.PeriodoDuracion));
        graba("NumeroPeriodos", QString::number(r.NumeroPeriodos));
        return ok;
    });
}

// Stores a new record with zeros and the current date, but loads nothing: the caller follows with
// CargaConexion or SeleccionaConexion. CargaInicio checks that the name is free before it calls
// this.
bool RegistroConexiones::CreaConexion(const QString &nombre, quint8 tipo)
{
    Key conexiones = 0;
    if (!AbreConexiones(conexiones))
        return false;
    ClaveAbierta cierreConexiones(m_store, conexiones);
    Key clave = 0;
    if (!NombreConexionValido(nombre) || !m_store.CreaClave(conexiones, nombre, clave))
        return false;
    ClaveAbierta cierre(m_store, clave);

    const QDateTime ahora = m_clock.now();
    return m_store.Lote([&] {
        bool ok = true;
        const auto graba = [&](const char *valor, const QString &texto) {
            ok = m_store.GrabaTexto(clave, QString::fromUtf8(valor), texto) && ok;
        };
        graba("FicheroLog", QString());
        graba("Gasto", QStringLiteral("0"));
        graba("NumeroLlamadas", QStringLiteral("0"));
        if (tipo == TipoVoz)
            graba("NumeroTelefono", QString());
        graba("TiempoAcumulado", QStringLiteral("0"));
        graba("TipoConexion", QString::number(tipo));
        // The empty tariff is a placeholder that ComprobarTarifa examines when the connection is
        // first loaded.
        if (tipo > TipoHoy)
            graba("Tarifa", QString());
        graba("UltimaConexion", TextoFechaGeneral(ahora));
        graba("PeriodoInicio", FormatoFechaCorta(ahora.date()));
        // The number-to-text form that keeps a blank for the sign.
        graba("PeriodoDuracion", QStringLiteral(" 2"));
        graba("NumeroPeriodos", QStringLiteral(" 1"));
        return ok;
    });
}

// Removes the stored record only. If it is still ConexionActual, that copy stays in memory, and
// GrabaTotales then returns false because it finds no subkey to write.
bool RegistroConexiones::BorraConexion(const QString &nombre)
{
    Key conexiones = 0;
    if (!NombreConexionValido(nombre) || !AbreConexiones(conexiones))
        return false;
    ClaveAbierta cierre(m_store, conexiones);
    return m_store.BorraClave(conexiones, nombre);
}

// The test is whether the record opens, so an invalid name or a missing root also gives false.
bool RegistroConexiones::ExisteConexion(const QString &nombre)
{
    Key clave = 0;
    if (!AbreRegistro(nombre, clave))
        return false;
    m_store.CierraClave(clave);
    return true;
}

// Counts every subkey, the two totals included. A failure also gives 0.
int RegistroConexiones::CuentaConexiones()
{
    Key conexiones = 0;
    if (!AbreConexiones(conexiones))
        return 0;
    ClaveAbierta cierre(m_store, conexiones);
    int subclaves = 0;
    int valores = 0;
    return m_store.InfoClave(conexiones, subclaves, valores) ? subclaves : 0;
}

QList<Conexion> RegistroConexiones::ListaConexiones()
{
    // The names are collected first and the key is closed, because loading a record may ask the
    // user and write to the store, which should not happen halfway through an enumeration.
    QStringList nombres;
    {
        Key conexiones = 0;
        if (!AbreConexiones(conexiones))
            return {};
        ClaveAbierta cierre(m_store, conexiones);
        QString nombre;
        for (int i = 0; m_store.EnumeraClave(conexiones, i, nombre); ++i)
            nombres << nombre;
    }
    QList<Conexion> lista;
    lista.reserve(nombres.size());
    for (const QString &nombre : std::as_const(nombres)) {
        Conexion registro;
        if (!CargaConexion(nombre, registro)) {
            // The program is ending: the rest would only ask again.
            if (m_salidaPedida)
                break;
            // CargaConexion sets the name only on success; setting it here keeps an unreadable
            // record visible in the list.
            registro.Nombre = nombre;
        }
        lista << registro;
    }
    return lista;
}

// Needs both the name and the password flag: if either is missing or the flag is unreadable, the
// result is empty and CargaInicio selects nothing. GuardarContraseñas changes only when everything
// was read.
QString RegistroConexiones::LeeConexionUltima()
{
    Key conexiones = 0;
    if (!AbreConexiones(conexiones))
        return {};
    ClaveAbierta cierre(m_store, conexiones);
    QString nombre;
    QString guardar;
    bool flag = false;
    if (!LeeTextoGuardado(m_store, conexiones, QStringLiteral("ConexionUltima"), nombre)
        || !LeeTextoGuardado(m_store, conexiones, QStringLiteral("GuardarContraseñas"), guardar)
        || !LeeBooleano(guardar, flag))
        return {};
    GuardarContraseñas = flag;
    return nombre;
}

bool RegistroConexiones::GrabaConexionUltima()
{
    Key conexiones = 0;
    if (!AbreConexiones(conexiones))
        return false;
    const bool ok = GrabaConexionUltima(conexiones);
    m_store.CierraClave(conexiones);
    return ok;
}

// For a caller that already holds the key open; it stays open afterwards.
bool RegistroConexiones::GrabaConexionUltima(Key conexiones)
{
    return m_store.GrabaTexto(conexiones, QStringLiteral("ConexionUltima"), ConexionActual.Nombre);
}

// Loads the record and then the brackets of its tariff. The tariff name is taken after the load
// because the check may have replaced it. If the second part fails, ConexionActual is already the
// new connection.
bool RegistroConexiones::SeleccionaConexion(const QString &nombre)
{
    if (!CargaConexion(nombre, ConexionActual))
        return false;
    return m_tramos.CargaTarifaConexion(ConexionActual.Tarifa);
}

// enCurso has three cases: null leaves the stored call alone, one with an empty Conexion deletes
// it, and any other is written together with the totals.
bool RegistroConexiones::GrabaTotales(const LlamadaEnCurso *enCurso)
{
    bool ok = true;
    // One unit: a step's charge lands in all three records or in none. A
    // record whose subkey was deleted is simply not written; the others are.
    const bool confirmado = m_store.Lote([&] {
        // A record without a name was never loaded and has no subkey to go to.
        for (Conexion *registro : { &ConexionActual, &TotalPeriodo, &TotalHoy })
            if (!registro->Nombre.isEmpty())
                ok = GrabaConexion(*registro) && ok;
        if (enCurso)
            ok = (enCurso->Conexion.isEmpty() ? ::BorraLlamadaEnCurso(m_store, m_config.ClaveRaiz)
                                              : GrabaLlamadaEnCurso(m_store, m_config.ClaveRaiz, *enCurso))
                && ok;
        // True even when a record could not be written, so that the others are still committed; ok
        // carries that failure out separately.
        return true;
    });
    // A commit that fails (a full disk) loses every record of it.
    return ok && confirmado;
}

std::optional<LlamadaEnCurso> RegistroConexiones::LeeLlamadaEnCurso(QString &error)
{
    // The leading :: reaches the free function; without it the name would find this member
    // instead.
    return ::LeeLlamadaEnCurso(m_store, m_config.ClaveRaiz, error);
}

bool RegistroConexiones::BorraLlamadaEnCurso()
{
    return ::BorraLlamadaEnCurso(m_store, m_config.ClaveRaiz);
}

// Starts the action that fits the kind of the current connection. The totals and a new connection
// have nothing to dial and fall to the default.
void RegistroConexiones::ConectaConexion()
{
    switch (ConexionActual.TipoConexion) {
    case TipoRAS:
        m_acciones.MarcaConexionRAS();
        break;
    case TipoBBS:
    case TipoFax:
        m_acciones.IniciaControlLlamada();
        break;
    case TipoVoz:
        m_acciones.AbreMarcador();
        break;
    default:
        break;
    }
}

// --- Start-up ------------------------------------------------------------------

void RegistroConexiones::CargaInicio()
{
    // A last connection that no longer loads is not an error here: the start goes on with the
    // totals.
    const QString ultima = LeeConexionUltima();
    if (!ultima.isEmpty())
        SeleccionaConexion(ultima);
    // Each totals record is made when missing, so a store that lost one
    // of them still counts every call in both.
    if (!ExisteConexion(NombreTotalPeriodo()))
        CreaConexion(NombreTotalPeriodo(), TipoPeriodo);
    if (!ExisteConexion(NombreTotalHoy()))
        CreaConexion(NombreTotalHoy(), TipoHoy);
    // Loaded after the creation above, since CargaConexion opens a record but does not make one.
    // These loads also give the totals their names, without which GrabaTotales would skip them.
    CargaConexion(NombreTotalPeriodo(), TotalPeriodo);
    CargaConexion(NombreTotalHoy(), TotalHoy);
}
