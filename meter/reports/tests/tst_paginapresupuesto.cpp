/*
 * Drives the page that prices one call under several tariffs, finding its widgets by object name
 * and changing them as a user would. Each test builds a page on a ManualClock set to noon on
 * Monday 5 January 2026, hands it tariffs made by Plana() and Noches(), and reads the list, the
 * labels or the week's grid. No test asks for a recalculation: a changed widget must refresh the
 * results by itself.
 */
#include "base/conexion.h"
#include "reports/paginapresupuesto.h"
#include "reports/semanagrafico.h"
#include "testing/hijo.h"
#include "testing/manualclock.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// One band covers all 86400 seconds of each day, so the price of a call does not depend on when it
// is made. The cycle is in milliseconds, the band's limits in seconds.
TarifaCalculo Plana(const QString &nombre, qint16 iniciales, qint32 ciclo)
{
    TarifaCalculo t;
    t.Nombre = nombre;
    for (TablaTramos &d : t.Dias)
        d = { Tramo { 0, 86400, iniciales, ciclo } };
    t.PrecioPaso = 0.25f;
    return t;
}

/// Nights (before 08:00, after 22:00) at a step every 4 minutes, days at a
/// step a minute; Tuesday 6 January 2026 is a holiday.
TarifaCalculo Noches()
{
    TarifaCalculo t = Plana(QStringLiteral("Noches"), 1, 240000);
    // Only this entry gets the dearer daytime band. The others keep Plana's night rate, which is
    // why a holiday at noon comes out cheaper than the Monday.
    t.Dias[0] = { Tramo { 0, 28800, 1, 240000 }, Tramo { 28800, 79200, 2, 60000 },
        Tramo { 79200, 86400, 1, 240000 } };
    t.Festivos = { NumeroDia(QDate(2026, 1, 6)) };
    return t;
}

// Reads the rows in the order shown, so a comparison checks the sorting as well as the texts.
QStringList Columna(QTreeWidget *lista, int columna)
{
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        textos << lista->topLevelItem(i)->text(columna);
    return textos;
}

} // namespace

class TestPaginaPresupuesto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void laMasBarataPrimero()
    {
        ManualClock reloj(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        PaginaPresupuesto p(reloj);
        // Given out of order on purpose. The lower-case "barata" must still come before "Noches"
        // in the tie, which a plain comparison of character codes would reverse.
        p.FijaTarifas(
            { Noches(), Plana(QStringLiteral("Cara"), 2, 30000), Plana(QStringLiteral("barata"), 2, 60000) });
        auto *lista = Hijo<QTreeWidget>(&p, "lvwPresupuesto");
        // Ten minutes at noon: Noches and barata 11 steps each (a tie, by
        // name), Cara 21.
        QCOMPARE(Columna(lista, 0), QStringList({ "barata", "Noches", "Cara" }));
        // Steps times 0,25: 11 give 2,75 and 21 give 5,25.
        QCOMPARE(Columna(lista, 2), QStringList({ "2,75", "2,75", "5,25" }));
        // Bold marks the cheapest price, not the first row, so both tariffs of the tie have it.
        QVERIFY(lista->topLevelItem(1)->font(0).bold());
        QVERIFY(!lista->topLevelItem(2)->font(0).bold());

        // At 23:00 the night makes Noches the cheapest.
        Hijo<QRadioButton>(&p, "optMomento")->setChecked(true);
        Hijo<QDateTimeEdit>(&p, "dtpMomento")->setDateTime(QDateTime(QDate(2026, 1, 5), QTime(23, 0)));
        QCOMPARE(Columna(lista, 0), QStringList({ "Noches", "barata", "Cara" }));
        QCOMPARE(Columna(lista, 1), QStringList({ "3", "11", "21" }));
    }

    void unaDuracionQueNoSeLee()
    {
        ManualClock reloj(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        PaginaPresupuesto p(reloj);
        p.FijaTarifas({ Noches() });
        auto *duracion = Hijo<QLineEdit>(&p, "txtDuracion");
        auto *error = Hijo<QLabel>(&p, "lblError");
        duracion->setText(QStringLiteral("10 minutos"));
        QCOMPARE(error->text(),
            QStringLiteral("Duración no válida: «10 minutos» (se escribe como 90s, 10m o 1h30m)."));
        // An unreadable duration empties the list, so prices of the previous one are not left
        // beside the error.
        QCOMPARE(Hijo<QTreeWidget>(&p, "lvwPresupuesto")->topLevelItemCount(), 0);
        duracion->setText(QStringLiteral("1h30m"));
        QVERIFY(error->text().isEmpty());
        QCOMPARE(p.Comparacion().size(), 1);
    }

    void laSemana()
    {
        ManualClock reloj(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
        PaginaPresupuesto p(reloj);
        p.FijaTarifas({ Noches() });
        auto *grafico = Hijo<SemanaGrafico>(&p, "grdSemana");
        const SemanaTarifa &s = p.Semana();
        QCOMPARE(s.Primero, QDate(2026, 1, 5));
        // Each cell shows the week's price of a call at that hour; the
        // holiday's row says so and is priced as a Sunday.
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h)
                QCOMPARE(grafico->item(d, h)->text(), TextoImporteCentimos(s.Centimos[d][h]));
        QCOMPARE(grafico->verticalHeaderItem(1)->text(), QStringLiteral("mar 6/1 (festivo)"));
        QCOMPARE(grafico->item(0, 12)->text(), QStringLiteral("2,75"));
        // The same hour as Monday's 2,75, but at the night rate: 3 steps x 0,25 = 0,75.
        QCOMPARE(grafico->item(1, 12)->text(), QStringLiteral("0,75"));
        QVERIFY(s.MasBarata(1, 12));
        QCOMPARE(Hijo<QLabel>(&p, "lblFestivos")->text(),
            QStringLiteral("Festivos en las próximas ocho semanas (se cobran como domingo): 6/1/2026."));
    }
};

// The page is a widget, so these tests need a full QApplication.
QTEST_MAIN(TestPaginaPresupuesto)
#include "tst_paginapresupuesto.moc"
