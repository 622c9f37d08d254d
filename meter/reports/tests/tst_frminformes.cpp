/*
 * Tests the reports window as its user sees it, reading its lists, labels and charts by their
 * object names and working its boxes, keys and button. Each test builds its own Mundo, a new store
 * filled from the fixture with the clock at 21 March 2026, and then a window on it. The expected
 * texts are in Spanish format, so the locale is set before every test. Most amounts come from the
 * same few calls: 85,95 in March and 92,57 in February, which the forecasts and the comparison
 * build on.
 */
#include "base/configuracion.h"
#include "platform/regedit4.h"
#include "platform/sqlitestore.h"
#include "reports/frminformes.h"
#include "reports/paginapresupuesto.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"
#include "ui/ordenes.h"
#include "testing/hijo.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QDateEdit>
#include <QHeaderView>
#include <QValueAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

QString Datos()
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data"));
}

/// The fixture store: tariffs Normal and Tarde, the period log and the
/// logs of Casa (fax, monthly from 10 March 2026) and Módem (BBS).
struct Mundo {
    // First of the members, so destroyed last: the folder outlives the store whose file lies in
    // it.
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    ManualClock clock { QDateTime(QDate(2026, 3, 21), QTime(18, 0)) };
    ScriptedPrompter prompter;

    Mundo()
    {
        QFile reg(Datos() + QStringLiteral("/informes.reg"));
        if (!reg.open(QIODevice::ReadOnly) || !store.Abre(dir.filePath(QStringLiteral("telvora.sqlite"))))
            qFatal("fixture");
        QByteArray texto = reg.readAll();
        // The fixture cannot know where the tests lie on disk, so its mark is replaced with the
        // real folder before the import.
        texto.replace("@DATOS@", Datos().toUtf8());
        // The import must come first, because the settings are loaded from the store it fills. A
        // failure ends the whole program: without the fixture no result would mean anything.
        if (!Regedit4::Importa(store, texto) || !CargaAjustes(config, store, prompter, QSize(15360, 11520)))
            qFatal("fixture store");
    }
    // Every test declares its Mundo before the window that gets this, so the window is destroyed
    // first.
    EntornoInformes entorno() { return { store, config, clock, prompter, nullptr }; }
};

// The chart's series at position i as a T. A position that does not exist and a series of another
// type both give nullptr.
template <typename T> T *Serie(QChartView *v, int i)
{
    return qobject_cast<T *>(v->chart()->series().value(i));
}

} // namespace

