/*
 * Writes a key tree of a SqliteStore as REGEDIT4 text and reads such text back into the store. An
 * export opens the starting key and walks the tree recursively, appending to one string that
 * reaches the caller only on success. An import runs in three stages: the bytes are decoded into
 * lines, Lector turns the lines into a list of orders, and aplica carries them out inside one Lote
 * call. The store is therefore not touched until the whole file has been decoded and parsed.
 */
#include "regedit4.h"

#include "sqlitestore.h"

#include <QList>
#include <QStringDecoder>
#include <QtEndian>

#include <optional>

namespace {

using Key = KeyValueStore::Key;

// Written paths start with this spelling, and Exporta cuts by its length to get the path below it.
// When reading, it is matched without regard to case, and so is the short form HKCU.
const QString Superior = QStringLiteral("HKEY_CURRENT_USER");

// ---------------------------------------------------------------- writing

QString entreComillas(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : s) {
        // These two are the only characters escaped, and the only ones Lector::comillas accepts
        // after a backslash; the two must stay in step. The text a\b"c becomes "a\\b\"c".
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Whether \a s fits on one line of the file.
bool enUnaLinea(const QString &s)
{
    return SqliteStore::CabeEnUnaLinea(s);
}

// \a s with every control character but the tab shown by name, so that a
// message quoting the file or the store prints whole, on one line.
QString legible(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        // The number is padded to four hexadecimal digits: the control character 7 shows as
        // <U+0007>.
        if (c.category() != QChar::Other_Control || c == QLatin1Char('\t'))
            out += c;
        else if (c == QChar(0))
            out += QLatin1String("<NUL>");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("<CR>");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("<LF>");
        else
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString nombreDeValor(const QString &nombre)
{
    // The unnamed value of a key is written as a bare @, which Lector::valor reads back as an
    // empty name. A value really named @ is written in quotes, so the two stay apart.
    return nombre.isEmpty() ? QStringLiteral("@") : entreComillas(nombre);
}

// `prefijo` followed by the bytes as "xx,xx,...", wrapped as regedit wraps
// long lists: a final "\" and the next line indented by two blanks.
void listaHex(QString &out, QString linea, const QByteArray &datos)
{
    static const char digitos[] = "0123456789abcdef";
    const qsizetype inicio = linea.size();
    for (qsizetype i = 0; i < datos.size(); ++i) {
        const auto b = quint8(datos[i]);
        QString pieza;
        pieza += QLatin1Char(digitos[b >> 4]);
        pieza += QLatin1Char(digitos[b & 15]);
        // The comma belongs to the byte before it, so a wrapped line ends in ",\" and the last
        // byte has none. Lector::valor joins the lines again and splits at the commas.
        if (i + 1 < datos.size())
            pieza += QLatin1Char(',');
        // With the 8 characters of "x"=hex: in front, 23 bytes bring the line to 77; a 24th with
        // its comma would need 77 + 3 + 1 = 81, so it starts the next line. The second test keeps
        // the first byte beside its prefix even when a long name alone passes 80.
        if (linea.size() + pieza.size() + 1 > 80 && linea.size() > inicio) { // 80 columns with the "\"
            out += linea + QLatin1String("\\\n");
            linea = QStringLiteral("  ");
        }
        linea += pieza;
    }
    out += linea + QLatin1Char('\n');
}

// A name no line can carry: left out and listed in \a omitidos, or, without
// that list, the reason the export fails.
bool omite(const QString &que, QString *error, QStringList *omitidos)
{
    const QString texto
        = QStringLiteral("No se ha exportado %1: su nombre no cabe en una línea de un fichero REGEDIT4.")
              .arg(legible(que));
    if (omitidos)
        omitidos->append(texto);
    else if (error)
        *error = texto;
    // True tells the caller to skip the item and go on, false to give up the export.
    return omitidos != nullptr;
}

// Writes the block of one key, its values and a blank line, then does the same for each subkey,
// depth first. The caller keeps ownership of k. After a false return, out holds a partial text
// that must not be used.
bool exportaClave(
    SqliteStore &s, Key k, const QString &ruta, QString &out, QString *error, QStringList *omitidos)
{
    out += QLatin1Char('[') + ruta + QLatin1String("]\n");
    QString nombre;
    QVariant valor;
    KeyValueStore::Tipo tipo;
    for (int i = 0; s.EnumeraValor(k, i, nombre, valor, tipo); ++i) {
        if (!enUnaLinea(nombre)) {
            if (!omite(QStringLiteral("el valor %1 de la clave %2").arg(entreComillas(nombre), ruta), error,
                    omitidos))
                return false;
            continue;
        }
        QByteArray datos;
        // The form written is chosen from the stored bytes and the type read here; the QVariant
        // that the enumeration fills is not used.
        if (!s.LeeBruto(k, nombre, datos, tipo)) {
            if (error)
                *error = QStringLiteral("No se puede leer el valor %1 de la clave %2.")
                             .arg(entreComillas(nombre), ruta);
            return false;
        }
        const QString cabeza = nombreDeValor(nombre) + QLatin1Char('=');
        if (tipo == KeyValueStore::TipoTexto) {
            // Quoted only when reading it back gives the same bytes.
            const QByteArray sinNul = datos.chopped(datos.endsWith('\0') ? 1 : 0);
            const QString texto = QString::fromUtf8(sinNul);
            // The bytes 61 62 00 are written as "ab". Without the final 00, with a line break
            // inside, or with bytes that are not valid UTF-8 (ff 00 would come back as ef bf bd
            // 00), the value falls through to the byte list, which keeps it exactly.
            if (datos.endsWith('\0') && enUnaLinea(texto) && texto.toUtf8() == sinNul) {
                out += cabeza + entreComillas(texto) + QLatin1Char('\n');
                continue;
            }
        } else if (tipo == KeyValueStore::TipoNumero && datos.size() == 4) {
            // The store holds numbers with the low byte first, while the text shows the high digit
            // first: 0a 00 00 00 becomes dword:0000000a.
            out += cabeza
                + QStringLiteral("dword:%1\n")
                      .arg(qFromLittleEndian<quint32>(datos.constData()), 8, 16, QLatin1Char('0'));
            continue;
        }
        // Other types carry their number in hexadecimal between the parentheses, the base in which
        // Lector::valor reads it.
        if (tipo == KeyValueStore::TipoBinario)
            listaHex(out, cabeza + QLatin1String("hex:"), datos);
        else
            listaHex(out, cabeza + QStringLiteral("hex(%1):").arg(quint32(tipo), 0, 16), datos);
    }
    out += QLatin1Char('\n');
    for (int i = 0; s.EnumeraClave(k, i, nombre); ++i) {
        const QString hija = ruta + QLatin1Char('\\') + nombre;
        if (!enUnaLinea(nombre)) {
            if (!omite(QStringLiteral("la clave %1 y lo que cuelga de ella").arg(hija), error, omitidos))
                return false;
            continue;
        }
        Key hijo;
        if (!s.AbreClave(k, nombre, hijo)) {
            if (error)
                *error = QStringLiteral("No se puede abrir la clave %1.").arg(hija);
            return false;
        }
        const bool ok = exportaClave(s, hijo, hija, out, error, omitidos);
        // Closed before the result is looked at, so that a failure deeper down does not leave the
        // key open.
        s.CierraClave(hijo);
        if (!ok)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

// One change the file asks for, in file order.
struct Orden {
    // que decides which fields count: clave for the two key orders, texto for Texto, datos and
    // tipo for Bruto and Numero, and nombre for all the value orders. A value order does not name
    // its key: it applies to the one opened by the last Clave before it, so the list must keep its
    // order.
    enum Que { Clave, BorraClave, Texto, Bruto, Numero, BorraValor } que;
    int linea;
    QString clave; // below HKEY_CURRENT_USER, for Clave and BorraClave
    QString nombre;
    QString texto;
    QByteArray datos;
    quint32 tipo = 0;
};

// Parses the lines into orders without touching the store. Its methods share the cursor m_i, and
// each failure goes through falla, which records the message and line and returns false, so
// callers just pass the false on.
class Lector
{
public:
    explicit Lector(const QStringList &lineas)
        : m_lineas(lineas)
    {
    }

    bool lee(QList<Orden> &ordenes)
    {
        if (m_lineas.isEmpty())
            return falla(1, QStringLiteral("el fichero está vacío"));
        const QString primera = m_lineas.first().trimmed();
        if (primera != QLatin1String("REGEDIT4")
            && primera != QLatin1String("Windows Registry Editor Version 5.00"))
            return falla(1, QStringLiteral("falta la cabecera REGEDIT4"));
        // Values are accepted only under an open key. This is what lets aplica use its current key
        // without checking it.
        enum { Ninguna, Abierta, Borrada } clave = Ninguna;
        for (m_i = 1; m_i < m_lineas.size(); ++m_i) {
            const int n = m_i + 1;
            const QString linea = m_lineas[m_i].trimmed();
            if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
                continue;
            if (linea.startsWith(QLatin1Char('['))) {
                if (!linea.endsWith(QLatin1Char(']')))
                    return falla(n, QStringLiteral("falta el «]» que cierra el nombre de la clave"));
                // From [-HKEY_CURRENT_USER\A\B] the brackets go first, then the minus sign that
                // asks for deletion, leaving A\B in debajo.
                QString ruta = linea.mid(1, linea.size() - 2);
                const bool borra = ruta.startsWith(QLatin1Char('-'));
                if (borra)
                    ruta.remove(0, 1);
                QString debajo;
                if (!rutaBajoSuperior(ruta, debajo))
                    return false;
                // An empty debajo stands for the top key itself: it may be opened to receive
                // values, but not deleted.
                if (borra && debajo.isEmpty())
                    return falla(n, QStringLiteral("no se puede borrar HKEY_CURRENT_USER"));
                // A deletion may name what no line of an export can carry: that
                // is how such a name, left by an older version, is removed.
                if (!borra && !enUnaLinea(debajo))
                    return falla(n, nombreQueNoCabe(ruta));
                ordenes.append({ borra ? Orden::BorraClave : Orden::Clave, n, debajo, {}, {}, {}, 0 });
                clave = borra ? Borrada : Abierta;
                continue;
            }
            if (!linea.startsWith(QLatin1Char('"')) && !linea.startsWith(QLatin1Char('@')))
                return falla(n, QStringLiteral("se esperaba «[clave]», «\"nombre\"=valor» o «@=valor»"));
            if (clave == Ninguna)
                return falla(n, QStringLiteral("valor antes de la primera clave"));
            if (clave == Borrada)
                return falla(n, QStringLiteral("valor en una clave que se borra"));
            Orden o;
            // May move m_i over the continuation lines of a byte list, so n, taken before, stays
            // the line where the value starts.
            if (!valor(linea, n, o))
                return false;
            ordenes.append(o);
        }
        return true;
    }

    QString error() const { return m_error; }
    int lineaError() const { return m_lineaError; }

private:
    bool falla(int linea, const QString &texto)
    {
        m_lineaError = linea;
        // The quoted text is inserted last, so a "%1" that comes from the file is not mistaken for
        // a placeholder.
        m_error = QStringLiteral("línea %1: %2").arg(linea).arg(legible(texto));
        return false;
    }

    static QString nombreQueNoCabe(const QString &nombre)
    {
        return QStringLiteral("%1: un nombre no puede llevar el carácter nulo ni saltos de línea")
            .arg(nombre);
    }

    bool rutaBajoSuperior(const QString &ruta, QString &debajo)
    {
        const int n = m_i + 1;
        const QStringList partes = ruta.split(QLatin1Char('\\'));
        if (partes.first().compare(Superior, Qt::CaseInsensitive) != 0
            && partes.first().compare(QLatin1String("HKCU"), Qt::CaseInsensitive) != 0)
            return falla(n, QStringLiteral("la clave %1 no está en HKEY_CURRENT_USER").arg(ruta));
        // Refuses doubled and trailing backslashes, as in HKCU\\A or HKCU\A\, since each leaves an
        // empty part in the split.
        for (const QString &p : partes)
            if (p.isEmpty())
                return falla(n, QStringLiteral("la clave %1 tiene un nombre vacío").arg(ruta));
        debajo = partes.mid(1).join(QLatin1Char('\\'));
        return true;
    }

    // A quoted text from \a pos (at its opening quote); \a pos ends past the closing one.
    bool comillas(const QString &l, qsizetype &pos, QString &out)
    {
        const int n = m_i + 1;
        out.clear();
        // The first step skips the opening quote. On success pos is just past the closing one,
        // where the callers look for "=" or for leftover text.
        for (++pos; pos < l.size(); ++pos) {
            const QChar c = l[pos];
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            if (c == QLatin1Char('\\')) {
                // A backslash at the very end escapes nothing; the text is then reported as
                // lacking its closing quote.
                if (pos + 1 >= l.size())
                    break;
                const QChar e = l[++pos];
                // A path typed with single backslashes, such as "C:\temp", is an error instead of
                // silently losing or changing characters.
                if (e != QLatin1Char('\\') && e != QLatin1Char('"'))
                    return falla(n,
                        QStringLiteral("«\\%1» no vale dentro de comillas: escriba «\\\\» para una barra")
                            .arg(e));
                out += e;
            } else {
                out += c;
            }
        }
        return falla(n, QStringLiteral("faltan las comillas de cierre"));
    }

    static int hexa(QChar c)
    {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return c.unicode() - '0';
        const QChar m = c.toLower();
        if (m >= QLatin1Char('a') && m <= QLatin1Char('f'))
            return m.unicode() - 'a' + 10;
        return -1;
    }

    static std::optional<quint32> numeroHex(const QString &s)
    {
        // Eight digits fill 32 bits exactly, so the shift below cannot lose any. For "1f", v goes
        // from 1 to 1 * 16 + 15 = 31.
        if (s.isEmpty() || s.size() > 8)
            return std::nullopt;
        quint32 v = 0;
        for (QChar c : s) {
            const int d = hexa(c);
            if (d < 0)
                return std::nullopt;
            v = v << 4 | quint32(d);
        }
        return v;
    }

    bool valor(const QString &l, int n, Orden &o)
    {
        o.linea = n;
        qsizetype pos = 0;
        // The name stays empty for @, which is how the unnamed value is known from here on.
        if (l[0] == QLatin1Char('@')) {
            pos = 1;
        } else if (!comillas(l, pos, o.nombre)) {
            return false;
        }
        while (pos < l.size() && l[pos].isSpace())
            ++pos;
        if (pos >= l.size() || l[pos] != QLatin1Char('='))
            return falla(n, QStringLiteral("falta «=» tras el nombre del valor"));
        QString resto = l.mid(pos + 1).trimmed();
        // Tested before the check of the name, so that a deletion is not refused for a name that
        // an export could not carry.
        if (resto == QLatin1String("-")) {
            o.que = Orden::BorraValor;
            return true;
        }
        if (!enUnaLinea(o.nombre))
            return falla(n, nombreQueNoCabe(entreComillas(o.nombre)));
        if (resto.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            if (!comillas(resto, p, o.texto))
                return false;
            if (!resto.mid(p).trimmed().isEmpty())
                return falla(n, QStringLiteral("sobra texto tras las comillas de cierre"));
            o.que = Orden::Texto;
            return true;
        }
        if (resto.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const auto v = numeroHex(resto.mid(6).trimmed());
            if (!v)
                return falla(
                    n, QStringLiteral("«%1» no es un dword de 1 a 8 cifras hexadecimales").arg(resto));
            o.que = Orden::Numero;
            o.tipo = KeyValueStore::TipoNumero;
            // Low byte first, the layout exportaClave expects of a 4-byte number: dword:a gives 0a
            // 00 00 00.
            o.datos = QByteArray(4, '\0');
            qToLittleEndian<quint32>(*v, o.datos.data());
            return true;
        }
        if (resto.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            const qsizetype dosPuntos = resto.indexOf(QLatin1Char(':'));
            // With no colon, left(-1) returns the whole text, so the test for it can safely
            // follow.
            const QString cabeza = resto.left(dosPuntos).toLower();
            if (dosPuntos < 0)
                return falla(n, QStringLiteral("falta «:» tras «hex»"));
            if (cabeza == QLatin1String("hex")) {
                o.tipo = KeyValueStore::TipoBinario;
            } else if (cabeza.startsWith(QLatin1String("hex(")) && cabeza.endsWith(QLatin1Char(')'))) {
                // Takes what lies between "hex(" and ")": for hex(2), mid(4, 1) is "2". Empty
                // parentheses give no number and are refused.
                const auto t = numeroHex(cabeza.mid(4, cabeza.size() - 5));
                if (!t)
                    return falla(n, QStringLiteral("«%1» no es un tipo de valor").arg(cabeza));
                o.tipo = *t;
            } else {
                return falla(n, QStringLiteral("«%1» no es un tipo de valor").arg(cabeza));
            }
            // The list, with its continuation lines.
            QString lista = resto.mid(dosPuntos + 1).trimmed();
            // Each final backslash is dropped and the next line added without its indent.
            // Advancing m_i here keeps lee from reading that line again as a value of its own.
            while (lista.endsWith(QLatin1Char('\\'))) {
                lista.chop(1);
                if (m_i + 1 >= m_lineas.size())
                    return falla(n, QStringLiteral("la lista de bytes sigue tras el final del fichero"));
                lista += m_lineas[++m_i].trimmed();
            }
            if (!lista.isEmpty()) {
                const QStringList bytes = lista.split(QLatin1Char(','));
                for (const QString &b : bytes) {
                    const QString t = b.trimmed();
                    // A byte has exactly two digits, so "1" and the empty piece after a trailing
                    // comma are both errors. A list that is empty altogether is accepted and gives
                    // a value of no bytes.
                    const auto v = t.size() == 2 ? numeroHex(t) : std::nullopt;
                    if (!v)
                        return falla(m_i + 1, QStringLiteral("«%1» no es un byte en hexadecimal").arg(t));
                    o.datos.append(char(*v));
                }
            }
            if (o.tipo == KeyValueStore::TipoNumero && o.datos.size() != 4)
                return falla(n, QStringLiteral("un valor hex(4) tiene 4 bytes"));
            o.que = Orden::Bruto;
            return true;
        }
        return falla(n, QStringLiteral("valor no reconocido: %1").arg(resto));
    }

    const QStringList m_lineas;
    // Index from 0 of the line being read; messages add 1. It ends on the last line of a value, so
    // the loop in lee steps to the next one.
    qsizetype m_i = 0;
    QString m_error;
    int m_lineaError = 0;
};

// Whether the UTF-16 units of \a linea pair every surrogate.
bool paresCompletos(const QString &linea)
{
    for (qsizetype i = 0; i < linea.size(); ++i) {
        // Steps over both halves of a pair at once. A high half without its low one, or a low half
        // met on its own, then falls to the second test.
        if (linea[i].isHighSurrogate() && i + 1 < linea.size() && linea[i + 1].isLowSurrogate())
            ++i;
        else if (linea[i].isSurrogate())
            return false;
    }
    return true;
}

// The file's lines, without their line ends; false with the line that holds
// the first byte that is not text: a bad or cut sequence, or the stray last
// byte of a UTF-16 file.
bool decodifica(const QByteArray &contenido, QStringList &lineas, QString &error, int &linea)
{
    auto falla = [&](int n, const QString &texto) {
        linea = n;
        error = QStringLiteral("línea %1: %2").arg(n).arg(texto);
        return false;
    };
    // The byte order mark chooses the decoding; a file with neither UTF-16 mark is read as UTF-8.
    const bool le = contenido.startsWith("\xff\xfe");
    if (le || contenido.startsWith("\xfe\xff")) {
        // Unit by unit: the decoder would pass a lone surrogate and drop a stray byte.
        QString texto(contenido.size() / 2 - 1, Qt::Uninitialized);
        // The size leaves out the mark: of 7 bytes, 7 / 2 - 1 = 2 units remain, read from offsets
        // 2 and 4. The odd byte at offset 6 is reported further down.
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const char *p = contenido.constData() + 2 + 2 * i;
            texto[i] = QChar(le ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p));
        }
        lineas = texto.split(QLatin1Char('\n'));
        // Checked line by line so that the error can name its line. It comes before the test for
        // an odd length, whose error belongs to the last line.
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (!paresCompletos(lineas[i]))
                return falla(int(i + 1), QStringLiteral("el texto UTF-16 no es válido"));
        if (contenido.size() % 2)
            return falla(
                int(lineas.size()), QStringLiteral("el fichero UTF-16 acaba en medio de un carácter"));
    } else {
        const QByteArray cuerpo = contenido.startsWith("\xef\xbb\xbf") ? contenido.mid(3) : contenido;
        // Line by line, each on its own, so that a sequence cut by the end of
        // its line (or of the file) is an error of that line.
        const QList<QByteArray> crudas = cuerpo.split('\n');
        lineas.clear();
        lineas.reserve(crudas.size());
        for (qsizetype i = 0; i < crudas.size(); ++i) {
            // Each line gets a new decoder, which would drop a U+FEFF at its start as a mark;
            // ConvertInitialBom keeps it as a character. The file's own mark was removed above.
            QStringDecoder d(QStringConverter::Utf8,
                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            lineas.append(d(crudas[i]));
            if (d.hasError())
                return falla(int(i + 1), QStringLiteral("el texto no está en UTF-8"));
        }
    }
    for (QString &l : lineas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The line end that closes the file leaves an empty last piece, dropped here. A file of
    // nothing but line ends becomes an empty list, which Lector reports as an empty file.
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return true;
}

bool aplica(SqliteStore &s, const QList<Orden> &ordenes, QString &error, int &linea)
{
    // The key that value orders write to; 0 while none is open. ClaveUsuarioActual is a fixed
    // handle that was not opened here, so suelta does not close it.
    Key actual = 0;
    auto suelta = [&] {
        if (actual && actual != KeyValueStore::ClaveUsuarioActual)
            s.CierraClave(actual);
        actual = 0;
    };
    auto falla = [&](const Orden &o, const QString &texto) {
        linea = o.linea;
        error = QStringLiteral("línea %1: %2").arg(o.linea).arg(legible(texto));
        return false;
    };
    for (const Orden &o : ordenes) {
        // Value orders set ok and break to the common test after the switch; key orders report
        // their own failure and continue with the next order.
        bool ok = true;
        switch (o.que) {
        case Orden::Clave:
            suelta();
            if (o.clave.isEmpty())
                actual = KeyValueStore::ClaveUsuarioActual;
            else if (!s.CreaClave(KeyValueStore::ClaveUsuarioActual, o.clave, actual))
                return falla(o, QStringLiteral("no se puede crear la clave %1\\%2").arg(Superior, o.clave));
            continue;
        case Orden::BorraClave: {
            suelta();
            Key k;
            // A key that is not there is already deleted.
            if (s.AbreClave(KeyValueStore::ClaveUsuarioActual, o.clave, k)) {
                // The key was opened only to learn whether it exists, and the handle is released
                // before the key is deleted.
                s.CierraClave(k);
                if (!s.BorraClave(KeyValueStore::ClaveUsuarioActual, o.clave))
                    return falla(
                        o, QStringLiteral("no se puede borrar la clave %1\\%2").arg(Superior, o.clave));
            }
            continue;
        }
        case Orden::Texto:
            ok = s.GrabaTexto(actual, o.nombre, o.texto);
            break;
        case Orden::Numero:
        case Orden::Bruto:
            ok = s.GrabaBruto(actual, o.nombre, o.datos, KeyValueStore::Tipo(o.tipo));
            break;
        case Orden::BorraValor: {
            quint32 b;
            KeyValueStore::Tipo t;
            // Asks only whether the value exists: deleting one that is not there leaves ok true,
            // as with keys.
            if (s.TamanoValor(actual, o.nombre, b, t))
                ok = s.BorraValor(actual, o.nombre);
            break;
        }
        }
        if (!ok)
            return falla(o, QStringLiteral("no se puede escribir el valor %1").arg(nombreDeValor(o.nombre)));
    }
    suelta();
    return true;
}

} // namespace

// Accepts a full path or one relative to the store's root. HKCU\A becomes HKEY_CURRENT_USER\A, a
// plain A\B goes below SqliteStore::RutaRaiz(), and an empty text, or one of backslashes only,
// means HKEY_CURRENT_USER itself.
QString Regedit4::RutaCompleta(const QString &clave)
{
    QString c = clave;
    while (c.endsWith(QLatin1Char('\\')))
        c.chop(1);
    if (c.isEmpty())
        return Superior;
    const QString primera = c.section(QLatin1Char('\\'), 0, 0);
    if (primera.compare(Superior, Qt::CaseInsensitive) == 0
        || primera.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0)
        return Superior + c.mid(primera.size());
    return Superior + QLatin1Char('\\') + SqliteStore::RutaRaiz() + QLatin1Char('\\') + c;
}

bool Regedit4::Exporta(
    SqliteStore &store, const QString &clave, QByteArray &salida, QString *error, QStringList *omitidos)
{
    const QString ruta = RutaCompleta(clave);
    // Skips the name and its backslash. When ruta is HKEY_CURRENT_USER alone, mid starts past the
    // end and gives an empty text.
    const QString debajo = ruta.mid(Superior.size() + 1);
    Key k;
    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, debajo, k)) {
        if (error)
            *error = store.estaAbierto() ? QStringLiteral("No existe la clave %1.").arg(legible(ruta))
                                         : store.ultimoError();
        return false;
    }
    // The header names keys as they were created, not as they were asked for.
    QString nombre;
    store.RutaClave(k, nombre);
    QString out = QStringLiteral("REGEDIT4\n\n");
    // The null list makes an unprintable name fail the export even if the caller collects
    // omissions: leaving out the starting key would leave nothing to export.
    bool ok = enUnaLinea(nombre) || omite(QStringLiteral("la clave %1").arg(nombre), error, nullptr);
    ok = ok && exportaClave(store, k, nombre, out, error, omitidos);
    store.CierraClave(k);
    if (ok)
        salida = out.toUtf8();
    return ok;
}

// On success error is emptied and linea set to 0; on failure they get the message and the line,
// counted from 1. Either pointer may be null.
bool Regedit4::Importa(SqliteStore &store, const QByteArray &contenido, QString *error, int *linea)
{
    QString e;
    int l = 0;
    QStringList lineas;
    QList<Orden> ordenes;
    bool ok = decodifica(contenido, lineas, e, l);
    if (ok) {
        Lector lector(lineas);
        ok = lector.lee(ordenes);
        if (!ok) {
            e = lector.error();
            l = lector.lineaError();
        }
    }
    if (ok) {
        ok = store.Lote([&] { return aplica(store, ordenes, e, l); });
        // An empty message means that aplica reported no failure of its own, so the reason is
        // taken from the store, and the line stays 0 because no line of the file is to blame.
        if (!ok && e.isEmpty())
            e = store.ultimoError().isEmpty() ? QStringLiteral("no se pudo escribir en el almacén")
                                              : store.ultimoError();
    }
    if (error)
        *error = ok ? QString() : e;
    if (linea)
        *linea = ok ? 0 : l;
    return ok;
}
