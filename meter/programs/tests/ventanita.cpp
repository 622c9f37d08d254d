// A small windowed program for the end-to-end tests of the programs started
// with a connection: a window titled by its first argument, which exits 0
// when its window is closed. "--sin-ventana" runs with no window at all,
// until it is ended.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString titulo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ventanita");
    if (titulo == QLatin1String("--sin-ventana"))
        return app.exec();
    QLabel ventana(titulo);
    ventana.setWindowTitle(titulo);
    ventana.resize(240, 120);
    ventana.show();
    return app.exec();
}
