// The options dialog: every change reaches the settings at once through the
// door, "Cancelar" puts back the settings it opened with, the sound, number,
// folder and colour controls, and the program list.

#include "display/frmopciones.h"
#include "display/programasconexion.h"
#include "programs/frmprograma.h"
#include "programs/programas.h"
#include "connections/tests/mundonucleo.h"
#include "testing/hijo.h"
#include "ui/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

/// Every setting the dialog edits, as one text.
QString Huella(const Configuracion &c)
{
    // Joining the fields into one text lets a single QCOMPARE show that a whole set of settings is
    // back as it was. CustomColors is not among them, so a change to the custom colours does not
    // alter the result.
    return QStringList{QString::number(c.PuertoCOM), QString::number(c.TiempoNegociacion),
        QString::number(c.TiempoDescartar), c.SonidoInicio, c.SonidoFin, QString::number(c.AvisoActivo),
        QString::number(c.AvisoMs), c.AvisoSonido, c.Editor, c.HelpDir, c.LogsDir, QString::number(c.ActLogsCadaPaso),
        QString::number(c.WinEstadoInicial), QString::number(c.MostraTip), QString::number(c.BarraFlotanteAlMinimizar),
        QString::number(c.BackColorReloj), QString::number(c.ForeColorReloj),
        QString::number(c.ColoresRelojSegunTarifa), QString::number(c.AlConectar), QString::number(c.OcultaConectado),
        QString::number(c.MuestraConexion), QString::number(c.MuestraTarifa), QString::number(c.MuestraSigPaso),
        QString::number(c.MuestraPasos), QString::number(c.MuestraCoste), QString::number(c.MuestraTiempo)}
        .join(u'|');
}

/// The options dialog on a fresh core, with the door and the pickers recorded.
struct MundoOpciones : MundoNucleo {
    // The starting values sit away from the first entry of their lists, with some options on and
    // some off, so a load that did nothing or a click that had no effect shows up in the tests.
    MundoOpciones()
    {
        config.PuertoCOM = 2;
        // The mark before the semicolon is the tick and the rest is the file: "0;" switches the
        // sound off but keeps its path, so ticking the box later brings /s/hola.wav back.
        config.SonidoInicio = QStringLiteral("0;/s/hola.wav");
        config.SonidoFin = QStringLiteral("1;/s/adios.wav");
        config.AvisoActivo = true;
        // Held in milliseconds but edited in minutes: 120000 / 60000 = 2, the text expected in
        // txtMinutos.
        config.AvisoMs = 120000;
        config.AvisoSonido = QStringLiteral("/s/aviso.wav");
        config.Editor = QStringLiteral("xdg-open");
        config.HelpDir = QStringLiteral("/usr/share/telvora/help/");
        config.LogsDir = QStringLiteral("/home/ana/Logs/");
        config.WinEstadoInicial = 3;
        config.AlConectar = 1;
        config.ColoresRelojSegunTarifa = false;
        config.BackColorReloj = 0x000080;
        config.MuestraPasos = true;
    }

    // Built before the members declared below it, so the callbacks must not run until the whole
    // struct exists. They capture this: a copy of the struct would still write into the first one.
    EntornoOpciones entorno{config, store, prompter, sonido,
        [this](const Configuracion &c) {
            // Takes the whole configuration and counts the call, so a test can check both what was
            // applied and how many times.
            config = c;
            ++aplicadas;
        },
        [this](int contexto) { ayudas << contexto; }, nullptr,
        [this](QWidget *, const QString &desde, int tipo) {
            pedidos << QStringLiteral("%1 %2").arg(tipo).arg(desde);
            // Answers are taken from the front of the queue. An empty queue gives an empty string,
            // which is how a test plays a cancelled picker.
            return archivos.isEmpty() ? QString() : archivos.takeFirst();
        },
        [this](QWidget *, quint32 actual, QString &custom) {
            // The custom colours are written even when no colour is queued; the colour returned is
            // then the current one, as after a cancel.
            custom = QStringLiteral("1,2,3");
            return colores.isEmpty() ? actual : colores.takeFirst();
        },
        {}};
    SonidoGrabado sonido;
    int aplicadas = 0;
    QList<int> ayudas;
    // pedidos logs what the file picker was asked for, as type and starting path; archivos holds
    // the answers a test has queued for it.
    QStringList pedidos, archivos;
    QList<quint32> colores;
};

} // namespace

