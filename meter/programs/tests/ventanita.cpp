// A small windowed program for the end-to-end tests of the programs started
// with a connection: a window titled by its first argument, which ends by
// itself when its window is closed and then appends its title and exit
// code to the file named by its second argument. "--sin-ventana" as the
// title runs with no window at all, until it is ended.
#include <QApplication>
#include <QFile>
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
    const int codigo = app.exec();
    if (argc > 2) {
        QFile informe(QString::fromLocal8Bit(argv[2]));
        if (informe.open(QIODevice::Append))
            informe.write(titulo.toUtf8() + ' ' + QByteArray::number(codigo) + '\n');
    }
    return codigo;
}
