#include "shell/entornoqt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool PreparaEntornoQt(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("telvora32"));
    // The menu entry's name; the window class (X11) stays "telvora32", the
    // application name, which the entry names as its StartupWMClass.
    QApplication::setDesktopFileName(QStringLiteral("org.telvora.Telvora32"));
    // The program ends through its own exit path, never because its last
    // window was hidden (the tray keeps it running).
    QApplication::setQuitOnLastWindowClosed(false);

    auto *qt = new QTranslator(&app);
    if (!qt->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QApplication::installTranslator(qt);
    return true;
}
