/*
 * Keeps tariffs in a key-value store, one key per tariff and one subkey per day type, and reads,
 * orders and edits the bands held there. Keys opened here sit in a scoped holder that closes them
 * on return. Reading bands goes from day index to day code, key path, stored texts and a sorted
 * table, and the last request is remembered so that a repeated one skips the store. Holidays, tax
 * and step price live in the settings record instead: edits pass through Cambia(), and the parsed
 * holiday list is renewed from the record's text at the next lookup.
 */
#include "tariffs/tarifas.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

using Key = KeyValueStore::Key;

// Functions, not globals, so that paths built during static initialisation
// elsewhere see them.
QString ClaveTarifas()
{
    return QStringLiteral("Tarifas");
}

// This counter sits in the same key as the bands, so whoever enumerates a day type has to leave it
// out, as LeeTextosTramos() does.
QString ValorUltimoTramo()
{
    return QStringLiteral("UltimoTramo");
}

struct DiaTipo {
    const char16_t *codigo;
    const char16_t *etiqueta;
};

// CodigoDia() picks entries by position, so the order LAV, SAB, DOM must stay. The codes are also
// key names in the store: changing one would cut off the bands already saved under it.
constexpr DiaTipo DiasTipo[] = {
    { u"LAV", u"Lunes a Viernes" },
    { u"SAB", u"Sábados" },
    { u"DOM", u"Domingos y Festivos" },
};

/// A key opened for the length of one operation.
class Clave
{
public:
    explicit Clave(KeyValueStore &store)
        : m_store(store)
    {
    }
    ~Clave() { cierra(); }
    Clave(const Clave &) = delete;
    Clave &operator=(const Clave &) = delete;

    // Closes the key held before, so one object can be reused without losing a handle. A parent of
    // 0 is refused, which makes an open below a key that failed to open fail too.
    bool abre(Key padre, const QString &ruta)
    {
        cierra();
        return padre != 0 && m_store.AbreClave(padre, ruta, m_clave);
    }
    bool crea(Key padre, const QString &ruta)
    {
        cierra();
        return padre != 0 && m_store.CreaClave(padre, ruta, m_clave);
    }
    // Zeroing the key makes a second call harmless, so a caller may close early, as CopiaTarifa()
    // does, and the destructor then finds nothing to close.
    void cierra()
    {
        if (m_clave != 0)
            m_store.CierraClave(m_clave);
        m_clave = 0;
    }
    // Lets a Clave be passed straight to the store, or as the parent of another Clave. The value
    // is valid only while the object lives and stays open.
    operator Key() const { return m_clave; }

private:
    KeyValueStore &m_store;
    Key m_clave = 0;
};

/// The text of a value as a band or a number sees it: a string as it is, a
/// 32-bit number as its decimal text; false for binary data.
bool TextoDeValor(const QVariant &valor, KeyValueStore::Tipo tipo, QString &texto)
{
    switch (tipo) {
    case KeyValueStore::TipoTexto:
        texto = valor.toString();
        return true;
    // The number is read as unsigned, so one with the top bit set gives a large positive text and
    // not a negative one.
    case KeyValueStore::TipoNumero:
        texto = QString::number(valor.toUInt());
        return true;
    default:
        return false;
    }
}

QString TextoMarca(bool valor)
{
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

/// The holiday list of a stored text, as Tarifas::LeeFestivos() reads it.
QList<qint32> ListaFestivos(const QString &texto)
{
    // Example: "35436; 35431;x;35436;;35440" gives 35431, 35436. The blank is trimmed, "x" is
    // skipped, the repeated day is dropped, and the empty field ends the reading before 35440.
    QList<qint32> lista;
    const QStringList campos = texto.split(u';');
    for (const QString &campo : campos) {
        const QString limpio = campo.trimmed();
        if (limpio.isEmpty())
            break;
        bool ok = false;
        // A number too large for 32 bits clears ok as letters do, so it is skipped and not wrapped
        // into some other day.
        const qint32 dia = limpio.toInt(&ok, 10);
        if (ok && dia != 0)
            lista.append(dia);
    }
    // Lookups bisect the list, so a text put out of order by hand is sorted.
    std::sort(lista.begin(), lista.end());
    // std::unique removes only neighbouring duplicates, so it has to follow the sort.
    lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    return lista;
}

/// The stored form of a holiday list.
QString TextoFestivos(const QList<qint32> &lista)
{
    QStringList textos;
    textos.reserve(lista.size());
    for (qint32 dia : lista)
        textos.append(QString::number(dia));
    return textos.join(u';');
}

void Mensaje(Prompter &prompter, const QString &texto)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.botones = Prompter::BotonesOk;
    m.icono = Prompter::IconoExclamacion;
    prompter.Pregunta(m);
}

} // namespace

