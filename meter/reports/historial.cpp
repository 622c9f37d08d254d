#include "reports/historial.h"

#include "logs/trafico.h"

#include "base/conexion.h"
#include "base/formato.h"
#include "base/periodos.h"
#include "logs/archivolog.h"
#include "logs/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

constexpr int Registro = ArchivoLog::LargoRegistro;
constexpr int Texto = ArchivoLog::LargoTexto;
constexpr int LineasCabecera = 9;

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

int Dos(const char *p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

/// "HH:MM:SS" at \a p; -1 when it is not a time of day.
qint32 Hora(const char *p)
{
    if (!Cifra(p[0]) || !Cifra(p[1]) || p[2] != ':' || !Cifra(p[3]) || !Cifra(p[4]) || p[5] != ':'
        || !Cifra(p[6]) || !Cifra(p[7]))
        return -1;
    const int h = Dos(p), m = Dos(p + 3), s = Dos(p + 6);
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

/// The field's characters without the blanks around them.
std::pair<const char *, const char *> Recorta(const char *p, int ancho)
{
    const char *a = p;
    const char *b = p + ancho;
    while (a < b && *a == ' ')
        ++a;
    while (b > a && b[-1] == ' ')
        --b;
    return { a, b };
}

/// A grouping mark of any locale: the writer groups with the locale's own.
bool Agrupa(char c)
{
    return c == '.' || c == ',' || c == ' ' || c == '\'' || c == char(0xA0);
}

/// Digits with grouping marks; false for an empty field or any other character.
bool Entero(const char *a, const char *b, qint64 &valor)
{
    valor = 0;
    bool hayCifras = false;
    for (const char *p = a; p < b; ++p) {
        if (Cifra(*p)) {
            if (valor > (qint64(1) << 50))
                return false;
            valor = valor * 10 + (*p - '0');
            hayCifras = true;
        } else if (!Agrupa(*p) || p == a) {
            return false;
        }
    }
    return hayCifras;
}

/// Hours (two digits or more), minutes and seconds.
qint64 Duracion(const char *a, const char *b)
{
    const qsizetype n = b - a;
    if (n < 8 || a[n - 3] != ':' || a[n - 6] != ':')
        return -1;
    qint64 h = 0;
    for (const char *p = a; p < b - 6; ++p) {
        if (!Cifra(*p))
            return -1;
        h = h * 10 + (*p - '0');
    }
    const char *m = b - 5;
    if (!Cifra(m[0]) || !Cifra(m[1]) || !Cifra(m[3]) || !Cifra(m[4]))
        return -1;
    const int min = Dos(m), s = Dos(m + 3);
    if (min > 59 || s > 59)
        return -1;
    return h * 3600 + min * 60 + s;
}

/// Names repeat on almost every line: each distinct text is decoded once.
class Textos
{
public:
    QString De(const char *a, const char *b)
    {
        const QByteArray clave = QByteArray::fromRawData(a, b - a);
        auto it = m_cache.constFind(clave);
        if (it != m_cache.constEnd())
            return it.value();
        const QByteArray propia(a, b - a);
        return m_cache.insert(propia, DeCp1252(propia)).value();
    }

private:
    QHash<QByteArray, QString> m_cache;
};

bool LeeLinea(const char *l, LlamadaLog &c, QString &motivo, Textos *textos)
{
    // The writer turns every control character into a blank: a line holding
    // one (a NUL in a name) was not written by it.
    for (int i = 0; i < Texto; ++i)
        if (static_cast<unsigned char>(l[i]) < 0x20) {
            motivo = QStringLiteral("carácter de control");
            return false;
        }
    const auto nombre = Recorta(l, 12);
    const auto tarifa = Recorta(l + 12, 14);
    const char *f = l + 26;
    const auto fecha = Recorta(f, 11);
    if (fecha.second - fecha.first != 10 || !Cifra(f[0]) || !Cifra(f[1]) || Cifra(f[2]) || f[2] == ' '
        || !Cifra(f[3]) || !Cifra(f[4]) || f[5] != f[2] || !Cifra(f[6]) || !Cifra(f[7]) || !Cifra(f[8])
        || !Cifra(f[9])) {
        motivo = QStringLiteral("fecha");
        return false;
    }
    const QDate d(Dos(f + 6) * 100 + Dos(f + 8), Dos(f + 3), Dos(f));
    if (!d.isValid()) {
        motivo = QStringLiteral("fecha");
        return false;
    }
    const qint32 inicio = l[45] == ' ' ? Hora(l + 37) : -1;
    if (l[36] != ' ' || inicio < 0) {
        motivo = QStringLiteral("hora de inicio");
        return false;
    }
    const qint32 fin = l[54] == ' ' ? Hora(l + 46) : -1;
    if (fin < 0) {
        motivo = QStringLiteral("hora final");
        return false;
    }
    const auto dur = Recorta(l + 55, 8);
    const qint64 segundos = Duracion(dur.first, dur.second);
    if (segundos < 0 || l[55] == ' ') {
        motivo = QStringLiteral("duración");
        return false;
    }
    const auto pasos = Recorta(l + 63, 6);
    qint64 n = 0;
    if (!Entero(pasos.first, pasos.second, n) || n > 0x7fffffff) {
        motivo = QStringLiteral("pasos");
        return false;
    }
    // Always two decimals: the separator is the third character from the end.
    const auto imp = Recorta(l + 69, 10);
    qint64 unidades = 0;
    const qsizetype largo = imp.second - imp.first;
    if (largo < 4 || (imp.second[-3] != ',' && imp.second[-3] != '.') || !Cifra(imp.second[-2])
        || !Cifra(imp.second[-1]) || !Entero(imp.first, imp.second - 3, unidades)) {
        motivo = QStringLiteral("importe");
        return false;
    }
    if (nombre.first == nombre.second) {
        motivo = QStringLiteral("conexión");
        return false;
    }
    if (textos) {
        c.Conexion = textos->De(nombre.first, nombre.second);
        c.Tarifa = textos->De(tarifa.first, tarifa.second);
    } else {
        c.Conexion = DeCp1252(QByteArray(nombre.first, nombre.second - nombre.first));
        c.Tarifa = DeCp1252(QByteArray(tarifa.first, tarifa.second - tarifa.first));
    }
    c.Fecha = d;
    c.Inicio = inicio;
    c.Fin = fin;
    c.Duracion = qint32(qMin<qint64>(segundos, 0x7fffffff));
    c.Pasos = qint32(n);
    c.Centimos = unidades * 100 + Dos(imp.second - 2);
    return true;
}

/// The names that the period rollover turns into \a ruta.
QStringList Anteriores(const QString &ruta)
{
    const auto [nombre, extension] = PartesDeFicheroLog(ruta);
    QStringList candidatos;
    qsizetype desde = nombre.size();
    while (desde > 0 && EsCifra(nombre.at(desde - 1)))
        --desde;
    const QString cifras = nombre.mid(desde);
    if (cifras.size() >= 3) {
        if (cifras.endsWith(QLatin1String("000")))
            candidatos << nombre.left(nombre.size() - 3) + extension;
        // One less, in the same width and, where it starts with a zero, one shorter.
        QString menos = cifras;
        qsizetype i = menos.size() - 1;
        while (i >= 0 && menos.at(i) == u'0')
            menos[i--] = u'9';
        if (i >= 0) {
            menos[i] = QChar(menos.at(i).unicode() - 1);
            candidatos << nombre.left(desde) + menos + extension;
            if (menos.startsWith(u'0') && menos.size() > 3)
                candidatos << nombre.left(desde) + menos.mid(1) + extension;
        }
    }
    QStringList buenos;
    for (const QString &c : std::as_const(candidatos))
        if (c != ruta && SiguienteFicheroLog(c) == ruta)
            buenos << c;
    return buenos;
}

} // namespace

QString NombreEnLog(const Conexion &registro)
{
    return (registro.TipoConexion == TipoVoz ? registro.NumeroTelefono : registro.Nombre).trimmed().left(12);
}

bool LeeLineaLlamada(const char *linea, LlamadaLog &llamada, QString &motivo)
{
    return LeeLinea(linea, llamada, motivo, nullptr);
}

QStringList FamiliaLog(const QString &ficheroLog)
{
    if (ficheroLog.isEmpty())
        return {};
    const QFileInfo actual(ficheroLog);
    QSet<QString> presentes;
    for (const QString &n : QDir(actual.absolutePath()).entryList(QDir::Files | QDir::Hidden))
        presentes.insert(n);

    // Back from the present log to the first, through names that may be
    // missing (a log deleted by hand leaves a gap, the older ones still count).
    QStringList familia;
    QSet<QString> vistos { actual.fileName() };
    QStringList pendientes { actual.fileName() };
    // Far more than any counter reaches, so a loop can never hang.
    for (int paso = 0; !pendientes.isEmpty() && paso < 200000; ++paso) {
        const QString n = pendientes.takeFirst();
        if (presentes.contains(n))
            familia.prepend(n);
        for (const QString &a : Anteriores(n))
            if (!vistos.contains(a)) {
                vistos.insert(a);
                pendientes << a;
            }
    }
    QStringList rutas;
    for (const QString &n : std::as_const(familia))
        rutas << actual.absoluteDir().filePath(n);
    return rutas;
}

namespace {

/// Joins what each dial-up call moved: the traffic files of the folders of
/// the logs read, keyed by the name as the log line shows it and the start.
void UneTrafico(Historial &h)
{
    QHash<QString, TraficoLlamada> trafico;
    QSet<QString> carpetas;
    for (const QString &ruta : std::as_const(h.Leidos)) {
        const QString carpeta = QFileInfo(ruta).absolutePath();
        if (carpetas.contains(carpeta))
            continue;
        carpetas.insert(carpeta);
        for (const TraficoLlamada &t : LeeTrafico(FicheroTrafico(carpeta))) {
            Conexion registro;
            registro.Nombre = t.Conexion;
            registro.TipoConexion = TipoRAS;
            trafico.insert(ClaveTrafico(NombreEnLog(registro), t.Inicio), t);
        }
    }
    if (trafico.isEmpty())
        return;
    for (LlamadaLog &c : h.Llamadas) {
        const auto t = trafico.constFind(ClaveTrafico(c.Conexion, c.Comienzo()));
        if (t == trafico.constEnd())
            continue;
        c.Enviados = t->Enviados;
        c.Recibidos = t->Recibidos;
    }
}

} // namespace

Historial LeeHistorial(const QList<GrupoLogs> &grupos)
{
    Historial h;
    Textos textos;
    QSet<QString> leidos;
    // Each distinct line: the last group that held it, where it was first
    // seen and whether it read as a call (else why not). A call is taken
    // once; a repeat in another group is the same call (the period log's
    // copy), a repeat in the same group a line written twice. The keys
    // point into the files' bytes, which stay here until the end.
    struct Cuenta {
        qsizetype grupo = -1;
        int registro = 0;
        bool llamada = false;
        QString motivo;
    };
    QHash<QByteArrayView, Cuenta> cuentas;
    QList<QByteArray> contenidos;

    for (qsizetype gi = 0; gi < grupos.size(); ++gi) {
        for (const QString &ruta : grupos.at(gi).Archivos) {
            const QString absoluta = QFileInfo(ruta).absoluteFilePath();
            if (leidos.contains(absoluta))
                continue;
            leidos.insert(absoluta);
            QFile f(ruta);
            if (!f.exists())
                continue;
            if (!f.open(QIODevice::ReadOnly)) {
                h.Errores << ruta + QStringLiteral(": ") + f.errorString();
                continue;
            }
            contenidos.append(f.readAll());
            if (f.error() != QFileDevice::NoError) {
                h.Errores << ruta + QStringLiteral(": ") + f.errorString();
                contenidos.removeLast();
                continue;
            }
            h.Leidos << ruta;
            const QByteArray &datos = contenidos.last();
            const qsizetype registros = datos.size() / Registro;
            cuentas.reserve(cuentas.size() + registros);
            for (qsizetype r = LineasCabecera; r < registros; ++r) {
                const char *l = datos.constData() + r * Registro;
                if (l[Texto] != '\r' || l[Texto + 1] != '\n') {
                    h.Ilegibles.append({ ruta, int(r + 1), QStringLiteral("fin de registro") });
                    continue;
                }
                Cuenta &e = cuentas[QByteArrayView(l, Texto)];
                if (e.grupo >= 0) {
                    if (!e.llamada)
                        h.Ilegibles.append({ ruta, int(r + 1), e.motivo });
                    else if (e.grupo == gi)
                        h.Ilegibles.append({ ruta, int(r + 1),
                            QStringLiteral("repite la llamada de la línea %1").arg(e.registro) });
                    else
                        ++h.Repetidas;
                    e.grupo = gi;
                    continue;
                }
                e.grupo = gi;
                e.registro = int(r + 1);
                LlamadaLog c;
                if (!LeeLinea(l, c, e.motivo, &textos)) {
                    h.Ilegibles.append({ ruta, int(r + 1), e.motivo });
                    continue;
                }
                e.llamada = true;
                h.Llamadas.append(std::move(c));
            }
            if (datos.size() % Registro != 0 && registros >= LineasCabecera)
                h.Ilegibles.append({ ruta, int(registros + 1), QStringLiteral("registro incompleto") });
        }
    }
    const auto antes = [](const LlamadaLog &a, const LlamadaLog &b) {
        return a.Fecha != b.Fecha ? a.Fecha < b.Fecha : a.Inicio < b.Inicio;
    };
    // The period log is read first and lists its calls in order: mostly
    // there is nothing to sort.
    if (!std::is_sorted(h.Llamadas.cbegin(), h.Llamadas.cend(), antes))
        std::stable_sort(h.Llamadas.begin(), h.Llamadas.end(), antes);
    UneTrafico(h);
    return h;
}

QStringList TextosIlegibles(const QList<LineaIlegible> &ilegibles, int porArchivo)
{
    QStringList textos;
    QHash<QString, int> vistas;
    QStringList archivos; // in the order they first appear
    for (const LineaIlegible &l : ilegibles) {
        int &n = vistas[l.Archivo];
        if (n == 0)
            archivos << l.Archivo;
        if (++n <= porArchivo)
            textos << QStringLiteral("%1, línea %2 no se cuenta: %3")
                          .arg(l.Archivo)
                          .arg(l.Registro)
                          .arg(l.Motivo);
    }
    // Each file's remainder after its own lines.
    for (const QString &a : std::as_const(archivos)) {
        const int resto = vistas.value(a) - porArchivo;
        if (resto <= 0)
            continue;
        qsizetype ultima = -1;
        for (qsizetype i = 0; i < textos.size(); ++i)
            if (textos.at(i).startsWith(a + QStringLiteral(", línea ")))
                ultima = i;
        textos.insert(ultima + 1, QStringLiteral("%1: y %2 líneas más que no se cuentan").arg(a).arg(resto));
    }
    return textos;
}
