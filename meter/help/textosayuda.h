#pragma once

#include <QString>

class HelpEngine;
class Prompter;
struct Configuracion;

/**
 * \brief What the tip of the day, the about box and the help file check
 * say, apart from their windows.
 */

/// The first tip's number.
inline constexpr int PrimerConsejo = 611;
/// The last tip's number: 610 plus the count held in text 610.
int UltimoConsejo();
/// The tip a window opens on, for \a azar in [0, 1): each tip about
/// equally likely.
int ConsejoInicial(double azar);
/// \a numero brought back into the tips: before the first is the last,
/// after the last is the first.
int AjustaConsejo(int numero);
/// The text of tip \a numero, the program's name in place of "|1".
QString TextoConsejo(int numero);

/// The product line of the about box: text 201 with this build's version
/// ("2.0") and word size ("64").
QString TextoProducto();

/// Our project's web pages and mail addresses, as the about box shows them.
QString DireccionWeb();
QString DireccionWebDescargas();
QString DireccionCorreo();
QString DireccionCorreoSoporte();

/// The help collection's file name within HelpDir.
QString NombreFicheroAyuda();
/// The application's help file: HelpDir followed by the collection's name.
QString FicheroAyuda(const Configuracion &c);

/**
 * Makes the help file of \a c the help file of \a ayuda. When it does not
 * exist, text 5014 with its path says so (exclamation icon) and help is off;
 * nothing else changes. False when the file is missing.
 */
bool CompruebaFicheroAyuda(const Configuracion &c, HelpEngine &ayuda, Prompter &prompter);
