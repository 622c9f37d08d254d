/*
 * Turns the text of a pppd peer file into entry data and writes such a file from that data.
 * LeePeer() works on the words PalabrasPppd() cuts; the argument of connect is one of those words
 * and is cut a second time by ChatSinSalidaErrores() to look at chat's own options. CitaPppd()
 * does the reverse of the cutting for EscribePeer(). The functions keep no state between calls.
 * The file is written from the entry's fields alone, so options that LeePeer() passes over are not
 * carried into it.
 */
#include "dialup/ficheropeer.h"

#include <QRegularExpression>

bool NombreEntradaValido(const QString &nombre)
{
    // Refusing a leading dot also refuses the folder names . and .. as entries.
    if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('.')) || nombre.contains(QLatin1Char('/')))
        return false;
    // The limit is in bytes of UTF-8, not in characters: 200 letters ñ take 400 bytes and are
    // refused.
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
    // Kept apart from actual so that a pair of quotes with nothing inside still counts as a word,
    // an empty one.
    bool enPalabra = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // Only at the start of a word: the # in ATDT12#3 is part of the number.
        if (c == '#' && !enPalabra) {
            // Stops on the line end itself, which the outer loop then steps over; no word is open
            // here, so none is lost.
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
        enPalabra = true;
        // Quotes do not end a word: ab"c d"e is the single word abc de. A backslash escapes the
        // next character inside double quotes and is an ordinary character inside single ones. A
        // quote left open runs to the end of the text.
        if (c == '"' || c == '\'') {
            for (++i; i < texto.size() && texto[i] != c; ++i) {
                if (texto[i] == '\\' && c == '"' && i + 1 < texto.size())
                    ++i;
                actual += texto[i];
            }
            continue;
        }
        // Outside quotes a backslash takes the next character as it is, even a blank; as the very
        // last character it stands for itself.
        if (c == '\\' && i + 1 < texto.size()) {
            actual += texto[++i];
            continue;
        }
        actual += c;
    }
    // The last word may have no blank or line end after it.
    if (enPalabra)
        palabras << QString::fromUtf8(actual);
    return palabras;
}

namespace {

/// pppd's options that take an argument (besides those LeePeer() reads):
/// their argument may be a path or a number, which would otherwise read as
/// the device or the speed.
bool OpcionConArgumento(const QString &o)
{
    // With mtu listed, the 1500 of mtu 1500 is skipped; otherwise it would become the speed when
    // it comes before the real one.
    static const QStringList opciones = {
        QStringLiteral("disconnect"), QStringLiteral("init"), QStringLiteral("welcome"), QStringLiteral("file"),
        QStringLiteral("call"), QStringLiteral("logfile"), QStringLiteral("logfd"), QStringLiteral("record"),
        QStringLiteral("remotename"), QStringLiteral("name"), QStringLiteral("password"), QStringLiteral("ipparam"),
        QStringLiteral("ifname"), QStringLiteral("unit"), QStringLiteral("remotenumber"), QStringLiteral("netmask"),
        QStringLiteral("ms-dns"), QStringLiteral("ms-wins"), QStringLiteral("active-filter"),
        QStringLiteral("pass-filter"), QStringLiteral("mtu"), QStringLiteral("mru"), QStringLiteral("idle"),
        QStringLiteral("holdoff"), QStringLiteral("maxfail"), QStringLiteral("maxconnect"),
        QStringLiteral("connect-delay"), QStringLiteral("asyncmap"), QStringLiteral("escape"),
        QStringLiteral("lcp-echo-interval"), QStringLiteral("lcp-echo-failure"), QStringLiteral("lcp-restart"),
        QStringLiteral("lcp-max-configure"), QStringLiteral("lcp-max-failure"), QStringLiteral("lcp-max-terminate"),
        QStringLiteral("ipcp-restart"), QStringLiteral("ipcp-max-configure"), QStringLiteral("ipcp-max-failure"),
        QStringLiteral("ipcp-max-terminate"), QStringLiteral("pap-restart"), QStringLiteral("pap-max-authreq"),
        QStringLiteral("pap-timeout"), QStringLiteral("chap-restart"), QStringLiteral("chap-max-challenge"),
        QStringLiteral("chap-interval"), QStringLiteral("vj-max-slots"), QStringLiteral("bsdcomp"),
        QStringLiteral("deflate"), QStringLiteral("kdebug"),
    };
    return opciones.contains(o);
}

} // namespace

bool ChatSinSalidaErrores(const QString &connect)
{
    // The command is a shell line: split it at blanks and quotes, then look
    // at the options of each chat it runs.
    const QStringList w = PalabrasPppd(connect.toUtf8());
    bool sinS = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
        // Compares the last part of the path, so /usr/sbin/chat and plain chat both count.
        if (w[i].section(QLatin1Char('/'), -1) != QLatin1String("chat"))
            continue;
        bool conS = false;
        // Walks the option words after chat and stops at the first word without a dash, or at a
        // dash alone.
        for (++i; i < w.size() && w[i].size() > 1 && w[i].startsWith(QLatin1Char('-')); ++i) {
            const QString &o = w[i];
            for (qsizetype j = 1; j < o.size(); ++j) {
                if (o[j] == QLatin1Char('s'))
                    conS = true;
                // These take an argument: the rest of the word, else the next word.
                if (QStringLiteral("trTUf").contains(o[j])) {
                    // In -t60 the argument is the rest of the word; in -t 60 the letter is last,
                    // so the next word is skipped. Either way the letters after it are no options:
                    // the s in -Ts does not count.
                    if (j + 1 == o.size())
                        ++i;
                    break;
                }
            }
        }
        // The inner loop stopped on a word it did not use; stepping back lets the outer loop look
        // at it.
        --i;
        // One chat without the option is enough, even if another in the same command has it.
        sinS = sinS || !conS;
    }
    return sinS;
}

