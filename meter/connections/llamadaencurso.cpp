/*
 * Keeps the state of one running call as string values under a single key of the store, so that it
 * can be written, removed and read back. GrabaLlamadaEnCurso and LeeLlamadaEnCurso are tied
 * together by the value names and formats, so a change to one must be matched in the other.
 * Reading goes through Lector, which keeps the first error while the remaining fields are still
 * read; the result is then taken whole or refused whole.
 */
#include "connections/llamadaencurso.h"

#include "base/conexion.h"

#include <limits>

using Key = KeyValueStore::Key;

namespace {

const QString ClaveLlamada = QStringLiteral("LlamadaEnCurso");
const QString FormatoMomento = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QString TextoFlag(bool b)
{
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}

/// The values of the open key, read one by one; the first that is missing
/// or does not read is named in Error.
class Lector
{
public:
    // Keeps a reference to the store and neither opens nor closes the key, so it must be used
    // while the caller has the key open.
    Lector(KeyValueStore &store, Key clave)
        : m_store(store)
        , m_clave(clave)
    {
    }

    QString Error;

    QString Texto(const char *nombre, bool obligatorio = true)
    {
        QString texto;
        if (!m_store.LeeTexto(m_clave, QString::fromUtf8(nombre), texto, QString()) && obligatorio)
            Falla(nombre, QStringLiteral("falta"));
        return texto;
    }
    qint64 Entero(const char *nombre, qint64 minimo, qint64 maximo, bool obligatorio = true)
    {
        const QString texto = Texto(nombre, obligatorio);
        // An optional value that reads as empty counts as 0; one that holds text must still be a
        // number in range.
        if (texto.isEmpty() && !obligatorio)
            return 0;
        bool ok = false;
        const qint64 n = texto.trimmed().toLongLong(&ok);
        // A missing obligatory number also ends here, but Falla keeps the first report, so the
        // error remains the one that says «falta».
        if (!ok || n < minimo || n > maximo) {
            Falla(nombre, texto);
            return 0;
        }
        return n;
    }
    QDateTime Momento(const char *nombre)
    {
        const QString texto = Texto(nombre);
        const QDateTime m = QDateTime::fromString(texto, FormatoMomento);
        if (!m.isValid())
            Falla(nombre, texto);
        return m;
    }

private:
    void Falla(const char *nombre, const QString &texto)
    {
        if (Error.isEmpty())
            Error = QStringLiteral("%1 = «%2»").arg(QString::fromUtf8(nombre), texto);
    }

    KeyValueStore &m_store;
    Key m_clave;
};

} // namespace

bool GrabaLlamadaEnCurso(KeyValueStore &store, Key raiz, const LlamadaEnCurso &l)
{
    Key clave = 0;
    if (raiz == 0 || !store.CreaClave(raiz, ClaveLlamada, clave))
        return false;
    bool ok = true;
    const auto graba = [&](const char *nombre, const QString &texto) {
        // The write stands before && so that one failure does not stop the later values from being
        // written.
        ok = store.GrabaTexto(clave, QString::fromUtf8(nombre), texto) && ok;
    };
    graba("Conexion", l.Conexion);
    graba("Inicio", l.Inicio.toString(FormatoMomento));
    graba("Fin", l.Fin.toString(FormatoMomento));
    graba("Pasos", QString::number(l.Pasos));
    graba("Reloj", QString::number(l.RelojMs));
    graba("Modo", QString::number(l.Modo));
    graba("Negociacion", QString::number(l.Negociacion));
    graba("Enlace", l.Enlace);
    graba("Handle", QString::number(quint64(l.Handle)));
    graba("Marcada", TextoFlag(l.Marcada));
    graba("LineaPeriodo", QString::number(l.LogPeriodo.Linea));
    graba("LineaConexion", QString::number(l.LogConexion.Linea));
    graba("CabeceraPeriodo", l.LogPeriodo.CabeceraPasos);
    graba("CabeceraConexion", l.LogConexion.CabeceraPasos);
    graba("Terminada", TextoFlag(l.Terminada));
    store.CierraClave(clave);
    return ok;
}

bool BorraLlamadaEnCurso(KeyValueStore &store, Key raiz)
{
    Key clave = 0;
    if (raiz == 0)
        return false;
    // A key that does not open is taken as already gone, which counts as success.
    if (!store.AbreClave(raiz, ClaveLlamada, clave))
        return true;
    store.CierraClave(clave);
    return store.BorraClave(raiz, ClaveLlamada);
}

std::optional<LlamadaEnCurso> LeeLlamadaEnCurso(KeyValueStore &store, Key raiz, QString &error)
{
    // Cleared first so that the caller can tell no call (nothing, and an empty error) from a
    // record that does not read.
    error.clear();
    Key clave = 0;
    if (raiz == 0 || !store.AbreClave(raiz, ClaveLlamada, clave))
        return std::nullopt;
    // The upper bound keeps the narrowing casts exact: a Pasos of 2147483648 is refused instead of
    // turning negative.
    constexpr qint64 Max32 = std::numeric_limits<qint32>::max();
    Lector lee(store, clave);
    LlamadaEnCurso l;
    l.Conexion = lee.Texto("Conexion");
    l.Inicio = lee.Momento("Inicio");
    l.Fin = lee.Momento("Fin");
    l.Pasos = qint32(lee.Entero("Pasos", 0, Max32));
    l.RelojMs = qint32(lee.Entero("Reloj", 0, Max32));
    l.Modo = quint8(lee.Entero("Modo", 0, 2));
    l.Negociacion = qint32(lee.Entero("Negociacion", 0, Max32));
    l.Enlace = lee.Texto("Enlace", false);
    l.Handle = DialUpService::Handle(lee.Entero("Handle", 0, std::numeric_limits<qint64>::max(), false));
    l.Marcada = lee.Entero("Marcada", -1, 1, false) != 0;
    l.LogPeriodo.Linea = int(lee.Entero("LineaPeriodo", 0, Max32, false));
    l.LogConexion.Linea = int(lee.Entero("LineaConexion", 0, Max32, false));
    l.LogPeriodo.CabeceraPasos = lee.Texto("CabeceraPeriodo", false);
    l.LogConexion.CabeceraPasos = lee.Texto("CabeceraConexion", false);
    l.Terminada = lee.Entero("Terminada", -1, 1, false) != 0;
    store.CierraClave(clave);
    // The name is checked only when everything else read well, so an earlier error is not
    // replaced.
    if (lee.Error.isEmpty() && !NombreConexionValido(l.Conexion))
        lee.Error = QStringLiteral("Conexion = «%1»").arg(l.Conexion);
    if (!lee.Error.isEmpty()) {
        error = lee.Error;
        return std::nullopt;
    }
    return l;
}
