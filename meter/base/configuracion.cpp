#include "base/configuracion.h"

#include "platform/carpetasxdg.h"
#include "platform/prompter.h"
#include "base/textos.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>
#include <variant>

namespace {

using Key = KeyValueStore::Key;

constexpr qint32 AnchoMinimo = 4020;
constexpr qint32 AltoMinimo = 3300;

// --- Conversions between a setting and its stored text ----------------------
// Each Convierte leaves its destination as it was when the text does not
// convert, so one bad value never costs the others.

/// A whole number in decimal text, blanks around it allowed.
bool LeeEntero(const QString &texto, qint64 &valor)
{
    return LeeEntero(texto, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), valor);
}

template <typename T> void Convierte(const QString &texto, T &destino)
{
    qint64 v = 0;
    if (LeeEntero(texto, v) && v >= qint64(std::numeric_limits<T>::min())
        && v <= qint64(std::numeric_limits<T>::max()))
        destino = T(v);
}

/// Colours are 0x00BBGGRR; a negative 32-bit number is the same bits.
void Convierte(const QString &texto, quint32 &destino)
{
    qint64 v = 0;
    if (LeeEntero(texto, v) && v >= std::numeric_limits<qint32>::min()
        && v <= qint64(std::numeric_limits<quint32>::max()))
        destino = quint32(v);
}

/// Any non-zero number is true.
void Convierte(const QString &texto, bool &destino)
{
    qint64 v = 0;
    if (LeeEntero(texto, v))
        destino = v != 0;
}

void Convierte(const QString &texto, QString &destino)
{
    destino = texto;
}

QString Texto(bool valor)
{
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

template <typename T> QString Texto(T valor)
{
    return QString::number(valor);
}

QString Texto(const QString &valor)
{
    return valor;
}

/// Converts the fields of a joined text one by one; a missing or bad field
/// leaves its member as it was.
void ConvierteCampos(const QString &texto, QChar separador, std::initializer_list<qint32 *> campos)
{
    const QStringList partes = texto.split(separador);
    qsizetype i = 0;
    for (qint32 *campo : campos) {
        if (i < partes.size())
            Convierte(partes.at(i), *campo);
        ++i;
    }
}

QChar SeparadorDe(const Configuracion &c)
{
    if (!c.Locale.SeparadorDecimal.isNull())
        return c.Locale.SeparadorDecimal;
    const QString punto = QLocale().decimalPoint();
    return punto.isEmpty() ? QChar(u'.') : punto.at(0);
}

/// The record as a store without any settings loads it.
Configuracion PorDefecto()
{
    Configuracion c;
    c.Dir = DirPorDefecto();
    c.Editor = EditorPorDefecto();
    c.HelpDir = HelpDirPorDefecto();
    c.LogsDir = LogsDirPorDefecto();
    return c;
}

// --- Values made of several settings -----------------------------------------

QString TextoAviso(const Configuracion &c)
{
    return Texto(c.AvisoActivo) + u';' + Texto(c.AvisoMs) + u';' + c.AvisoSonido;
}

/// flag ";" milliseconds ";" file; the file is the whole rest, so a path
/// that holds a ";" survives.
void LeeAviso(Configuracion &c, const QString &texto)
{
    const qsizetype p1 = texto.indexOf(u';');
    const qsizetype p2 = p1 < 0 ? -1 : texto.indexOf(u';', p1 + 1);
    Convierte(p1 < 0 ? texto : texto.left(p1), c.AvisoActivo);
    if (p1 >= 0)
        Convierte(texto.mid(p1 + 1, p2 < 0 ? -1 : p2 - p1 - 1), c.AvisoMs);
    if (p2 >= 0)
        c.AvisoSonido = texto.mid(p2 + 1);
}

QString TextoPosicion(const Configuracion &c)
{
    return QStringList { Texto(c.Left), Texto(c.Top), Texto(c.Width), Texto(c.Height) }.join(u',');
}

void LeePosicion(Configuracion &c, const QString &texto)
{
    ConvierteCampos(texto, u',', { &c.Left, &c.Top, &c.Width, &c.Height });
}

QString TextoPosicionBF(const Configuracion &c)
{
    return Texto(c.LeftBF) + u',' + Texto(c.TopBF);
}

void LeePosicionBF(Configuracion &c, const QString &texto)
{
    ConvierteCampos(texto, u',', { &c.LeftBF, &c.TopBF });
}

/// An empty holiday list is stored as one blank, and read back as empty.
QString TextoDiasFestivos(const Configuracion &c)
{
    return c.DiasFestivos.isEmpty() ? QStringLiteral(" ") : c.DiasFestivos;
}

void LeeDiasFestivos(Configuracion &c, const QString &texto)
{
    c.DiasFestivos = texto.trimmed().isEmpty() ? QString() : texto;
}

QString TextoIVA(const Configuracion &c)
{
    return TextoRealAlmacenado(c.IVA, SeparadorDe(c));
}

/// Unlike the other settings, a tax or step price that does not read falls
/// back to its default.
void LeeIVA(Configuracion &c, const QString &texto)
{
    if (!LeeRealAlmacenado(texto, c.IVA))
        c.IVA = Configuracion().IVA;
}

QString TextoPrecioPaso(const Configuracion &c)
{
    return TextoRealAlmacenado(c.PrecioPaso, SeparadorDe(c));
}

void LeePrecioPaso(Configuracion &c, const QString &texto)
{
    if (!LeeRealAlmacenado(texto, c.PrecioPaso))
        c.PrecioPaso = Configuracion().PrecioPaso;
}

// --- The stored values, key by key ------------------------------------------

struct Compuesto {
    QString (*texto)(const Configuracion &);
    void (*lee)(Configuracion &, const QString &);
};

using Destino = std::variant<QString Configuracion::*, bool Configuracion::*, quint8 Configuracion::*,
    qint16 Configuracion::*, quint32 Configuracion::*, Compuesto>;

/// One stored value: its name and the setting it holds.
struct Ajuste {
    const char *nombre;
    Destino destino;
};

QString TextoDe(const Configuracion &c, const Destino &d)
{
    return std::visit(
        [&c](const auto &m) -> QString {
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, Compuesto>)
                return m.texto(c);
            else
                return Texto(c.*m);
        },
        d);
}