class TestFrmInformes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    // Puts the plain C locale back once the last test has run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // One window goes through three choices in turn: all connections, Casa alone, and Casa over a
    // year. Each step starts from what the one before left chosen.
    void tablasYGraficos()
    {
        Mundo w;
        frmInformes f(w.entorno());
        auto *cboConexion = Hijo<QComboBox>(&f, QStringLiteral("cboConexion"));
        QCOMPARE(cboConexion->count(), 3); // Todas, Casa, Módem
        // All connections in this billing period of the period total: March.
        QCOMPARE(f.IntervaloElegido().Desde, QDate(2026, 3, 1));
        auto *lvw = Hijo<QTreeWidget>(&f, QStringLiteral("lvwLlamadas"));
        QCOMPARE(lvw->topLevelItemCount(), 4);
        QCOMPARE(lvw->topLevelItem(1)->text(0), QStringLiteral("Módem"));
        QCOMPARE(lvw->topLevelItem(1)->text(7), QStringLiteral("13,22"));
        QCOMPARE(Hijo<QLabel>(&f, QStringLiteral("lblImporte"))->text(), QStringLiteral("85,95"));
        QCOMPARE(Hijo<QLabel>(&f, QStringLiteral("lblTiempo"))->text(), QStringLiteral("00:19:25"));
        QVERIFY(
            Hijo<QLabel>(&f, QStringLiteral("lblAviso"))->text().startsWith(QStringLiteral("2 líneas")));

        auto *meses = Hijo<QChartView>(&f, QStringLiteral("chtMeses"));
        QBarSet *importe = Serie<QBarSeries>(meses, 0)->barSets().at(0);
        // Twelve months ending in the clock's own: bar 11 is March 2026, bar 10 February and bar 9
        // January, which has no calls but keeps its place.
        QCOMPARE(importe->count(), 12);
        QCOMPARE(importe->at(11), 85.95);
        QCOMPARE(importe->at(10), 92.57);
        QCOMPARE(importe->at(9), 0.0);
        // The keys walk the bars: End, then Left, picks February.
        QTest::keyClick(meses, Qt::Key_End);
        QTest::keyClick(meses, Qt::Key_Left);
        // End picks bar 11 and Left moves to bar 10; the bar left behind must lose its mark.
        QVERIFY(importe->isBarSelected(10));
        QVERIFY(!importe->isBarSelected(11));

        // 21 of March's 31 days gone: 85,95 carried to 126,88, drawn dashed.
        QCOMPARE(f.Dias().Prevision, 12688);
        // 85,95 × 31 / 21 is 126,879, shown as 126,88.
        QCOMPARE(Hijo<QLabel>(&f, QStringLiteral("lblPrevision"))->text(), QStringLiteral("126,88"));
        auto *periodo = Hijo<QChartView>(&f, QStringLiteral("chtPeriodo"));
        QBarSet *dias = Serie<QBarSeries>(periodo, 0)->barSets().at(0);
        QCOMPARE(dias->count(), 31);
        // Bars count from 0, so 15 is 16 March.
        QCOMPARE(dias->at(15), 33.06);
        // The running total stops at today, position 20 for the 21st. The forecast line has to
        // start at that same point and end at position 30, the 31st.
        QCOMPARE(Serie<QLineSeries>(periodo, 1)->points().last(), QPointF(20, 85.95));
        QLineSeries *prevision = Serie<QLineSeries>(periodo, 2);
        QCOMPARE(prevision->points(), QList<QPointF>({ QPointF(20, 85.95), QPointF(30, 126.88) }));
        QCOMPARE(prevision->pen().style(), Qt::DashLine);

        auto *horas = Hijo<QChartView>(&f, QStringLiteral("chtHoras"));
        QBarSet *porHora = Serie<QBarSeries>(horas, 0)->barSets().at(0);
        // Here the position is the hour itself: 33,06 for the calls that started from 19:00 to
        // 19:59.
        QCOMPARE(porHora->at(19), 33.06);
        QCOMPARE(porHora->at(23), 26.45);
        // The line beside the bars holds the number of calls, not their cost.
        QCOMPARE(Serie<QLineSeries>(horas, 1)->at(10).y(), 1.0);

        // Casa alone follows its own billing period, from the 10th.
        cboConexion->setCurrentIndex(cboConexion->findText(QStringLiteral("Casa")));
        QCOMPARE(f.IntervaloElegido().Desde, QDate(2026, 3, 10));
        QCOMPARE(lvw->topLevelItemCount(), 3);
        // A month from 10 March ends on 9 April, so the days shown change along with the list.
        QCOMPARE(f.Dias().Periodo.Hasta, QDate(2026, 4, 9));
        auto *porConexion = Hijo<QTreeWidget>(&f, QStringLiteral("lvwConexiones"));
        QCOMPARE(porConexion->topLevelItemCount(), 2);
        // March's 85,95 less the 13,22 of Módem leaves 72,73 for Casa.
        QCOMPARE(porConexion->topLevelItem(1)->text(4), QStringLiteral("72,73"));

        // A year: both months.
        auto *cboPeriodo = Hijo<QComboBox>(&f, QStringLiteral("cboPeriodo"));
        cboPeriodo->setCurrentIndex(frmInformes::PeriodoAnio);
        // Casa is still chosen: its three calls of the period and two earlier ones.
        QCOMPARE(lvw->topLevelItemCount(), 5);
    }

    // What the charts and lists show readably: the days labelled every
    // other day (31 labels would not fit), how the forecast was made, an
    // empty month's axis at 0 and 1, and every header as wide as its title.
    void rotulosLegibles()
    {
        Mundo w;
        frmInformes f(w.entorno());
        auto *periodo = f.findChild<QChartView *>(QStringLiteral("chtPeriodo"));
        const QList<QAbstractAxis *> x = periodo->chart()->axes(Qt::Horizontal);
        QCOMPARE(x.size(), 1);
        auto *dias = qobject_cast<QCategoryAxis *>(x.first());
        QVERIFY(dias);
        QStringList rotulos = dias->categoriesLabels();
        // The odd days from 1 to 31 make 16 labels, with both ends of the month among them.
        QCOMPARE(rotulos.size(), 16);
        QCOMPARE(rotulos.first(), QStringLiteral("1"));
        QCOMPARE(rotulos.last(), QStringLiteral("31"));
        // Day 3 sits at position 2, in line with the bars that count from 0.
        QCOMPARE(dias->endValue(QStringLiteral("3")), 2.0);
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblModoPrevision"))->text(),
            QStringLiteral("(ritmo de los 21 días transcurridos)"));

        for (QTreeWidget *l : f.findChildren<QTreeWidget *>())
            for (int i = 0; i < l->columnCount(); ++i)
                QVERIFY2(l->header()->sectionSize(i) >= l->header()->sectionSizeHint(i),
                    qPrintable(l->objectName() + QLatin1Char(' ') + l->headerItem()->text(i)));

        // A month without calls.
        f.findChild<QComboBox *>(QStringLiteral("cboPeriodo"))->setCurrentIndex(frmInformes::PeriodoMes);
        // No call of the fixture falls in June 2025, so the axes have no largest value to take
        // their range from.
        f.findChild<QDateEdit *>(QStringLiteral("dtpDesde"))->setDate(QDate(2025, 6, 1));
        auto *horas = f.findChild<QChartView *>(QStringLiteral("chtHoras"));
        for (QAbstractAxis *a : horas->chart()->axes(Qt::Vertical)) {
            auto *eje = qobject_cast<QValueAxis *>(a);
            QVERIFY(eje);
            QCOMPARE(eje->min(), 0.0);
            QCOMPARE(eje->max(), 1.0);
            QCOMPARE(eje->tickCount(), 2);
        }
    }

    // On the period's second day the window forecasts from February, the
    // one month before with calls: 92,57 over its 28 days, for the 29 left.
    void previsionTemprana()
    {
        Mundo w;
        // The clock is moved before the window is made, since the window works out its period and
        // forecast from it.
        w.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(18, 0)));
        frmInformes f(w.entorno());
        QCOMPARE(f.Dias().Gastado, 0);
        // 9257 × 29 / 28 is 9587,6, rounded to 9588. The label below speaks of a single period
        // because those before February end before the first call and do not count.
        QCOMPARE(f.Dias().Prevision, 9588);
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblModoPrevision"))->text(),
            QStringLiteral("(media diaria del periodo anterior)"));
        QVERIFY(f.findChild<QLabel *>(QStringLiteral("lblPrevision"))->toolTip().contains(QStringLiteral("media diaria")));
    }

    void otraTarifaYExportes()
    {
        Mundo w;
        frmInformes f(w.entorno());
        auto *cboTarifa = Hijo<QComboBox>(&f, QStringLiteral("cboTarifa"));
        cboTarifa->setCurrentIndex(cboTarifa->findText(QStringLiteral("Tarde")));
        QTest::mouseClick(Hijo<QPushButton>(&f, QStringLiteral("cmdComparar")), Qt::LeftButton);
        auto *lvw = Hijo<QTreeWidget>(&f, QStringLiteral("lvwComparacion"));
        QCOMPARE(lvw->topLevelItemCount(), 4);
        QCOMPARE(lvw->topLevelItem(0)->text(7), QStringLiteral("39,67"));
        // The difference from the real cost: 39,67 less the 33,06 paid is 6,61.
        QCOMPARE(lvw->topLevelItem(0)->text(8), QStringLiteral("6,61"));
        QCOMPARE(lvw->topLevelItem(1)->text(7), QStringLiteral("19,84"));
        // The totals agree in the same way: 105,79 less 85,95 is 19,84.
        QVERIFY(Hijo<QLabel>(&f, QStringLiteral("lblComparacion"))
                    ->text()
                    .contains(QStringLiteral("habrían costado 105,79 en vez de 85,95: 19,84 más.")));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("marzo.csv"));
        QVERIFY(f.GuardaCsv(csv));
        QFile c(csv);
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QByteArray bytes = c.readAll();
        // The file opens with the UTF-8 byte order mark. The text is split in two because the C of
        // Conexión is a hexadecimal digit and would be read as part of the escape before it.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Conexi\xC3\xB3n,Tarifa,"));
        // Amounts in the file use a decimal point whatever the locale, as the comma separates the
        // columns; lines end in CR LF.
        QVERIFY(bytes.endsWith("Total,,,,,00:19:25,13,85.95,105.79,19.84\r\n"));
        QVERIFY(f.GuardaHtml(dir.filePath(QStringLiteral("marzo.html"))));
        const QString pdf = dir.filePath(QStringLiteral("marzo.pdf"));
        QVERIFY(f.GuardaPdf(pdf));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QVERIFY(p.read(5) == "%PDF-");

        // A folder that is not there: said, not passed over.
        QVERIFY(!f.GuardaCsv(dir.filePath(QStringLiteral("no/existe.csv"))));
        // Exactly one message: the three exports that worked said nothing, and only the failed one
        // spoke.
        QCOMPARE(w.prompter.preguntas.size(), 1);
        QVERIFY(w.prompter.preguntas.at(0).texto.startsWith(QStringLiteral("No se ha podido guardar")));
    }

    void presupuestoConLasTarifasDelAlmacen()
    {
        Mundo w;
        frmInformes f(w.entorno());
        auto *pagina = f.findChild<PaginaPresupuesto *>(QStringLiteral("tabPresupuesto"));
        QVERIFY(pagina);
        // Both stored tariffs, priced with the store's step price and tax.
        QStringList nombres;
        for (const PrecioTarifa &p : pagina->Comparacion())
            nombres << p.Tarifa;
        // Sorted because only which tariffs are there matters here, not the order the page gives
        // them.
        nombres.sort();
        QCOMPARE(nombres, QStringList({ "Normal", "Tarde" }));
    }

    void abiertaDesdeLaOrden()
    {
        Mundo w;
        QWidget principal;
        // Declared after the main widget, so it is destroyed before it.
        ConjuntoOrdenes ordenes(&principal);
        InstalaOrdenesInformes(ordenes, { w.store, w.config, w.clock, w.prompter, &principal });
        QAction *a = ordenes.Accion(QStringLiteral("mnuInformes"));
        QVERIFY(a);
        a->trigger();
        a->trigger(); // the same window, brought forward
        // The reports window is a child of the main one, so a second window would be counted here.
        QCOMPARE(principal.findChildren<frmInformes *>().size(), 1);
        QVERIFY(Hijo<frmInformes>(&principal)->isVisible());
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestFrmInformes)
#include "tst_frminformes.moc"
