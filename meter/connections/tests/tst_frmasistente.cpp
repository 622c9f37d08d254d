/*
 * Walks the new-connection wizard through its four pages, 0 to 3, pressing the buttons and filling
 * the fields it finds by object name, then checks what the pages show, which names they refuse and
 * what record ends up in the register. Each test works on its own world, whose environment is
 * handed to the wizard when it opens; the store, clock, prompter and callbacks are then read or
 * changed behind the wizard's back. Most tests open it without blocking and call its steps
 * directly, while the cancel test goes through the modal entry point.
 */
#include "connections/frmasistente.h"
#include "ui/twips.h"
#include "mundoconexiones.h"
#include "base/formato.h"
#include "base/textos.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

class TestFrmAsistente : public QObject
{
    Q_OBJECT

private:
    // The wizard is built on this world's environment, so the world must outlive it: each test's
    // wizard is a local, gone before cleanup() resets this.
    std::unique_ptr<MundoConexiones> m;
    // The phonebook as the dial-up test serves it; an entry appended here shows up the next time
    // the wizard asks for the list.
    QStringList m_entradas;

    std::unique_ptr<frmAsistente> Abre()
    {
        auto a = std::make_unique<frmAsistente>(m->entorno);
        // Shown without blocking, so the test keeps control; isVisible() on a child is true only
        // once its window is shown.
        a->show();
        return a;
    }

