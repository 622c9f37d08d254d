/*
 * Loads the program's settings from a key-value store into a Configuracion and writes them back.
 * Values travel as text: a reader object fetches each one or its default, converters parse it into
 * the member, and then positions, port and tax factor are corrected or derived. CargaAjustes
 * leaves the root key open in ClaveRaiz, and the saving functions work through that handle, so
 * they write nothing until a load has opened it. Reading and writing use the same value names,
 * field orders and number formats, so a change on one side needs the same change on the other.
 */
#include "shell/configuracion.h"

#include "platform/prompter.h"
#include "shell/textos.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using Key = KeyValueStore::Key;

// The default "Posicion" text in LeePantalla repeats these two sizes, so change them together.
constexpr qint32 AnchoMinimo = 4020;
constexpr qint32 AltoMinimo = 3300;

// UTF-8 matters here because a value name such as "AñadirIVA" holds a letter outside ASCII.
QString Nombre(const char *nombre)
{
    return QString::fromUtf8(nombre);
}

// Flags are stored as -1 or 0, but ConvierteMarca reads a "1" as true as well.
QString TextoMarca(bool valor)
{
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

/// A whole number in decimal text, blanks around it allowed.
bool LeeEntero(const QString &texto, qint64 &valor)
{
    bool ok = false;
    // Base 10 is fixed, so "010" reads as 10. Text beyond 64 bits fails like any other bad text
    // and leaves valor untouched.
    const qint64 v = texto.trimmed().toLongLong(&ok, 10);
    if (ok)
        valor = v;
    return ok;
}

/// Converts \a texto into \a destino when it is a whole number in T's
/// range; otherwise \a destino keeps what it held.
template <typename T>
void ConvierteEntero(const QString &texto, T &destino)
{
    // Parsing into 64 bits first lets the range test see numbers too large for T: "300" for a
    // quint8 is refused instead of wrapping to 44. T must fit inside qint64, because its limits
    // are compared in that type.
    qint64 v = 0;
    if (LeeEntero(texto, v) && v >= qint64(std::numeric_limits<T>::min())
        && v <= qint64(std::numeric_limits<T>::max()))
        destino = T(v);
}

/// Colours are 0x00BBGGRR; a negative 32-bit number is the same bits.
void ConvierteColor(const QString &texto, quint32 &destino)
{
    qint64 v = 0;
    // The range runs from the lowest signed to the highest unsigned 32-bit number, so both
    // spellings of a colour load: -16777216 becomes 0xFF000000, the same as 4278190080.
    if (LeeEntero(texto, v) && v >= std::numeric_limits<qint32>::min()
        && v <= qint64(std::numeric_limits<quint32>::max()))
        destino = quint32(v);
}

/// Any non-zero number is true.
void ConvierteMarca(const QString &texto, bool &destino)
{
    qint64 v = 0;
    // Text that is no number, such as "true", leaves the flag as it was; it does not become false.
    if (LeeEntero(texto, v))
        destino = v != 0;
}

/**
 * Reads the values of one settings key. A key that did not open (handle 0)
 * hands out every value's default, which is what a missing key loads as.
 * Numbers stored as 32-bit numbers read as their decimal text; a binary
 * value reads as the default.
 */
class Lector
{
public:
    // The reader only borrows the store and the key. Whoever opened the key closes it, after the
    // last read.
    Lector(KeyValueStore &store, Key clave) : m_store(store), m_clave(clave) {}

    QString Texto(const char *nombre, const QString &defecto)
    {
        if (m_clave == 0)
            return defecto;
        QVariant valor;
        // The default also goes to the store, yet the result is tested too: after a failed read
        // nothing is taken from valor.
        if (!m_store.LeeValor(m_clave, Nombre(nombre), valor, defecto))
            return defecto;
        // Text and the four whole-number types are accepted. A floating-point or boolean variant
        // falls through to the default like a binary one.
        switch (valor.typeId()) {
        case QMetaType::QString:
            return valor.toString();
        case QMetaType::UInt:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return valor.toString();
        default:
            return defecto;
        }
    }

    void Lee(const char *nombre, const QString &defecto, QString &destino)
    {
        destino = Texto(nombre, defecto);
    }
    // The default is turned into text and parsed back, so stored and default values take one path.
    // It covers a missing value only: stored text that does not parse leaves destino with its
    // earlier content, not with defecto.
    void Lee(const char *nombre, bool defecto, bool &destino)
    {
        ConvierteMarca(Texto(nombre, TextoMarca(defecto)), destino);
    }
    // T is deduced from both the default and the member, which is why callers write quint8(2) or
    // qint16(0); a plain 2 would not compile against a quint8 member.
    template <typename T>
    void Lee(const char *nombre, T defecto, T &destino)
    {
        ConvierteEntero(Texto(nombre, QString::number(defecto)), destino);
    }
    // Colours need their own reader, since the general one would refuse a negative number for a
    // quint32.
    void LeeColor(const char *nombre, quint32 defecto, quint32 &destino)
    {
        ConvierteColor(Texto(nombre, QString::number(defecto)), destino);
    }

private:
    KeyValueStore &m_store;
    Key m_clave;
};

/// Writes the values of one open settings key; a failed write is skipped.
class Escritor
{
public:
    Escritor(KeyValueStore &store, Key clave) : m_store(store), m_clave(clave) {}

    void Graba(const char *nombre, const QString &texto)
    {
        m_store.GrabaTexto(m_clave, Nombre(nombre), texto);
    }
    // Text must arrive as a QString. A bare string literal converts to bool before it converts to
    // QString, so it would land here and be stored as "-1".
    void Graba(const char *nombre, bool valor) { Graba(nombre, TextoMarca(valor)); }
    // Callers cast to qint64 because a quint8 or quint32 would be ambiguous between this overload
    // and the bool one.
    void Graba(const char *nombre, qint64 valor) { Graba(nombre, QString::number(valor)); }

private:
    KeyValueStore &m_store;
    Key m_clave;
};

/// Opens \a nombre below the root, hands it to \a trabajo and closes it.
/// A key that does not open is left alone: nothing is written to it.
template <typename F>
void ConClave(KeyValueStore &store, Key raiz, const char *nombre, F trabajo)
{
    Key clave = 0;
    // A root of 0 means that no load has opened the settings, and then saving does nothing.
    if (raiz == 0 || !store.AbreClave(raiz, Nombre(nombre), clave))
        return;
    // The key is closed as soon as trabajo returns, so trabajo must not keep the handle for later.
    trabajo(clave);
    store.CierraClave(clave);
}

/// Opens \a nombre for reading; 0 when it does not open.
Key AbreParaLeer(KeyValueStore &store, Key raiz, const char *nombre)
{
    // Unlike ConClave, a key that fails to open does not end the work: LeeClave goes on with 0 so
    // that the defaults are loaded.
    Key clave = 0;
    if (!store.AbreClave(raiz, Nombre(nombre), clave))
        return 0;
    return clave;
}

void Cierra(KeyValueStore &store, Key clave)
{
    if (clave != 0)
        store.CierraClave(clave);
}

/// Converts the fields of a "," or ";" joined text one by one; a missing or
/// bad field leaves its member as it was.
template <typename T>
void ConvierteCampos(const QString &texto, QChar separador, std::initializer_list<T *> campos)
{
    // Empty parts keep their place: "10,,4020" sets the first and third members and leaves the
    // second alone. Parts beyond the list of members are ignored.
    const QStringList partes = texto.split(separador);
    int i = 0;
    for (T *campo : campos) {
        if (i < partes.size())
            ConvierteEntero(partes.at(i), *campo);
        ++i;
    }
}

void LeeGeneral(Configuracion &c, Lector &l)
{
    l.Lee("Dir", DirPorDefecto(), c.Dir);
    l.Lee("Editor", EditorPorDefecto(), c.Editor);
    l.Lee("HelpDir", HelpDirPorDefecto(), c.HelpDir);
    l.Lee("LogsDir", LogsDirPorDefecto(), c.LogsDir);
    l.Lee("GuardarConfiguracionAlSalir", true, c.GuardarConfiguracionAlSalir);
    l.Lee("PuertoCOM", quint8(2), c.PuertoCOM);
    l.Lee("Modo", quint8(1), c.Modo);
    l.Lee("SonidoInicio", QString(), c.SonidoInicio);
    l.Lee("SonidoFin", QString(), c.SonidoFin);
    l.Lee("SonidoAvisoLeve", QString(), c.SonidoAvisoLeve);

    // flag ";" milliseconds ";" file; the file is the whole rest, so a path
    // that holds a ";" survives.
    const QString aviso = l.Texto("AvisarDespuesDe", QStringLiteral("0;60;"));
    // For "-1;60;/a;b.wav" p1 is 2 and p2 is 5, which gives the flag "-1", the number "60" and the
    // file "/a;b.wav". Without a first ";" the whole text is the flag.
    const qsizetype p1 = aviso.indexOf(u';');
    const qsizetype p2 = p1 < 0 ? -1 : aviso.indexOf(u';', p1 + 1);
    ConvierteMarca(aviso.left(p1 < 0 ? aviso.size() : p1), c.AvisoActivo);
    // A length of -1 makes mid() run to the end, so a text with a single ";" still yields its
    // milliseconds.
    if (p1 >= 0)
        ConvierteEntero(aviso.mid(p1 + 1, p2 < 0 ? -1 : p2 - p1 - 1), c.AvisoMs);
    if (p2 >= 0)
        c.AvisoSonido = aviso.mid(p2 + 1);

    l.Lee("ActLogsCadaPaso", false, c.ActLogsCadaPaso);
    l.Lee("MarcarPor", qint16(0), c.MarcarPor);
}

void LeeInicio(Configuracion &c, Lector &l)
{
    l.Lee("WinEstadoInicial", quint8(1), c.WinEstadoInicial);
    l.Lee("MostraTip", true, c.MostraTip);
}

/**
 * Keeps the main window at least 4020 by 3300 twips and inside the screen's
 * width, and the floating bar on the screen. The size is settled before the
 * edges are checked, so a window that grows to its minimum is still moved
 * in. Without a known screen size only the minimum size is applied.
 */
void CorrigePosiciones(Configuracion &c, const QSize &pantalla)
{
    c.Width = qMax(c.Width, AnchoMinimo);
    c.Height = qMax(c.Height, AltoMinimo);
    if (pantalla.isEmpty())
        return;
    // The sums are done in 64 bits, so extreme stored numbers cannot overflow when Left and Width
    // are added.
    const qint64 ancho = pantalla.width();
    const qint64 alto = pantalla.height();

    if (c.Left < 0 || c.Left > ancho)
        c.Left = 0;
    // On a screen 15360 twips wide, Left 12000 with Width 4020 would end at 16020, so Left becomes
    // 11340. A window wider than the screen starts at 0.
    if (qint64(c.Left) + c.Width > ancho)
        c.Left = qint32(qMax<qint64>(0, ancho - c.Width));
    // Height plays no part here: only the top edge is checked, so the window may reach below the
    // screen.
    if (c.Top < 0 || c.Top > alto)
        c.Top = 0;

    if (c.LeftBF < 0 || c.LeftBF > ancho)
        c.LeftBF = 0;
    if (c.TopBF < 0 || c.TopBF > alto)
        c.TopBF = 0;
}

void LeePantalla(Configuracion &c, Lector &l)
{
    l.Lee("AlConectar", quint8(0), c.AlConectar);
    // The order Left, Top, Width, Height must match the one GrabaConfiguracion joins. A short text
    // such as "100,200" sets the corner and leaves the size as it was.
    ConvierteCampos<qint32>(l.Texto("Posicion", QStringLiteral("0,0,4020,3300")), u',',
                            {&c.Left, &c.Top, &c.Width, &c.Height});
    ConvierteCampos<qint32>(l.Texto("PosicionBF", QStringLiteral("0,0")), u',',
                            {&c.LeftBF, &c.TopBF});
    l.Lee("SiempreVisible", false, c.SiempreVisible);
    l.Lee("SiempreVisibleBarraFlotante", false, c.SiempreVisibleBarraFlotante);
    l.Lee("VerBarraEstado", true, c.VerBarraEstado);
    l.Lee("VerBarraHerramientas", false, c.VerBarraHerramientas);
    l.Lee("VerConexiones", false, c.VerConexiones);
    l.Lee("VerInformacionAlMinimizar", false, c.VerInformacionAlMinimizar);
    l.Lee("CustomColors", QString(), c.CustomColors);
    l.Lee("ColoresRelojSegunTarifa", true, c.ColoresRelojSegunTarifa);
    l.LeeColor("BackColorReloj", 0, c.BackColorReloj);
    // 65280 is 0x0000FF00, pure green in this byte order.
    l.LeeColor("ForeColorReloj", 65280, c.ForeColorReloj);
    l.Lee("BarraFlotanteAlMinimizar", false, c.BarraFlotanteAlMinimizar);
    l.Lee("MuestraConexion", false, c.MuestraConexion);
    l.Lee("MuestraTarifa", false, c.MuestraTarifa);
    l.Lee("MuestraSigPaso", false, c.MuestraSigPaso);
    l.Lee("MuestraPasos", false, c.MuestraPasos);
    l.Lee("MuestraCoste", false, c.MuestraCoste);
    l.Lee("MuestraTiempo", false, c.MuestraTiempo);
    l.Lee("OcultaConectado", false, c.OcultaConectado);
    l.Lee("ListView", qint16(0), c.ListView);
}

void LeeTarifas(Configuracion &c, Lector &l)
{
    l.Lee("DiasFestivos", QString(), c.DiasFestivos);
    // An empty holiday list is stored as one blank.
    if (c.DiasFestivos.trimmed().isEmpty())
        c.DiasFestivos.clear();
    // Unlike the whole numbers, a rate or price that cannot be read is set to its default
    // explicitly, because LeeRealAlmacenado leaves the member untouched on failure.
    if (!LeeRealAlmacenado(l.Texto("IVA", QStringLiteral("16")), c.IVA))
        c.IVA = 16.0f;
    if (!LeeRealAlmacenado(l.Texto("PrecioPaso", QStringLiteral("5.7")), c.PrecioPaso))
        c.PrecioPaso = 5.7f;
    l.Lee("AñadirIVA", true, c.AñadirIVA);
    l.Lee("TiempoNegociacion", qint16(15), c.TiempoNegociacion);
    l.Lee("ConTiempoDescartar", true, c.ConTiempoDescartar);
    l.Lee("TiempoDescartar", qint16(25), c.TiempoDescartar);
}

/// Reads one key with \a lee; a key that does not open loads its defaults.
template <typename F>
void LeeClave(Configuracion &c, KeyValueStore &store, const char *nombre, F lee)
{
    const Key clave = AbreParaLeer(store, c.ClaveRaiz, nombre);
    Lector lector(store, clave);
    lee(c, lector);
    Cierra(store, clave);
}

QChar SeparadorDe(const Configuracion &c)
{
    // The separator kept at load time comes first; the current QLocale serves only when there is
    // none.
    if (!c.Locale.SeparadorDecimal.isNull())
        return c.Locale.SeparadorDecimal;
    const QString punto = QLocale().decimalPoint();
    return punto.isEmpty() ? QChar(u'.') : punto.at(0);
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
    return CarpetaSistema() + QStringLiteral("help/");
}

QString LogsDirPorDefecto()
{
    QString datos = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative values are to be ignored, as for every XDG folder.
    if (datos.isEmpty() || QDir::isRelativePath(datos))
        datos = QDir::homePath() + QStringLiteral("/.local/share");
    return BarraFinal(datos) + QStringLiteral("Arvenor/Telvora/Logs/");
}

QString EditorPorDefecto()
{
    return QStringLiteral("xdg-open");
}

// With IVA 16 the factor is 1.16, and with the tax off it is 1, so a price can be multiplied by it
// without a test. Call this again after changing IVA or AñadirIVA.
void CalculaFactorIVA(Configuracion &c)
{
    c.FactorIVA = c.AñadirIVA ? c.IVA / 100.0f + 1.0f : 1.0f;
}

// Reads the longest number at the start of the text and ignores what follows: "5,7" gives 5.7 and
// "16 %" gives 16. valor is written only on success.
bool LeeRealAlmacenado(const QString &texto, float &valor)
{
    // Either decimal sign is accepted, but grouping is not understood: "1.234,5" becomes "1.234.5"
    // and is read as 1.234.
    const QString t = QString(texto).replace(u',', u'.');
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t.at(i) == u' ' || t.at(i) == u'\t'))
        ++i;
    const qsizetype inicio = i;
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    // Digits on both sides of the point are counted together, so ".5" is a number while a lone "."
    // or "-" is not.
    qsizetype cifras = 0;
    // isDigit() also accepts digits of other scripts, hence the extra ASCII test.
    while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        ++i;
        ++cifras;
    }
    if (i < n && t.at(i) == u'.') {
        ++i;
        while (i < n && t.at(i).unicode() < 128 && t.at(i).isDigit()) {
            ++i;
            ++cifras;
        }
    }
    if (cifras == 0)
        return false;
    // An exponent counts only when digits follow it ("5e" reads as 5).
    if (i < n && (t.at(i) == u'e' || t.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t.at(j) == u'+' || t.at(j) == u'-'))
            ++j;
        const qsizetype inicioExp = j;
        while (j < n && t.at(j).unicode() < 128 && t.at(j).isDigit())
            ++j;
        if (j > inicioExp)
            i = j;
    }
    bool ok = false;
    const double d = t.mid(inicio, i - inicio).toDouble(&ok);
    // The limit is checked before narrowing: 1e39 is finite as a double but does not fit a float.
    if (!ok || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    valor = float(d);
    return true;
}