void LeeEn(Configuracion &c, const Destino &d, const QString &texto)
{
    std::visit(
        [&c, &texto](const auto &m) {
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, Compuesto>)
                m.lee(c, texto);
            else
                Convierte(texto, c.*m);
        },
        d);
}

// Each list is in the order the values are written.
using C = Configuracion;

const Ajuste General[] = {
    { "Dir", &C::Dir },
    { "Editor", &C::Editor },
    { "HelpDir", &C::HelpDir },
    { "LogsDir", &C::LogsDir },
    { "GuardarConfiguracionAlSalir", &C::GuardarConfiguracionAlSalir },
    { "PuertoCOM", &C::PuertoCOM },
    { "Modo", &C::Modo },
    { "SonidoInicio", &C::SonidoInicio },
    { "SonidoFin", &C::SonidoFin },
    { "SonidoAvisoLeve", &C::SonidoAvisoLeve },
    { "ActLogsCadaPaso", &C::ActLogsCadaPaso },
    { "MarcarPor", &C::MarcarPor },
    { "AvisarDespuesDe", Compuesto { TextoAviso, LeeAviso } },
};

const Ajuste Inicio[] = {
    { "WinEstadoInicial", &C::WinEstadoInicial },
    { "MostraTip", &C::MostraTip },
};

const Ajuste Pantalla[] = {
    { "AlConectar", &C::AlConectar },
    { "Posicion", Compuesto { TextoPosicion, LeePosicion } },
    { "PosicionBF", Compuesto { TextoPosicionBF, LeePosicionBF } },
    { "SiempreVisible", &C::SiempreVisible },
    { "SiempreVisibleBarraFlotante", &C::SiempreVisibleBarraFlotante },
    { "VerBarraEstado", &C::VerBarraEstado },
    { "VerBarraHerramientas", &C::VerBarraHerramientas },
    { "VerConexiones", &C::VerConexiones },
    { "VerInformacionAlMinimizar", &C::VerInformacionAlMinimizar },
    { "CustomColors", &C::CustomColors },
    { "ColoresRelojSegunTarifa", &C::ColoresRelojSegunTarifa },
    { "BackColorReloj", &C::BackColorReloj },
    { "ForeColorReloj", &C::ForeColorReloj },
    { "BarraFlotanteAlMinimizar", &C::BarraFlotanteAlMinimizar },
    { "MuestraConexion", &C::MuestraConexion },
    { "MuestraTarifa", &C::MuestraTarifa },
    { "MuestraSigPaso", &C::MuestraSigPaso },
    { "MuestraPasos", &C::MuestraPasos },
    { "MuestraCoste", &C::MuestraCoste },
    { "MuestraTiempo", &C::MuestraTiempo },
    { "OcultaConectado", &C::OcultaConectado },
    { "ListView", &C::ListView },
};

const Ajuste Tarifas[] = {
    { "DiasFestivos", Compuesto { TextoDiasFestivos, LeeDiasFestivos } },
    { "IVA", Compuesto { TextoIVA, LeeIVA } },
    { "PrecioPaso", Compuesto { TextoPrecioPaso, LeePrecioPaso } },
    { "AñadirIVA", &C::AñadirIVA },
    { "TiempoNegociacion", &C::TiempoNegociacion },
    { "TiempoDescartar", &C::TiempoDescartar },
    { "ConTiempoDescartar", &C::ConTiempoDescartar },
};