    /// Through the kind page with \a tipo chosen, to the name page.
    void HastaElNombre(frmAsistente &a, int tipo)
    {
        a.Siguiente();
        // The number in the option's name is the kind's value. click() does nothing on a disabled
        // option, so the kind must be one the page offers.
        Hijo<QRadioButton>(&a, QStringLiteral("optTipoConexion(%1)").arg(tipo))->click();
        a.Siguiente();
        // A failure here returns from this helper only; the calling test still goes on.
        QCOMPARE(a.Pagina(), 2);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init()
    {
        // Runs before each data row too, so no row sees the records or messages of another.
        m = std::make_unique<MundoConexiones>();
        m_entradas = QStringList { QStringLiteral("Proveedor"), QStringLiteral("Trabajo") };
    }
    void cleanup() { m.reset(); }

    void paginas()
    {
        auto a = Abre();
        auto *atras = Hijo<QPushButton>(a.get(), "cmdAtras");
        auto *siguiente = Hijo<QPushButton>(a.get(), "cmdSiguiente");
        auto *titulo = Hijo<QLabel>(a.get(), "lbl(0)");
        auto *tipos = Hijo<QGroupBox>(a.get(), "fraTipoConexion");
        QCOMPARE(titulo->text(), TextoRecurso(741));
        QCOMPARE(Hijo<QLabel>(a.get(), "lbl(1)")->text(), TextoRecurso(742));
        QVERIFY(!atras->isEnabled());
        QCOMPARE(siguiente->text(), TextoRecurso(722));
        QVERIFY(siguiente->isDefault());
        QVERIFY(!tipos->isVisible());
        QVERIFY(Hijo<QLabel>(a.get(), "imgAsist")->isVisible());

        a->Siguiente();
        QCOMPARE(titulo->text(), TextoRecurso(743));
        QVERIFY(tipos->isVisible());
        QVERIFY(atras->isEnabled());
        // No dial-up service: its option is off and a voice connection is proposed.
        QVERIFY(!Hijo<QRadioButton>(a.get(), "optTipoConexion(4)")->isEnabled());
        QVERIFY(Hijo<QRadioButton>(a.get(), "optTipoConexion(5)")->isEnabled());
        // Option 6 is voice and 7 is fax, the same numbers as the kinds.
        QVERIFY(Hijo<QRadioButton>(a.get(), "optTipoConexion(6)")->isChecked());
        // The box around a picture marks the chosen kind and has to move with the choice, also
        // when the picture itself is clicked.
        QCOMPARE(Hijo<QLabel>(a.get(), "imgTipoConexion(6)")->frameShape(), QFrame::Box);
        // A click on a picture chooses its kind.
        QTest::mouseClick(Hijo<QLabel>(a.get(), "imgTipoConexion(7)"), Qt::LeftButton);
        QCOMPARE(a->Tipo(), int(TipoFax));
        QCOMPARE(Hijo<QLabel>(a.get(), "imgTipoConexion(6)")->frameShape(), QFrame::NoFrame);
        QCOMPARE(Hijo<QLabel>(a.get(), "imgTipoConexion(7)")->frameShape(), QFrame::Box);

        a->Siguiente();
        QCOMPARE(titulo->text(), TextoRecurso(747));
        QCOMPARE(Hijo<QLabel>(a.get(), "lbl(1)")->text(), TextoRecurso(749));
        QVERIFY(Hijo<QLineEdit>(a.get(), "txtNombre")->isVisible());
        // A fax needs neither a phone number, asked for voice, nor a phonebook entry, asked for
        // dial-up.
        QVERIFY(!Hijo<QLineEdit>(a.get(), "txtNumeroTelefono")->isVisible());
        QVERIFY(!Hijo<QComboBox>(a.get(), "cboConexionesRAS")->isVisible());
        QCOMPARE(Hijo<QComboBox>(a.get(), "cboTarifa")->currentText(), QStringLiteral("Nocturna"));
        QVERIFY(!Hijo<QLabel>(a.get(), "lblSinTarifas")->isVisible());

        Hijo<QLineEdit>(a.get(), "txtNombre")->setText(QStringLiteral("Fax"));
        a->Siguiente();
        QCOMPARE(titulo->text(), TextoRecurso(745));
        // The last page changes the button's caption, and going back has to restore it, as checked
        // at the end.
        QCOMPARE(siguiente->text(), TextoRecurso(723));
        // The period starts by default on the day of the world's clock, not the machine's.
        QCOMPARE(
            Hijo<QLineEdit>(a.get(), "txtPeriodoInicio")->text(), FormatoFechaCorta(QDate(2026, 12, 21)));
        QCOMPARE(Hijo<QLineEdit>(a.get(), "txtNumeroPeriodos")->text(), QStringLiteral("1"));
        QCOMPARE(Hijo<QComboBox>(a.get(), "cboPeriodoDuracion")->currentText(), QStringLiteral("Mes"));

        // The page's buttons and list end on one line; the number box is no
        // wider than the date's; the log box shows its path from the start
        // and the whole path as its tooltip.
        QList<int> derechas;
        for (const char *nombre : { "imgCalendario", "vsNumeroPeriodos", "cboPeriodoDuracion", "cmdFicheroLog" }) {
            // The right edge in the wizard's own coordinates, so widgets with different parents
            // can be compared.
            auto *w = Hijo<QWidget>(a.get(), QLatin1String(nombre));
            derechas << w->mapTo(a.get(), QPoint(w->width(), 0)).x();
        }
        // Compared with four copies of the first edge, so one widget out of line fails the test.
        QCOMPARE(derechas, QList<int>(4, derechas.first()));
        QCOMPARE(Hijo<QLineEdit>(a.get(), "txtNumeroPeriodos")->width(),
            Hijo<QLineEdit>(a.get(), "txtPeriodoInicio")->width());
        QVERIFY(Hijo<QLineEdit>(a.get(), "txtNumeroPeriodos")->width() < derechas.first() / 3);
        auto *log = Hijo<QLineEdit>(a.get(), "txtFicheroLog");
        Hijo<QLineEdit>(a.get(), "txtNumeroPeriodos")->setFocus();
        QCOMPARE(log->cursorPosition(), 0);
        QCOMPARE(log->toolTip(), log->text());
        // The log's name is proposed from the connection's: "Fax" gives "Fax.LOG".
        QVERIFY(log->text().endsWith(QStringLiteral("Fax.LOG")));

        a->Atras();
        a->Atras();
        QCOMPARE(a->Pagina(), 1);
        QCOMPARE(siguiente->text(), TextoRecurso(722));
    }

    void sinTarifasLoDice()
    {
        // A first start has no tariff yet: the empty list says why.
        QVERIFY(m->tarifas.BorraTarifa(QStringLiteral("Normal")) && m->tarifas.BorraTarifa(QStringLiteral("Nocturna")));
        auto a = Abre();
        HastaElNombre(*a, TipoBBS);
        QCOMPARE(Hijo<QComboBox>(a.get(), "cboTarifa")->count(), 0);
        QVERIFY(Hijo<QLabel>(a.get(), "lblSinTarifas")->isVisible());
    }

    void nombreRehusado_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("vacío") << "";
        QTest::newRow("en blanco") << "   ";
        QTest::newRow("el total del periodo") << "Telvora";
        // The reserved totals are matched without regard to case.
        QTest::newRow("el de hoy en minúsculas") << "hoy";
        // Clashes with the "Casa" the test creates first, again whatever the case.
        QTest::newRow("uno que existe") << "CASA";
        QTest::newRow("ruta de claves") << "Casa\\Hoy";
        // The log path is built from the name, so this one would give "../Casa.LOG", outside the
        // logs folder.
        QTest::newRow("ruta de carpetas") << "../Casa";
    }