QString AvisoPeer(const FicheroPeer &p)
{
    if (!p.chatSinSalidaErrores)
        return {};
    // The promise at the end holds because EscribePeer() writes chat -v -s; change the two
    // together.
    return QStringLiteral(
        "El guion «connect» de esta entrada ejecuta chat sin la opción -s: chat escribe sus mensajes en el "
        "registro del sistema y el medidor no puede saber si la línea estaba ocupada o no contestaba, así que "
        "todo fallo del marcado se verá como un módem que no responde. Al pulsar Aceptar la entrada se escribe de nuevo "
        "con «chat -v -s».");
}

FicheroPeer LeePeer(const QByteArray &texto)
{
    FicheroPeer p;
    const QStringList w = PalabrasPppd(texto);
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    // The blank in the set lets a spaced number through, but also takes the one before CONNECT,
    // hence the trimming below. ATDP91,234 CONNECT gives P and 91,234.
    static const QRegularExpression marcado(QStringLiteral("ATD([TP])([0-9*#,wW ]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString &o = w[i];
        // An option that is the last word has no argument to take, and w[i + 1] would be past the
        // end.
        const bool conArgumento = i + 1 < w.size();
        if (o == QLatin1String("user") && conArgumento) {
            p.usuario = w[++i];
        } else if (o == QLatin1String("linkname") && conArgumento) {
            p.linkname = w[++i];
        } else if (o == QLatin1String("plugin") && conArgumento) {
            const QString plugin = w[++i];
            if (plugin == QLatin1String("passwordfd.so") || plugin.endsWith(QLatin1String("/passwordfd.so")))
                p.passwordfd = true;
        } else if (o == QLatin1String("connect") && conArgumento) {
            // Reads the argument without moving on; the match below is what steps over it.
            p.chatSinSalidaErrores = ChatSinSalidaErrores(w[i + 1]);
            const auto m = marcado.match(w[++i]);
            if (m.hasMatch()) {
                p.pulsos = m.captured(1).toUpper() == QLatin1String("P");
                p.telefono = m.captured(2).trimmed();
            }
        } else if (OpcionConArgumento(o) && conArgumento) {
            ++i; // its argument is no device and no speed
        } else if (o.startsWith(QLatin1Char('/'))) {
            // pppd takes any absolute path for the device, /dev or not.
            p.dispositivo = o;
        } else if (o.startsWith(QLatin1String("tty"))) {
            // A bare ttyS0 becomes /dev/ttyS0. If several devices are given, the last one stays;
            // for the speed it is the first.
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
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. The word a"b\c is written "a\"b\\c".
    b.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + b + '"';
}

QByteArray EscribePeer(const QString &nombre, const FicheroPeer &d)
{
    // The number goes inside the chat script, itself one quoted word of
    // pppd's: keep only what a modem dials.
    QString telefono;
    // Blanks, hyphens and the W modifier are dropped: 91 234-56# is written as 9123456#.
    for (const QChar c : d.telefono)
        if (c.isDigit() || c == QLatin1Char('*') || c == QLatin1Char('#') || c == QLatin1Char(','))
            telefono += c;
    // The empty first word expects nothing, so ATZ is sent at once and the number goes out only
    // after OK.
    const QString chat = QStringLiteral("/usr/sbin/chat -v -s ABORT BUSY ABORT 'NO CARRIER' ABORT 'NO DIALTONE' "
                                        "ABORT 'NO DIAL TONE' ABORT 'NO ANSWER' ABORT ERROR TIMEOUT 60 "
                                        "'' ATZ OK ATD%1%2 CONNECT ''")
                             .arg(d.pulsos ? QStringLiteral("P") : QStringLiteral("T"), telefono);
    QByteArray t;
    t += "# Dial-up entry written by Telvora32.\n";
    t += CitaPppd(d.dispositivo) + '\n';
    // An empty speed or user gets no line at all, and LeePeer() then leaves the field empty again.
    if (!d.velocidad.isEmpty())
        t += d.velocidad.toLatin1() + '\n';
    t += "connect " + CitaPppd(chat) + '\n';
    if (!d.usuario.isEmpty())
        t += "user " + CitaPppd(d.usuario) + '\n';
    t += "noauth\ndefaultroute\nusepeerdns\nmodem\ncrtscts\nlock\n";
    // The plugin and the link name are the two things Marcable() asks for, so a file written here
    // for a non-empty name can be dialled.
    t += "plugin passwordfd.so\n";
    t += "linkname " + CitaPppd(nombre) + '\n';
    return t;
}
