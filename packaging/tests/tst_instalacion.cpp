// The build installed into a temporary prefix, as a user's system would hold
// it: the tree (nothing outside the prefix), the menu entries and metadata as
// the desktop's own validators see them, and both programs started from the
// prefix through their menu entries' Exec lines, their windows carrying the
// class the entries name.

#include "../../meter/testing/escritorio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Each id is the base name of a program's menu entry, metainfo file and icons, and the tests build
// all those paths from it.
const QString Telvora = QStringLiteral("org.telvora.Telvora32");
const QString OvrelMon = QStringLiteral("org.telvora.OvrelMon");

/// The arguments of a menu entry's Exec line: the file's escapes first, then
/// the line's own quoting (a quoted argument escapes " ` $ and \ with \).
QStringList ArgumentosExec(const QString &linea)
{
    // First pass, over the file's own escapes: a backslash and the character after it become one
    // character, and a lone backslash at the end of the line is kept. Four backslashes inside
    // quotes become two here, and the second pass turns those two into one.
    QString valor;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (c == u'\\' && i + 1 < linea.size()) {
            const QChar s = linea.at(++i);
            valor += s == u's' ? QChar(u' ') : s == u'n' ? QChar(u'\n') : s == u't' ? QChar(u'\t') : s;
        } else {
            valor += c;
        }
    }
    QStringList args;
    QString actual;
    // hay tells that an argument has begun, even if it is still empty. So a pair of quotes with
    // nothing between them gives an empty argument, while a run of spaces gives none: a, two
    // quotes, two spaces and b yield three arguments.
    bool entreComillas = false, hay = false;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (entreComillas) {
            if (c == u'"')
                entreComillas = false;
            else if (c == u'\\' && i + 1 < valor.size() && QStringLiteral("\"`$\\").contains(valor.at(i + 1)))
                actual += valor.at(++i);
            else
                actual += c;
        } else if (c == u' ') {
            if (hay)
                args << actual;
            actual.clear();
            hay = false;
        } else if (c == u'"') {
            // A quote does not start a new argument: what was gathered before it stays in actual,
            // so a"b c"d is the single argument ab cd.
            entreComillas = hay = true;
        } else {
            actual += c;
            hay = true;
        }
    }
    // The last argument has no space after it to push it. Text after a quote that is never closed
    // is kept here as well.
    if (hay)
        args << actual;
    return args;
}

/// Width and height of a PNG file, from its header; {0, 0} when it is none.
QSize TamañoPng(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The signature takes 8 bytes, then come the first chunk's length and type, 4 each, so the
    // width starts at byte 16 and the height at byte 20. A file that is short, unreadable or
    // without the signature returns an invalid QSize, which equals no expected icon size.
    const QByteArray cabecera = f.read(24);
    if (cabecera.size() < 24 || !cabecera.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    // PNG numbers are big-endian. The casts matter where char is signed: the last byte of a 128
    // pixel width is 0x80, which would otherwise enter the sum as -128.
    auto numero = [&cabecera](int i) {
        return int(quint8(cabecera[i]) << 24 | quint8(cabecera[i + 1]) << 16 | quint8(cabecera[i + 2]) << 8
            | quint8(cabecera[i + 3]));
    };
    return QSize(numero(16), numero(20));
}

} // namespace

// initTestCase() fills m_prefijo once, and the tests then examine that same tree. Qt Test runs the
// slots in the order declared and feeds each test the rows of the _data slot that bears its name.
class TestInstalacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void arbol_data();
    void arbol();
    void nadaFueraDelPrefijo();
    void validadores_data();
    void validadores();
    void herramientasInstaladas_data();
    void herramientasInstaladas();
    void programasDesdeElMenu();

private:
    // The path must be relative: QTemporaryDir::filePath() returns an empty string for an absolute
    // one. The CARPETA_ macros passed in therefore have to be relative to the prefix.
    QString Instalado(const QString &relativa) const { return m_prefijo.filePath(relativa); }
    QProcessEnvironment Entorno() const;
    /// The desktop entry's value of \a clave.
    QString Entrada(const QString &id, const QString &clave) const;

    // Both folders are deleted with the test object. Members are destroyed in reverse order, so
    // m_escritorio goes first, while the home and the prefix still exist.
    QTemporaryDir m_prefijo;
    QTemporaryDir m_casa;
    EscritorioX m_escritorio;
};

void TestInstalacion::initTestCase()
{
    QVERIFY(m_prefijo.isValid() && m_casa.isValid());
    QProcess instala;
    // Errors go to the standard error channel; merging it puts them in the message shown when the
    // install fails.
    instala.setProcessChannelMode(QProcess::MergedChannels);
    instala.start(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(ARBOL_COMPILADO), QStringLiteral("--prefix"), m_prefijo.path() });
    QVERIFY(instala.waitForFinished(60000));
    // A failure here makes Qt Test skip the remaining tests, so none of them runs on a half-filled
    // prefix.
    QVERIFY2(instala.exitCode() == 0, instala.readAll().constData());
}