// 1 to 5 share the first code, 6 and 7 have their own. Any other index, such as the 0 that
// DiaTarifaDe() gives for an invalid date, yields "", which LeeTramos() treats as a failed load.
QString CodigoDia(int diaTarifa)
{
    if (diaTarifa >= 1 && diaTarifa <= 5)
        return QString::fromUtf16(DiasTipo[0].codigo);
    if (diaTarifa == 6)
        return QString::fromUtf16(DiasTipo[1].codigo);
    if (diaTarifa == 7)
        return QString::fromUtf16(DiasTipo[2].codigo);
    return QString();
}

QString EtiquetaDia(const QString &codigo)
{
    for (const DiaTipo &d : DiasTipo)
        if (codigo == QStringView(d.codigo))
            return QString::fromUtf16(d.etiqueta);
    return QString();
}

QString CodigoDeEtiqueta(const QString &etiqueta)
{
    for (const DiaTipo &d : DiasTipo)
        if (etiqueta == QStringView(d.etiqueta))
            return QString::fromUtf16(d.codigo);
    return QString();
}

// The store, the settings record, the clock and the prompter are held by reference, so they must
// outlive this object. The record is read in place, which is how later changes to it are seen
// here.
Tarifas::Tarifas(KeyValueStore &store, const Configuracion &config, CambioConfiguracion cambia, Clock &clock,
    Prompter &prompter)
    : m_store(store)
    , m_config(config)
    , m_cambia(std::move(cambia))
    , m_clock(clock)
    , m_prompter(prompter)
{
}

KeyValueStore::Key Tarifas::Raiz() const
{
    return m_config.ClaveRaiz;
}

bool Tarifas::NombreValido(const QString &nombre) const
{
    // A "\" would reach a key below another tariff, and an empty name the
    // key `Tarifas` itself.
    return !nombre.isEmpty() && !nombre.contains(u'\\');
}

// --- Tariff-wide values -----------------------------------------------------------

void Tarifas::CargaTarifas()
{
    // Both steps run in one change, so followers of the settings hear of at most one. Nothing is
    // announced when the text was already in normal form and the factor already right.
    Cambia([](Configuracion &c) {
        c.DiasFestivos = TextoFestivos(ListaFestivos(c.DiasFestivos));
        CalculaFactorIVA(c);
    });
}

// The change is tried on a copy first and, if it alters something, the function itself goes to the
// door, not the copy. It can therefore run more than once and must give the same result each time,
// with no other effect. Only the five fields compared here count: a change to another field alone
// would be dropped, so a new tariff-wide value must be added to the comparison.
void Tarifas::Cambia(const std::function<void(Configuracion &)> &cambio)
{
    Configuracion copia = m_config;
    cambio(copia);
    if (copia.IVA == m_config.IVA && copia.AñadirIVA == m_config.AñadirIVA
        && copia.FactorIVA == m_config.FactorIVA && copia.PrecioPaso == m_config.PrecioPaso
        && copia.DiasFestivos == m_config.DiasFestivos)
        return;
    m_cambia(cambio);
}

bool Tarifas::GrabaDatosTarifas(KeyValueStore::Key tarifas)
{
    // The separator set in the record wins; the system locale's is used only when none is set, and
    // "." when that is empty too.
    QChar separador = m_config.Locale.SeparadorDecimal;
    if (separador.isNull()) {
        const QString punto = QLocale().decimalPoint();
        separador = punto.isEmpty() ? QChar(u'.') : punto.at(0);
    }
    // The record's text, always in step with the list: a save before the
    // list was loaded keeps the stored holidays.
    const QString &festivos = m_config.DiasFestivos;
    // The single blank written for an empty list reads back as no holidays, since ListaFestivos()
    // trims it to an empty field and stops.
    bool ok = m_store.GrabaTexto(
        tarifas, QStringLiteral("DiasFestivos"), festivos.isEmpty() ? QStringLiteral(" ") : festivos);
    // The write stands before "&& ok" so that it still runs after an earlier one failed: as many
    // values as possible are saved, and the result still reports the failure.
    ok = m_store.GrabaTexto(tarifas, QStringLiteral("IVA"), TextoRealAlmacenado(m_config.IVA, separador)) && ok;
    ok = m_store.GrabaTexto(
             tarifas, QStringLiteral("PrecioPaso"), TextoRealAlmacenado(m_config.PrecioPaso, separador))
        && ok;
    ok = m_store.GrabaTexto(tarifas, QStringLiteral("AñadirIVA"), TextoMarca(m_config.AñadirIVA)) && ok;
    return ok;
}

