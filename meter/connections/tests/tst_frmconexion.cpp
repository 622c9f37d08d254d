/*
 * Drives the connection properties dialog and the budget window as a user would, and checks what
 * they show, what they put in the record being edited and what reaches the store. Before a test
 * function or data row runs, init() builds a fresh MundoConexiones holding the store, the settings
 * and a prompter that records messages. Tests then either open the dialog without blocking through
 * Abre(), or call PropiedadesConexion(), which blocks, after queuing their steps with EnLaModal().
 * Both ways depend on the window being active, because the boxes are checked when focus leaves
 * them. Changes are looked for in m->conexiones.ConexionEditada while the dialog is open, and in
 * the caller's record and the store once it has closed.
 */
#include "connections/frmconexion.h"
#include "connections/frmpresupuesto.h"
#include "tariffs/panelpresupuesto.h"
#include "tariffs/tarifas.h"
#include "logs/frmlog.h"
#include "mundoconexiones.h"
#include "base/formato.h"
#include "base/textos.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

/// Runs \a paso on the modal window once it is up.
void EnLaModal(std::function<void(QWidget *)> paso)
{
    // Must be queued before the call that opens the modal window: that call blocks in its own
    // event loop, and the zero timer fires from there. The lambda holds its own copy of paso,
    // since EnLaModal() has returned by then.
    QTimer::singleShot(0, [paso] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        // Leaving a box runs its check only in the active window.
        QApplication::setActiveWindow(modal);
        // A failed QVERIFY returns from this lambda only, so paso is skipped while the test
        // function itself goes on.
        QVERIFY(QTest::qWaitForWindowActive(modal));
        paso(modal);
    });
}

// Reads back the field that a box edits, widened to the type the data rows use: int for the call
// count, double for the money. The widening matters because a QVariant comparison also depends on
// the type held. A name that matches none of the three gives the date of the last connection.
QVariant Campo(const Conexion &c, const QString &campo)
{
    if (campo == "txtTiempoAcumulado")
        return c.TiempoAcumulado;
    if (campo == "txtNumeroLlamadas")
        return int(c.NumeroLlamadas);
    if (campo == "txtGasto")
        return double(c.Gasto);
    return c.UltimaConexion;
}

} // namespace

// Test functions ending in _data fill the table for the function of the same name, which then runs
// once per row. No state passes from one row to the next except the default locale.
class TestFrmConexion : public QObject
{
    Q_OBJECT

private:
    // Replaced by init() and dropped by cleanup() around each function and each data row, so a
    // record, a setting or a recorded message never leaks into the next one. Dialogs are locals of
    // the tests and are gone before it is reset.
    std::unique_ptr<MundoConexiones> m;

    /// The dialog on \a registro, shown and active so that leaving a box runs its check.
    std::unique_ptr<frmConexion> Abre(const Conexion &registro)
    {
        // Set before the dialog is built: the constructor gets only the environment, so this is
        // how the record reaches it.
        m->conexiones.ConexionEditada = registro;
        auto dialogo = std::make_unique<frmConexion>(m->entorno);
        dialogo->show();
        QApplication::setActiveWindow(dialogo.get());
        // Only a warning here, because QVERIFY expands to a plain return and this function has to
        // return a dialog.
        if (!QTest::qWaitForWindowActive(dialogo.get()))
            qWarning("the dialog did not become active");
        return dialogo;
    }

private Q_SLOTS:
    // The expected texts depend on this locale: a comma for decimals and a point for thousands, as
    // in 8.364,18.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() { m = std::make_unique<MundoConexiones>(); }
    void cleanup() { m.reset(); }