void TestInstalacion::arbol_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<int>("lado"); // a PNG's size; 0 for any other file

    const QString bin = QStringLiteral(CARPETA_BIN "/");
    const QString datos = QStringLiteral(CARPETA_DATOS "/");
    const QString man = QStringLiteral(CARPETA_MAN "/man1/");
    for (const char *programa : { "telvora32", "telvora-reg", "telvora-informe", "ovrelmon" })
        QTest::newRow(programa) << bin + QLatin1String(programa) << 0;
    for (const char *pagina : { "telvora32", "telvora-reg", "telvora-informe", "ovrelmon" })
        QTest::newRow(pagina) << man + QLatin1String(pagina) + QStringLiteral(".1.gz") << 0;
    for (const QString &id : { Telvora, OvrelMon }) {
        QTest::newRow(qPrintable(id + QStringLiteral(" entry")))
            << datos + QStringLiteral("applications/") + id + QStringLiteral(".desktop") << 0;
        QTest::newRow(qPrintable(id + QStringLiteral(" metainfo")))
            << datos + QStringLiteral("metainfo/") + id + QStringLiteral(".metainfo.xml") << 0;
        const QString iconos = datos + QStringLiteral("icons/hicolor/");
        QTest::newRow(qPrintable(id + QStringLiteral(" svg")))
            << iconos + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg") << 0;
        // The same sizes as Tamaños in packaging/pintaiconos.cpp; one added there is checked only
        // if it is added here too.
        for (int lado : { 16, 32, 48, 64, 128 })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2px").arg(id).arg(lado)))
                << iconos + QStringLiteral("%1x%1/apps/%2.png").arg(lado).arg(id) << lado;
    }
    for (const char *paquete : { "telvora32", "ovrelmon" })
        for (const char *documento : { "copyright", "changelog.gz" })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(paquete), QLatin1String(documento))))
                << datos + QStringLiteral("doc/%1/%2").arg(QLatin1String(paquete), QLatin1String(documento)) << 0;
}

void TestInstalacion::arbol()
{
    QFETCH(QString, ruta);
    QFETCH(int, lado);
    const QFileInfo f(Instalado(ruta));
    QVERIFY2(f.isFile() && f.size() > 0, qPrintable(ruta));
    // Checked both ways: a program without its execute bit fails, and so does a data file that has
    // one.
    QCOMPARE(f.isExecutable(), ruta.startsWith(QStringLiteral(CARPETA_BIN "/")));
    if (lado > 0) {
        QCOMPARE(TamañoPng(f.filePath()), QSize(lado, lado));
        return;
    }
    // The programs are binaries, so they are not searched for placeholders.
    if (f.isExecutable())
        return;
    // Text as the build configured it, every placeholder filled in.
    QByteArray texto;
    // Manual pages and changelogs are installed compressed; -dc writes the text to standard output
    // and leaves the installed file as it is.
    if (ruta.endsWith(QStringLiteral(".gz"))) {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), { QStringLiteral("-dc"), f.filePath() });
        QVERIFY(gzip.waitForFinished(10000));
        QCOMPARE(gzip.exitCode(), 0);
        texto = gzip.readAllStandardOutput();
    } else {
        QFile fichero(f.filePath());
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        texto = fichero.readAll();
    }
    QVERIFY(!texto.isEmpty());
    // An at sign, a letter or underscore, then anything but spaces and at signs up to a closing at
    // sign: @VERSION@ matches, while a mail address, with its single at sign, does not.
    const QRegularExpression hueco(QStringLiteral("@[A-Za-z_][^@\\s]*@"));
    QVERIFY2(!QString::fromUtf8(texto).contains(hueco), qPrintable(hueco.match(QString::fromUtf8(texto)).captured()));
}

