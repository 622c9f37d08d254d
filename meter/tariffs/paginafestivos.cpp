/*
 * Shows the holidays of one year on twelve month grids, six visible at a time, and turns a press
 * on a day into a change of the shared holiday list. The year comes from the clock and is then
 * turned by the spinner or the arrow keys, both ending in MuestraAnio, which lays out all twelve
 * grids. The half-year bar only switches which six are visible. A press goes through PulsaMes to
 * the tariffs object, and the list it then holds is handed back to the grids.
 */
#include "tariffs/paginafestivos.h"

#include <QLocale>

#include "base/conexion.h"
#include "platform/clock.h"
#include "tariffs/calendariomes.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/tarifas.h"
#include "ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

PaginaFestivos::PaginaFestivos(EntornoTarifas &entorno, QWidget *parent)
    : QWidget(parent)
    , m_e(entorno)
    , m_tarifas(entorno.tarifas)
{
    setObjectName(QStringLiteral("picFondo(2)"));
    auto *rejilla = new QGridLayout;
    rejilla->setSpacing(4);
    for (int m = 0; m < 12; ++m) {
        m_meses[m] = new VistaMes(CalendarioMes::ModoFestivos, this);
        m_meses[m]->setObjectName(QStringLiteral("calDiasFestivos(%1)").arg(m + 1));
        m_meses[m]->setAccessibleName(QLocale().standaloneMonthName(m + 1));
        // Each grid gets the holiday list here; later only PulsaMes hands it out again, as turning
        // the year leaves it alone.
        m_meses[m]->setFestivos(m_tarifas.Festivos());
        // Both halves of the year take the same six places.
        rejilla->addWidget(m_meses[m], (m % 6) / 3, m % 3);
        // m counts from 0 but PulsaMes takes months from 1, hence m + 1.
        connect(m_meses[m], &VistaMes::pulsado, this, [this, m](int dia) { PulsaMes(m + 1, dia); });
    }
    vsSemestre = new QScrollBar(Qt::Vertical, this);
    vsSemestre->setObjectName(QStringLiteral("vsSemestre"));
    vsSemestre->setRange(0, 1);
    vsSemestre->setPageStep(1);
    vsSemestre->setSingleStep(1);
    rejilla->addWidget(vsSemestre, 0, 3, 2, 1);
    connect(vsSemestre, &QScrollBar::valueChanged, this, &PaginaFestivos::MuestraSemestre);

    txtAno = new QLineEdit(this);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setReadOnly(true);
    txtAno->setAlignment(Qt::AlignRight);
    txtAno->setFixedWidth(txtAno->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    txtAno->installEventFilter(this);
    SeleccionaTodoAlEntrar(txtAno);
    vsAno = new BarraGiro(this);
    vsAno->setObjectName(QStringLiteral("vsAno"));
    vsAno->Rango(1996, 2050);
    vsAno->setFixedHeight(txtAno->sizeHint().height());
    connect(vsAno, &BarraGiro::numeroCambiado, this, &PaginaFestivos::MuestraAnio);
    auto *lAno = new QLabel(QStringLiteral("Año:"), this);
    lAno->setBuddy(txtAno);
    auto *anio = new QHBoxLayout;
    anio->addStretch();
    anio->addWidget(lAno);
    anio->addWidget(txtAno);
    anio->setSpacing(2);
    anio->addWidget(vsAno);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(anio);
    capa->addLayout(rejilla, 1);

    MuestraAnio(m_e.clock.now().date().year());
    // The bar already stands at 0, so no valueChanged arrives to hide the second half; it is done
    // by hand.
    MuestraSemestre(0);
}

void PaginaFestivos::Enfoca()
{
    MuestraAnio(m_e.clock.now().date().year());
    txtAno->setFocus();
}

bool PaginaFestivos::eventFilter(QObject *o, QEvent *e)
{
    // The year: the Up and Down keys turn it.
    if (o == txtAno && e->type() == QEvent::KeyPress && vsAno->Flecha(static_cast<QKeyEvent *>(e)->key()))
        return true;
    return QWidget::eventFilter(o, e);
}

// --- Holidays ---------------------------------------------------------------------------------

void PaginaFestivos::MuestraAnio(int anio)
{
    const CursorEspera espera;
    // A clock year outside the spinner's range is brought to its nearest end: 2060 shows 2050.
    anio = qBound(vsAno->Minimo(), anio, vsAno->Maximo());
    if (vsAno->Numero() != anio) {
        vsAno->PonNumero(anio); // comes back here through its signal
        // The nested call finds the spinner already at anio and fills the months, so going on here
        // would do the work twice.
        return;
    }
    txtAno->setText(QString::number(anio));
    for (int m = 1; m <= 12; ++m) {
        PreparaMes(m_meses[m - 1]->grid, m, anio);
        m_meses[m - 1]->update();
    }
}

void PaginaFestivos::MuestraSemestre(int semestre)
{
    for (int m = 0; m < 12; ++m) {
        // With semestre 1, August (m = 7) gives false == false and is shown, while March (m = 2)
        // gives true == false and is hidden.
        const bool visible = (m < 6) == (semestre == 0);
        m_meses[m]->setVisible(visible);
        m_meses[m]->setEnabled(visible);
    }
}

void PaginaFestivos::PulsaMes(int mes, int dia)
{
    // A press outside the month's days marks nothing.
    if (dia == 0)
        return;
    const CalendarioMes &grid = m_meses[mes - 1]->grid;
    // The tariffs hand the new holiday text to the settings.
    m_tarifas.CambiaFestivo(NumeroDia(QDate(grid.fecha.year(), grid.fecha.month(), dia)));
    // The hidden half is refreshed as well, so the half-year bar needs no reload.
    for (VistaMes *v : m_meses)
        v->setFestivos(m_tarifas.Festivos());
}
