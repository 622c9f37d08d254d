/*
 * Translates between the text of a pppd peer file and the fields the meter edits. Reading goes
 * through one splitter, PalabrasPppd(), whose words LeePeer() then scans in order. Writing builds
 * the text option by option and quotes free text with CitaPppd(), whose escapes that splitter
 * undoes, so both sides must change together. No state is kept between calls.
 */
#include "dialup/ficheropeer.h"

#include <QRegularExpression>

bool NombreEntradaValido(const QString &nombre)
{
    // Refusing a leading dot also rules out "." and "..", which are folders and not files.
    if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('.')) || nombre.contains(QLatin1Char('/')))
        return false;
    // The limit counts UTF-8 bytes, not characters: 200 times "ñ" is 400 bytes and is refused.
    if (nombre.toUtf8().size() > 255)
        return false;
    for (const QChar c : nombre)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList PalabrasPppd(const QByteArray &texto)
{
    QStringList palabras;
    QByteArray actual;
    bool enPalabra = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // "#" opens a comment only between words, so a#b stays one word. The scan stops on the
        // newline and the loop's own step passes it.
        if (c == '#' && !enPalabra) {
            while (i < texto.size() && texto[i] != '\n')
                ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (enPalabra)
                palabras << QString::fromUtf8(actual);
            actual.clear();
            enPalabra = false;
            continue;
        }
        // Set before the quotes are looked at, so that "" still yields a word, an empty one.
        enPalabra = true;
        if (c == '"' || c == '\'') {
            // A backslash escapes the next character inside double quotes only; in single quotes
            // it is kept. A quote that is never closed runs to the end of the text.
            for (++i; i < texto.size() && texto[i] != c; ++i) {
                if (texto[i] == '\\' && c == '"' && i + 1 < texto.size())
                    ++i;
                actual += texto[i];
            }
            continue;
        }
        if (c == '\\' && i + 1 < texto.size()) {
            actual += texto[++i];
            continue;
        }
        actual += c;
    }
    if (enPalabra)
        palabras << QString::fromUtf8(actual);
    return palabras;
}

FicheroPeer LeePeer(const QByteArray &texto)
{
    FicheroPeer p;
    const QStringList w = PalabrasPppd(texto);
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    static const QRegularExpression marcado(QStringLiteral("ATD([TP])([0-9*#,wW ]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString &o = w[i];
        const bool conArgumento = i + 1 < w.size();
        // An option that takes an argument consumes the next word, so a user called ttyS0 is not
        // mistaken for the device.
        if (o == QLatin1String("user") && conArgumento) {
            p.usuario = w[++i];
        } else if (o == QLatin1String("linkname") && conArgumento) {
            p.linkname = w[++i];
        } else if (o == QLatin1String("plugin") && conArgumento) {
            const QString plugin = w[++i];
            if (plugin == QLatin1String("passwordfd.so") || plugin.endsWith(QLatin1String("/passwordfd.so")))
                p.passwordfd = true;
        } else if (o == QLatin1String("connect") && conArgumento) {
            // The blank in the pattern also catches the one after the number: "ATDT5551234
            // CONNECT" captures "5551234 ", hence the trim.
            const auto m = marcado.match(w[++i]);
            if (m.hasMatch()) {
                p.pulsos = m.captured(1).toUpper() == QLatin1String("P");
                p.telefono = m.captured(2).trimmed();
            }
        } else if (o.startsWith(QLatin1String("/dev/"))) {
            p.dispositivo = o;
        } else if (o.startsWith(QLatin1String("tty"))) {
            p.dispositivo = QStringLiteral("/dev/") + o;
        } else if (numero.match(o).hasMatch() && p.velocidad.isEmpty()) {
            p.velocidad = o;
        }
    }
    return p;
}

QByteArray CitaPppd(const QString &palabra)
{
    QByteArray b = palabra.toUtf8();
    // Backslashes must be doubled first; the other way round, those added before the quotes would
    // be doubled too.
    b.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + b + '"';
}

QByteArray EscribePeer(const QString &nombre, const FicheroPeer &d)
{
    // The number goes inside the chat script, itself one quoted word of
    // pppd's: keep only what a modem dials.
    QString telefono;
    for (const QChar c : d.telefono)
        if (c.isDigit() || c == QLatin1Char('*') || c == QLatin1Char('#') || c == QLatin1Char(','))
            telefono += c;
    const QString chat = QStringLiteral("/usr/sbin/chat -v -s ABORT BUSY ABORT 'NO CARRIER' ABORT 'NO DIALTONE' "
                                        "ABORT 'NO DIAL TONE' ABORT 'NO ANSWER' ABORT ERROR TIMEOUT 60 "
                                        "'' ATZ OK ATD%1%2 CONNECT ''")
                             .arg(d.pulsos ? QStringLiteral("P") : QStringLiteral("T"), telefono);
    QByteArray t;
    t += "# Dial-up entry written by Telvora32.\n";
    t += CitaPppd(d.dispositivo) + '\n';
    if (!d.velocidad.isEmpty())
        t += d.velocidad.toLatin1() + '\n';
    t += "connect " + CitaPppd(chat) + '\n';
    if (!d.usuario.isEmpty())
        t += "user " + CitaPppd(d.usuario) + '\n';
    t += "noauth\ndefaultroute\nusepeerdns\nmodem\ncrtscts\nlock\n";
    // This plugin and the linkname below are the two things Marcable() asks for when the file is
    // read back.
    t += "plugin passwordfd.so\n";
    t += "linkname " + CitaPppd(nombre) + '\n';
    return t;
}