// Qt Test runs the private slots one after another in one process. Each builds its own
// MundoOpciones, so no settings pass from one test to the next.
class TestFrmOpciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Takes a fingerprint of the settings, changes controls on both pages, and then expects Escape
    // to give the same fingerprint back.
    void cargaYCancela()
    {
        MundoOpciones m;
        const QString antes = Huella(m.config);
        frmOpciones d(m.entorno);
        d.show();
        QApplication::setActiveWindow(&d); // boxes left by the focus
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Opciones"));
        QVERIFY(Hijo<QRadioButton>(&d, "optPuerto(2)")->isChecked());
        // The "0;" mark leaves the box unticked and its path field disabled.
        QVERIFY(!Hijo<QCheckBox>(&d, "chkSonidoInicio")->isChecked());
        QVERIFY(!Hijo<QLineEdit>(&d, "txtSonidoInicio")->isEnabled());
        QCOMPARE(Hijo<QLineEdit>(&d, "txtSonidoFin")->text(), QStringLiteral("/s/adios.wav"));
        QCOMPARE(Hijo<QLineEdit>(&d, "txtMinutos")->text(), QStringLiteral("2"));
        QCOMPARE(Hijo<QComboBox>(&d, "cboWinEstadoInicial")->currentText(), QStringLiteral("Mini-Icono"));
        QCOMPARE(Hijo<QComboBox>(&d, "cboAlConectar")->currentText(), QStringLiteral("Minimizado"));
        // Filling the controls changes their values too, and none of that may count as an edit by
        // the user.
        QCOMPARE(m.aplicadas, 0);

        // Each change reaches the settings at once.
        Hijo<QRadioButton>(&d, "optPuerto(4)")->click();
        QCOMPARE(m.config.PuertoCOM, quint8(4));
        QCOMPARE(m.aplicadas, 1);
        // The scroll bar holds the number negated: -40 on the bar is 40 in the settings. The bar
        // for the minutes works the same way.
        Hijo<QScrollBar>(&d, "vsTiempoNegociacion")->setValue(-40);
        QCOMPARE(m.config.TiempoNegociacion, qint16(40));
        Hijo<QScrollBar>(&d, "vsTiempoDescartar")->setValue(-3);
        Hijo<QCheckBox>(&d, "chkSonidoInicio")->click();
        Hijo<QCheckBox>(&d, "chkAviso")->click();
        Hijo<QLineEdit>(&d, "txtSonidoFin")->setText(QStringLiteral("/otro.wav"));
        Hijo<QLineEdit>(&d, "txtEditor")->setText(QStringLiteral("/usr/bin/mousepad"));
        Hijo<QLineEdit>(&d, "txtLogsDir")->setText(QStringLiteral("/tmp/x/y"));
        // A folder is taken over when its box loses the focus, so the box must have the focus
        // before the text is set and the focus must then move on.
        Hijo<QLineEdit>(&d, "txtHelpDir")->setFocus();
        Hijo<QLineEdit>(&d, "txtHelpDir")->setText(QStringLiteral("/tmp"));
        Hijo<QCheckBox>(&d, "chkActLogsCadaPaso")->setFocus(); // leaves the help folder
        // The text after the last slash counts as a file name: "/tmp" loses "tmp" and leaves "/".
        QCOMPARE(m.config.HelpDir, QStringLiteral("/"));
        Hijo<QCheckBox>(&d, "chkActLogsCadaPaso")->click();
        Hijo<QTabWidget>(&d, "tabOpciones")->setCurrentIndex(1);
        Hijo<QComboBox>(&d, "cboWinEstadoInicial")->setCurrentIndex(0);
        Hijo<QComboBox>(&d, "cboAlConectar")->setCurrentIndex(0);
        // The position in the list is not the stored number: the first entry is stored as 3.
        QCOMPARE(m.config.AlConectar, quint8(3));
        // One click flips a box, so the results depend on the starting values: MuestraPasos goes
        // from true to false, ColoresRelojSegunTarifa from false to true.
        for (const char *c : {"chkBarraFlotanteAlMinimizar", "chkMostraTip", "chkColoresRelojSegunTarifa",
                 "chkOcultaConectado", "chkMuestraTiempo", "chkMuestraSigPaso", "chkMuestraPasos", "chkMuestraCoste",
                 "chkMuestraTarifa", "chkMuestraConexion"})
            Hijo<QCheckBox>(&d, QLatin1String(c))->click();
        QVERIFY(!m.config.MuestraPasos);
        QVERIFY(m.config.ColoresRelojSegunTarifa);
        QVERIFY(Huella(m.config) != antes);

        // Escape is "Cancelar": everything as it was, through the door.
        const int aplicadas = m.aplicadas;
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(Huella(m.config), antes);
        // The old settings go back in one call, not one call per changed control.
        QCOMPARE(m.aplicadas, aplicadas + 1);
    }

    void cabeEnLaPantallaYSeCentra()
    {
        // The test screen (800 x 600) is smaller than the dialog's pages.
        MundoOpciones m;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget principal;
        // Centred across the screen and 100 pixels from its top: on an area 800 wide, x is (800 -
        // 300) / 2 = 250. The dialog is taller than this window, so centring alone could push it
        // off the screen.
        principal.setGeometry(area.x() + (area.width() - 300) / 2, area.y() + 100, 300, 200);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        frmOpciones d(m.entorno);
        CentraVentana(&d, &principal);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The frame is measured, not just the client area, so the title bar and borders must fit
        // as well.
        QVERIFY(area.contains(d.frameGeometry()));
        // Centred over the main window (the last polish on showing may add a pixel or two).
        QVERIFY(qAbs(d.frameGeometry().center().x() - principal.frameGeometry().center().x()) <= 4);
        // The buttons are inside the window, the pages scroll instead.
        for (const char *boton : {"cmdAceptar", "cmdCancelar", "cmdAyuda"}) {
            auto *b = Hijo<QPushButton>(&d, QString::fromLatin1(boton));
            // The button's corner is mapped to the dialog's coordinates first, since its own
            // position is relative to its direct parent.
            QVERIFY(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size())));
        }
    }

    // The port is already in the settings when "Aceptar" is pressed; the button has to close the
    // dialog without undoing it.
    void aceptarConserva()
    {
        MundoOpciones m;
        frmOpciones d(m.entorno);
        d.show();
        Hijo<QRadioButton>(&d, "optPuerto(1)")->click();
        Hijo<QPushButton>(&d, "cmdAceptar")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(m.config.PuertoCOM, quint8(1));
        // click() works on an enabled button even when its window is hidden, so the dialog need
        // not be shown again.
        Hijo<QPushButton>(&d, "cmdAyuda")->click();
        QCOMPARE(m.ayudas, QList<int>{23000});
    }

    // TELVORA_COM2 and TELVORA_COM3 point the ports at paths in a temporary folder, so the result
    // does not depend on the serial devices of the machine.
    void dispositivoDelPuerto()
    {
        // The device behind each port is named, and a missing one is said
        // before the dialer or the carrier detection trips over it.
        QTemporaryDir dir;
        // Two paths, but just the first file is created; the second stays missing to bring out
        // "(no existe)".
        const QString presente = dir.filePath("ttyACM0"), ausente = dir.filePath("ttyUSB7");
        QFile f(presente);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Set before the dialog is built, because its label is checked straight after
        // construction, for the port 2 that the settings start with.
        qputenv("TELVORA_COM2", QFile::encodeName(presente));
        qputenv("TELVORA_COM3", QFile::encodeName(ausente));
        MundoOpciones m;
        frmOpciones d(m.entorno);
        auto *etiqueta = Hijo<QLabel>(&d, "lblDispositivo");
        QCOMPARE(etiqueta->text(), QStringLiteral("COM2 es el dispositivo %1").arg(presente));
        Hijo<QRadioButton>(&d, "optPuerto(3)")->click();
        QCOMPARE(etiqueta->text(), QStringLiteral("COM3 es el dispositivo %1 (no existe)").arg(ausente));
        // No variable is set here for COM1, so its usual device is expected; Linux counts from
        // zero, which makes COM1 ttyS0.
        QCOMPARE(Hijo<QRadioButton>(&d, "optPuerto(1)")->toolTip(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(Hijo<QRadioButton>(&d, "optPuerto(3)")->toolTip(), ausente);
        // The environment belongs to the whole process, and the tests that follow would otherwise
        // see these paths.
        qunsetenv("TELVORA_COM2");
        qunsetenv("TELVORA_COM3");
    }

    void sonidosYMinutos()
    {
        MundoOpciones m;
        frmOpciones d(m.entorno);
        d.show();
        // The picker starts at the box's text, with the sound filter.
        m.archivos = {QStringLiteral("/s/bye.wav"), QStringLiteral("/s/hi.wav")};
        // The picked path replaces the file while the mark stays: "1;/s/adios.wav" becomes
        // "1;/s/bye.wav".
        Hijo<QPushButton>(&d, "cmdSonidoFin")->click();
        QCOMPARE(m.config.SonidoFin, QStringLiteral("1;/s/bye.wav"));
        // The start sound begins switched off, so its picker button has to be enabled by the tick
        // before it can be clicked.
        Hijo<QCheckBox>(&d, "chkSonidoInicio")->click();
        QVERIFY(Hijo<QPushButton>(&d, "cmdSonidoInicio")->isEnabled());
        Hijo<QPushButton>(&d, "cmdSonidoInicio")->click();
        QCOMPARE(m.config.SonidoInicio, QStringLiteral("1;/s/hi.wav"));
        QCOMPARE(m.pedidos, (QStringList{"2 /s/adios.wav", "2 /s/hola.wav"}));
        // A cancelled picker leaves the box alone.
        Hijo<QPushButton>(&d, "cmdSonidoAviso")->click();
        // Both queued files are used up by now, so the picker returned an empty string.
        QCOMPARE(m.config.AvisoSonido, QStringLiteral("/s/aviso.wav"));

        // "Escuchar" plays the box's file.
        Hijo<QPushButton>(&d, "cmdEscucharFin")->click();
        Hijo<QPushButton>(&d, "cmdEscucharAviso")->click();
        QCOMPARE(m.sonido.ficheros, (QStringList{"/s/bye.wav", "/s/aviso.wav"}));

        // Minutes: the spin bar, the arrow keys, and the ends of the range.
        auto *minutos = Hijo<QLineEdit>(&d, "txtMinutos");
        // -15 on the bar is 15 minutes, and 15 x 60000 = 900000 ms.
        Hijo<QScrollBar>(&d, "vsMinutos")->setValue(-15);
        QCOMPARE(m.config.AvisoMs, 900000);
        QTest::keyClick(minutos, Qt::Key_Up);
        QCOMPARE(minutos->text(), QStringLiteral("16"));
        QCOMPARE(m.config.AvisoMs, 960000);
        Hijo<QScrollBar>(&d, "vsMinutos")->setValue(-1);
        // One minute is the lower end: Down at 1 leaves 60000 ms instead of reaching zero.
        QTest::keyClick(minutos, Qt::Key_Down);
        QCOMPARE(m.config.AvisoMs, 60000);
        Hijo<QCheckBox>(&d, "chkAviso")->click();
        QVERIFY(!m.config.AvisoActivo);
        QVERIFY(!minutos->isEnabled());
    }

    void carpetas()
    {
        MundoOpciones m;
        frmOpciones d(m.entorno);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *logs = Hijo<QLineEdit>(&d, "txtLogsDir");
        logs->setFocus();
        // The tilde stands for the home folder and the doubled slash at the end shrinks to one.
        logs->setText(QStringLiteral("~/Llamadas//"));
        Hijo<QLineEdit>(&d, "txtEditor")->setFocus();
        QCOMPARE(m.config.LogsDir, QDir::homePath() + QStringLiteral("/Llamadas/"));
        // The box itself shows the tidied path as well, so the user sees what was stored.
        QCOMPARE(logs->text(), m.config.LogsDir);
        // An emptied folder box changes nothing.
        logs->setFocus();
        logs->clear();
        Hijo<QLineEdit>(&d, "txtEditor")->setFocus();
        QCOMPARE(m.config.LogsDir, QDir::homePath() + QStringLiteral("/Llamadas/"));

        // "...": all files, the chosen file's folder.
        m.archivos = {QStringLiteral("/opt/telvora/help/index.html"), QStringLiteral("/usr/bin/gedit")};
        Hijo<QPushButton>(&d, "cmdHelpDir")->click();
        QCOMPARE(m.config.HelpDir, QStringLiteral("/opt/telvora/help/"));
        Hijo<QPushButton>(&d, "cmdEditor")->click();
        // The editor is a program, so its full path is kept, where the help box keeps just the
        // folder of the chosen file.
        QCOMPARE(m.config.Editor, QStringLiteral("/usr/bin/gedit"));
        QCOMPARE(m.pedidos, (QStringList{"0 /usr/share/telvora/help/", "3 xdg-open"}));
    }

    void coloresDelReloj()
    {
        MundoOpciones m;
        frmOpciones d(m.entorno);
        d.show();
        Hijo<QTabWidget>(&d, "tabOpciones")->setCurrentIndex(1);
        auto *muestra = Hijo<QLabel>(&d, "lblReloj");
        QVERIFY(muestra->isEnabled());
        // Two colours for the two changes to the digits; the later request for the background
        // finds the queue empty and gets its own colour back.
        m.colores = {0x0000FF, 0x00FF00};
        Hijo<QAction>(&d, "mnuColorDigitos")->trigger();
        QCOMPARE(m.config.ForeColorReloj, 0x0000FFu);
        QCOMPARE(m.config.CustomColors, QStringLiteral("1,2,3"));
        QTest::mouseDClick(muestra, Qt::LeftButton); // the same as the digits' entry
        QCOMPARE(m.config.ForeColorReloj, 0x00FF00u);
        Hijo<QAction>(&d, "mnuColorFondo")->trigger(); // cancelled: as it was
        QCOMPARE(m.config.BackColorReloj, 0x000080u);
        // The menu's default entry has to agree with what a double click on the sample does.
        QCOMPARE(Hijo<QMenu>(&d, "mnuColor")->defaultAction(), Hijo<QAction>(&d, "mnuColorDigitos"));

        Hijo<QCheckBox>(&d, "chkColoresRelojSegunTarifa")->click();
        QVERIFY(m.config.ColoresRelojSegunTarifa);
        // With the colours taken from the tariff there is nothing to choose by hand, so the sample
        // is disabled.
        QVERIFY(!muestra->isEnabled());
    }

    void listaDeProgramas()
    {
        MundoOpciones m;
        const KeyValueStore::Key raiz = m.config.ClaveRaiz;
        // Created in the order Web, Correo, while the list is expected by name with Correo first.
        // The number shows as the window state, 1 "Minimizado" and 2 "Maximizado", and the last
        // field as "Sí" when true.
        QVERIFY(CreaPrograma(m.store, raiz, {"Web", "/usr/bin/web", "--nueva", 2, false}));
        QVERIFY(CreaPrograma(m.store, raiz, {"Correo", "/usr/bin/correo", "", 1, true}));
        QStringList editados;
        // Replaces the program dialog and logs the name it is asked for. An empty name means a new
        // program, which is written to the store here so that the list has a third row to read.
        m.entorno.EditaPrograma = [&](QWidget *, const QString &nombre) {
            editados << nombre;
            if (nombre.isEmpty())
                CreaPrograma(m.store, m.config.ClaveRaiz, {"Chat", "/usr/bin/chat", "", 0, false});
            return true;
        };
        frmOpciones d(m.entorno);
        d.show();
        Hijo<QTabWidget>(&d, "tabOpciones")->setCurrentIndex(1);
        auto *lista = Hijo<QTreeWidget>(&d, "livProgramas");
        QCOMPARE(lista->columnCount(), 5);
        QCOMPARE(lista->headerItem()->text(1), QStringLiteral("Destino"));
        QCOMPARE(lista->topLevelItemCount(), 2);
        const QTreeWidgetItem *correo = lista->topLevelItem(0);
        QCOMPARE((QStringList{correo->text(0), correo->text(1), correo->text(2), correo->text(3), correo->text(4)}),
            (QStringList{"Correo", "/usr/bin/correo", "", "Minimizado", "Sí"}));
        QCOMPARE(lista->topLevelItem(1)->text(3), QStringLiteral("Maximizado"));

        // Without a row, only "Nuevo".
        QMenu *menu = d.Programas().PreparaMenu();
        // PreparaMenu sets the entries for the current row before the menu opens. "Propiedades"
        // stays the default entry even while it is disabled.
        QVERIFY(!Hijo<QAction>(&d, "mnuProgramaPropiedades")->isEnabled());
        QCOMPARE(menu->defaultAction(), Hijo<QAction>(&d, "mnuProgramaPropiedades"));
        Hijo<QAction>(&d, "mnuProgramaNuevo")->trigger();
        QCOMPARE(lista->topLevelItemCount(), 3);

        // A header click sorts ascending, a second one reverses.
        lista->header()->sectionClicked(1);
        // Column 1 is the destination: /usr/bin/chat comes before /usr/bin/correo and
        // /usr/bin/web, so Chat is first, and Web is first once reversed.
        QCOMPARE(lista->topLevelItem(0)->text(0), QStringLiteral("Chat"));
        lista->header()->sectionClicked(1);
        QCOMPARE(lista->topLevelItem(0)->text(0), QStringLiteral("Web"));

        // Enter on a row opens it; Delete asks and deletes on Yes only.
        lista->setCurrentItem(lista->topLevelItem(0));
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(editados, (QStringList{"", "Web"}));
        lista->setCurrentItem(lista->topLevelItem(0));
        // One answer per press: the first Delete gets No and leaves three rows, the second gets
        // Yes and leaves two.
        m.prompter.respuestas = {Prompter::No, Prompter::Yes};
        QTest::keyClick(lista, Qt::Key_Delete);
        QCOMPARE(lista->topLevelItemCount(), 3);
        QTest::keyClick(lista, Qt::Key_Delete);
        QCOMPARE(m.prompter.textos().last(), QStringLiteral("¿Realmente desea eliminar el Programa Web de la Lista?"));
        const Prompter::Mensaje &pregunta = m.prompter.preguntas.last();
        QCOMPARE(pregunta.botones, Prompter::BotonesYesNoCancel);
        QCOMPARE(pregunta.icono, Prompter::IconoExclamacion);
        QCOMPARE(pregunta.botonPorDefecto, 1);
        QCOMPARE(lista->topLevelItemCount(), 2);
        // The program must be gone from the store too, not just from the rows on show.
        QCOMPARE(ListaProgramas(m.store, raiz).size(), 2);

        // Filled by keyboard: Insert and "Añadir…" open a new program, the
        // menu key and Shift+F10 the row's menu, and the button follows the list.
        editados.clear();
        QTest::keyClick(lista, Qt::Key_Insert);
        auto *anadir = Hijo<QPushButton>(&d, "cmdAnadirPrograma");
        QCOMPARE(anadir->text(), QStringLiteral("&Añadir…"));
        anadir->click();
        QCOMPARE(editados, (QStringList{"", ""}));
        // The focus chain also holds widgets that Tab skips, so the walk goes on to the next one
        // that accepts Tab; that must be the add button.
        QWidget *siguiente = lista->nextInFocusChain();
        while (siguiente && !(siguiente->focusPolicy() & Qt::TabFocus))
            siguiente = siguiente->nextInFocusChain();
        QCOMPARE(siguiente, anadir);
        QMenu *mnu = Hijo<QMenu>(&d, "mnuPrograma");
        for (const auto &[tecla, modo] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            lista->setCurrentItem(lista->topLevelItem(0));
            QTest::keyClick(lista, tecla, modo);
            // The menu may open only after events have run, so the check waits for it. It is
            // closed at the end of the pass so that the second key starts with it hidden.
            QTRY_VERIFY(mnu->isVisible());
            QVERIFY(Hijo<QAction>(&d, "mnuProgramaEliminar")->isEnabled());
            mnu->close();
        }
    }
};

QTEST_MAIN(TestFrmOpciones)
#include "tst_frmopciones.moc"
