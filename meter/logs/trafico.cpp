/*
 * Appends each call's traffic as one semicolon-separated line and reads the lines back into a
 * hash. Writer, reader and key share one date format, so a start read from disk gives the key it
 * had when written. Writing only appends; repeated calls are settled on reading, where a later
 * insert replaces the earlier value.
 */
#include "logs/trafico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString FormatoInicio = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

QString FicheroTrafico(const QString &carpeta)
{
    return QDir(carpeta).filePath(QStringLiteral("BytesLlamadas.txt"));
}

QString ClaveTrafico(const QString &conexion, const QDateTime &inicio)
{
    // Milliseconds drop out, so starts at 12:00:00.250 and 12:00:00.900 give the same key.
    return inicio.toString(FormatoInicio) + u';' + conexion;
}

bool AnotaTrafico(const QString &fichero, const TraficoLlamada &t, QString &error)
{
    // A line break in the name would split the record; the -1 defaults of unfilled counts are
    // refused too.
    if (t.Conexion.contains(u'\n') || t.Conexion.contains(u'\r') || t.Enviados < 0 || t.Recibidos < 0) {
        error = QStringLiteral("datos no válidos");
        return false;
    }
    const QString carpeta = QFileInfo(fichero).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        error = QStringLiteral("no se puede crear la carpeta %1").arg(carpeta);
        return false;
    }
    QFile f(fichero);
    // Must be asked before open(), which creates the file.
    const bool nuevo = !f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = f.errorString();
        return false;
    }
    if (nuevo)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray linea = (t.Inicio.toString(FormatoInicio) + u';' + QString::number(t.Enviados) + u';'
        + QString::number(t.Recibidos) + u';' + t.Conexion + u'\n')
                                 .toUtf8();
    // Flushing brings a failed buffered write to light here, while it can still be reported.
    if (f.write(linea) != linea.size() || !f.flush()) {
        error = f.errorString();
        return false;
    }
    return true;
}

QHash<QString, TraficoLlamada> LeeTrafico(const QString &fichero)
{
    QHash<QString, TraficoLlamada> t;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        const QStringList campos = linea.split(u';');
        if (campos.size() < 4)
            continue;
        TraficoLlamada r;
        r.Inicio = QDateTime::fromString(campos.at(0), FormatoInicio);
        bool okE = false, okR = false;
        r.Enviados = campos.at(1).toLongLong(&okE);
        r.Recibidos = campos.at(2).toLongLong(&okR);
        // A name "a;b" was split into fields 3 and 4; joining restores it.
        r.Conexion = campos.mid(3).join(u';');
        if (!r.Inicio.isValid() || !okE || !okR || r.Enviados < 0 || r.Recibidos < 0 || r.Conexion.isEmpty())
            continue;
        t.insert(ClaveTrafico(r.Conexion, r.Inicio), r);
    }
    return t;
}