void TestInstalacion::nadaFueraDelPrefijo()
{
    // CMake writes this list, one path to a line, in the build tree on every install, so it
    // describes the run made by initTestCase().
    QFile manifiesto(QStringLiteral(ARBOL_COMPILADO "/install_manifest.txt"));
    QVERIFY(manifiesto.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList escritos = QString::fromUtf8(manifiesto.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!escritos.isEmpty());
    // The slash is part of the comparison: without it, a prefix /tmp/abc would also accept a file
    // in /tmp/abcd.
    for (const QString &ruta : escritos)
        QVERIFY2(ruta.startsWith(m_prefijo.path() + u'/'), qPrintable(ruta));
}

void TestInstalacion::validadores_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QStringList>("args");
    const QString datos = QStringLiteral(CARPETA_DATOS "/");
    for (const QString &id : { Telvora, OvrelMon }) {
        QTest::newRow(qPrintable(id + QStringLiteral(".desktop")))
            << QStringLiteral("desktop-file-validate")
            << QStringList { Instalado(datos + QStringLiteral("applications/") + id + QStringLiteral(".desktop")) };
        // --no-net keeps the validator from looking up the metadata's links, so the result does
        // not depend on a connection.
        QTest::newRow(qPrintable(id + QStringLiteral(".metainfo.xml")))
            << QStringLiteral("appstreamcli")
            << QStringList { QStringLiteral("validate"), QStringLiteral("--no-net"),
                   Instalado(datos + QStringLiteral("metainfo/") + id + QStringLiteral(".metainfo.xml")) };
    }
}

void TestInstalacion::validadores()
{
    QFETCH(QString, programa);
    QFETCH(QStringList, args);
    // The validators come from the system, not from the build, so a machine without them skips the
    // row instead of failing it.
    if (QStandardPaths::findExecutable(programa).isEmpty())
        QSKIP(qPrintable(programa + QStringLiteral(" is not installed (./test.sh installs it)")));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    QVERIFY(p.waitForFinished(30000));
    const QByteArray salida = p.readAll();
    // The exit status is tested first because the exit code means nothing after a crash. The
    // merged output serves as the failure message.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, salida.constData());
    // desktop-file-validate passes warnings with 0: none is wanted either.
    QVERIFY2(!salida.contains("warning:") && !salida.contains("error:"), salida.constData());
}

QProcessEnvironment TestInstalacion::Entorno() const
{
    // The meter's usual test world in the temporary home, the prefix's
    // programs first on the PATH, and the XDG folders at their defaults.
    QProcessEnvironment e = m_escritorio.EntornoTelvora(m_casa.path());
    // Coming first, the prefix's folder wins over a copy of the same program installed on the
    // system.
    e.insert(QStringLiteral("PATH"), Instalado(QStringLiteral(CARPETA_BIN)) + u':' + e.value(QStringLiteral("PATH")));
    // With these two unset, the defaults are .config and .local/share under the home folder, which
    // is where programasDesdeElMenu() looks for the autostart entry and OvrelMon's folder.
    e.remove(QStringLiteral("XDG_CONFIG_HOME"));
    e.remove(QStringLiteral("XDG_DATA_HOME"));
    return e;
}

void TestInstalacion::herramientasInstaladas_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QStringList>("dice");
    QTest::newRow("telvora-reg") << "telvora-reg" << QStringList{"export", "import"};
    QTest::newRow("telvora-informe") << "telvora-informe" << QStringList{"--tarifa", "--csv"};
}

void TestInstalacion::herramientasInstaladas()
{
    // The command-line tools run from the prefix, as a user's PATH finds them.
    QFETCH(QString, programa);
    QFETCH(QStringList, dice);
    QProcess p;
    p.setProcessEnvironment(Entorno());
    p.start(Instalado(QStringLiteral(CARPETA_BIN "/") + programa), { QStringLiteral("--help") });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    // Only standard output is read, so help printed on the error channel would not pass.
    const QString ayuda = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &parte : dice)
        QVERIFY2(ayuda.contains(parte), qPrintable(ayuda));
}

