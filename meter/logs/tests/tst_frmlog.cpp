/*
 * Drives the log viewer window and the functions that read, save and open a log in an editor,
 * using a real log file in a temporary folder. Each test starts from a fresh copy of the fixture,
 * loads it into a window, acts on it by key or direct call, then compares the list's lines, the
 * totals and the file's bytes. Questions to the user go to a scripted prompter, which records them
 * and returns the answers queued beforehand. Edits live only in the list until the window closes,
 * so many tests check that the file is unchanged.
 */
#include "logs/frmlog.h"
#include "logs/visorlog.h"
#include "base/textos.h"
#include "testing/scriptedprompter.h"
#include "testing/hijo.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

/// A fixture of this folder's tests/data (the test is listed from the folder above).
QString Fixture(const QString &nombre)
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data/") + nombre);
}

// Gives an empty array both for an empty file and for one that cannot be opened; the size check in
// init() keeps m_original from being such a result.
QByteArray Bytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of the texts, so that lines taken before an edit can be compared with those left after
// it.
QStringList Lineas(const QListWidget *lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->item(i)->text();
    return t;
}

} // namespace

class TestFrmLog : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run. alCerrar() expects casa.LOG to be the only file in it, so a
    // test that leaves other files there, as abreConElEditor() does, must be declared after it; Qt
    // Test runs the slots in declaration order.
    QTemporaryDir m_dir;
    QString m_log;
    QByteArray m_original;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected totals are written the Spanish way, as in "8.364,18", so the locale is
        // fixed instead of taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // A fresh copy of the ten-call log for every test: its header
        // totals are zero, so only a recomputation fills them.
        m_log = m_dir.filePath(QStringLiteral("casa.LOG"));
        // QFile::copy() does not overwrite, so the copy left by the test before has to go first.
        QFile::remove(m_log);
        QVERIFY(QFile::copy(Fixture(QStringLiteral("visor_diez.log")), m_log));
        // The copy takes over the fixture's permissions, which may be read-only in a source tree.
        QFile::setPermissions(m_log, QFile::ReadOwner | QFile::WriteOwner);
        m_original = Bytes(m_log);
        // Nine header lines and ten call lines, each record being 79 characters of text and two
        // more bytes: 19 * 81 = 1539.
        QCOMPARE(m_original.size(), 19 * 81);
    }

    void abreElLogLineaALinea()
    {
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        QCOMPARE(ventana.windowTitle(), m_log);
        QListWidget *lista = Hijo<QListWidget>(&ventana, QStringLiteral("lstLog"));
        QVERIFY(lista);
        QCOMPARE(lista->count(), 19);
        QCOMPARE(lista->selectionMode(), QAbstractItemView::ExtendedSelection);
        const QFontMetrics metricas(lista->font());
        // A narrow and a wide letter with the same advance show that the font is fixed-pitch,
        // which the columns need to line up.
        QCOMPARE(metricas.horizontalAdvance('i'), metricas.horizontalAdvance('W'));
        // Windows-1252 read back as the text it is.
        QCOMPARE(lista->item(14)->text().left(12), QStringLiteral("Teléfono    "));
        QCOMPARE(lista->item(9)->text().size(), 79);
        QVERIFY(prompter.preguntas.isEmpty());
        QVERIFY(!ventana.fModificado());
    }

    void leeSoloRegistrosEnteros()
    {
        // A partial last record is not a line; a missing file is reported.
        QFile f(m_log);
        // Seven bytes after the 19 whole records: 1546 bytes still hold only 19 records of 81.
        QVERIFY(f.open(QIODevice::Append));
        f.write("parcial");
        f.close();
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        QCOMPARE(ventana.lstLog()->count(), 19);

        ventana.setArchivoLog(m_dir.filePath(QStringLiteral("no-existe.LOG")));
        // The same window showed 19 lines a moment ago, so this also proves that a new path clears
        // the old list.
        QCOMPARE(ventana.lstLog()->count(), 0);
        QCOMPARE(prompter.preguntas.size(), 1);
        QVERIFY(!prompter.preguntas.first().texto.isEmpty());
    }

    // Call n stands in row n + 8, after the nine header lines, so calls 3, 4 and 7 are rows 11, 12
    // and 15.
    void borraTresDeDiezLlamadas()
    {
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        QListWidget *lista = ventana.lstLog();
        const QStringList antes = Lineas(lista);
        // Calls 3, 4 and 7, the last one clicked; a selected header line is never removed.
        lista->setCurrentRow(15, QItemSelectionModel::Select);
        for (int fila : { 0, 11, 12 })
            lista->item(fila)->setSelected(true);
        QTest::keyClick(lista, Qt::Key_Delete);

        QCOMPARE(lista->count(), 16);
        QStringList quedan = antes;
        // From the highest row down, so that each removal leaves the remaining row numbers valid.
        for (int fila : { 15, 12, 11 })
            quedan.removeAt(fila);
        QCOMPARE(Lineas(lista).mid(9), quedan.mid(9));
        QCOMPARE(lista->item(2)->text(),
            QStringLiteral(
                "Total Pasos...........:      1.265            Periodo:  01/12/2026 - 31/12/2026"));
        QCOMPARE(lista->item(3)->text(),
            QStringLiteral(
                "Total Llamadas........:          7                                             "));
        QCOMPARE(lista->item(4)->text(),
            QStringLiteral(
                "Tiempo Conexion.......:   26:05:14                                             "));
        QCOMPARE(lista->item(5)->text(),
            QStringLiteral(
                "Importe Total.........    8.364,18                                             "));
        QCOMPARE(Lineas(lista).mid(0, 2), antes.mid(0, 2));
        QCOMPARE(Lineas(lista).mid(6, 3), antes.mid(6, 3));

        QVERIFY(ventana.fModificado());
        QCOMPARE(ventana.iNumeroLlamadasTotal(), qint16(7));
        // The total is in seconds: 26:05:14 is 26 * 3600 + 5 * 60 + 14 = 93914.
        QCOMPARE(ventana.lTiempoAcumuladoTotal(), 93914);
        QCOMPARE(ventana.sGastoTotal(), 8364.18f);
        // The line after the last one removed is current and alone selected.
        QCOMPARE(lista->currentRow(), 13);
        QCOMPARE(lista->selectedItems().size(), 1);
        // Deleting touches only the list; the file is written when the window closes.
        QCOMPARE(Bytes(m_log), m_original);
    }

    void f5RecalculaSinBorrar()
    {
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        QListWidget *lista = ventana.lstLog();
        const QStringList antes = Lineas(lista);
        lista->setCurrentRow(12, QItemSelectionModel::Select);
        lista->item(10)->setSelected(true);
        // The key goes to the window here and to the list in the Delete test, so both ways in are
        // covered.
        QTest::keyClick(&ventana, Qt::Key_F5);

        QCOMPARE(lista->count(), 19);
        QCOMPARE(Lineas(lista).mid(9), antes.mid(9));
        // All ten calls count, selected or not: 1283 steps, against 1265 once calls 3, 4 and 7 are
        // deleted.
        QCOMPARE(lista->item(2)->text(),
            QStringLiteral(
                "Total Pasos...........:      1.283            Periodo:  01/12/2026 - 31/12/2026"));
        QCOMPARE(lista->item(3)->text().mid(23, 11), QStringLiteral("         10"));
        QCOMPARE(lista->item(4)->text().mid(23, 11), QStringLiteral("   26:43:59"));
        // The amount field starts one column before the time field and is 12 wide, hence mid(22,
        // 12) instead of mid(23, 11).
        QCOMPARE(lista->item(5)->text().mid(22, 12), QStringLiteral("    8.483,19"));
        QVERIFY(ventana.fModificado());
        QCOMPARE(ventana.iNumeroLlamadasTotal(), qint16(10));
        QCOMPARE(lista->currentRow(), 12);
        QVERIFY(lista->item(12)->isSelected());
        QVERIFY(lista->isEnabled());
    }

    // For each answer: whether the window stays open, whether fModificado() is still true, and
    // whether the file was rewritten. Saving leaves the flag set; only No clears it.
    void alCerrar_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<bool>("modificado");
        QTest::addColumn<bool>("grabado");
        QTest::newRow("Sí graba") << int(Prompter::Yes) << false << true << true;
        QTest::newRow("No deja el archivo") << int(Prompter::No) << false << false << false;
        QTest::newRow("Cancelar sigue abierta") << int(Prompter::Cancel) << true << true << false;
    }

    void alCerrar()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, abierta);
        QFETCH(bool, modificado);
        QFETCH(bool, grabado);
        ScriptedPrompter prompter;
        prompter.respuestas << Prompter::Respuesta(respuesta);
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        ventana.show();
        QListWidget *lista = ventana.lstLog();
        // The first two calls and the last one, so both ends of the call lines are covered; 19 - 3
        // = 16 records should be saved.
        for (int fila : { 9, 10, 18 })
            lista->item(fila)->setSelected(true);
        ventana.BorraSeleccion();
        const QStringList editadas = Lineas(lista);
        // Taken before the close, to check that saving keeps the file's permissions.
        const QFile::Permissions permisos = QFile::permissions(m_log);

        QTest::keyClick(&ventana, Qt::Key_Escape);
        QCOMPARE(prompter.textos(), QStringList { TextoRecurso(1601) });
        QCOMPARE(prompter.preguntas.first().botones, Prompter::BotonesYesNoCancel);
        QCOMPARE(prompter.preguntas.first().icono, Prompter::IconoExclamacion);
        QCOMPARE(prompter.preguntas.first().titulo, QStringLiteral("Telvora"));
        QCOMPARE(ventana.isVisible(), abierta);
        QCOMPARE(ventana.fModificado(), modificado);
        // No and Cancel differ in the window and the flag, but both must leave the file byte for
        // byte as it was.
        if (!grabado) {
            QCOMPARE(Bytes(m_log), m_original);
            return;
        }
        // Saved whole, with nothing left behind in the log's folder.
        QCOMPARE(Bytes(m_log).size(), 16 * 81);
        QStringList releidas;
        QString error;
        QVERIFY(LeeLineasLog(m_log, releidas, error));
        QCOMPARE(releidas, editadas);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "casa.LOG" });
        QCOMPARE(QFile::permissions(m_log), permisos);
    }

    // Two ways for the file to stop being whole records: emptied, or with four bytes added, 1539 +
    // 4 = 1543, which is not a multiple of 81.
    void noReescribeUnArchivoQueNoEsDeRegistros_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("vacío") << QByteArray();
        QTest::newRow("registro parcial") << QByteArray("Casa");
    }

    void noReescribeUnArchivoQueNoEsDeRegistros()
    {
        // The file changed behind the viewer's back: the edits are dropped
        // and the file is left as it now is.
        QFETCH(QByteArray, contenido);
        ScriptedPrompter prompter;
        prompter.respuestas << Prompter::Yes;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        ventana.show();
        ventana.lstLog()->item(9)->setSelected(true);
        ventana.BorraSeleccion();
        {
            QFile f(m_log);
            // Empty content truncates the file; otherwise the bytes are appended after the records
            // already there.
            QVERIFY(f.open(
                QIODevice::WriteOnly | (contenido.isEmpty() ? QIODevice::Truncate : QIODevice::Append)));
            f.write(contenido);
        }
        const QByteArray ahora = Bytes(m_log);
        ventana.reject();
        QVERIFY(!ventana.isVisible());
        // Only the question about saving is asked; the refusal to write adds no message of its
        // own.
        QCOMPARE(prompter.preguntas.size(), 1);
        QCOMPARE(Bytes(m_log), ahora);
        QString error;
        // A missing file is refused in the same way, and the attempt must not create it.
        QCOMPARE(GrabaLineasLog(m_dir.filePath("falta.LOG"), { "x" }, error), ResultadoGrabacion::NoValido);
        QVERIFY(!QFile::exists(m_dir.filePath("falta.LOG")));
    }

    void unFalloAlGrabarNoPierdeNada()
    {
        // A folder the user cannot write to: the log stays whole, the user is
        // told, and the window stays open with the edits.
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
        ScriptedPrompter prompter;
        prompter.respuestas << Prompter::Yes;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        ventana.show();
        ventana.lstLog()->item(9)->setSelected(true);
        ventana.BorraSeleccion();
        // The log itself stays writable; without write permission on the folder, no file can be
        // created or replaced in it.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        ventana.reject();
        // Restored before the first check, because a failing QCOMPARE leaves the function at once
        // and init() could then not replace the log for the next tests.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The question about saving, then the error message, which must name the log.
        QCOMPARE(prompter.preguntas.size(), 2);
        QVERIFY(prompter.preguntas.at(1).texto.contains(m_log));
        QVERIFY(ventana.isVisible());
        QCOMPARE(ventana.lstLog()->count(), 18);
        QCOMPARE(Bytes(m_log), m_original);
    }

    void teclasSinLineas()
    {
        // An empty list: Delete and F5 change nothing and closing asks nothing.
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.show();
        QTest::keyClick(ventana.lstLog(), Qt::Key_Delete);
        QTest::keyClick(ventana.lstLog(), Qt::Key_F5);
        QVERIFY(!ventana.fModificado());
        ventana.reject();
        QVERIFY(prompter.preguntas.isEmpty());
        QVERIFY(!ventana.isVisible());
    }

    // The window shrinks to a whole number of rows. With rows of 17 pixels and a frame of 1, a
    // height of 237 leaves 235, room for 13 rows, so the window becomes 13 * 17 + 2 = 223 high.
    void alturaEnLineasEnteras()
    {
        ScriptedPrompter prompter;
        frmLog ventana(prompter);
        ventana.setArchivoLog(m_log);
        ventana.show();
        ventana.resize(500, 237);
        QListWidget *lista = ventana.lstLog();
        // The list fills the window, so the window's height can stand for the list's below.
        QCOMPARE(lista->geometry(), ventana.rect());
        const int fila = lista->sizeHintForRow(0);
        QCOMPARE((ventana.height() - 2 * lista->frameWidth()) % fila, 0);
        QVERIFY(ventana.height() <= 237);
    }

    // The last column is the number of the expected message, 0 meaning that the editor starts.
    // "script" stands for the full path of the test's own script, so in that row only the log is
    // missing.
    void abreConElEditor_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("texto");
        QTest::newRow("sin archivo") << "script"
                                     << "no-existe.LOG" << 5004;
        QTest::newRow("sin editor") << "editor-que-no-hay"
                                    << "casa.LOG" << 5005;
        QTest::newRow("editor en el PATH") << "editor-de-prueba"
                                           << "casa.LOG" << 0;
    }

    void abreConElEditor()
    {
        QFETCH(QString, editor);
        QFETCH(QString, archivo);
        QFETCH(int, texto);
        // The editor writes its arguments, one a line; a name that a shell
        // would split or run must reach it whole.
        const QString raro = m_dir.filePath(QStringLiteral("mi log; $(touch hecho).LOG"));
        // init() renews only casa.LOG, so the copy made for the previous row is still here.
        QFile::remove(raro);
        QVERIFY(QFile::copy(m_log, raro));
        const QString salida = m_dir.filePath(QStringLiteral("argumentos.txt"));
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString script = bin + QStringLiteral("/editor-de-prueba");
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Writes the argument count, then each argument on its own line; arg() fills in only
            // %1 and leaves printf's %s alone.
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(salida).toUtf8());
        }
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Lets the last row find the script by its bare name. The change lasts for the rest of the
        // process.
        qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
        // Whatever appears under this name later must come from this row's editor.
        QFile::remove(salida);

        ScriptedPrompter prompter;
        // The row that succeeds uses the awkward name in place of its own "archivo" value.
        const QString ruta = texto == 0 ? raro : m_dir.filePath(archivo);
        QCOMPARE(AbreEnEditor(editor == "script" ? script : editor, ruta, prompter), texto == 0);
        if (texto != 0) {
            QCOMPARE(prompter.preguntas.size(), 1);
            QCOMPARE(prompter.preguntas.first().texto,
                TextoRecurso(texto, { "|1", texto == 5004 ? ruta : editor }));
            return;
        }
        QVERIFY(prompter.preguntas.isEmpty());
        // The editor runs on its own, and the shell creates the output file before printf fills
        // it, so waiting for the file alone could read it empty.
        QTRY_VERIFY(QFile::exists(salida) && Bytes(salida).endsWith('\n'));
        // A count of 1 proves that the name was not split; cut at its blanks it would arrive as
        // several arguments.
        QCOMPARE(QString::fromUtf8(Bytes(salida)), QStringLiteral("1\n") + raro + QLatin1Char('\n'));
        // Had a shell expanded the name, its touch command would have left this file in the
        // working directory.
        QVERIFY(!QFile::exists(QStringLiteral("hecho")));
    }
};

// Supplies the main() with the QApplication that widgets need; the .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFrmLog)
#include "tst_frmlog.moc"
