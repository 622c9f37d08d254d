#include "platform/regedit4.h"
#include "platform/sqlitestore.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Key = KeyValueStore::Key;
constexpr Key HKCU = KeyValueStore::ClaveUsuarioActual;

namespace {

// STORE_DATA_DIR must be a string literal given by the build, since it is joined to the slash by
// literal concatenation. A missing file ends the whole run through qFatal, so a wrong folder
// cannot pass for an empty fixture.
QByteArray fixture(const char *nombre)
{
    QFile f(QStringLiteral(STORE_DATA_DIR "/") + QLatin1String(nombre));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", nombre);
    return f.readAll();
}

// \a texto as a UTF-16 file with its byte-order mark, unit by unit (unpaired
// surrogates included).
QByteArray utf16(const QString &texto)
{
    // FF FE marks little-endian order, so each unit below goes out low byte first: U+D800 becomes
    // 00 D8.
    QByteArray out("\xff\xfe");
    for (QChar c : texto) {
        out += char(c.unicode() & 0xff);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// With the default empty name the export covers the whole HKEY_CURRENT_USER tree, which idaYVuelta
// relies on. A failure prints its reason as a warning, ahead of the comparison the caller makes on
// the returned bytes.
QByteArray exporta(SqliteStore &s, const QString &clave = {})
{
    QByteArray out;
    QString error;
    if (!Regedit4::Exporta(s, clave, out, &error))
        qWarning("%s", qPrintable(error));
    return out;
}

// Every value of the tree as type, byte count and bytes, in enumeration order.
QStringList volcado(SqliteStore &s, Key k, const QString &ruta = QStringLiteral("HKCU"))
{
    // The key's own path comes first, then its values, then the dump of each subkey. A key without
    // values still leaves a line, so two trees that differ only in an empty key compare as
    // different.
    QStringList out { ruta };
    QString n;
    QVariant v;
    KeyValueStore::Tipo t;
    // The value that EnumeraValor hands back is not dumped, because it hides whether a text was
    // stored with a counted NUL. LeeBruto and TamanoValor show it: "abc" is 4 bytes when written
    // by GrabaTexto and 3 when written by GrabaValor.
    for (int i = 0; s.EnumeraValor(k, i, n, v, t); ++i) {
        QByteArray b;
        quint32 bytes = 0;
        s.LeeBruto(k, n, b, t);
        s.TamanoValor(k, n, bytes, t);
        out << QStringLiteral("  %1 %2 %3 %4").arg(n).arg(t).arg(bytes).arg(QString::fromLatin1(b.toHex()));
    }
    for (int i = 0; s.EnumeraClave(k, i, n); ++i) {
        Key h;
        s.AbreClave(k, n, h);
        // The walk goes down before it moves on, and the handle is closed once its subtree is
        // done, so no more handles are open at a time than the tree is deep.
        out += volcado(s, h, ruta + QLatin1Char('\\') + n);
        s.CierraClave(h);
    }
    return out;
}

} // namespace

class TestRegedit4 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Number of the last store file made. It is raised before each open, giving s1.sqlite,
    // s2.sqlite and so on, so no two stores share a file.
    int m_n = 0;

    void abre(SqliteStore &s)
    {
        QString error;
        QVERIFY2(s.Abre(m_dir.filePath(QStringLiteral("s%1.sqlite").arg(++m_n)), &error), qPrintable(error));
    }

private Q_SLOTS:
    void almacenNuevo()
    {
        SqliteStore s;
        abre(s);
        // The fixture fixes both the text format and the keys and values a new store starts with;
        // a change to either has to be matched in nuevo.reg.
        QCOMPARE(exporta(s), fixture("nuevo.reg"));
    }

    // The fixture holds every form the writer uses; read and written back it
    // must come out byte for byte.
    void importaYExportaLaMuestra()
    {
        SqliteStore s;
        abre(s);
        QString error;
        // Starts at a value that is no line number, so the 0 expected below proves that Importa
        // sets it on success too.
        int linea = -1;
        QVERIFY2(Regedit4::Importa(s, fixture("muestra.reg"), &error, &linea), qPrintable(error));
        QCOMPARE(linea, 0);
        // Compared as lists of lines so that a failure names the first line that differs. A CR
        // would stay at the end of its line and so still count.
        QCOMPARE(QString::fromUtf8(exporta(s)).split(QLatin1Char('\n')),
            QString::fromUtf8(fixture("muestra.reg")).split(QLatin1Char('\n')));

        Key k;
        QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), k));
        QString t;
        QVERIFY(s.LeeTexto(k, QStringLiteral("Comillas y barras"), t, {}));
        // The literal stands for three characters: a backslash, a quote and a backslash.
        QCOMPARE(t, QStringLiteral("\\\"\\"));
        // The empty name is the key's default value, written as @ in the file.
        QVERIFY(s.LeeTexto(k, QString(), t, {}));
        QCOMPARE(t, QStringLiteral("valor por defecto"));
        QVERIFY(s.LeeTexto(k, QStringLiteral("SinNul"), t, {}));
        QCOMPARE(t, QStringLiteral("año"));
        QVERIFY(s.LeeTexto(k, QStringLiteral("ConNulDentro"), t, {}));
        // Reading as text stops at the first NUL.
        QCOMPARE(t, QStringLiteral("a"));
        quint32 bytes;
        KeyValueStore::Tipo tipo;
        QVERIFY(s.TamanoValor(k, QStringLiteral("Dir"), bytes, tipo));
        QCOMPARE(bytes, 14u); // "/opt/telvora/" and its NUL
        QVERIFY(s.TamanoValor(k, QStringLiteral("SinNul"), bytes, tipo));
        // In UTF-8 "año" takes 1 + 2 + 1 = 4 bytes; no NUL is counted for this value.
        QCOMPARE(bytes, 4u);
        QVariant v;
        QVERIFY(s.LeeValor(k, QStringLiteral("Cuenta"), v, {}));
        QCOMPARE(v, QVariant::fromValue(42u));
        QVERIFY(s.LeeValor(k, QStringLiteral("Largo"), v, {}));
        QCOMPARE(v.toByteArray().size(), 50);
    }

    // A store made through the layer, exported and imported into a new store,
    // is the same store: names, order, types, byte counts and bytes.
    void idaYVuelta()
    {
        SqliteStore a, b;
        abre(a);
        abre(b);
        Key raiz, k;
        QVERIFY(a.AbreClave(HKCU, SqliteStore::RutaRaiz(), raiz));
        // The backslash between the spaces still separates keys, so this makes three levels:
        // Conexiones, a name with quotes that ends in a space, and a name that begins with a
        // space. The quotes and both spaces have to survive the trip.
        QVERIFY(a.CreaClave(raiz, QStringLiteral("Conexiones\\Mi \"Proveedor\" \\ ÁÉÍ"), k));
        QVERIFY(a.GrabaTexto(k, QStringLiteral("Gasto"), QStringLiteral("1.234,56 €")));
        // GrabaValor stores text without counting a closing NUL, while GrabaTexto counts one.
        // Import has to bring back that difference, which only shows in the byte count.
        QVERIFY(a.GrabaValor(
            k, QStringLiteral("Nombre"), QStringLiteral("sin NUL contado"), KeyValueStore::TipoTexto));
        QVERIFY(a.GrabaTexto(k, QStringLiteral("Ruta \"rara\""), QStringLiteral("C:\\dir\\\"x\"\\")));
        QVERIFY(a.GrabaTexto(k, QStringLiteral("Varias"), QStringLiteral("uno\r\ndos")));
        // The explicit length of 3 is needed, as the string would otherwise end at the NUL.
        QVERIFY(a.GrabaTexto(k, QStringLiteral("Nul"), QString::fromUtf8("a\0b", 3)));
        QVERIFY(a.GrabaValor(k, QStringLiteral("Número"), -2, KeyValueStore::TipoNumero));
        QVERIFY(a.GrabaValor(k, QStringLiteral("Bin"), QByteArray(200, '\x5a'), KeyValueStore::TipoBinario));
        QVERIFY(a.GrabaTexto(k, QString(), QStringLiteral("@")));
        // A value really named @ next to the default value set just above: they must come back as
        // two separate values.
        QVERIFY(a.GrabaTexto(k, QStringLiteral("@"), QStringLiteral("se llama arroba")));
        QVERIFY(a.CreaClave(raiz, QStringLiteral("Programas\\ÓRDENES\\x"), k));
        // These names are built from the format's own marks: a closing bracket inside a key line,
        // a leading minus as in the form that deletes a key, and a semicolon as in a comment.
        QVERIFY(a.CreaClave(raiz, QStringLiteral("Programas\\[Corchetes]\\-guion ; y ]"), k));
        QVERIFY(a.GrabaTexto(raiz, QStringLiteral("ÚltimoEnRaíz"), QString()));

        const QByteArray fichero = exporta(a);
        QString error;
        QVERIFY2(Regedit4::Importa(b, fichero, &error), qPrintable(error));
        QCOMPARE(exporta(b), fichero);
        // Equal exports could both lack something the exporter drops. The dump reads the two
        // stores without going through Regedit4, so it would show such a loss.
        QCOMPARE(volcado(b, HKCU), volcado(a, HKCU));
    }

    void exportaUnaClave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("cabecera");
        const QString general = QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General");
        // A plain name is looked up below the application's root, while a path that begins with
        // HKEY_CURRENT_USER or HKCU is absolute. Whatever case or short form was asked for, the
        // header must carry the stored spelling.
        QTest::newRow("bajo la raíz") << "General" << general;
        QTest::newRow("ruta completa") << general << general;
        QTest::newRow("otras mayúsculas")
            << "hkey_current_user\\software\\ARVENOR\\telvora\\2.0\\general" << general;
        QTest::newRow("HKCU") << "HKCU\\Software\\Arvenor\\Telvora\\2.0\\General" << general;
        QTest::newRow("barra final") << "General\\" << general;
        QTest::newRow("la raíz") << "HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0"
                                 << "HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0";
        // An empty header marks the row whose export must fail.
        QTest::newRow("no existe") << "NoExiste" << QString();
    }

    void exportaUnaClave()
    {
        QFETCH(QString, clave);
        QFETCH(QString, cabecera);
        SqliteStore s;
        abre(s);
        Key k;
        QVERIFY(s.CreaClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General\\Sub"), k));
        QVERIFY(s.GrabaTexto(k, QStringLiteral("x"), QStringLiteral("1")));
        QByteArray out;
        QString error;
        const bool ok = Regedit4::Exporta(s, clave, out, &error);
        QCOMPARE(ok, !cabecera.isEmpty());
        if (!ok) {
            QVERIFY2(error.contains(QStringLiteral("NoExiste")), qPrintable(error));
            return;
        }
        const QStringList lineas = QString::fromUtf8(out).split(QLatin1Char('\n'));
        // The export opens with the signature, a blank line and the header of the key asked for,
        // with no headers of its parents in between.
        QCOMPARE(lineas.mid(0, 3), (QStringList { "REGEDIT4", "", "[" + cabecera + "]" }));
        // Uses general() and not the row's header, because the export of the root also has to
        // reach down to General\Sub.
        QVERIFY(lineas.contains("[" + general() + "\\Sub]"));
        QVERIFY(lineas.contains(QStringLiteral("\"x\"=\"1\"")));
        QVERIFY(!lineas.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software]")));
    }

    void malformados_data()
    {
        QTest::addColumn<QByteArray>("fichero");
        QTest::addColumn<int>("linea");
        // Each file starts with lines that are right, so that nothing of them
        // may stay behind either.
        const QByteArray bueno = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Nueva]\n\"a\"=\"1\"\n\n";
        QTest::newRow("sin cabecera") << QByteArray("[HKEY_CURRENT_USER\\Nueva]\n\"a\"=\"1\"\n") << 1;
        QTest::newRow("vacío") << QByteArray() << 1;
        QTest::newRow("falta ]") << bueno + "[HKEY_CURRENT_USER\\Otra\n" << 6;
        QTest::newRow("otra rama") << bueno + "[HKEY_LOCAL_MACHINE\\Software]\n" << 6;
        QTest::newRow("nombre vacío en la ruta") << bueno + "[HKEY_CURRENT_USER\\\\Otra]\n" << 6;
        QTest::newRow("borrar HKEY_CURRENT_USER") << bueno + "[-HKEY_CURRENT_USER]\n" << 6;
        QTest::newRow("valor sin clave") << QByteArray("REGEDIT4\n\n\"a\"=\"1\"\n") << 3;
        QTest::newRow("línea extraña") << bueno + "a=1\n" << 6;
        QTest::newRow("falta =") << bueno + "\"b\" \"2\"\n" << 6;
        QTest::newRow("faltan comillas") << bueno + "\"b\"=\"2\n" << 6;
        QTest::newRow("barra sin escapar") << bueno + "\"b\"=\"C:\\Telvora\"\n" << 6;
        QTest::newRow("sobra texto") << bueno + "\"b\"=\"2\" x\n" << 6;
        QTest::newRow("dword largo") << bueno + "\"b\"=dword:123456789\n" << 6;
        QTest::newRow("dword no hex") << bueno + "\"b\"=dword:12g4\n" << 6;
        QTest::newRow("byte malo") << bueno + "\"b\"=hex:01,2,03\n" << 6;
        // The bad byte is on the continuation line, and that line is reported, not the one where
        // the value began.
        QTest::newRow("byte malo en continuación") << bueno + "\"b\"=hex:01,02,\\\n  03,zz\n" << 7;
        QTest::newRow("continuación al final") << bueno + "\"b\"=hex:01,02,\\\n" << 6;
        QTest::newRow("hex(4) de 3 bytes") << bueno + "\"b\"=hex(4):01,02,03\n" << 6;
        QTest::newRow("tipo desconocido") << bueno + "\"b\"=qword:1\n" << 6;
        QTest::newRow("valor en clave borrada") << bueno + "[-HKEY_CURRENT_USER\\Nueva]\n\"c\"=\"3\"\n" << 7;
        QTest::newRow("no es UTF-8") << bueno + "\"b\"=\"a\xf1o\"\n" << 6;
        // The byte C3 opens a two-byte sequence that a line break cannot complete. The file is
        // refused even though this happens inside a comment.
        QTest::newRow("UTF-8 cortado por el fin de línea") << bueno + "; a\xc3\n\"c\"=\"1\"\n" << 6;
        QTest::newRow("UTF-8 cortado al final") << bueno + "; a\xc3" << 6;
        const QString texto = QString::fromLatin1(bueno);
        QTest::newRow("UTF-16 de longitud impar") << utf16(texto + "\"b\"=\"2\"") + 'x' << 6;
        QTest::newRow("UTF-16 cortado tras el último fin de línea") << utf16(texto) + 'x' << 6;
        QTest::newRow("UTF-16 con un sustituto suelto")
            << utf16(texto + "\"b\"=\"" + QChar(0xd800) + "\"\n\"c\"=\"1\"\n") << 6;
        // Names the file could not give back once exported.
        QTest::newRow("CR en un nombre de valor") << bueno + "\"a\rb\"=\"1\"\n" << 6;
        // QByteArrayLiteral keeps the bytes after the NUL, where a plain literal turned into a
        // QByteArray would end at it.
        QTest::newRow("NUL en un nombre de valor") << bueno + QByteArrayLiteral("\"a\0b\"=dword:1\n") << 6;
        QTest::newRow("NUL tras una barra en un nombre")
            << bueno + QByteArrayLiteral("\"a\\\0b\"=\"1\"\n") << 6;
        QTest::newRow("CR en un nombre de clave") << bueno + "[HKEY_CURRENT_USER\\Nueva\\a\rb]\n" << 6;
        QTest::newRow("NUL en un nombre de clave")
            << bueno + QByteArrayLiteral("[HKEY_CURRENT_USER\\a\0b\\c]\n\"d\"=\"1\"\n") << 6;
    }

    void malformados()
    {
        QFETCH(QByteArray, fichero);
        QFETCH(int, linea);
        SqliteStore s;
        abre(s);
        const QByteArray antes = exporta(s);
        QString error;
        int l = -1;
        QVERIFY(!Regedit4::Importa(s, fichero, &error, &l));
        QCOMPARE(l, linea);
        // The line number must be the same in the message and in the output argument.
        QVERIFY2(error.startsWith(QStringLiteral("línea %1: ").arg(linea)), qPrintable(error));
        // The message is printed whole: no NUL or line break from the file in it.
        QVERIFY(!error.contains(QChar(0)) && !error.contains(QLatin1Char('\r')));
        // Importing line by line without undoing it would leave the key Nueva in this export.
        QCOMPARE(exporta(s), antes);
    }

    void formasComunes()
    {
        SqliteStore s;
        abre(s);
        QByteArray f = "\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n"
                       "; comentario\r\n"
                       "[HKCU\\Software\\Arvenor\\Telvora\\2.0\\General]\r\n"
                       "  \"Dir\" = \"/opt\"\r\n"
                       "\"Borrame\"=\"x\"\r\n"
                       "\"Bin\"=HEX:01,\\\r\n"
                       "    02 , 03\r\n"
                       "\"Borrame\"=-\r\n"
                       "\"NoEsta\"=-\r\n"
                       "\"D\"=dword:2A\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Programas\\Uno\\Dos]\r\n"
                       "[-HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\programas\\uno]\r\n"
                       "[-HKEY_CURRENT_USER\\No\\Existe]\r\n";
        QString error;
        QVERIFY2(Regedit4::Importa(s, f, &error), qPrintable(error));
        Key k;
        QVERIFY(s.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\General"), k));
        QString t;
        QVERIFY(s.LeeTexto(k, QStringLiteral("Dir"), t, {}));
        QCOMPARE(t, QStringLiteral("/opt"));
        // Borrame is set and later deleted in the same file, so lines take effect in order.
        // Deleting NoEsta, which was never there, is no error.
        QVERIFY(!s.LeeTexto(k, QStringLiteral("Borrame"), t, {}));
        QVariant v;
        QVERIFY(s.LeeValor(k, QStringLiteral("Bin"), v, {}));
        // The three bytes come from two lines, 01 before the continuation and 02 and 03 after it,
        // with spaces around the comma.
        QCOMPARE(v, QVariant(QByteArray("\1\2\3")));
        QVERIFY(s.LeeValor(k, QStringLiteral("D"), v, {}));
        // Fewer than eight digits and capitals are accepted: 2A is 2 * 16 + 10 = 42.
        QCOMPARE(v, QVariant::fromValue(42u));
        // The deletion names the key in lower case and must still find it, and it takes the subkey
        // Dos along.
        QVERIFY(!s.AbreClave(HKCU, SqliteStore::RutaRaiz() + QStringLiteral("\\Programas\\Uno"), k));

        // The same text in UTF-16 with its byte-order mark.
        SqliteStore s16;
        abre(s16);
        QStringEncoder a16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        // mid(3) drops the three bytes of the UTF-8 mark, since the encoder writes a mark of its
        // own.
        const QByteArray f16 = a16(QString::fromUtf8(f.mid(3)));
        QVERIFY2(Regedit4::Importa(s16, f16, &error), qPrintable(error));
        QCOMPARE(exporta(s16), exporta(s));
    }

private:
    // Outside the slots section, so Qt Test does not run it as a test. The path is written out and
    // not taken from SqliteStore::RutaRaiz(), so the two have to change together.
    static QString general()
    {
        return QStringLiteral("HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\General");
    }
};

QTEST_GUILESS_MAIN(TestRegedit4)
#include "tst_regedit4.moc"