void Tarifas::CambiaIVA(float iva)
{
    Cambia([iva](Configuracion &c) {
        // The factor is recomputed inside the same change, so the door never receives a new rate
        // with the factor of the old one.
        c.IVA = iva;
        CalculaFactorIVA(c);
    });
}

void Tarifas::CambiaAñadirIVA(bool añadir)
{
    Cambia([añadir](Configuracion &c) {
        c.AñadirIVA = añadir;
        CalculaFactorIVA(c);
    });
}

void Tarifas::CambiaPrecioPaso(float precio)
{
    Cambia([precio](Configuracion &c) { c.PrecioPaso = precio; });
}

// --- Tariff list and existence ----------------------------------------------------

QStringList Tarifas::ListaTarifas()
{
    QStringList lista;
    Clave tarifas(m_store);
    if (!tarifas.abre(Raiz(), ClaveTarifas()))
        return lista;
    QString nombre;
    // The store has no count to ask for here: the index rises until the enumeration reports no
    // further key.
    for (int i = 0; m_store.EnumeraClave(tarifas, i, nombre); ++i)
        lista.append(nombre);
    return lista;
}

QString Tarifas::PrimeraTarifa()
{
    Clave tarifas(m_store);
    QString nombre;
    if (!tarifas.abre(Raiz(), ClaveTarifas()) || !m_store.EnumeraClave(tarifas, 0, nombre))
        return QString();
    return nombre;
}

bool Tarifas::ExisteTarifa(const QString &nombre)
{
    Clave tarifa(m_store);
    // The name is checked before the path is built; otherwise "A\LAV" would open a day type of
    // tariff A and pass for a tariff.
    return NombreValido(nombre) && tarifa.abre(Raiz(), ClaveTarifas() + u'\\' + nombre);
}

QStringList Tarifas::ListaDias(const QString &tarifa)
{
    QStringList dias;
    Clave clave(m_store);
    if (!NombreValido(tarifa) || !clave.abre(Raiz(), ClaveTarifas() + u'\\' + tarifa))
        return dias;
    QString nombre;
    for (int i = 0; m_store.EnumeraClave(clave, i, nombre); ++i)
        dias.append(nombre);
    return dias;
}

// --- Tariff operations --------------------------------------------------------------

bool Tarifas::CreaTarifa(const QString &nombre)
{
    if (!NombreValido(nombre))
        return false;
    Clave tarifas(m_store);
    if (!tarifas.abre(Raiz(), ClaveTarifas()) && !tarifas.crea(Raiz(), ClaveTarifas()))
        return false;
    Clave tarifa(m_store);
    if (!tarifa.crea(tarifas, nombre))
        return false;
    bool ok = true;
    // A day type that fails does not stop the others; the tariff then stays partly built and the
    // result is false.
    for (const DiaTipo &d : DiasTipo) {
        Clave dia(m_store);
        if (!dia.crea(tarifa, QString::fromUtf16(d.codigo))) {
            ok = false;
            continue;
        }
        ok = m_store.GrabaTexto(dia, QStringLiteral("t1"), QString::fromUtf16(TramoMuestra)) && ok;
        // The counter matches the "t1" just written, so the first name NuevoNombreTramo() hands
        // out is "t2".
        ok = m_store.GrabaTexto(dia, ValorUltimoTramo(), QStringLiteral("1")) && ok;
    }
    return ok;
}

