#pragma once

class QCommandLineOption;
class QCommandLineParser;
class QCoreApplication;
class QLocale;

/**
 * \brief The meter speaks Spanish: Qt's own texts (standard buttons, file
 * and colour pickers, a command's "--help") and, where the system names no
 * language at all, its numbers and dates.
 */

/// The locale figures and dates follow: \a sistema itself, unless it is the
/// C or POSIX locale (no language chosen), which gives Spanish (Spain).
QLocale LocaleDelPrograma(const QLocale &sistema);

/**
 * Makes LocaleDelPrograma() of the system's locale the default one and
 * installs Qt's Spanish translation into \a app. Returns whether the
 * translation was found; the program goes on either way.
 */
bool PreparaIdioma(QCoreApplication &app);

/**
 * Adds "-h, --help" to a command's options with its description in Spanish
 * (Qt's translation leaves it in English); the command asks
 * QCommandLineParser::isSet() of the option returned and shows the help.
 */
QCommandLineOption AnadeAyuda(QCommandLineParser &opciones);
