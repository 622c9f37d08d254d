#pragma once

#include "ui/colores.h"

#include <QString>
#include <QStringList>

class QColorDialog;
class QFileDialog;
class QWidget;
class Prompter;

/// Kinds of file the file picker offers first; "Todos los archivos (*.*)" always follows.
enum TipoFiltro { FiltroLog = 1, FiltroSonido = 2, FiltroPrograma = 3 };

/// The filter entries of the file picker for \a tipo, in order.
QStringList FiltrosArchivo(int tipo);

/// What the programs' filter lists: folders, executable files and desktop
/// entries (".desktop" application files).
bool EsPrograma(const class QFileInfo &fichero);

/// Prepares a file dialog: the filters, the starting path, and that the
/// chosen file must exist.
void ConfiguraSelectorArchivo(QFileDialog &dialogo, const QString &inicio, int tipo);

/// The picker's result for a chosen name: a name without an extension that
/// names no existing file gets ".log" appended; "" stays "".
QString ResultadoSelectorArchivo(const QString &elegido);

/**
 * Lets the user choose an existing file, starting at \a inicio, offering
 * the files of kind \a tipo first. Returns the path chosen, or "" when the
 * user cancels (callers then leave their box as it was).
 */
QString SelectorArchivo(QWidget *padre, const QString &inicio, int tipo, Prompter &prompter);

/// Custom colours of the colour dialog as kept in the CustomColors setting:
/// the dialog's sixteen colours as 0x00BBGGRR decimal numbers joined by ",".
QString CustomColorsATexto();
/// Loads the dialog's custom colours from that text; missing or unreadable
/// entries leave those colours as they are.
void CustomColorsDeTexto(const QString &texto);

/**
 * Lets the user choose a colour, starting at \a actual (0x00BBGGRR). Returns
 * the colour chosen, or \a actual when the user cancels. On OK the custom
 * colours are written back into \a customColors.
 */
quint32 SelectorColor(QWidget *padre, quint32 actual, QString &customColors, Prompter &prompter);