    void nombreRehusado()
    {
        QFETCH(QString, nombre);
        m->crea(QStringLiteral("Casa"), TipoBBS);
        auto a = Abre();
        HastaElNombre(*a, TipoBBS);
        Hijo<QLineEdit>(a.get(), "txtNombre")->setText(nombre);
        a->Siguiente();
        // A refused name keeps the wizard on its page, with a single message.
        QCOMPARE(a->Pagina(), 2);
        // No name at all has a message of its own.
        const QString esperado = nombre.trimmed().isEmpty() ? frmAsistente::TextoNombreVacio(TipoBBS) : TextoRecurso(782);
        QCOMPARE(m->prompter.textos(), QStringList { esperado });
        QCOMPARE(m->prompter.preguntas.first().icono, Prompter::IconoExclamacion);
        // The world starts with two records, so three means "Casa" and nothing more.
        QCOMPARE(m->conexiones.CuentaConexiones(), 3);
    }

    void creaUnaConexionDeVoz()
    {
        auto a = Abre();
        HastaElNombre(*a, TipoVoz);
        QVERIFY(Hijo<QLineEdit>(a.get(), "txtNumeroTelefono")->isVisible());
        // The blanks around the name and the number must be gone from the log path, the title and
        // the stored record.
        Hijo<QLineEdit>(a.get(), "txtNombre")->setText(QStringLiteral(" Casa "));
        Hijo<QLineEdit>(a.get(), "txtNumeroTelefono")->setText(QStringLiteral(" 912345678 "));
        auto *tarifa = Hijo<QComboBox>(a.get(), "cboTarifa");
        tarifa->setCurrentIndex(tarifa->findText(QStringLiteral("Normal")));
        a->Siguiente();
        QCOMPARE(a->Pagina(), 3);
        QCOMPARE(Hijo<QLineEdit>(a.get(), "txtFicheroLog")->text(),
            m->config.LogsDir + QStringLiteral("Casa.LOG"));
        QCOMPARE(a->windowTitle(), TextoRecurso(720, { "|1", "Casa" }));
        // One step up takes the number of periods from its initial 1 to the 2 stored below.
        QTest::keyClick(Hijo<QLineEdit>(a.get(), "txtNumeroPeriodos"), Qt::Key_Up);
        Hijo<QComboBox>(a.get(), "cboPeriodoDuracion")->setCurrentIndex(PeriodoSemana);
        // Moves the clock from 18:30 to 18:31 before finishing: the record's last connection must
        // carry the moment it was created, not the one when the wizard opened. The period's start
        // stays at midnight of its date.
        m->clock.advance(60 * 1000);
        a->Siguiente();

        QVERIFY(a->Creada());
        QVERIFY(!a->isVisible());
        QVERIFY(m->prompter.preguntas.isEmpty());
        const Conexion creada = m->carga(QStringLiteral("Casa"));
        QCOMPARE(creada.TipoConexion, quint8(TipoVoz));
        QCOMPARE(creada.Tarifa, QStringLiteral("Normal"));
        QCOMPARE(creada.NumeroTelefono, QStringLiteral("912345678"));
        QCOMPARE(creada.FicheroLog, m->config.LogsDir + QStringLiteral("Casa.LOG"));
        QCOMPARE(creada.NumeroPeriodos, qint16(2));
        QCOMPARE(creada.PeriodoDuracion, quint8(PeriodoSemana));
        QCOMPARE(creada.PeriodoInicio, QDateTime(QDate(2026, 12, 21), QTime(0, 0)));
        QCOMPARE(creada.UltimaConexion, QDateTime(QDate(2026, 12, 21), QTime(18, 31)));
        QCOMPARE(creada.TiempoAcumulado, 0);
        QCOMPARE(creada.NumeroLlamadas, qint16(0));
        // The new connection also becomes the current one.
        QCOMPARE(m->conexiones.ConexionActual.Nombre, QStringLiteral("Casa"));
    }

    void elNombreSeTomaAntesDeTerminar()
    {
        // Free when its page was left, taken before "Finalizar".
        auto a = Abre();
        HastaElNombre(*a, TipoBBS);
        Hijo<QLineEdit>(a.get(), "txtNombre")->setText(QStringLiteral("Casa"));
        a->Siguiente();
        QCOMPARE(a->Pagina(), 3);
        // Made with another kind, so the last check can tell that the existing record was not
        // overwritten.
        m->crea(QStringLiteral("Casa"), TipoFax);
        a->Siguiente();
        QCOMPARE(m->prompter.textos(), QStringList { TextoRecurso(782) });
        // The name is checked again on finishing; if taken, the wizard stays open on its last
        // page.
        QCOMPARE(a->Pagina(), 3);
        QVERIFY(a->isVisible());
        QVERIFY(!a->Creada());
        QCOMPARE(m->carga(QStringLiteral("Casa")).TipoConexion, quint8(TipoFax));
    }