bool Tarifas::CopiaTarifa(const QString &origen, const QString &destino)
{
    // Refusing an existing destination also protects it from the clean-up below, which deletes the
    // destination key when the copy fails.
    if (!NombreValido(origen) || !NombreValido(destino) || ExisteTarifa(destino))
        return false;
    Clave tarifas(m_store);
    Clave fuente(m_store);
    if (!tarifas.abre(Raiz(), ClaveTarifas()) || !fuente.abre(tarifas, origen))
        return false;
    Clave copia(m_store);
    if (!copia.crea(tarifas, destino))
        return false;

    bool ok = true;
    QString sub;
    // One level of subkeys is copied, which is all the layout has: the day types, each with its
    // values. The test of ok comes first, so a failed write ends both loops.
    for (int i = 0; ok && m_store.EnumeraClave(fuente, i, sub); ++i) {
        Clave de(m_store);
        Clave a(m_store);
        if (!de.abre(fuente, sub) || !a.crea(copia, sub)) {
            ok = false;
            break;
        }
        QString nombre;
        QVariant valor;
        KeyValueStore::Tipo tipo = KeyValueStore::TipoTexto;
        for (int j = 0; ok && m_store.EnumeraValor(de, j, nombre, valor, tipo); ++j) {
            QString texto;
            if (TextoDeValor(valor, tipo, texto))
                ok = m_store.GrabaTexto(a, nombre, texto);
        }
    }
    if (!ok) {
        // Half a copy is no copy: a rename would otherwise delete the original.
        copia.cierra();
        // The day type keys were closed at the end of their loop pass and the copy's key just
        // above, so this function holds no handle on what it deletes.
        m_store.BorraClave(tarifas, destino);
    }
    return ok;
}

bool Tarifas::BorraTarifa(const QString &nombre)
{
    Clave tarifas(m_store);
    return NombreValido(nombre) && tarifas.abre(Raiz(), ClaveTarifas())
        && m_store.BorraClave(tarifas, nombre);
}

bool Tarifas::RenombraTarifa(const QString &anterior, const QString &nuevo)
{
    // Two identical names also take this path, where CopiaTarifa() refuses because the destination
    // exists, so the tariff is left alone and the result is false.
    if (anterior.compare(nuevo, Qt::CaseInsensitive) != 0 || anterior == nuevo)
        return CopiaTarifa(anterior, nuevo) && BorraTarifa(anterior);
    // The store takes both names for one key: copy aside and back.
    QString aparte;
    // Tries "NOCHE~1", then "NOCHE~2" and so on for a new name "NOCHE", until one is free. The
    // empty test only forces the first pass.
    for (int n = 1; aparte.isEmpty() || ExisteTarifa(aparte); ++n)
        aparte = nuevo + QStringLiteral("~%1").arg(n);
    // The old key must be gone before the copy back, because the store would take the new name for
    // the existing key and CopiaTarifa() would refuse it. Each step runs only if the one before
    // succeeded, so the copy aside is deleted only once the new name holds the bands.
    return m_store.Lote([&] {
        return CopiaTarifa(anterior, aparte) && BorraTarifa(anterior) && CopiaTarifa(aparte, nuevo)
            && BorraTarifa(aparte);
    });
}

QString Tarifas::ValidaNombreTarifa(const QString &texto, const QString &propio)
{
    const QString nombre = LimpiaBlancos(texto);
    if (nombre.isEmpty())
        return QString();
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString miles = locale.groupSeparator();
    // A group separator that is not exactly one character is passed as a null character, since the
    // check takes a single one.
    if (EsTextoNumerico(nombre, decimal.isEmpty() ? QChar(u'.') : decimal.at(0),
            miles.size() == 1 ? miles.at(0) : QChar())) {
        Mensaje(m_prompter, TextoRecurso(5018, { QStringLiteral("|1"), nombre }));
        return QString();
    }
    if (nombre.contains(u'\\')) {
        Mensaje(m_prompter,
            QStringLiteral("El nombre %1 de la tarifa no es válido.\n"
                           "No puede contener la barra invertida (\\).")
                .arg(nombre));
        return QString();
    }
    // This test comes after the one for "\" because ExisteTarifa() answers false for such a name,
    // which would then look free.
    if (ExisteTarifa(nombre) && (propio.isEmpty() || nombre.compare(propio, Qt::CaseInsensitive) != 0)) {
        Mensaje(m_prompter, TextoRecurso(5019, { QStringLiteral("|1"), nombre }));
        return QString();
    }
    return nombre;
}

// --- Bands ----------------------------------------------------------------------------

QString Tarifas::RutaDiaTarifa(const QString &tarifa, const QString &codigo)
{
    return ClaveTarifas() + u'\\' + tarifa + u'\\' + codigo;
}

