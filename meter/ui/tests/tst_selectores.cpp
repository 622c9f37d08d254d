/*
 * Checks the file and colour pickers at two levels: the helper functions directly, mostly from
 * tables of inputs, and the complete pickers through real dialogs. A picker blocks in exec() until
 * its dialog ends, so each of those tests first queues a zero-delay timer; it fires inside the
 * dialog's own event loop, finds the active modal widget and accepts or closes it. Queued after
 * the call instead, it would never run and the test would hang.
 */
#include "ui/selectores.h"

#include "testing/scriptedprompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestSelectores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtros_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("filtros");
        QTest::addColumn<QString>("etiqueta"); // what the dialog shows for the first filter
        const QString todos = QStringLiteral("Todos los archivos (*.*) (*)");
        QTest::newRow("log") << 1 << QStringList{"Archivos Log (*.log)", todos} << "Archivos Log";
        QTest::newRow("sonido") << 2 << QStringList{"Sonidos (.wav) (*.wav)", todos} << "Sonidos (.wav)";
        QTest::newRow("programa") << 3 << QStringList{"Programas  (*)", todos}
                                  << "Programas";
        // 9 is no TipoFiltro value: the switch adds nothing and the general filter stands alone.
        QTest::newRow("otro") << 9 << QStringList{todos} << "Todos los archivos (*.*)";
    }
    void filtros()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, filtros);
        QFETCH(QString, etiqueta);
        QCOMPARE(FiltrosArchivo(tipo), filtros);
        QFileDialog d;
        ConfiguraSelectorArchivo(d, QString(), tipo);
        // With the details hidden the dialog drops just the last parentheses, those with the
        // patterns: "Sonidos (.wav) (*.wav)" is shown and reported as "Sonidos (.wav)".
        QCOMPARE(d.selectedNameFilter(), etiqueta);
        QCOMPARE(d.fileMode(), QFileDialog::ExistingFile);
    }

    void soloProgramas()
    {
        QTemporaryDir dir;
        const auto crea = [&](const char *nombre, QFileDevice::Permissions permisos) {
            QFile f(dir.filePath(QLatin1String(nombre)));
            f.open(QIODevice::WriteOnly);
            f.setPermissions(permisos);
            return QFileInfo(f.fileName());
        };
        const auto lectura = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // The execute permission is enough without an extension, while a desktop entry passes by
        // its suffix without that permission.
        QVERIFY(EsPrograma(crea("correo", lectura | QFileDevice::ExeOwner)));
        QVERIFY(EsPrograma(crea("web.desktop", lectura)));
        QVERIFY(!EsPrograma(crea("nota.txt", lectura)));
        QVERIFY(!EsPrograma(crea("sin-permiso", lectura)));
        QVERIFY(EsPrograma(QFileInfo(dir.path())));
        // A path that does not exist is neither a folder nor a file, so it is refused.
        QVERIFY(!EsPrograma(QFileInfo(dir.filePath(QStringLiteral("no-esta")))));
        QFileDialog d;
        ConfiguraSelectorArchivo(d, dir.path(), FiltroPrograma);
        QVERIFY(d.proxyModel());
    }

    void resultado_data()
    {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("cancelado") << QString() << QString();
        QTest::newRow("con extension") << "/tmp/casa.LOG" << "/tmp/casa.LOG";
        // Gets ".log" because all three conditions hold: no such file, no suffix and no dot at the
        // end.
        QTest::newRow("nombre sin extension ni fichero") << "/nonexistent/timbre" << "/nonexistent/timbre.log";
        // A program picked for the editor or a connection keeps its name.
        QTest::newRow("programa sin extension") << "/bin/sh" << "/bin/sh";
        QTest::newRow("extension larga") << "/tmp/aviso.flac" << "/tmp/aviso.flac";
        // The null is at index 10, so truncating there leaves exactly the ten characters of
        // "/tmp/a.wav".
        QTest::newRow("hasta el nulo") << QString("/tmp/a.wav") + QChar(0) + "basura" << "/tmp/a.wav";
    }
    void resultado()
    {
        QFETCH(QString, elegido);
        QFETCH(QString, resultado);
        QCOMPARE(ResultadoSelectorArchivo(elegido), resultado);
    }

    void rutaLargaYArchivoElegido()
    {
        QTemporaryDir dir;
        const QString fichero = dir.filePath(QStringLiteral("casa.log"));
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ScriptedPrompter prompter;
        // A 200-character starting path still opens the dialog; pick the file and accept.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // The picker's DialogoModal lives as long as the call, so the prompter reports an open
            // dialog here and none once the picker has returned.
            QVERIFY(prompter.ModalAbierto());
            d->setDirectory(dir.path());
            d->selectFile(fichero);
            // QFileDialog::accept() is protected; called through QDialog it is accessible and
            // still dispatches to the file dialog's override.
            static_cast<QDialog *>(d)->accept();
        });
        const QString elegido = SelectorArchivo(nullptr, QString(200, QLatin1Char('x')), FiltroLog, prompter);
        QCOMPARE(elegido, fichero);
        QVERIFY(!prompter.ModalAbierto());

        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        // Closing counts as cancelling: the result is empty although the starting file was
        // preselected.
        QCOMPARE(SelectorArchivo(nullptr, fichero, FiltroLog, prompter), QString());
    }

    void colores()
    {
        // Green is the second byte: 255 << 8 = 65280. Red is the lowest, so 255 alone is pure red.
        QCOMPARE(ColorABGR(QColor(0, 255, 0)), 65280u);
        QCOMPARE(BGRAColor(255), QColor(255, 0, 0));
        // The third entry is not a number, so it is skipped and that custom colour stays as it
        // was.
        QString custom = QStringLiteral("65280,255,x");
        ScriptedPrompter prompter;
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->setCurrentColor(QColor(0, 0, 255));
            d->accept();
        });
        QCOMPARE(SelectorColor(nullptr, 0, custom, prompter), 0xff0000u);
        QVERIFY(custom.startsWith(QStringLiteral("65280,255,")));
        // The text written back holds every custom colour of the dialog, not just the three
        // entries passed in.
        QCOMPARE(custom.split(',').size(), QColorDialog::customCount());

        const QString antes = custom;
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(SelectorColor(nullptr, 12345, custom, prompter), 12345u);
        // On cancel the picker returns before it writes the custom colours back, so the caller's
        // text is untouched.
        QCOMPARE(custom, antes);
    }
};

QTEST_MAIN(TestSelectores)
#include "tst_selectores.moc"