// The text uses the user's separator, and LeeRealAlmacenado takes both "5.7" and "5,7" back, so a
// later change of locale does not spoil stored values.
QString TextoRealAlmacenado(float valor, QChar separadorDecimal)
{
    // Shortest fixed-point text that reads back as the same float: 5.7f
    // gives "5.7", not "5.69999981".
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
    // to_chars writes no closing zero, so the length is taken from the pointer it returns.
    QString texto = r.ec == std::errc() ? QString::fromLatin1(buffer, r.ptr - buffer)
                                        : QString::number(double(valor), 'g', 9);
    return texto.replace(u'.', separadorDecimal);
}

// Only a root key that does not open is fatal; a missing key below it just loads its defaults. On
// success the root stays open in ClaveRaiz for later saving, and nothing here closes it.
bool CargaAjustes(Configuracion &c, KeyValueStore &store, Prompter &prompter,
                  const QSize &pantallaTwips)
{
    // Cleared first, so that after a failed load the saving functions find no key and write
    // nothing.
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

    LeeClave(c, store, "General", LeeGeneral);
    // A port outside 1 to 4 loads as 2, the same as a missing one.
    if (c.PuertoCOM < 1 || c.PuertoCOM > 4)
        c.PuertoCOM = 2;
    LeeClave(c, store, "Inicio", LeeInicio);
    LeeClave(c, store, "Pantalla", LeePantalla);
    // Corrects in place what "Pantalla" has just loaded, so it has to follow that read.
    CorrigePosiciones(c, pantallaTwips);
    LeeClave(c, store, "Tarifas", LeeTarifas);
    // Needs the rate and the flag that "Tarifas" has just loaded.
    CalculaFactorIVA(c);
    return true;
}