bool Tarifas::LeeTramos(const QString &tarifa, int diaTarifa, TablaTramos &tabla, bool forzar)
{
    if (!forzar && m_memoCargado && m_memoTarifa == tarifa && m_memoDia == diaTarifa)
        return m_memoValido;
    // The request is noted as failed before anything is read, so each early return below leaves
    // that answer behind. A missing tariff asked for on every metering tick thus costs one store
    // access, not one per tick.
    m_memoCargado = true;
    m_memoTarifa = tarifa;
    m_memoDia = diaTarifa;
    m_memoValido = false;

    const QString codigo = CodigoDia(diaTarifa);
    if (codigo.isEmpty() || !NombreValido(tarifa))
        return false;
    TablaTramos nueva = LeeTablaDia(tarifa, codigo);
    if (nueva.isEmpty())
        return false;
    // The caller's table is replaced only once the new one is known to hold bands, so a failed
    // load leaves the previous bands in use.
    tabla = nueva;
    m_memoValido = true;
    return true;
}

TablaTramos Tarifas::LeeTablaDia(const QString &tarifa, const QString &codigo)
{
    const QList<QPair<QString, QString>> textos = LeeTextosTramos(RutaDiaTarifa(tarifa, codigo));

    // The canonical texts sort by Inicio, then Final.
    QStringList canonicos;
    canonicos.reserve(textos.size());
    for (const auto &t : textos)
        canonicos.append(TramoAStr(strATramo(t.second)));
    // Each text was parsed and written again first, because stored texts as typed would not sort
    // by number: "1000;..." would come before "200;...". The order matters to users of the table,
    // who take the first band that covers a time.
    canonicos.sort(Qt::CaseSensitive);

    TablaTramos tabla;
    tabla.reserve(canonicos.size());
    for (const QString &c : std::as_const(canonicos))
        tabla.append(strATramo(c));
    return tabla;
}

TarifaCalculo Tarifas::TarifaParaCalculo(const QString &tarifa)
{
    TarifaCalculo t;
    t.Nombre = tarifa;
    // The slots 0, 1 and 2 ask for day indexes 1, 6 and 7, that is LAV, SAB and DOM. An invalid
    // name leaves them as they were constructed.
    if (NombreValido(tarifa))
        for (int i = 0; i < 3; ++i)
            t.Dias[i] = LeeTablaDia(tarifa, CodigoDia(i == 0 ? 1 : 5 + i));
    t.Festivos = Festivos();
    t.PrecioPaso = m_config.PrecioPaso;
    t.FactorIVA = m_config.FactorIVA;
    return t;
}

QList<QPair<QString, QString>> Tarifas::LeeTextosTramos(const QString &rutaDia)
{
    QList<QPair<QString, QString>> tramos;
    Clave dia(m_store);
    if (!dia.abre(Raiz(), rutaDia))
        return tramos;
    QString nombre;
    QVariant valor;
    KeyValueStore::Tipo tipo = KeyValueStore::TipoTexto;
    for (int i = 0; m_store.EnumeraValor(dia, i, nombre, valor, tipo); ++i) {
        QString texto;
        if (nombre != ValorUltimoTramo() && TextoDeValor(valor, tipo, texto))
            tramos.append({ nombre, texto });
    }
    return tramos;
}

bool Tarifas::LeeTramo(const QString &rutaDia, const QString &nombre, QString &texto)
{
    Clave dia(m_store);
    return dia.abre(Raiz(), rutaDia) && m_store.LeeTexto(dia, nombre, texto, QString());
}

QString Tarifas::NuevoNombreTramo(const QString &rutaDia)
{
    Clave dia(m_store);
    if (!dia.abre(Raiz(), rutaDia))
        return QString();
    QVariant valor;
    qint64 ultimo = 1;
    if (m_store.LeeValor(dia, ValorUltimoTramo(), valor, QVariant())) {
        bool ok = false;
        // Trimming is needed to read back the counter, which is written below with a leading
        // blank.
        const qint64 leido = valor.toString().trimmed().toLongLong(&ok);
        // Text that is not a number, a negative or one at the 32-bit limit is ignored and the
        // default of 1 stays. The 64-bit type keeps the addition below from overflowing.
        if (ok && leido >= 0 && leido < std::numeric_limits<qint32>::max())
            ultimo = leido;
    }

    // A name still in use (an `UltimoTramo` lost or set back by hand) is
    // skipped, so a new band never overwrites an existing one.
    int subclaves = 0;
    int valores = 0;
    m_store.InfoClave(dia, subclaves, valores);
    qint64 numero = ultimo + 1;
    QVariant existente;
    // Among one more consecutive numbers than the key has values, at least one must be free, so
    // the limit ends the search without missing it. Example: with UltimoTramo "1" and t1, t2, t3
    // present there are 4 values; 2 and 3 are taken, 4 is free, " 4" is stored and "t4" returned.
    for (int intento = 0; intento <= valores && numero < std::numeric_limits<qint32>::max(); ++intento) {
        if (!m_store.LeeValor(dia, u't' + QString::number(numero), existente, QVariant()))
            break;
        ++numero;
    }
    if (numero >= std::numeric_limits<qint32>::max())
        return QString();
    // Written in the general number form, with the blank of the sign.
    if (!m_store.GrabaTexto(dia, ValorUltimoTramo(), u' ' + QString::number(numero)))
        return QString();
    // The counter is stored before the name is given out, but the band itself is not: the caller
    // writes it with GrabaTramo(). A name that is never used just leaves a gap in the numbering.
    return u't' + QString::number(numero);
}

