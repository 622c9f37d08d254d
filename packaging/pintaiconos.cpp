// pinta-iconos NAME FOLDER SOURCE: a program's icon for the desktop's icon
// theme, made at build time. SOURCE is an SVG drawing, or "ovrelmon" for
// OvrelMon's picture, which the program draws in code. Writes
//   FOLDER/scalable/apps/NAME.svg
//   FOLDER/NxN/apps/NAME.png   for N = 16, 32, 48, 64, 128
// with the same renderers the programs use for their own windows, so the
// menu shows what the window shows.
#include "icons.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int Tamaños[] = { 16, 32, 48, 64, 128 };

int falla(const QString &texto)
{
    std::fprintf(stderr, "pinta-iconos: %s\n", texto.toUtf8().constData());
    return 1;
}

/// OvrelMon's idle picture on a painter whose canvas is \a lado pixels wide.
void pintaOvrelMon(QPainter &p, int lado)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 32.0, lado / 32.0);
    PaintMonitorPicture(p, MonitorIcon::Idle);
}

bool escribeSvgOvrelMon(const QString &ruta)
{
    QSvgGenerator svg;
    svg.setFileName(ruta);
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("OvrelMon"));
    svg.setDescription(QStringLiteral("A serial connector"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    pintaOvrelMon(p, 32);
    return p.end();
}

} // namespace

int main(int argc, char *argv[])
{
    // Images and SVG only: no window system, so no display on the build machine.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return falla(QStringLiteral("uso: pinta-iconos NOMBRE CARPETA (FICHERO.svg | ovrelmon)"));
    const QString nombre = args[1];
    const QDir carpeta(args[2]);
    const QString fuente = args[3];
    const bool ovrelmon = fuente == QLatin1String("ovrelmon");

    const QString escalable = carpeta.filePath(QStringLiteral("scalable/apps/%1.svg").arg(nombre));
    QDir().mkpath(QFileInfo(escalable).path());
    QFile::remove(escalable);
    if (!(ovrelmon ? escribeSvgOvrelMon(escalable) : QFile::copy(fuente, escalable)))
        return falla(QStringLiteral("no se puede escribir %1").arg(escalable));

    QSvgRenderer svg;
    if (!ovrelmon && !svg.load(fuente))
        return falla(QStringLiteral("%1 no es un dibujo SVG").arg(fuente));
    for (int lado : Tamaños) {
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            if (ovrelmon)
                pintaOvrelMon(p, lado);
            else
                svg.render(&p);
        }
        const QString png = carpeta.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(lado).arg(nombre));
        QDir().mkpath(QFileInfo(png).path());
        if (!imagen.save(png, "PNG"))
            return falla(QStringLiteral("no se puede escribir %1").arg(png));
    }
    return 0;
}