// --- Reading and writing one key --------------------------------------------

/**
 * The stored text of a value; \a defecto when the value is missing or
 * binary. A 32-bit number reads as its decimal text.
 */
QString LeeTextoValor(KeyValueStore &store, Key clave, const QString &nombre, const QString &defecto)
{
    QVariant valor;
    if (!store.LeeValor(clave, nombre, valor, defecto))
        return defecto;
    switch (valor.typeId()) {
    case QMetaType::QString:
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valor.toString();
    default:
        return defecto;
    }
}

/// Loads the values of key \a nombre. A key that does not open loads every
/// value's default.
void LeeClave(Configuracion &c, KeyValueStore &store, const char *nombre, std::span<const Ajuste> ajustes,
    const Configuracion &defectos)
{
    Key clave = 0;
    if (!store.AbreClave(c.ClaveRaiz, QString::fromUtf8(nombre), clave))
        clave = 0;
    for (const Ajuste &a : ajustes) {
        const QString defecto = TextoDe(defectos, a.destino);
        const QString texto
            = clave == 0 ? defecto : LeeTextoValor(store, clave, QString::fromUtf8(a.nombre), defecto);
        LeeEn(c, a.destino, texto);
    }
    if (clave != 0)
        store.CierraClave(clave);
}

/// Opens key \a nombre below the root, hands it to \a trabajo and closes it.
/// A key that does not open is left alone: nothing is written to it. The
/// work's answer: whether its writes were taken.
template <typename F> bool ConClave(KeyValueStore &store, Key raiz, const char *nombre, F trabajo)
{
    Key clave = 0;
    if (raiz == 0 || !store.AbreClave(raiz, QString::fromUtf8(nombre), clave))
        return true;
    const bool ok = trabajo(clave);
    store.CierraClave(clave);
    return ok;
}

/// Writes \a ajustes into an open key; a failed write does not stop the others.
bool GrabaAjustes(const Configuracion &c, KeyValueStore &store, Key clave, std::span<const Ajuste> ajustes)
{
    bool ok = true;
    for (const Ajuste &a : ajustes)
        ok = store.GrabaTexto(clave, QString::fromUtf8(a.nombre), TextoDe(c, a.destino)) && ok;
    return ok;
}

/**
 * Keeps the main window at least 4020 by 3300 twips and inside the screen's
 * width and height, and the floating bar on the screen. The size is settled before the
 * edges are checked, so a window that grows to its minimum is still moved
 * in. Without a known screen size only the minimum size is applied.
 */
void CorrigePosiciones(Configuracion &c, const QSize &pantalla)
{
    c.Width = qMax(c.Width, AnchoMinimo);
    c.Height = qMax(c.Height, AltoMinimo);
    if (pantalla.isEmpty())
        return;
    const qint64 ancho = pantalla.width();
    const qint64 alto = pantalla.height();

    if (c.Left < 0 || c.Left > ancho)
        c.Left = 0;
    if (qint64(c.Left) + c.Width > ancho)
        c.Left = qint32(qMax<qint64>(0, ancho - c.Width));
    if (c.Top < 0 || c.Top > alto)
        c.Top = 0;
    if (qint64(c.Top) + c.Height > alto)
        c.Top = qint32(qMax<qint64>(0, alto - c.Height));

    if (c.LeftBF < 0 || c.LeftBF > ancho)
        c.LeftBF = 0;
    if (c.TopBF < 0 || c.TopBF > alto)
        c.TopBF = 0;
}

} // namespace

QString RutaClaveRaiz()
{
    return QStringLiteral("Software\\Arvenor\\Telvora\\2.0");
}

QString DirPorDefecto()
{
    return CarpetaSistema();
}

QString HelpDirPorDefecto()
{
    const QString programa = CarpetaSistema();
    if (programa.isEmpty())
        return QStringLiteral("help/");
    // Run from a build tree (its CMakeCache.txt lies in a folder above the
    // executable): the help the build made in that tree's help/ folder.
    for (QDir d(programa);;) {
        if (d.exists(QStringLiteral("CMakeCache.txt")))
            return BarraFinal(d.filePath(QStringLiteral("help")));
        if (!d.cdUp())
            break;
    }
    // Installed: the data folder that lies beside the executable's folder.
    return BarraFinal(QDir::cleanPath(programa + QStringLiteral(TELVORA_AYUDA_INSTALADA)));
}

QString LogsDirPorDefecto()
{
    return BarraFinal(CarpetaXdg("XDG_DATA_HOME", QStringLiteral(".local/share"))) + QStringLiteral("Arvenor/Telvora/Logs/");
}