    // One row per kind of record. The four flags say which groups of fields are visible; botones
    // is the top of the Aceptar button and alto the height of the dialog, both in twips, 1440 to
    // the inch.
    void disposicionPorTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("tarifa");
        QTest::addColumn<bool>("telefono");
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("propiedades");
        QTest::addColumn<int>("botones");
        QTest::addColumn<int>("alto");
        QTest::newRow("Hoy") << int(TipoHoy) << false << false << false << false << 2565 << 3415;
        QTest::newRow("Periodo") << int(TipoPeriodo) << false << false << true << false << 4350 << 5200;
        // Voz has its buttons at the same height as BBS and Fax, yet the dialog is 700 twips
        // taller, 6600 against 5900; it is also the one kind with the telephone box.
        QTest::newRow("Voz") << int(TipoVoz) << true << true << true << false << 5085 << 6600;
        // The properties button goes with RAS alone, and here the buttons sit 465 twips lower than
        // for BBS, which is 31 pixels at 96 dpi.
        QTest::newRow("RAS") << int(TipoRAS) << true << false << true << true << 5550 << 6375;
        QTest::newRow("BBS") << int(TipoBBS) << true << false << true << false << 5085 << 5900;
        QTest::newRow("Fax") << int(TipoFax) << true << false << true << false << 5085 << 5900;
    }

    void disposicionPorTipo()
    {
        QFETCH(int, tipo);
        QFETCH(bool, tarifa);
        QFETCH(bool, telefono);
        QFETCH(bool, log);
        QFETCH(bool, propiedades);
        QFETCH(int, botones);
        QFETCH(int, alto);
        Conexion registro;
        // The two totals already exist in the collection and are taken from there; the other kinds
        // are created as a connection called Casa.
        if (tipo == TipoHoy)
            registro = m->conexiones.TotalHoy;
        else if (tipo == TipoPeriodo)
            registro = m->conexiones.TotalPeriodo;
        else
            registro = m->crea(QStringLiteral("Casa"), quint8(tipo));
        auto d = Abre(registro);

        // The tarifa flag also tells a named connection from a total: a connection puts its own
        // name in the title, a total the program's.
        QCOMPARE(d->windowTitle(), tarifa ? QStringLiteral("Casa") : QStringLiteral("Telvora"));
        QCOMPARE(Hijo<QLabel>(d.get(), "lblTipoConexion")->text(), TextoTipoConexion(tipo));
        QVERIFY(!Hijo<QLabel>(d.get(), "imgTipoConexion")->pixmap().isNull());
        QCOMPARE(Hijo<QComboBox>(d.get(), "cboTarifa")->isVisible(), tarifa);
        QCOMPARE(Hijo<QLabel>(d.get(), "lblTarifa")->isVisible(), tarifa);
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtNumeroTelefono")->isVisible(), telefono);
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtFicheroLog")->isVisible(), log);
        // The start of the period has no column of its own; it is expected wherever the log box
        // is.
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtPeriodoInicio")->isVisible(), log);
        QCOMPARE(Hijo<QPushButton>(d.get(), "cmdPorpiedadesATR")->isVisible(), propiedades);
        QVERIFY(Hijo<QLineEdit>(d.get(), "txtGasto")->isVisible());
        const int dpi = d->logicalDpiY();
        // Twips become pixels at the screen's own resolution: 5085 at 96 dpi gives 5085 * 96 /
        // 1440 = 339. The same rounding as here is expected of the layout, so the match is exact.
        QCOMPARE(Hijo<QPushButton>(d.get(), "cmdAceptar")->y(), qRound(botones * dpi / 1440.0));
        // The height may differ by 15 twips, one pixel at 96 dpi, since whole pixels do not always
        // convert back to the same twips.
        QVERIFY2(qAbs(d->AltoTwips() - alto) <= 15, qPrintable(QString::number(d->AltoTwips())));
        if (tarifa)
            QCOMPARE(Hijo<QComboBox>(d.get(), "cboTarifa")->currentText(), QStringLiteral("Normal"));
        // Records with a tariff show its quote beside the fields.
        QCOMPARE(Hijo<PanelPresupuesto>(d.get(), "fraPresupuesto")->isVisible(), tarifa);
        // No dial-up service here: its entry's properties cannot be opened.
        QVERIFY(!Hijo<QPushButton>(d.get(), "cmdPorpiedadesATR")->isEnabled());
    }

    // Follows the quote panel through three states: the connection's own tariff, another one
    // picked in the list, and one that the store does not have.
    void presupuestoYPromedio()
    {
        // Prices are fixed here so the quotes can be worked out by hand: with a tax factor of 1, a
        // step costs exactly 0,25.
        m->config.PrecioPaso = 0.25f;
        m->config.FactorIVA = 1.0f;
        m->config.Modo = 1;
        m->config.TiempoNegociacion = 15;
        const QString noche = Tarifas::RutaDiaTarifa(QStringLiteral("Nocturna"), QStringLiteral("LAV"));
        QVERIFY(m->tarifas.GrabaTramo(noche, QStringLiteral("t1"), QStringLiteral("0;86400;1;600000")));
        Conexion visto;
        // Stands in for the average of past calls. It is set before the dialog opens, because the
        // check on visto right after Abre() needs it to have been called by then. The 506 seconds
        // come out as 8 min 26 s and the 97 as 0,97.
        m->entorno.Promedio = [&visto](const Conexion &r) {
            visto = r;
            return PromedioLlamadas { QDate(2026, 10, 1), QDate(2026, 12, 31), 37, 8 * 60 + 26, 97 };
        };
        auto d = Abre(m->crea(QStringLiteral("Casa"), TipoRAS));
        auto *panel = Hijo<PanelPresupuesto>(d.get(), "fraPresupuesto");
        QCOMPARE(visto.Nombre, QStringLiteral("Casa"));
        QCOMPARE(panel->Notas(),
            QStringList({ QStringLiteral("Desde el 01-oct-26, 37 llamadas:"),
                QStringLiteral("de media 8 min 26 s y 0,97.") }));
        // A dial-up call is credited the negotiation: 2 at once, then a
        // step 165 s in.
        QCOMPARE(panel->Lineas().value(0), QStringLiteral("5 min ahora: 0,75"));
        QVERIFY(panel->geometry().right() < d->width());

        // Another tariff picked: quoted at once.
        auto *cbo = Hijo<QComboBox>(d.get(), "cboTarifa");
        // Changing the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand. The same pair of calls appears wherever a
        // test picks from a list.
        cbo->setCurrentIndex(cbo->findText(QStringLiteral("Nocturna")));
        Q_EMIT cbo->activated(cbo->currentIndex());
        QCOMPARE(panel->Actual().Tarifa, QStringLiteral("Nocturna"));
        // A single step at 0,25, against the three of the previous tariff.
        QCOMPARE(panel->Lineas().value(0), QStringLiteral("5 min ahora: 0,25"));

        // A tariff the store no longer has: said, nothing priced.
        Conexion vieja = m->crea(QStringLiteral("Vieja"), TipoBBS);
        // Only this copy of the record names the missing tariff; the stored connection is left as
        // it was created.
        vieja.Tarifa = QStringLiteral("Antigua");
        // The new dialog is built before the assignment destroys the old one, and the old panel
        // goes with it. The panel pointer therefore has to be looked up again before it is used.
        d = Abre(vieja);
        panel = Hijo<PanelPresupuesto>(d.get(), "fraPresupuesto");
        QCOMPARE(panel->Notas().value(0), QStringLiteral("La tarifa Antigua no existe o no tiene tramos."));
        QCOMPARE(panel->Lineas().value(0), QStringLiteral("5 min ahora: sin tramo"));
    }

    // For each kind: whether the connection dialog shows the budget button, and whether the budget
    // window offers hanging up at the limit and hanging up when idle. Hoy has no button, so its
    // other two flags are not looked at.
    void presupuesto_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("boton");
        QTest::addColumn<bool>("colgar");
        QTest::addColumn<bool>("inactiva");
        QTest::newRow("Hoy") << int(TipoHoy) << false << false << false;
        QTest::newRow("Periodo") << int(TipoPeriodo) << true << true << false;
        QTest::newRow("RAS") << int(TipoRAS) << true << true << true;
        QTest::newRow("Voz") << int(TipoVoz) << true << false << false;
        QTest::newRow("BBS") << int(TipoBBS) << true << false << false;
    }

    /// The budget's own window: what it offers by kind, what it stores,
    /// and a money box that does not read keeping it open.
    void presupuesto()
    {
        QFETCH(int, tipo);
        QFETCH(bool, boton);
        QFETCH(bool, colgar);
        QFETCH(bool, inactiva);
        const Conexion registro = tipo == TipoHoy ? m->conexiones.TotalHoy
            : tipo == TipoPeriodo                 ? m->conexiones.TotalPeriodo
                                                  : m->crea(QStringLiteral("Casa"), quint8(tipo));
        // The dialog is a temporary that lives only for this comparison, so it is closed before
        // the budget window opens.
        QCOMPARE(Abre(registro)->findChild<QPushButton *>(QStringLiteral("cmdPresupuesto"))->isVisible(), boton);
        if (!boton)
            return;

        // The window is given the name and the kind, not the record, and reads and stores its
        // limits under that name.
        frmPresupuesto d(m->entorno, registro.Nombre, tipo);
        d.show();
        QCOMPARE(Hijo<QCheckBox>(&d, "chkColgarAlLimite")->isVisible(), colgar);
        QCOMPARE(Hijo<QGroupBox>(&d, "fraInactiva")->isVisible(), inactiva);
        // With nothing stored yet, the warning starts at 80 per cent and the money limit is blank,
        // not zero.
        QCOMPARE(Hijo<QSpinBox>(&d, "spnAviso")->value(), 80);
        QVERIFY(Hijo<QLineEdit>(&d, "txtLimiteGasto")->text().isEmpty());

        // A text that is not an amount gives one warning and leaves the window open, so the valid
        // values below can be entered in the same window.
        Hijo<QLineEdit>(&d, "txtLimiteGasto")->setText(QStringLiteral("12,x"));
        Hijo<QPushButton>(&d, "cmdAceptar")->click();
        QCOMPARE(m->prompter.preguntas.size(), 1);
        QCOMPARE(m->prompter.preguntas.at(0).texto, TextoRecurso(5007));
        QVERIFY(d.isVisible());

        Hijo<QLineEdit>(&d, "txtLimiteGasto")->setText(QStringLiteral("12,50"));
        Hijo<QLineEdit>(&d, "txtLimiteTiempo")->setText(QStringLiteral("10:00:00"));
        Hijo<QSpinBox>(&d, "spnAviso")->setValue(90);
        // Both options are ticked even where the kind hides them; setChecked() works on hidden
        // widgets. This is what gives the checks on ColgarAlLimite and ColgarInactiva their point:
        // for Voz both are ticked and both must be read back as false.
        Hijo<QCheckBox>(&d, "chkColgarAlLimite")->setChecked(true);
        Hijo<QGroupBox>(&d, "fraInactiva")->setChecked(true);
        Hijo<QPushButton>(&d, "cmdAceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        LimitesConexion p;
        QVERIFY(LeeLimitesConexion(m->store, m->config.ClaveRaiz, registro.Nombre, p));
        QCOMPARE(p.LimiteGasto, 12.5f);
        // Ten hours in seconds: 10 * 3600 = 36000.
        QCOMPARE(p.LimiteTiempo, 36000);
        QCOMPARE(p.AvisoPorcentaje, 90);
        // Only what the kind offers is kept.
        QCOMPARE(p.ColgarAlLimite, colgar);
        QCOMPARE(p.ColgarInactiva, inactiva);
        // Opened again, the window shows what was stored.
        frmPresupuesto otra(m->entorno, registro.Nombre, tipo);
        QCOMPARE(Hijo<QLineEdit>(&otra, "txtLimiteGasto")->text(), QStringLiteral("12,50"));
        QCOMPARE(Hijo<QLineEdit>(&otra, "txtLimiteTiempo")->text(), QStringLiteral("10:00:00"));
    }

    // Covers a path too long for its box, and the alignment of the controls in the log frame.
    void rutaYBordesDelMarcoLog()
    {
        Conexion registro = m->crea(QStringLiteral("Casa"), TipoBBS);
        registro.FicheroLog = QStringLiteral("/home/ana/.local/share/Arvenor/Telvora/Logs/una carpeta larga/Casa.LOG");
        auto d = Abre(registro);
        auto *log = Hijo<QLineEdit>(d.get(), "txtFicheroLog");
        // The cursor at 0 keeps the beginning of the path in view, as a line edit scrolls to its
        // cursor; the tooltip carries the whole path.
        QCOMPARE(log->cursorPosition(), 0);
        QCOMPARE(log->toolTip(), registro.FicheroLog);
        // The calendar button and the arrows end together; the list ends with "...".
        const auto derecha = [&d](const char *nombre) {
            // Right edges are compared in the dialog's coordinates, because x() is relative to the
            // parent and the controls need not share one.
            auto *w = Hijo<QWidget>(d.get(), nombre);
            return w->mapTo(d.get(), QPoint(w->width(), 0)).x();
        };
        QCOMPARE(derecha("imgCalendario"), derecha("vsNumeroPeriodos"));
        QCOMPARE(derecha("cboPeriodoDuracion"), derecha("cmdFicheroLog"));
    }

    void muestraElRegistro()
    {
        const Conexion registro = m->crea(QStringLiteral("Casa"), TipoBBS);
        auto d = Abre(registro);
        // The accumulated time is kept in seconds: 3725 is 3600 + 2 * 60 + 5, shown as 01:02:05.
        // The refused rows of alSalirDeUnaCasilla_data() expect these same starting values.
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtTiempoAcumulado")->text(), QStringLiteral("01:02:05"));
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtNumeroLlamadas")->text(), QStringLiteral("12"));
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtGasto")->text(), QStringLiteral("45,50"));
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtUltimaConexion")->text(), QStringLiteral("20/12/2026"));
        QCOMPARE(
            Hijo<QLineEdit>(d.get(), "txtPeriodoInicio")->text(), FormatoFechaCorta(QDate(2026, 12, 1)));
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtNumeroPeriodos")->text(), QStringLiteral("3"));
        QCOMPARE(Hijo<QComboBox>(d.get(), "cboPeriodoDuracion")->currentText(), QStringLiteral("Mes"));
        QCOMPARE(Hijo<QComboBox>(d.get(), "cboPeriodoDuracion")->count(), 5);
        // Showing the record changes none of it.
        QCOMPARE(m->conexiones.ConexionEditada, registro);
    }

    // Each row gives the box, the text put in it, the text shown after leaving it, the warning
    // expected (empty for none) and the value then held by the record. In a refused row the shown
    // text and the value are those the record had before.
    void alSalirDeUnaCasilla_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QVariant>("valor");
        const QString tiempo = QStringLiteral("txtTiempoAcumulado");
        const QString llamadas = QStringLiteral("txtNumeroLlamadas");
        const QString gasto = QStringLiteral("txtGasto");
        const QString fecha = QStringLiteral("txtUltimaConexion");
        QTest::newRow("hora y media") << tiempo << "1:30:00"
                                      << "01:30:00"
                                      << "" << QVariant(5400);
        QTest::newRow("45 segundos") << tiempo << "45"
                                     << "00:00:45"
                                     << "" << QVariant(45);
        // One or two characters are seconds, 0 to 59 only.
        QTest::newRow("90 segundos") << tiempo << "90"
                                     << "01:02:05" << TextoRecurso(5008) << QVariant(3725);
        // Minutes above 59 are refused too, not carried over into 2:15:00.
        QTest::newRow("75 minutos") << tiempo << "1:75:00"
                                    << "01:02:05" << TextoRecurso(5008) << QVariant(3725);
        // An empty box counts as zero for the time, the calls and the money, with no warning.
        QTest::newRow("tiempo vacío") << tiempo << ""
                                      << "00:00:00"
                                      << "" << QVariant(0);
        QTest::newRow("llamadas agrupadas") << llamadas << "1.234"
                                            << "1.234"
                                            << "" << QVariant(1234);
        // The count is a qint16, whose top is 32767, so 40000 does not fit and is refused instead
        // of wrapping round.
        QTest::newRow("demasiadas llamadas") << llamadas << "40000"
                                             << "12" << TextoRecurso(5007) << QVariant(12);
        QTest::newRow("llamadas negativas") << llamadas << "-3"
                                            << "12" << TextoRecurso(5007) << QVariant(12);
        QTest::newRow("llamadas vacías") << llamadas << ""
                                         << "0"
                                         << "" << QVariant(0);
        // Rounded to two decimals. The expected value goes through float first, because the record
        // keeps a float and 12.35f widened to double is not the same number as 12.35.
        QTest::newRow("gasto redondeado") << gasto << "12,346"
                                          << "12,35"
                                          << "" << QVariant(double(12.35f));
        // Letters can get in this way because setText(), like a paste, does not go through the key
        // presses that gastoSoloTomaCifras() tests.
        QTest::newRow("gasto pegado") << gasto << "doce"
                                      << "45,50" << TextoRecurso(5007) << QVariant(45.5);
        QTest::newRow("gasto vacío") << gasto << ""
                                     << "0,00"
                                     << "" << QVariant(0.0);
        QTest::newRow("fecha") << fecha << "31/12/2026"
                               << "31/12/2026"
                               << "" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        // Unlike the other refusals, the warning for a date adds the text that was entered.
        QTest::newRow("fecha imposible")
            << fecha << "31/02/2026"
            << "20/12/2026" << TextoRecurso(5006) + QStringLiteral(": 31/02/2026")
            << QVariant(QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        // An emptied date is the exception among the empty boxes: the box stays blank without a
        // warning, but the record keeps its former date.
        QTest::newRow("fecha vacía") << fecha << ""
                                     << ""
                                     << "" << QVariant(QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    }

    // Puts the text in the box, moves the focus to another one and checks the record, the text,
    // the warning and the place of the focus.
    void alSalirDeUnaCasilla()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QFETCH(QString, aviso);
        QFETCH(QVariant, valor);
        auto d = Abre(m->crea(QStringLiteral("Casa"), TipoBBS));
        auto *casilla = Hijo<QLineEdit>(d.get(), campo);
        auto *otra = Hijo<QLineEdit>(d.get(), "txtFicheroLog");
        // The box needs the focus before the text is set, since it is the move to the other box
        // that sets off the check.
        casilla->setFocus();
        casilla->setText(texto);
        otra->setFocus();

        QCOMPARE(Campo(m->conexiones.ConexionEditada, campo), valor);
        QCOMPARE(casilla->text(), mostrado);
        QCOMPARE(m->prompter.textos(), aviso.isEmpty() ? QStringList() : QStringList { aviso });
        if (!aviso.isEmpty())
            QCOMPARE(m->prompter.preguntas.first().icono, Prompter::IconoExclamacion);
        // After a refusal the focus comes back to the box at fault; otherwise it stays where it
        // was sent.
        QCOMPARE(QApplication::focusWidget(), aviso.isEmpty() ? otra : casilla);
        // A refused box keeps Enter from closing the dialog.
        if (!aviso.isEmpty()) {
            // The refusal has put the old, valid text back, so the wrong one is entered again
            // before pressing Enter.
            casilla->setText(texto);
            QTest::keyClick(casilla, Qt::Key_Return);
            QVERIFY(d->isVisible());
        }
    }

    void gastoSoloTomaCifras()
    {
        auto d = Abre(m->crea(QStringLiteral("Casa"), TipoBBS));
        auto *gasto = Hijo<QLineEdit>(d.get(), "txtGasto");
        gasto->clear();
        gasto->setFocus();
        // The letter and the minus sign are dropped, and the point and comma typed in a row leave
        // a single decimal comma: 1a2.,5- ends as 12,5.
        QTest::keyClicks(gasto, QStringLiteral("1a2.,5-"));
        QCOMPARE(gasto->text(), QStringLiteral("12,5"));
        // Backspace must get past the filter on the keys, even where it leaves a trailing comma.
        QTest::keyClick(gasto, Qt::Key_Backspace);
        QCOMPARE(gasto->text(), QStringLiteral("12,"));
    }

    // The number can be changed in two ways, the arrow keys in its box and the scroll bar beside
    // it, and both must update the record at once.
    void numeroDePeriodosConLasFlechas()
    {
        auto d = Abre(m->crea(QStringLiteral("Casa"), TipoBBS));
        auto *numero = Hijo<QLineEdit>(d.get(), "txtNumeroPeriodos");
        auto *barra = Hijo<QScrollBar>(d.get(), "vsNumeroPeriodos");
        // Read-only keeps digits from being typed, yet the box still answers the Up and Down keys.
        QVERIFY(numero->isReadOnly());
        QTest::keyClick(numero, Qt::Key_Up);
        QCOMPARE(numero->text(), QStringLiteral("4"));
        QCOMPARE(m->conexiones.ConexionEditada.NumeroPeriodos, qint16(4));
        // Five steps down from 4 would reach -1; the number stops at 1.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(numero, Qt::Key_Down);
        QCOMPARE(numero->text(), QStringLiteral("1"));
        // The bar's top is 999: its up arrow adds one.
        barra->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(m->conexiones.ConexionEditada.NumeroPeriodos, qint16(2));
        // The bar runs backwards to the number, so its minimum stands for the highest count, 999.
        barra->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(numero->text(), QStringLiteral("999"));
    }

    // With the store refusing writes, Aceptar must report the failure and stay open; cancelling
    // afterwards must leave both the caller's record and the stored one as they were.
    void aceptarSinPoderGrabar()
    {
        Conexion registro = m->crea(QStringLiteral("Casa"), TipoVoz);
        const Conexion antes = registro;
        // Starts as false, so the test also fails if the queued step never runs.
        bool abiertaTrasAceptar = false;
        EnLaModal([this, &abiertaTrasAceptar](QWidget *d) {
            auto *telefono = Hijo<QLineEdit>(d, "txtNumeroTelefono");
            telefono->setFocus();
            telefono->selectAll();
            QTest::keyClicks(telefono, QStringLiteral("912345678"));
            m->store.fallanEscrituras = true;
            Hijo<QPushButton>(d, "cmdAceptar")->click();
            abiertaTrasAceptar = d->isVisible();
            // Writes work again before Cancelar, so anything it stored by mistake would show in
            // the last comparison.
            m->store.fallanEscrituras = false;
            Hijo<QPushButton>(d, "cmdCancelar")->click();
        });
        // Returns only once the dialog has closed, which is why the step above can capture locals
        // by reference.
        PropiedadesConexion(nullptr, registro, m->entorno);

        // Said, not closed as if stored; cancelled, nothing changed.
        QVERIFY(abiertaTrasAceptar);
        QCOMPARE(m->prompter.textos(),
            QStringList{QStringLiteral("No se ha podido guardar la conexión Casa: disco lleno")});
        QCOMPARE(registro, antes);
        QCOMPARE(m->carga(QStringLiteral("Casa")), antes);
    }

    void aceptarOCancelar_data()
    {
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("Aceptar graba") << true;
        QTest::newRow("Cancelar deja el registro") << false;
    }

    // Makes the same edits in both rows and ends with Enter or with Cancelar, so the only
    // difference between them is whether the edits are kept.
    void aceptarOCancelar()
    {
        QFETCH(bool, aceptar);
        Conexion registro = m->crea(QStringLiteral("Casa"), TipoVoz);
        const Conexion antes = registro;
        // Emptied so that the dialog has to get its values from the record passed in, not from one
        // left over here.
        m->conexiones.ConexionEditada = Conexion();
        EnLaModal([aceptar](QWidget *d) {
            auto *tarifa = Hijo<QComboBox>(d, "cboTarifa");
            tarifa->setCurrentIndex(tarifa->findText(QStringLiteral("Nocturna")));
            Q_EMIT tarifa->activated(tarifa->currentIndex());
            auto *telefono = Hijo<QLineEdit>(d, "txtNumeroTelefono");
            telefono->setFocus();
            telefono->selectAll();
            QTest::keyClicks(telefono, QStringLiteral("912345678"));
            auto *tiempo = Hijo<QLineEdit>(d, "txtTiempoAcumulado");
            tiempo->setFocus();
            tiempo->setText(QStringLiteral("1:30:00"));
            // Leaving the time box is what checks 1:30:00 and turns it into 5400 seconds.
            Hijo<QLineEdit>(d, "txtNumeroLlamadas")->setFocus();
            // This box never receives the focus, so its text has to reach the record without the
            // check on leaving.
            Hijo<QLineEdit>(d, "txtFicheroLog")->setText(QStringLiteral("/tmp/otro.LOG"));
            QTest::keyClick(Hijo<QLineEdit>(d, "txtNumeroPeriodos"), Qt::Key_Up);
            auto *unidad = Hijo<QComboBox>(d, "cboPeriodoDuracion");
            // Index 4 is the last of the five units, and the same number is what PeriodoDuracion
            // is expected to hold.
            unidad->setCurrentIndex(4);
            Q_EMIT unidad->activated(4);
            // Accepting goes through Enter in a box, not through the button, so it also covers the
            // default action with valid contents.
            if (aceptar)
                QTest::keyClick(Hijo<QLineEdit>(d, "txtNumeroLlamadas"), Qt::Key_Return);
            else
                Hijo<QPushButton>(d, "cmdCancelar")->click();
        });
        PropiedadesConexion(nullptr, registro, m->entorno);

        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!m->prompter.ModalAbierto());
        if (!aceptar) {
            QCOMPARE(registro, antes);
            QCOMPARE(m->carga(QStringLiteral("Casa")), antes);
            return;
        }
        // Starts from the old record and changes only the edited fields, so the whole-record
        // comparison also catches a change in a field nobody touched.
        Conexion esperado = antes;
        esperado.Tarifa = QStringLiteral("Nocturna");
        esperado.NumeroTelefono = QStringLiteral("912345678");
        esperado.TiempoAcumulado = 5400;
        esperado.FicheroLog = QStringLiteral("/tmp/otro.LOG");
        esperado.NumeroPeriodos = 4;
        esperado.PeriodoDuracion = 4;
        QCOMPARE(registro, esperado);
        QCOMPARE(m->carga(QStringLiteral("Casa")), esperado);
    }

    void laPrincipalNoQuedaEncima()
    {
        // The main window gives up staying on top while the dialog is open,
        // and has its row refreshed afterwards.
        QWidget principal(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        principal.show();
        m->entorno.Principal = &principal;
        int refrescos = 0;
        m->entorno.RefrescaElemento = [&refrescos] { ++refrescos; };
        // Starts as true, the wrong answer, so that a step that never ran cannot pass for success.
        bool encimaDurante = true;
        EnLaModal([&](QWidget *d) {
            encimaDurante = principal.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            Hijo<QPushButton>(d, "cmdCancelar")->click();
        });
        Conexion registro = m->conexiones.TotalHoy;
        PropiedadesConexion(&principal, registro, m->entorno);
        QVERIFY(!encimaDurante);
        QVERIFY(principal.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Exactly one refresh, even though the dialog was cancelled.
        QCOMPARE(refrescos, 1);
    }

    void elMismoLogSeAbreConElEditor()
    {
        // Choosing the log the box already names opens it in the editor.
        Conexion registro = m->crea(QStringLiteral("Casa"), TipoBBS);
        // The log is created empty because crea() does not write one, and the file has to exist to
        // be chosen.
        QFile log(registro.FicheroLog);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        const QString salida = m->dir.filePath(QStringLiteral("editado.txt"));
        const QString editor = m->dir.filePath(QStringLiteral("editor"));
        QFile script(editor);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(salida).toUtf8());
        script.close();
        // Without the execute permission the script could not be started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m->config.Editor = editor;
        auto d = Abre(registro);
        // The file selector is accepted as it opens, with the file it already has selected.
        // Calling accept by name needs no more than a QWidget here.
        EnLaModal([](QWidget *selector) { QMetaObject::invokeMethod(selector, "accept"); });
        Hijo<QPushButton>(d.get(), "cmdFicheroLog")->click();
        const auto leido = [&salida] {
            QFile f(salida);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // The editor runs as a separate process, so its output is waited for; until the file can
        // be opened, leido() gives an empty string.
        QTRY_COMPARE(leido(), registro.FicheroLog);
        QVERIFY(m->prompter.preguntas.isEmpty());
    }

    void verElLogTomaSusTotales_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("guardando") << int(Prompter::Yes);
        QTest::newRow("sin guardar") << int(Prompter::No);
    }

    // Deletes three entries in the log viewer and closes it; the answer to its question decides
    // whether the new totals go into the record being edited.
    void verElLogTomaSusTotales()
    {
        QFETCH(int, respuesta);
        Conexion registro = m->crea(QStringLiteral("Casa"), TipoBBS);
        const QString fixture
            = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../logs/tests/data/visor_diez.log"));
        // QFile::copy() does not overwrite, so this also needs the log not to exist yet. Working
        // on a copy keeps the fixture unchanged.
        QVERIFY(QFile::copy(fixture, registro.FicheroLog));
        auto d = Abre(registro);
        EnLaModal([](QWidget *w) {
            auto *visor = qobject_cast<frmLog *>(w);
            QVERIFY(visor);
            for (int fila : { 11, 12, 15 })
                visor->lstLog()->item(fila)->setSelected(true);
            visor->BorraSeleccion();
            visor->reject();
        });
        // The answer is queued before the double click, which does not return until the viewer has
        // closed and asked its question.
        m->prompter.respuestas << Prompter::Respuesta(respuesta);
        QTest::mouseDClick(Hijo<QLineEdit>(d.get(), "txtFicheroLog"), Qt::LeftButton);

        QCOMPARE(m->prompter.textos(), QStringList { TextoRecurso(1601) });
        const Conexion &editada = m->conexiones.ConexionEditada;
        // With No, the edited record must equal the one the dialog was opened on, totals included.
        if (respuesta == Prompter::No) {
            QCOMPARE(editada, registro);
            return;
        }
        QCOMPARE(editada.NumeroLlamadas, qint16(7));
        QCOMPARE(editada.TiempoAcumulado, 93914);
        QCOMPARE(editada.Gasto, 8364.18f);
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtNumeroLlamadas")->text(), QStringLiteral("7"));
        // Hours go on past 24 instead of turning into days: 93914 is 26 * 3600 + 5 * 60 + 14.
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtTiempoAcumulado")->text(), QStringLiteral("26:05:14"));
        QCOMPARE(Hijo<QLineEdit>(d.get(), "txtGasto")->text(), QStringLiteral("8.364,18"));
        QCOMPARE(QFileInfo(registro.FicheroLog).size(), 16 * 81);
    }

    void verUnLogQueNoExiste()
    {
        // No step is queued for a modal window: a missing log is only reported, with its path put
        // in place of the mark |1.
        auto d = Abre(m->crea(QStringLiteral("Casa"), TipoBBS));
        QTest::mouseDClick(Hijo<QLineEdit>(d.get(), "txtFicheroLog"), Qt::LeftButton);
        QCOMPARE(m->prompter.textos(),
            QStringList { TextoRecurso(5004, { "|1", m->conexiones.ConexionEditada.FicheroLog }) });
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because a Q_OBJECT class declared in a .cpp has no header from which its meta-object code could
// be built separately.
QTEST_MAIN(TestFrmConexion)
#include "tst_frmconexion.moc"