bool Tarifas::GrabaTramo(const QString &rutaDia, const QString &nombre, const QString &texto)
{
    // The key is opened, not created, so writing to a day type that does not exist fails and
    // leaves no stray key.
    Clave dia(m_store);
    return dia.abre(Raiz(), rutaDia) && m_store.GrabaTexto(dia, nombre, texto);
}

bool Tarifas::BorraTramo(const QString &rutaDia, const QString &nombre)
{
    Clave dia(m_store);
    return dia.abre(Raiz(), rutaDia) && m_store.BorraValor(dia, nombre);
}

// --- Day type of today and holidays -------------------------------------------------

int Tarifas::DiaTarifaHoy()
{
    // The clock is read once, so the index and the date it is remembered under belong to the same
    // day even around midnight.
    const QDate hoy = m_clock.now().date();
    if (hoy != m_fechaDiaHoy) {
        m_diaHoy = DiaTarifaDe(hoy);
        m_fechaDiaHoy = hoy;
    }
    return m_diaHoy;
}

int Tarifas::DiaTarifaDe(const QDate &fecha) const
{
    if (!fecha.isValid())
        return 0;
    // The holiday list goes before the weekday: a Wednesday on it gives 7 and is charged on the
    // DOM bands, otherwise 3 and LAV.
    return EsFestivo(NumeroDia(fecha)) ? 7 : fecha.dayOfWeek();
}

bool Tarifas::EsFestivo(qint32 dia) const
{
    const QList<qint32> &festivos = Festivos();
    // The binary search relies on the ascending order that ListaFestivos() gives the list.
    return std::binary_search(festivos.cbegin(), festivos.cend(), dia);
}

const QList<qint32> &Tarifas::Festivos() const
{
    // Read again only when the text changed, by this class or by anyone
    // else through the settings' door.
    if (m_config.DiasFestivos != m_textoFestivos) {
        m_festivos = ListaFestivos(m_config.DiasFestivos);
        // Text and list are renewed together. Before the first reading both are empty, which
        // already is the right answer for an empty record. The reference returned points at this
        // list, so its contents change when a later call finds a new text.
        m_textoFestivos = m_config.DiasFestivos;
    }
    return m_festivos;
}

void Tarifas::CambiaFestivo(qint32 dia)
{
    QList<qint32> lista = Festivos();
    // The same position serves both cases: the day found there is removed, or a new one goes in
    // where the order is kept. With 35431 and 35436 listed, 35433 goes between them, and a second
    // call takes it out again.
    const auto sitio = std::lower_bound(lista.begin(), lista.end(), dia);
    if (sitio != lista.end() && *sitio == dia)
        lista.erase(sitio);
    else if (dia != 0)
        lista.insert(sitio, dia);
    const QString texto = TextoFestivos(lista);
    // Only the record's text is changed; the list in memory is left alone, and Festivos() rebuilds
    // it when it next sees the new text.
    Cambia([&texto](Configuracion &c) { c.DiasFestivos = texto; });
}

void Tarifas::LeeFestivos(const QString &texto)
{
    // The text is parsed and written again before it is compared in Cambia(), so one that differs
    // only in order, blanks or duplicates from a record in normal form causes no change.
    const QString limpio = TextoFestivos(ListaFestivos(texto));
    Cambia([&limpio](Configuracion &c) { c.DiasFestivos = limpio; });
}

QString Tarifas::FestivosATexto() const
{
    return TextoFestivos(Festivos());
}
