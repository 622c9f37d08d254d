#pragma once

#include <QString>
#include <QtGlobal>

struct Configuracion;

/**
 * \brief The rules of the options dialog that are not about widgets: the
 * folder boxes' normalisation, the sound values, the lists' stored numbers
 * and the snapshot that "Cancelar" puts back.
 */

/**
 * The folder a path box names: a leading "~" is the home folder, the text
 * is kept up to its last "/" (so "/prog/Telvora.hlp" and "/prog/" give
 * "/prog/", and "/prog" gives "/"), a text without any "/" is the current
 * folder \a actual, and the result ends in exactly one "/". An empty text
 * stays empty.
 */
QString CarpetaDeRuta(const QString &texto, const QString &actual);

/// A sound value, "1" or "0" (play or not), ";", a wave file.
QString ValorSonido(bool activo, const QString &fichero);
/// The two parts of a sound value; a value without ";" is not played and
/// has no file. The file may itself hold ";".
void PartesSonido(const QString &valor, bool &activo, QString &fichero);

/// WinEstadoInicial of the "Iniciar como:" items (0 normal, 1 minimised, 3
/// tray icon) and back; an unknown value shows the first item.
quint8 EstadoInicialDeIndice(int indice);
int IndiceDeEstadoInicial(quint8 estado);
/// AlConectar of the "Inicio de conexión como:" items ("No Cambiar" = 3,
/// "Normal" = 0, "Minimizado" = 1) and back; any other value is "No Cambiar".
quint8 AlConectarDeIndice(int indice);
int IndiceDeAlConectar(quint8 valor);

/// Puts back into \a c the settings the options dialog edits, as
/// \a instantanea holds them (the settings when the dialog opened); every
/// other setting of \a c stays as it is.
void RestauraOpciones(Configuracion &c, const Configuracion &instantanea);