QString TestInstalacion::Entrada(const QString &id, const QString &clave) const
{
    QFile f(Instalado(QStringLiteral(CARPETA_DATOS "/applications/") + id + QStringLiteral(".desktop")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Keys count only inside the [Desktop Entry] group; the same key in another group, such as an
    // action's own Exec, is passed over.
    bool enGrupo = false;
    for (const QString &linea : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Matching the key together with its equals sign keeps Name from taking a translated
        // Name[es] line. The first match is returned raw, escapes included; a missing file or key
        // gives an empty string, which callers test for.
        if (linea.startsWith(u'['))
            enGrupo = linea == QLatin1String("[Desktop Entry]");
        else if (enGrupo && linea.startsWith(clave + u'='))
            return linea.mid(clave.size() + 1);
    }
    return {};
}

void TestInstalacion::programasDesdeElMenu()
{
    // Arranca() returns the reason the desktop could not be started; with any such text the whole
    // test is skipped.
    if (const QString falta = m_escritorio.Arranca(); !falta.isEmpty())
        QSKIP(qPrintable(falta));
    // The meter on a store with connections, seeded by the installed
    // telvora-reg, and asked to start with the desktop session.
    QCOMPARE(PreparaMundoTelvora(m_casa.path(), QStringLiteral(MUESTRA_REG), Instalado(QStringLiteral(CARPETA_BIN "/telvora-reg")),
                 Entorno(), "\r\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Inicio]\r\n\"ArrancarConSesion\"=\"-1\"\r\n"),
        QString());

    for (const QString &id : { Telvora, OvrelMon }) {
        const QStringList exec = ArgumentosExec(Entrada(id, QStringLiteral("Exec")));
        QVERIFY2(!exec.isEmpty(), qPrintable(id));
        const QString clase = Entrada(id, QStringLiteral("StartupWMClass"));
        QVERIFY2(!clase.isEmpty(), qPrintable(id));
        // Local to the loop, so that when a check below returns early the destructor kills the
        // program instead of leaving it running.
        QProcess programa;
        programa.setProcessEnvironment(Entorno());
        programa.setWorkingDirectory(m_casa.path());
        programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // QProcess looks a bare name up in this test's own PATH, not in the one set for the child,
        // so the search is made here with the child's. If nothing is found, orden is empty and the
        // start fails.
        const QString orden = QStandardPaths::findExecutable(exec.first(),
            Entorno().value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts));
        programa.start(orden, exec.mid(1));
        QVERIFY2(programa.waitForStarted(), qPrintable(exec.join(u' ')));
        // Its main window, and no message box beside it (a missing help file
        // would show one).
        QVERIFY2(Espera([&] { return !m_escritorio.Titulos(clase).isEmpty(); }), qPrintable(id));
        // The wait above ends at the first window; this pause gives a message box time to appear,
        // and the titles are then read again to count exactly one.
        QTest::qWait(1500);
        const QStringList ventanas = m_escritorio.Titulos(clase);
        QVERIFY2(ventanas.size() == 1, qPrintable(ventanas.join(u',')));
        QCOMPARE(programa.state(), QProcess::Running);
        // On Unix this sends SIGTERM. A program that simply died of it would be reported as
        // CrashExit, so the checks below require it to catch the request and leave with code 0.
        programa.terminate();
        QVERIFY(programa.waitForFinished(10000));
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
    }

    // The meter stored the help folder it used: the installed one, holding
    // whatever help the build made.
    QProcess exporta;
    // The same environment as the meter had, so telvora-reg reads the store the meter has just
    // written.
    exporta.setProcessEnvironment(Entorno());
    exporta.start(Instalado(QStringLiteral(CARPETA_BIN "/telvora-reg")), { QStringLiteral("export"), QStringLiteral("General") });
    QVERIFY(exporta.waitForFinished(10000));
    const QString general = QString::fromUtf8(exporta.readAllStandardOutput());
    // The final slash belongs to the stored value, and the comparison below is exact.
    const QString ayuda = Instalado(QStringLiteral(CARPETA_DATOS "/telvora32/help/"));
    QVERIFY2(general.contains(QStringLiteral("\"HelpDir\"=\"%1\"").arg(ayuda)), qPrintable(general));
    const QDir ayudaCompilada(QStringLiteral(ARBOL_COMPILADO "/help"));
    // Sorted by name, so that two folders with the same files compare equal whatever order the
    // disk lists them in.
    const auto ficheros = [](const QDir &d) { return d.entryList(QDir::Files, QDir::Name); };
    // A build without help has no such folder, and then there is nothing to compare.
    if (ayudaCompilada.exists())
        QCOMPARE(ficheros(QDir(ayuda)), ficheros(ayudaCompilada));

    // The session's autostart entry the meter wrote starts the installed program.
    QFile autostart(m_casa.filePath(QStringLiteral(".config/autostart/") + Telvora + QStringLiteral(".desktop")));
    QVERIFY(autostart.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lineas = QString::fromUtf8(autostart.readAll()).split(u'\n');
    const auto exec = std::find_if(lineas.begin(), lineas.end(), [](const QString &l) { return l.startsWith(QStringLiteral("Exec=")); });
    QVERIFY(exec != lineas.end());
    // mid(5) drops the "Exec=" part. The entry must hold the program's full path and no other
    // argument, because a session started later will not have the prefix on its PATH.
    QCOMPARE(ArgumentosExec(exec->mid(5)), QStringList { Instalado(QStringLiteral(CARPETA_BIN "/telvora32")) });

    // OvrelMon's menu entry starts it in a folder of its own, where it keeps its files.
    const QDir ovrelmon(m_casa.filePath(QStringLiteral(".local/share/OvrelMon")));
    // The folder was made during the run above, under the temporary home. It must hold at least
    // one file, not merely exist.
    QVERIFY(ovrelmon.exists());
    QVERIFY2(!ovrelmon.entryList(QDir::Files).isEmpty(), qPrintable(ovrelmon.path()));
}

// Creates a QCoreApplication, so Qt opens no display connection for the test process itself; the
// windows belong to the programs it starts.
QTEST_GUILESS_MAIN(TestInstalacion)
#include "tst_instalacion.moc"
