#pragma once

#include "platform/dialupservice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/**
 * \brief A dial-up entry as pppd keeps it: a peer file in the peers folder
 * (/etc/ppp/peers), named after the entry, with pppd's options.
 *
 * What the meter reads from it: the user name (`user`), the device and its
 * speed, the number in the chat script of the `connect` option, and whether
 * it carries the two options a user cannot give on pppd's command line,
 * `plugin passwordfd.so` (the password comes over a pipe) and `linkname`
 * (the link announces itself in the run folder).
 */
struct FicheroPeer : DialUpService::DatosEntrada {
    bool passwordfd = false;
    QString linkname;
    /// The `connect` script runs chat without `-s`: chat's messages go to
    /// the system log, where no dial can read why it failed.
    bool chatSinSalidaErrores = false;

    /// The file carries what a dial from the meter needs.
    bool Marcable() const { return passwordfd && !linkname.isEmpty(); }
};

/// A name pppd accepts for `call` and we can use as a file name: not empty,
/// no "/", no leading ".", no control characters, at most 255 bytes.
bool NombreEntradaValido(const QString &nombre);

/// pppd's words of an options text: blanks separate them, "#" starts a
/// comment to the end of the line, quotes and backslashes as pppd reads them.
QStringList PalabrasPppd(const QByteArray &texto);

/// True when the shell command \a connect runs chat without `-s` (alone
/// or among other letters, as in `-vs`). A command that runs no chat (a
/// script of the user's own) is taken as it is.
bool ChatSinSalidaErrores(const QString &connect);

/// What the entry dialog warns about in a peer file it read; empty when
/// nothing.
QString AvisoPeer(const FicheroPeer &p);

/// The entry data read from a peer file's text; what cannot be read stays empty.
FicheroPeer LeePeer(const QByteArray &texto);

/// The text of the peer file the meter writes for entry \a nombre.
QByteArray EscribePeer(const QString &nombre, const FicheroPeer &datos);

/// A word quoted the way PalabrasPppd() reads it back.
QByteArray CitaPppd(const QString &palabra);
