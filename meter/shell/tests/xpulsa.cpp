// xpulsa KEY...: presses and releases each key (an X keysym name such as
// Return, space or F10, or a chord such as Alt_L+o) on $DISPLAY through the
// X server's test extension, as a user's keyboard would. For the end-to-end
// tests and the screenshots. The pointer too: "@X,Y" moves it to X,Y of the
// screen, "clic1" / "clic3" click the left / right button, "doble1" double
// clicks the left one; "iconifica:WINDOW" asks the window manager to
// minimise the window of that id, as its title bar's button does.
//
// The X libraries are loaded at run time, so nothing but the libraries
// themselves (installed with Xvfb's utilities) is needed to build it.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QLibrary>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLibrary x11, xtst;
    x11.setFileNameAndVersion(QStringLiteral("X11"), 6);
    xtst.setFileNameAndVersion(QStringLiteral("Xtst"), 6);
    if (!x11.load() || !xtst.load()) {
        std::fprintf(stderr, "xpulsa: libX11 or libXtst is missing\n");
        return 2;
    }
    using Abre = void *(*)(const char *);
    using Cierra = int (*)(void *);
    using Simbolo = unsigned long (*)(const char *);
    using Codigo = unsigned char (*)(void *, unsigned long);
    using Vacia = int (*)(void *);
    using Tecla = int (*)(void *, unsigned int, int, unsigned long);
    using Mueve = int (*)(void *, int, int, int, unsigned long);
    using Boton = int (*)(void *, unsigned int, int, unsigned long);
    using Iconifica = int (*)(void *, unsigned long, int);
    const auto abre = reinterpret_cast<Abre>(x11.resolve("XOpenDisplay"));
    const auto cierra = reinterpret_cast<Cierra>(x11.resolve("XCloseDisplay"));
    const auto simbolo = reinterpret_cast<Simbolo>(x11.resolve("XStringToKeysym"));
    const auto codigo = reinterpret_cast<Codigo>(x11.resolve("XKeysymToKeycode"));
    const auto vacia = reinterpret_cast<Vacia>(x11.resolve("XFlush"));
    const auto tecla = reinterpret_cast<Tecla>(xtst.resolve("XTestFakeKeyEvent"));
    const auto mueve = reinterpret_cast<Mueve>(xtst.resolve("XTestFakeMotionEvent"));
    const auto boton = reinterpret_cast<Boton>(xtst.resolve("XTestFakeButtonEvent"));
    const auto iconifica = reinterpret_cast<Iconifica>(x11.resolve("XIconifyWindow"));
    if (!abre || !cierra || !simbolo || !codigo || !vacia || !tecla || !mueve || !boton || !iconifica) {
        std::fprintf(stderr, "xpulsa: the X libraries lack a function\n");
        return 2;
    }
    void *display = abre(std::getenv("DISPLAY"));
    if (!display) {
        std::fprintf(stderr, "xpulsa: cannot open the display\n");
        return 2;
    }
    int resultado = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray orden(argv[i]);
        if (orden.startsWith('@')) {
            const QList<QByteArray> xy = orden.mid(1).split(',');
            mueve(display, -1, xy.value(0).toInt(), xy.value(1).toInt(), 0);
            continue;
        }
        if (orden == "clic1" || orden == "clic3" || orden == "doble1") {
            const unsigned int b = orden == "clic3" ? 3 : 1;
            for (int n = orden == "doble1" ? 2 : 1; n > 0; --n) {
                boton(display, b, 1, 0);
                boton(display, b, 0, 0);
            }
            continue;
        }
        if (orden.startsWith("iconifica:")) {
            iconifica(display, orden.mid(10).toULong(nullptr, 0), 0);
            continue;
        }
        // "Alt_L+o": the keys pressed in order and released the other way round.
        QList<unsigned char> acorde;
        for (const QByteArray &nombre : QByteArray(argv[i]).split('+')) {
            const unsigned char c = codigo(display, simbolo(nombre.constData()));
            if (c == 0) {
                std::fprintf(stderr, "xpulsa: unknown key %s\n", nombre.constData());
                resultado = 1;
                acorde.clear();
                break;
            }
            acorde.append(c);
        }
        for (unsigned char c : acorde)
            tecla(display, c, 1, 0);
        for (auto c = acorde.crbegin(); c != acorde.crend(); ++c)
            tecla(display, *c, 0, 0);
    }
    vacia(display);
    cierra(display);
    return resultado;
}
