/*
 * Collects facts about the running machine and finds the pppd program. SondeaSistema takes the
 * kernel release from uname, turns it into a number with VersionDeTexto, and asks LocalizaPppd
 * whether a runnable pppd exists. LocalizaPppd builds one ordered list of candidates, so the order
 * of RutasPppd decides which copy wins.
 */
#include "base/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/utsname.h>

float VersionDeTexto(const QString &release)
{
    static const QRegularExpression patron(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = patron.match(release);
    if (!m.hasMatch())
        return 0;
    // The minor version is the decimal fraction as written: 15 is .15, 1 is .1.
    return QStringLiteral("%1.%2").arg(m.captured(1), m.captured(2)).toFloat();
}

QString BuscaPppd(const QStringList &rutas)
{
    for (const QString &carpeta : rutas) {
        if (carpeta.isEmpty())
            continue;
        const QFileInfo f(QDir(carpeta).filePath(QStringLiteral("pppd")));
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

QStringList RutasPppd()
{
    // PATH folders keep their order and come first; the system folders are appended only if
    // absent, so neither is searched twice.
    QStringList rutas = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const char *sistema : {"/usr/sbin", "/sbin"})
        if (!rutas.contains(QLatin1String(sistema)))
            rutas << QLatin1String(sistema);
    return rutas;
}

UbicacionPppd LocalizaPppd()
{
    QStringList candidatos;
    if (const QString propio = qEnvironmentVariable("TELVORA_PPPD"); !propio.isEmpty())
        candidatos << propio;
    for (const QString &carpeta : RutasPppd())
        candidatos << QDir(carpeta).filePath(QStringLiteral("pppd"));
    UbicacionPppd u;
    for (const QString &c : candidatos) {
        const QFileInfo f(c);
        if (!f.isFile())
            continue;
        if (f.isExecutable())
            return {f.absoluteFilePath(), true};
        // Only the first file that cannot be run is remembered, with `ejecutable` left false; the
        // search goes on for a runnable one.
        if (u.ruta.isEmpty())
            u.ruta = f.absoluteFilePath();
    }
    return u;
}

InfoSistema SondeaSistema()
{
    InfoSistema info;
    info.Plataforma = PlataformaLinux;
    struct utsname u;
    // If uname fails, VersionSistema keeps its initial 0.
    if (uname(&u) == 0)
        info.VersionSistema = VersionDeTexto(QString::fromLocal8Bit(u.release));
    info.RASDisponible = LocalizaPppd().ejecutable;
    info.LecturaPuertoDisponible = info.Plataforma != PlataformaSinPuerto;
    return info;
}
