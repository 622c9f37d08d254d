/*
 * Checks the stored form of a program, the command made from it, and the starting and closing of
 * the list, without running any process. Programs go in through m.store, while m.sqlite looks at
 * or writes the raw values beneath, so both the written format and unreadable content can be
 * tested. For the launcher, EscritorioGrabado stands in as the desktop and records what it was
 * asked to start and close.
 */
#include "programs/programas.h"

#include "connections/tests/mundonucleo.h"

#include <QFile>
#include <QTest>

class TestProgramas : public QObject
{
    Q_OBJECT

    /// Writes the stored values of program \a nombre as they are given.
    static void escribe(MundoNucleo &m, const QString &nombre, const QList<QPair<QString, QString>> &valores)
    {
        // Goes past CreaPrograma, which takes a typed Modo and so could not write a text such as
        // "dos". An empty list still creates the key, with no values in it.
        KeyValueStore::Key k = 0;
        QVERIFY(m.sqlite.CreaClave(m.config.ClaveRaiz, QStringLiteral("Programas\\") + nombre, k));
        for (const auto &[n, v] : valores)
            QVERIFY(m.sqlite.GrabaTexto(k, n, v));
        m.sqlite.CierraClave(k);
    }

    /// An existing file in \a m's folder.
    static QString fichero(MundoNucleo &m, const QString &nombre, const QByteArray &contenido = "#!/bin/sh\n")
    {
        // The file is closed, and its contents flushed, when f is destroyed on return, so the
        // caller can read it straight away.
        QFile f(m.dir.filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return f.fileName();
    }

private Q_SLOTS:
    void almacen()
    {
        MundoNucleo m;
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        // No program has been created yet, so this is the empty result of a fresh store.
        QVERIFY(ListaProgramas(m.store, raiz).isEmpty());

        const ProgramaLanzado correo{QStringLiteral("Correo"), QStringLiteral("/usr/bin/correo"),
            QStringLiteral("-n \"bandeja de entrada\""), 2, true};
        QVERIFY(CreaPrograma(m.store, raiz, correo));
        // Written in this order, every value a string.
        KeyValueStore::Key k = 0;
        QVERIFY(m.sqlite.AbreClave(raiz, QStringLiteral("Programas\\Correo"), k));
        QString nombre, texto;
        QVariant valor;
        KeyValueStore::Tipo tipo;
        QStringList nombres;
        // Values are fetched by index from 0 until the call returns false, which gives them in the
        // order they were written.
        for (int i = 0; m.sqlite.EnumeraValor(k, i, nombre, valor, tipo); ++i) {
            QCOMPARE(tipo, KeyValueStore::TipoTexto);
            nombres << nombre + u'=' + valor.toString();
        }
        m.sqlite.CierraClave(k);
        // True is stored as "-1", and Modo comes last although the struct declares it before the
        // flag.
        QCOMPARE(nombres, (QStringList{"Path=/usr/bin/correo", "Parametros=-n \"bandeja de entrada\"",
                              "CerrarAlDesconectar=-1", "Modo=2"}));

        ProgramaLanzado leido;
        // Key names match without regard to case: "correo" finds "Correo".
        QVERIFY(LeePrograma(m.store, raiz, QStringLiteral("correo"), leido));
        QCOMPARE(leido.Path, correo.Path);
        QCOMPARE(leido.Modo, qint16(2));
        QVERIFY(leido.CerrarAlDesconectar);

        // Only an existing program can be written over; a name with "\" never.
        const ProgramaLanzado otro{QStringLiteral("Otro"), QStringLiteral("/bin/true"), {}, 0, false};
        QVERIFY(!GrabaPrograma(m.store, raiz, otro));
        // "a\b" would be read as key b below key a, not as one program.
        QVERIFY(!CreaPrograma(m.store, raiz, {QStringLiteral("a\\b"), {}, {}, 0, false}));
        QVERIFY(CreaPrograma(m.store, raiz, otro));
        // Correo and Otro only: neither refused call left a key behind.
        QCOMPARE(ListaProgramas(m.store, raiz).size(), 2);

        QVERIFY(BorraPrograma(m.store, raiz, QStringLiteral("Otro")));
        // The second deletion fails because the key is already gone.
        QVERIFY(!BorraPrograma(m.store, raiz, QStringLiteral("Otro")));
        QCOMPARE(ListaProgramas(m.store, raiz), QList<ProgramaLanzado>{correo});
    }

    void valoresRaros()
    {
        MundoNucleo m;
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        escribe(m, QStringLiteral("Vacio"), {});
        // The Path is readable and only Modo is not, so a reader that filled fields as it went
        // would be caught with "/bin/x" in place.
        escribe(m, QStringLiteral("Basura"), {{"Path", "/bin/x"}, {"Modo", "dos"}});
        // Modo is a qint16, whose largest value is 32767, so 70000 does not fit and must fail
        // rather than wrap round.
        escribe(m, QStringLiteral("Grande"), {{"Modo", "70000"}});
        // Any blanks around the number are ignored and a non-zero value other than -1 also counts
        // as true.
        escribe(m, QStringLiteral("Marca"), {{"CerrarAlDesconectar", " 5 "}});

        // Missing values take their defaults.
        ProgramaLanzado p;
        QVERIFY(LeePrograma(m.store, raiz, QStringLiteral("Vacio"), p));
        QCOMPARE(p, (ProgramaLanzado{QStringLiteral("Vacio"), {}, {}, 0, false}));
        // p still holds the false read from "Vacio", so the true checked next can only come from
        // this read.
        QVERIFY(LeePrograma(m.store, raiz, QStringLiteral("Marca"), p));
        QVERIFY(p.CerrarAlDesconectar);

        // A value that does not read leaves the program as it was.
        const ProgramaLanzado antes{QStringLiteral("x"), QStringLiteral("/antes"), QStringLiteral("-a"), 1, true};
        // Three ways to fail: text that is no number, a number out of range, and a key that does
        // not exist. The whole struct is compared each time, so a partial change shows.
        for (const char *nombre : {"Basura", "Grande", "NoExiste"}) {
            p = antes;
            QVERIFY(!LeePrograma(m.store, raiz, QLatin1String(nombre), p));
            QCOMPARE(p, antes);
        }
        // The list still names it.
        QStringList lista;
        for (const ProgramaLanzado &q : ListaProgramas(m.store, raiz))
            lista << q.Nombre;
        // Name order, not creation order: "Vacio" was written first and is listed last.
        QCOMPARE(lista, (QStringList{"Basura", "Grande", "Marca", "Vacio"}));

        // No Programas key: no programs.
        QVERIFY(m.sqlite.BorraClave(raiz, QStringLiteral("Programas")));
        QVERIFY(ListaProgramas(m.store, raiz).isEmpty());
    }

    void renombrar()
    {
        MundoNucleo m;
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("Correo"), QStringLiteral("/a"), {}, 1, false}));
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("Web"), QStringLiteral("/w"), {}, 0, false}));

        // A rename moves the program; onto another program it is refused.
        QVERIFY(GuardaPrograma(m.store, raiz, QStringLiteral("Correo"), {QStringLiteral("Mail"), QStringLiteral("/a"), {}, 1, false}));
        // "web" meets the existing "Web" when case is ignored; going ahead would overwrite that
        // program.
        QVERIFY(!GuardaPrograma(m.store, raiz, QStringLiteral("Mail"), {QStringLiteral("web"), QStringLiteral("/a"), {}, 1, false}));
        // Another letter case is the same program.
        QVERIFY(GuardaPrograma(m.store, raiz, QStringLiteral("Mail"), {QStringLiteral("MAIL"), QStringLiteral("/b"), {}, 2, false}));
        QStringList lista;
        for (const ProgramaLanzado &q : ListaProgramas(m.store, raiz))
            lista << q.Nombre + u' ' + q.Path;
        // The key keeps the spelling "Mail" while the path becomes "/b", so the program was
        // written in place. Creating "MAIL" and then deleting "Mail" would have removed the
        // program itself, both being one key.
        QCOMPARE(lista, (QStringList{"Mail /b", "Web /w"}));
    }

    void orden_data()
    {
        // Each row gives its values in this column order, and orden() fetches them by these same
        // names.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("entrada"); // contents of the .desktop file, when Path is one
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");

        QTest::newRow("sin parámetros") << "/usr/bin/xterm" << "" << "" << "/usr/bin/xterm" << QStringList{};
        QTest::newRow("palabras") << "/usr/bin/xterm" << "-geometry  80x24 -e top" << ""
                                  << "/usr/bin/xterm" << QStringList{"-geometry", "80x24", "-e", "top"};
        // Only double quotes group words; the single ones stay as ordinary characters, so 'x y'
        // splits in two.
        QTest::newRow("comillas") << "/usr/bin/lector" << "\"Bandeja de entrada\" 'x y'" << ""
                                  << "/usr/bin/lector" << QStringList{"Bandeja de entrada", "'x", "y'"};
        // Three double quotes in a row stand for one literal quote, so the word arrives as "hola"
        // with its quotes.
        QTest::newRow("comillas dobladas") << "/bin/eco" << "\"\"\"hola\"\"\"" << "" << "/bin/eco" << QStringList{"\"hola\""};
        QTest::newRow("sin shell") << "/bin/eco" << "hola; touch x && rm -rf $HOME `id`" << ""
                                   << "/bin/eco" << QStringList{"hola;", "touch", "x", "&&", "rm", "-rf", "$HOME", "`id`"};
        QTest::newRow("ruta con blancos") << "/opt/Mi Programa/run" << "-v" << "" << "/opt/Mi Programa/run" << QStringList{"-v"};
        // The path "DESKTOP" is a marker that orden() replaces with a real file holding the third
        // column. %U disappears and the program's own parameters follow those of Exec.
        QTest::newRow("desktop") << "DESKTOP" << "--nueva"
                                 << "[Desktop Entry]\nName=Navegador\nExec=navegador --privado %U\nIcon=web\n"
                                 << "navegador" << QStringList{"--privado", "--nueva"};
        // The quoted program keeps its blank, %f, %c and %i vanish without leaving empty
        // arguments, and 100%% becomes 100%.
        QTest::newRow("desktop códigos") << "DESKTOP" << ""
                                         << "[Desktop Entry]\nExec=\"/opt/un lector/lector\" %f -t %c 100%% %i\n"
                                         << "/opt/un lector/lector" << QStringList{"-t", "100%"};
        // An Exec in another group is ignored even when it comes first, and blanks around "=" are
        // allowed.
        QTest::newRow("desktop otro grupo") << "DESKTOP" << ""
                                            << "[Desktop Action nueva]\nExec=malo\n[Desktop Entry]\nExec = bueno -x\n"
                                            << "bueno" << QStringList{"-x"};
        // The parameters are still returned; the empty program alone tells that there is nothing
        // to start.
        QTest::newRow("desktop sin Exec") << "DESKTOP" << "-a" << "[Desktop Entry]\nName=x\n" << "" << QStringList{"-a"};
    }

    void orden()
    {
        QFETCH(QString, path);
        QFETCH(QString, parametros);
        QFETCH(QString, entrada);
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        MundoNucleo m;
        // The entry is written to a real file because OrdenDe recognises it by its ".desktop"
        // ending and reads it from disk.
        if (path == QLatin1String("DESKTOP"))
            path = fichero(m, QStringLiteral("prog.desktop"), entrada.toUtf8());
        const OrdenPrograma o = OrdenDe({QStringLiteral("p"), path, parametros, 0, false});
        QCOMPARE(o.programa, programa);
        QCOMPARE(o.argumentos, argumentos);
    }

    void lanzaYCierra()
    {
        MundoNucleo m;
        EscritorioGrabado escritorio;
        // The launcher keeps references to the store, root key, desktop and prompter, so all of
        // them are declared before it.
        Lanzador lanzador(m.store, m.config.ClaveRaiz, escritorio, m.prompter);

        // With no programs nothing starts and nothing is said.
        lanzador.LanzaProgramas();
        QVERIFY(escritorio.lanzados.isEmpty());
        QVERIFY(m.prompter.preguntas.isEmpty());

        const QString uno = fichero(m, QStringLiteral("uno"));
        const QString dos = fichero(m, QStringLiteral("dos"));
        const QString tres = fichero(m, QStringLiteral("tres"));
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        // Stored names list in name order: that is the start order.
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("a uno"), uno, QStringLiteral("x; touch y"), 1, true}));
        // This one is marked to close but never starts, so it must add nothing to the remembered
        // processes.
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("b falta"), m.dir.filePath("no-esta"), {}, 0, true}));
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("c dos"), dos, {}, 2, false}));
        // Covers two cases at once: a path ending in "/" and a mode outside 0 to 2.
        QVERIFY(CreaPrograma(m.store, raiz, {QStringLiteral("d tres"), tres + u'/', {}, 7, true}));
        lanzador.LanzaProgramas();

        QCOMPARE(m.prompter.textos(), QStringList{"El Archivo\n" + m.dir.filePath("no-esta") + "\nno existe"});
        QCOMPARE(m.prompter.preguntas.at(0).icono, Prompter::IconoExclamacion);
        // Four programs are stored and three start: the missing file does not stop those after it.
        QCOMPARE(escritorio.lanzados.size(), 3);
        QCOMPARE(escritorio.lanzados.at(0).programa, uno);
        QCOMPARE(escritorio.lanzados.at(0).argumentos, (QStringList{"x;", "touch", "y"}));
        QCOMPARE(escritorio.lanzados.at(0).estado, Desktop::VentanaMinimizada);
        QCOMPARE(escritorio.lanzados.at(1).estado, Desktop::VentanaMaximizada);
        // One trailing "/" goes; an unknown mode starts normally.
        QCOMPARE(escritorio.lanzados.at(2).programa, tres);
        QCOMPARE(escritorio.lanzados.at(2).estado, Desktop::VentanaNormal);
        // Only the programs marked to close are remembered, in start order.
        QCOMPARE(lanzador.ProcesosLanzados(), (QList<qint64>{0, 1000, 1002}));

        // Process 1000 has no window, yet it must not keep 1002 from being asked.
        escritorio.conVentana = {1002};
        lanzador.CierraProgramas();
        // These are the requests made, in start order; the leading 0 of the list is not among
        // them.
        QCOMPARE(escritorio.cerrados, (QList<qint64>{1000, 1002}));
        // Closed once: a later call's end closes nothing more.
        lanzador.CierraProgramas();
        QCOMPARE(escritorio.cerrados.size(), 2);
    }
};

// No widget is created here, so the tests run without a display.
QTEST_GUILESS_MAIN(TestProgramas)
#include "tst_programas.moc"