    void noSePuedeCrear()
    {
        // The register's key is gone (a store damaged behind the program's back).
        auto a = Abre();
        HastaElNombre(*a, TipoFax);
        Hijo<QLineEdit>(a.get(), "txtNombre")->setText(QStringLiteral("Fax"));
        a->Siguiente();
        // Removed only after the name page is passed, so that it is the creation itself that
        // fails.
        QVERIFY(m->store.BorraClave(m->config.ClaveRaiz, QStringLiteral("Conexiones")));
        a->Siguiente();
        QCOMPARE(
            m->prompter.textos(), QStringList { QStringLiteral("No se ha podido crear la nueva conexión") });
        QVERIFY(!a->Creada());
        // Unlike a taken name, this failure closes the wizard; Creada() is what tells the caller
        // that nothing was made.
        QVERIFY(!a->isVisible());
        QVERIFY(m->conexiones.ConexionActual.Nombre.isEmpty());
    }

    void entradasDeAccesoTelefonico()
    {
        // Set before opening, because the wizard already proposes dial-up on its first page.
        m->sistema.RASDisponible = true;
        m->entorno.ListaEntradas = [this] { return m_entradas; };
        QWidget *dueno = nullptr;
        // Takes the place of the dialog that adds a phonebook entry, and keeps the window it was
        // given as owner.
        m->entorno.NuevaEntrada = [this, &dueno](QWidget *w) {
            dueno = w;
            m_entradas << QStringLiteral("Nueva");
        };
        auto a = Abre();
        QCOMPARE(a->Tipo(), int(TipoRAS));
        a->Siguiente();
        a->Siguiente();
        auto *entradas = Hijo<QComboBox>(a.get(), "cboConexionesRAS");
        QVERIFY(entradas->isVisible());
        QVERIFY(!Hijo<QLineEdit>(a.get(), "txtNombre")->isVisible());
        QCOMPARE(Hijo<QLabel>(a.get(), "lbl(1)")->text(), TextoRecurso(748));
        QCOMPARE(entradas->count(), 2);
        Hijo<QPushButton>(a.get(), "cmdNuevaRAS")->click();
        QCOMPARE(dueno, a.get());
        // The list is read again after the callback and the added entry selected; its name then
        // serves as the connection's.
        QCOMPARE(entradas->currentText(), QStringLiteral("Nueva"));
        a->Siguiente();
        QCOMPARE(Hijo<QLineEdit>(a.get(), "txtFicheroLog")->text(),
            m->config.LogsDir + QStringLiteral("Nueva.LOG"));
        a->Siguiente();
        QVERIFY(a->Creada());
        QCOMPARE(m->carga(QStringLiteral("Nueva")).TipoConexion, quint8(TipoRAS));
    }

    void lineaSobreLosBotones()
    {
        // The sunken line above the buttons: the button shadow, then the
        // 3-D highlight one pixel lower, 150 twips in from each side.
        auto a = Abre();
        // Image pixels match widget coordinates only at a device pixel ratio of 1.
        const QImage imagen = a->grab().toImage();
        const int y = TwipsY(a.get(), 4200);
        const int margen = TwipsX(a.get(), 150);
        // Just inside each end and in the middle.
        for (int x : { margen + 1, a->width() / 2, a->width() - margen - 1 }) {
            QCOMPARE(imagen.pixel(x, y), a->palette().color(QPalette::Dark).rgb());
            QCOMPARE(imagen.pixel(x, y + 1), a->palette().color(QPalette::Light).rgb());
        }
        // Two pixels left of the margin there is only background, so the line does not reach the
        // window's edge.
        QCOMPARE(imagen.pixel(margen - 2, y), a->palette().color(QPalette::Window).rgb());
    }

    void cancelarNoCrea()
    {
        bool rehecha = false;
        m->entorno.RehaceLista = [&rehecha] { rehecha = true; };
        // Queued before the modal call, which blocks until the wizard closes; the steps run inside
        // its event loop.
        QTimer::singleShot(0, [] {
            auto *a = qobject_cast<frmAsistente *>(QApplication::activeModalWidget());
            QVERIFY(a);
            a->Siguiente();
            a->Siguiente();
            Hijo<QLineEdit>(a, QStringLiteral("txtNombre"))->setText(QStringLiteral("Casa"));
            a->Siguiente();
            // Escape on the last page, with everything filled in, must still store nothing.
            QTest::keyClick(a, Qt::Key_Escape);
        });
        QVERIFY(!AbreAsistente(nullptr, m->entorno));
        // The list is rebuilt even when the wizard is cancelled.
        QVERIFY(rehecha);
        QVERIFY(!m->prompter.ModalAbierto());
        QCOMPARE(m->conexiones.CuentaConexiones(), 2);
        QVERIFY(m->conexiones.ConexionActual.Nombre.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(TestFrmAsistente)
#include "tst_frmasistente.moc"
