/*
 * Puts the program into Spanish through three independent steps: a default locale, Qt's own
 * translator, which the application owns once loaded, and a help option for the caller's command
 * line parser.
 */
#include "base/idioma.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QLocale LocaleDelPrograma(const QLocale &sistema)
{
    if (sistema.language() == QLocale::C)
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return sistema;
}

bool PreparaIdioma(QCoreApplication &app)
{
    QLocale::setDefault(LocaleDelPrograma(QLocale::system()));
    auto *qt = new QTranslator(&app);
    // Spanish is asked for by name and not through the default locale, so an English system still
    // gets Qt's Spanish texts.
    if (!qt->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

QCommandLineOption AnadeAyuda(QCommandLineParser &opciones)
{
    const QCommandLineOption ayuda(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Muestra esta ayuda y termina."));
    opciones.addOption(ayuda);
    return ayuda;
}