// After the settings, runs the steps of resto in this fixed order; each may be left empty. Only
// ConexionDeUsuario can stop the load, in which case the help step is not run and ClaveRaiz stays
// open.
bool CargaConfiguracion(Configuracion &c, KeyValueStore &store, Prompter &prompter,
                        const QSize &pantallaTwips, const PasosFinalesCarga &resto)
{
    if (!CargaAjustes(c, store, prompter, pantallaTwips))
        return false;
    if (resto.TarifasYTotales)
        resto.TarifasYTotales();
    if (resto.ConexionDeUsuario && !resto.ConexionDeUsuario())
        return false;
    if (resto.FicheroAyuda)
        resto.FicheroAyuda();
    return true;
}

// Each key is opened, written and closed on its own, so one that does not open does not keep the
// others from being saved.
void GrabaConfiguracion(const Configuracion &c, KeyValueStore &store,
                        const GanchosGrabacion &ganchos)
{
    ConClave(store, c.ClaveRaiz, "General", [&](Key k) {
        Escritor e(store, k);
        e.Graba("Dir", c.Dir);
        e.Graba("Editor", c.Editor);
        e.Graba("HelpDir", c.HelpDir);
        e.Graba("LogsDir", c.LogsDir);
        e.Graba("GuardarConfiguracionAlSalir", c.GuardarConfiguracionAlSalir);
        e.Graba("PuertoCOM", qint64(c.PuertoCOM));
        e.Graba("Modo", qint64(c.Modo));
        e.Graba("SonidoInicio", c.SonidoInicio);
        e.Graba("SonidoFin", c.SonidoFin);
        e.Graba("SonidoAvisoLeve", c.SonidoAvisoLeve);
        e.Graba("ActLogsCadaPaso", c.ActLogsCadaPaso);
        e.Graba("MarcarPor", qint64(c.MarcarPor));
        // An active notice of 60 ms without a sound is stored as "-1;60;". The file must stay
        // last, because the reader takes everything after the second ";" as its path.
        e.Graba("AvisarDespuesDe", TextoMarca(c.AvisoActivo) + u';'
                                       + QString::number(c.AvisoMs) + u';' + c.AvisoSonido);
    });

    ConClave(store, c.ClaveRaiz, "Inicio", [&](Key k) {
        Escritor e(store, k);
        e.Graba("WinEstadoInicial", qint64(c.WinEstadoInicial));
        e.Graba("MostraTip", c.MostraTip);
    });

    ConClave(store, c.ClaveRaiz, "Pantalla", [&](Key k) {
        Escritor e(store, k);
        e.Graba("AlConectar", qint64(c.AlConectar));
        e.Graba("Posicion", QStringList{QString::number(c.Left), QString::number(c.Top),
                                        QString::number(c.Width), QString::number(c.Height)}
                                .join(u','));
        e.Graba("PosicionBF", QString::number(c.LeftBF) + u',' + QString::number(c.TopBF));
        e.Graba("SiempreVisible", c.SiempreVisible);
        e.Graba("SiempreVisibleBarraFlotante", c.SiempreVisibleBarraFlotante);
        e.Graba("VerBarraEstado", c.VerBarraEstado);
        e.Graba("VerBarraHerramientas", c.VerBarraHerramientas);
        e.Graba("VerConexiones", c.VerConexiones);
        e.Graba("VerInformacionAlMinimizar", c.VerInformacionAlMinimizar);
        e.Graba("CustomColors", c.CustomColors);
        e.Graba("ColoresRelojSegunTarifa", c.ColoresRelojSegunTarifa);
        e.Graba("BackColorReloj", qint64(c.BackColorReloj));
        e.Graba("ForeColorReloj", qint64(c.ForeColorReloj));
        e.Graba("BarraFlotanteAlMinimizar", c.BarraFlotanteAlMinimizar);
        e.Graba("MuestraConexion", c.MuestraConexion);
        e.Graba("MuestraTarifa", c.MuestraTarifa);
        e.Graba("MuestraSigPaso", c.MuestraSigPaso);
        e.Graba("MuestraPasos", c.MuestraPasos);
        e.Graba("MuestraCoste", c.MuestraCoste);
        e.Graba("MuestraTiempo", c.MuestraTiempo);
        e.Graba("OcultaConectado", c.OcultaConectado);
        e.Graba("ListView", qint64(c.ListView));
    });

    ConClave(store, c.ClaveRaiz, "Tarifas", [&](Key k) {
        // The hook gets the open key before the values below are written, and must not close it:
        // ConClave does that.
        if (ganchos.DatosTarifas)
            ganchos.DatosTarifas(k);
        const QChar separador = SeparadorDe(c);
        Escritor e(store, k);
        e.Graba("DiasFestivos", c.DiasFestivos.isEmpty() ? QStringLiteral(" ") : c.DiasFestivos);
        e.Graba("IVA", TextoRealAlmacenado(c.IVA, separador));
        e.Graba("PrecioPaso", TextoRealAlmacenado(c.PrecioPaso, separador));
        e.Graba("AñadirIVA", c.AñadirIVA);
        e.Graba("TiempoNegociacion", qint64(c.TiempoNegociacion));
        e.Graba("TiempoDescartar", qint64(c.TiempoDescartar));
        e.Graba("ConTiempoDescartar", c.ConTiempoDescartar);
    });

    // Tested before the key is opened, since ConClave would otherwise call an empty hook.
    if (ganchos.ConexionUltima)
        ConClave(store, c.ClaveRaiz, "Conexiones", ganchos.ConexionUltima);
}

// Stores false whatever c holds, so the choice not to save is remembered although the other
// settings are not written. c only supplies the root key.
void GrabaSoloNoGuardar(const Configuracion &c, KeyValueStore &store)
{
    ConClave(store, c.ClaveRaiz, "General", [&](Key k) {
        Escritor(store, k).Graba("GuardarConfiguracionAlSalir", false);
    });
}
