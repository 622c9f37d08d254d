#include "shell/entornoqt.h"

#include "base/idioma.h"

#include <QApplication>

bool PreparaEntornoQt(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("telvora32"));
    // The menu entry's name; the window class (X11) stays "telvora32", the
    // application name, which the entry names as its StartupWMClass.
    QApplication::setDesktopFileName(QStringLiteral("org.telvora.Telvora32"));
    // The program ends through its own exit path, never because its last
    // window was hidden (the tray keeps it running).
    QApplication::setQuitOnLastWindowClosed(false);

    return PreparaIdioma(app);
}