QString EditorPorDefecto()
{
    return QStringLiteral("xdg-open");
}

void CalculaFactorIVA(Configuracion &c)
{
    c.FactorIVA = c.AñadirIVA ? c.IVA / 100.0f + 1.0f : 1.0f;
}

CambioConfiguracion CambioDirecto(Configuracion &config)
{
    return [&config](const std::function<void(Configuracion &)> &cambio) { cambio(config); };
}

bool LeeRealAlmacenado(const QString &texto, float &valor)
{
    const QString t = QString(texto).replace(u',', u'.');
    const qsizetype n = t.size();
    auto cifra = [&t, n](qsizetype i) { return i < n && t.at(i) >= u'0' && t.at(i) <= u'9'; };

    qsizetype i = 0;
    while (i < n && (t.at(i) == u' ' || t.at(i) == u'\t'))
        ++i;
    const qsizetype inicio = i;
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    qsizetype cifras = 0;
    for (; cifra(i); ++i)
        ++cifras;
    if (i < n && t.at(i) == u'.')
        for (++i; cifra(i); ++i)
            ++cifras;
    if (cifras == 0)
        return false;
    // An exponent counts only when digits follow it ("5e" reads as 5).
    if (i < n && (t.at(i) == u'e' || t.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t.at(j) == u'+' || t.at(j) == u'-'))
            ++j;
        if (cifra(j)) {
            while (cifra(j))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double d = t.mid(inicio, i - inicio).toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    valor = float(d);
    return true;
}

QString TextoRealAlmacenado(float valor, QChar separadorDecimal)
{
    // A float's general text: seven significant digits in fixed point, with
    // no trailing zeros. 5.7f gives "5.7" and a sum of 25 steps of 0.55f
    // gives "13.75", not its last binary digits ("13.750003").
    const double d = double(valor);
    if (!std::isfinite(d))
        return QString::number(d);
    const int enteras = d == 0 ? 1 : int(std::floor(std::log10(std::fabs(d)))) + 1;
    const double escala = std::pow(10.0, 7 - enteras);
    const double redondo = std::round(d * escala) / escala;
    QString texto = QString::number(redondo, 'f', std::max(0, 7 - enteras));
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto.replace(u'.', separadorDecimal);
}

bool CargaAjustes(Configuracion &c, KeyValueStore &store, Prompter &prompter, const QSize &pantallaTwips)
{
    c.ClaveRaiz = 0;
    Key raiz = 0;
    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), raiz)) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5002);
        m.titulo = QStringLiteral("Telvora");
        m.botones = Prompter::BotonesOk;
        m.icono = Prompter::IconoCritico;
        prompter.Pregunta(m);
        return false;
    }
    c.ClaveRaiz = raiz;
    c.Locale = SondeaLocale();

    const Configuracion defectos = PorDefecto();
    LeeClave(c, store, "General", General, defectos);
    if (c.PuertoCOM < 1 || c.PuertoCOM > 4)
        c.PuertoCOM = 2;
    LeeClave(c, store, "Inicio", Inicio, defectos);
    LeeClave(c, store, "Pantalla", Pantalla, defectos);
    CorrigePosiciones(c, pantallaTwips);
    LeeClave(c, store, "Tarifas", Tarifas, defectos);
    CalculaFactorIVA(c);
    return true;
}

bool GrabaConfiguracion(const Configuracion &c, KeyValueStore &store, const GanchosGrabacion &ganchos)
{
    bool ok = ConClave(store, c.ClaveRaiz, "General", [&](Key k) { return GrabaAjustes(c, store, k, General); });
    ok = ConClave(store, c.ClaveRaiz, "Inicio", [&](Key k) { return GrabaAjustes(c, store, k, Inicio); }) && ok;
    ok = ConClave(store, c.ClaveRaiz, "Pantalla", [&](Key k) { return GrabaAjustes(c, store, k, Pantalla); }) && ok;
    ok = ConClave(store, c.ClaveRaiz, "Tarifas", [&](Key k) {
        const bool datos = !ganchos.DatosTarifas || ganchos.DatosTarifas(k);
        return GrabaAjustes(c, store, k, Tarifas) && datos;
    }) && ok;
    if (ganchos.ConexionUltima)
        ok = ConClave(store, c.ClaveRaiz, "Conexiones", ganchos.ConexionUltima) && ok;
    return ok;
}

bool GrabaSoloNoGuardar(const Configuracion &c, KeyValueStore &store)
{
    return ConClave(store, c.ClaveRaiz, "General",
        [&](Key k) { return store.GrabaTexto(k, QStringLiteral("GuardarConfiguracionAlSalir"), Texto(false)); });
}
