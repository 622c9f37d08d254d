/*
 * Checks the month calendar at two levels: the free functions that lay out, draw and hit-test a
 * month, and the picker dialog built on them. The function tests prepare a grid for a date, derive
 * the geometry from a fixed size, and then compare cells, dates or pixels of an image drawn off
 * screen. The dialog tests send keys and clicks to its view and compare the date on display with
 * the date it returns, which differ until the choice is accepted. Expected titles and initials are
 * Spanish, and the default locale is process-wide, so a test that changes it has to put it back.
 */
#include "tariffs/calendariomes.h"
#include "tariffs/frmcal.h"
#include "testing/hijo.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TestCalendario : public QObject
{
    Q_OBJECT

private:
    // Turns a day into its cell by counting the empty cells before day 1, then splits that number
    // into a row and a column, both from 1. For 31 August 2021, with day 1 in column 7, the cell
    // is 31 + 7 - 1 = 37, which is row 6, column 2. The size must be the one the month is drawn or
    // hit-tested with, or the point falls in another cell.
    static QPoint CentroDe(const CalendarioMes &g, QSize s, int dia)
    {
        const int celda = dia + ColumnaDelDiaUno(g) - 1;
        const GeometriaMes geo = CalculaGeometria(g, s);
        return geo.celda((celda - 1) / 7 + 1, (celda - 1) % 7 + 1).center();
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void formaDelMes_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<int>("columnaUno");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("dias");
        // Columns count from Monday as 1, and the rows are the empty cells before day 1 plus the
        // days, divided by 7 and rounded up. Here 3 + 29 = 32 cells need five rows.
        QTest::newRow("febrero bisiesto") << QDate(2024, 2, 1) << 4 << 5 << 29;
        QTest::newRow("1 feb 1999 lunes, cuatro filas") << QDate(1999, 2, 1) << 1 << 4 << 28;
        // The six-row case: 6 empty cells plus 31 days make 37, two more than five rows hold. With
        // 30 days it is 36, still one too many.
        QTest::newRow("empieza en domingo, 31 dias") << QDate(2021, 8, 1) << 7 << 6 << 31;
        QTest::newRow("empieza en domingo, 30 dias") << QDate(2020, 11, 1) << 7 << 6 << 30;
    }
    void formaDelMes()
    {
        QFETCH(QDate, fecha);
        QFETCH(int, columnaUno);
        QFETCH(int, filas);
        QFETCH(int, dias);
        CalendarioMes g;
        PreparaMes(g, fecha.month(), fecha.year());
        QCOMPARE(ColumnaDelDiaUno(g), columnaUno);
        QCOMPARE(FilasDelMes(g), filas);
        QCOMPARE(DiaDeCelda(g, 1, columnaUno), 1);
        // Number of the cell holding the last day. Checking both ends of the month catches a shift
        // in the column as well as a wrong row division.
        const int ultima = columnaUno - 1 + dias;
        QCOMPARE(DiaDeCelda(g, (ultima - 1) / 7 + 1, (ultima - 1) % 7 + 1), dias);
        QCOMPARE(g.fecha.daysInMonth(), dias);
    }

    void titulosEIniciales_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("español") << QLocale(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("inglés") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void titulosEIniciales()
    {
        // Days and months are named in Spanish whatever the user's language.
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        CalendarioMes g;
        PreparaMes(g, 1, 1997);
        QCOMPARE(TituloDe(g), QStringLiteral("enero 1997"));
        QCOMPARE(InicialesDias(g), (QStringList{"L", "M", "M", "J", "V", "S", "D"}));
        // The same grid changes its title from the month to the full date once it is prepared as a
        // picker.
        PreparaSelector(g, QDate(1997, 1, 6));
        QCOMPARE(TituloDe(g), QStringLiteral("lunes, 6 de enero de 1997"));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }

    void seleccionEnMarcoYBordeDelSelector()
    {
        // The selected day: a light green frame, the cell inside it unfilled.
        const QSize s(210, 160);
        CalendarioMes g;
        // 1 December 2026 is a Tuesday, hence the cell in row 1, column 2 below.
        PreparaSelector(g, QDate(2026, 12, 1));
        QImage img(s, QImage::Format_RGB32);
        QPainter p(&img);
        DibujaMes(g, p, s, CalendarioMes::ModoSelector, {}, QDate(2000, 1, 1));
        p.end();
        const QRect celda = CalculaGeometria(g, s).celda(1, 2);
        // Samples 3 pixels inside the top and left edges, so the frame must be thick enough to
        // reach there. The third sample, a quarter of the width right of the centre, must still
        // show the background.
        QCOMPARE(QColor(img.pixel(celda.center().x(), celda.top() + 3)), QColor(0, 255, 0));
        QCOMPARE(QColor(img.pixel(celda.left() + 3, celda.center().y())), QColor(0, 255, 0));
        QCOMPARE(QColor(img.pixel(celda.center() + QPoint(celda.width() / 4, 0))), g.fondo);

        // The picker draws its own raised dialog border.
        frmCal cal;
        cal.adjustSize();
        const QImage ventana = cal.grab().toImage();
        // The border has two rings: the outer one goes from Midlight at the top left to Shadow at
        // the bottom right, and the inner one starts with Light at (1, 1).
        QCOMPARE(ventana.pixel(0, 0), cal.palette().color(QPalette::Midlight).rgb());
        QCOMPARE(ventana.pixel(ventana.width() - 1, ventana.height() - 1), cal.palette().color(QPalette::Shadow).rgb());
        QCOMPARE(ventana.pixel(1, 1), cal.palette().color(QPalette::Light).rgb());
        QVERIFY(cal.windowFlags() & Qt::FramelessWindowHint);
    }

    void puntoADia()
    {
        const QSize s(210, 160);
        CalendarioMes g;
        PreparaSelector(g, QDate(2021, 8, 10));
        // The result tells whether the date changed, not whether a day was hit: the same point
        // gives true now and false once day 31 is selected.
        QVERIFY(PuntoADia(g, s, CentroDe(g, s, 31)));
        QCOMPARE(g.fecha, QDate(2021, 8, 31));
        // The selected day, the empty cells and the title change nothing.
        QVERIFY(!PuntoADia(g, s, CentroDe(g, s, 31)));
        const GeometriaMes geo = CalculaGeometria(g, s);
        // August 2021 starts in column 7 and ends in cell 37, so the first cell lies before day 1
        // and cell 42 after day 31.
        QVERIFY(!PuntoADia(g, s, geo.celda(1, 1).center()));
        QVERIFY(!PuntoADia(g, s, geo.celda(6, 7).center()));
        QVERIFY(!PuntoADia(g, s, geo.titulo.center()));
        // Day 0 stands for a point that is on no day.
        QCOMPARE(DiaEnPunto(g, s, geo.titulo.center()), 0);
        QCOMPARE(g.fecha, QDate(2021, 8, 31));
    }

    void festivosPintados()
    {
        const QSize s(210, 160);
        CalendarioMes g;
        PreparaMes(g, 1, 1997);
        QImage img(s, QImage::Format_RGB32);
        QPainter p(&img);
        // 6 January 1997 is day 35436; 7 January is an ordinary weekday.
        DibujaMes(g, p, s, CalendarioMes::ModoFestivos, {35436}, QDate(2000, 1, 1));
        p.end();
        // Samples the cell 3 pixels below its top edge, away from the centre. The 6th is a Monday,
        // so its red can come only from the holiday list.
        const QPoint festivo = CentroDe(g, s, 6) + QPoint(0, -CalculaGeometria(g, s).altoCelda / 2 + 3);
        const QPoint laborable = CentroDe(g, s, 7) + QPoint(0, -CalculaGeometria(g, s).altoCelda / 2 + 3);
        QCOMPARE(QColor(img.pixel(festivo)), QColor(255, 0, 0));
        QCOMPARE(QColor(img.pixel(laborable)), g.fondo);
        // Sunday column in red, Saturday in light pink.
        const QPoint domingo = CentroDe(g, s, 5) + QPoint(0, -CalculaGeometria(g, s).altoCelda / 2 + 3);
        const QPoint sabado = CentroDe(g, s, 4) + QPoint(0, -CalculaGeometria(g, s).altoCelda / 2 + 3);
        QCOMPARE(QColor(img.pixel(domingo)), QColor(255, 0, 0));
        QCOMPARE(QColor(img.pixel(sabado)), QColor(255, 192, 192));
    }

    void mueveMeses_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<int>("meses");
        QTest::addColumn<QDate>("hasta");
        // The day number is kept and its excess runs into the next month: "31 February" is 3 days
        // past the 28th in 2025, giving 3 March, and 2 days past the 29th in 2024, giving 2 March.
        QTest::newRow("31 ene + 1, no bisiesto") << QDate(2025, 1, 31) << 1 << QDate(2025, 3, 3);
        QTest::newRow("31 ene + 1, bisiesto") << QDate(2024, 1, 31) << 1 << QDate(2024, 3, 2);
        // Going back has the same overflow, so a month back from 31 March stays in March.
        QTest::newRow("31 mar - 1") << QDate(2025, 3, 31) << -1 << QDate(2025, 3, 3);
        QTest::newRow("diciembre + 1") << QDate(2025, 12, 15) << 1 << QDate(2026, 1, 15);
        QTest::newRow("enero - 1") << QDate(2025, 1, 15) << -1 << QDate(2024, 12, 15);
    }
    void mueveMeses()
    {
        QFETCH(QDate, desde);
        QFETCH(int, meses);
        QFETCH(QDate, hasta);
        QCOMPARE(frmCal::MueveMeses(desde, meses), hasta);
    }

    void teclasDelSelector()
    {
        frmCal cal;
        cal.setFecha(QDate(2025, 1, 31));
        cal.show();
        // Each key starts from the date the previous one left: 31 January, 3 March, three days
        // back to 28 February, a week on to 7 March, a month back to 7 February.
        QTest::keyClick(cal.vista(), Qt::Key_PageDown);
        QCOMPARE(cal.FechaMostrada(), QDate(2025, 3, 3));
        QTest::keyClick(cal.vista(), Qt::Key_Left);
        QTest::keyClick(cal.vista(), Qt::Key_Left);
        QTest::keyClick(cal.vista(), Qt::Key_Left);
        QCOMPARE(cal.FechaMostrada(), QDate(2025, 2, 28));
        QTest::keyClick(cal.vista(), Qt::Key_Down);
        QCOMPARE(cal.FechaMostrada(), QDate(2025, 3, 7));
        QTest::keyClick(cal.vista(), Qt::Key_PageUp);
        QCOMPARE(cal.FechaMostrada(), QDate(2025, 2, 7));
        // The result stays the given date until "Aceptar".
        QCOMPARE(cal.Fecha(), QDate(2025, 1, 31));
        auto *barra = Hijo<QScrollBar>(&cal, QStringLiteral("hsbMes"));
        // The bar works as a stepper: a value of 1 moves one month on from 7 February, and the bar
        // returns to 0 so that the next step is again a change of value.
        barra->setValue(1);
        QCOMPARE(cal.FechaMostrada(), QDate(2025, 3, 7));
        QCOMPARE(barra->value(), 0);
    }

    void aceptarYCancelar()
    {
        frmCal cal;
        cal.setFecha(QDate(2025, 5, 10));
        cal.show();
        QTest::keyClick(cal.vista(), Qt::Key_Right);
        // The arrow key has already moved the displayed date to the 11th, so this shows that
        // cancelling drops the move.
        Hijo<QPushButton>(&cal, QStringLiteral("cmdCancelar"))->click();
        QCOMPARE(cal.Fecha(), QDate(2025, 5, 10));

        frmCal otro;
        otro.setFecha(QDate(2025, 5, 10));
        otro.resize(260, 220);
        otro.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otro));
        // The size is read only after the window is exposed, when the layout has given the view
        // its final size. An earlier one would put the click on the wrong cell.
        const QSize s = otro.vista()->size();
        const QPoint p = CentroDe(otro.vista()->grid, s, 20);
        QTest::mouseClick(otro.vista(), Qt::LeftButton, {}, p);
        QCOMPARE(otro.FechaMostrada(), QDate(2025, 5, 20));
        // Pressing the selected day again changes nothing; a double click accepts.
        QTest::mouseDClick(otro.vista(), Qt::LeftButton, {}, p);
        // The double click falls on a day already selected, so accepting must not depend on the
        // date changing.
        QCOMPARE(otro.result(), int(QDialog::Accepted));
        QCOMPARE(otro.Fecha(), QDate(2025, 5, 20));
    }
};

// The picker is a widget, so the test needs the full application object that this macro creates.
QTEST_MAIN(TestCalendario)
#include "tst_calendario.moc"
