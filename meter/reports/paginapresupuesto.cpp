/*
 * Shows what a call of a typed length would cost on every tariff, and how one chosen tariff prices
 * that length over the week. FijaTarifas supplies the tariffs and starts the first calculation;
 * after that, changes to the length or the moment run Calcula, which ends by running
 * CalculaSemana. Choosing another tariff runs CalculaSemana alone, on the length and start that
 * Calcula last stored.
 */
#include "reports/paginapresupuesto.h"

#include "platform/clock.h"
#include "reports/resumen.h"
#include "reports/semanagrafico.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The signals are connected last, so setting the initial values prices nothing; the lists stay
// empty until FijaTarifas is called. The clock is kept by reference and must outlive the page.
PaginaPresupuesto::PaginaPresupuesto(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("tabPresupuesto"));
    const auto nombra = [](QWidget *w, const char *nombre) { w->setObjectName(QLatin1String(nombre)); };

    txtDuracion = new QLineEdit(QStringLiteral("10m"), this);
    nombra(txtDuracion, "txtDuracion");
    txtDuracion->setToolTip(QStringLiteral("La duración de la llamada: 90s, 10m, 1h30m..."));
    txtDuracion->setMaximumWidth(fontMetrics().averageCharWidth() * 12);
    // Letters for Alt that the window's other controls and tabs leave free.
    auto *lblDuracion = new QLabel(QStringLiteral("Llamada d&e:"), this);
    // The buddy lets Alt+E in the label move the focus to the length field.
    lblDuracion->setBuddy(txtDuracion);
    optAhora = new QRadioButton(QStringLiteral("ahora"), this);
    nombra(optAhora, "optAhora");
    optAhora->setChecked(true);
    optMomento = new QRadioButton(QStringLiteral("el"), this);
    nombra(optMomento, "optMomento");
    dtpMomento = new QDateTimeEdit(this);
    nombra(dtpMomento, "dtpMomento");
    dtpMomento->setAccessibleName(QStringLiteral("Comienzo de la llamada"));
    dtpMomento->setCalendarPopup(true);
    dtpMomento->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    dtpMomento->setDateTime(clock.now());
    // Matches the initial choice of optAhora; the toggled handler below enables it when optMomento
    // is chosen.
    dtpMomento->setEnabled(false);
    lblError = new QLabel(this);
    nombra(lblError, "lblError");
    QPalette rojo = lblError->palette();
    rojo.setColor(QPalette::WindowText, QColor(176, 0, 32));
    lblError->setPalette(rojo);

    auto *fila = new QHBoxLayout;
    fila->addWidget(lblDuracion);
    fila->addWidget(txtDuracion);
    fila->addSpacing(8);
    fila->addWidget(optAhora);
    fila->addWidget(optMomento);
    fila->addWidget(dtpMomento);
    fila->addSpacing(8);
    fila->addWidget(lblError, 1);

    lvwPresupuesto = new QTreeWidget(this);
    nombra(lvwPresupuesto, "lvwPresupuesto");
    lvwPresupuesto->setAccessibleName(QStringLiteral("Tarifas, la más barata primero"));
    lvwPresupuesto->setRootIsDecorated(false);
    lvwPresupuesto->setHeaderLabels(
        { QStringLiteral("Tarifa"), QStringLiteral("Pasos"), QStringLiteral("Importe") });
    // Turned off so that the spare width goes to the tariff name in column 0, not to the amount.
    lvwPresupuesto->header()->setStretchLastSection(false);
    lvwPresupuesto->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvwPresupuesto->setMaximumWidth(fontMetrics().averageCharWidth() * 48);

    cboTarifaSemana = new QComboBox(this);
    nombra(cboTarifaSemana, "cboTarifaSemana");
    auto *lblSemana = new QLabel(QStringLiteral("Sema&na de la tarifa:"), this);
    lblSemana->setBuddy(cboTarifaSemana);
    grdSemana = new SemanaGrafico(this);
    lblFestivos = new QLabel(this);
    nombra(lblFestivos, "lblFestivos");
    lblFestivos->setWordWrap(true);
    auto *leyenda = new QLabel(QStringLiteral("En verde oscuro, las horas más baratas de la semana."), this);

    auto *cabeceraSemana = new QHBoxLayout;
    cabeceraSemana->addWidget(lblSemana);
    cabeceraSemana->addWidget(cboTarifaSemana, 1);
    auto *ladoSemana = new QVBoxLayout;
    ladoSemana->addLayout(cabeceraSemana);
    ladoSemana->addWidget(leyenda);
    ladoSemana->addWidget(lblFestivos);
    ladoSemana->addStretch(1);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(lvwPresupuesto, 1);
    arriba->addLayout(ladoSemana, 1);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(fila);
    capa->addLayout(arriba, 1);
    capa->addWidget(grdSemana);

    connect(txtDuracion, &QLineEdit::textChanged, this, &PaginaPresupuesto::Calcula);
    // The two radio buttons share a parent and exclude each other, so this one signal covers a
    // change in either direction.
    connect(optMomento, &QRadioButton::toggled, this, [this](bool elegido) {
        dtpMomento->setEnabled(elegido);
        Calcula();
    });
    connect(dtpMomento, &QDateTimeEdit::dateTimeChanged, this, &PaginaPresupuesto::Calcula);
    connect(cboTarifaSemana, &QComboBox::currentIndexChanged, this, &PaginaPresupuesto::CalculaSemana);
}

void PaginaPresupuesto::FijaTarifas(const QList<TarifaCalculo> &tarifas)
{
    m_tarifas = tarifas;
    // Read before the list is cleared, so the same tariff can be selected again by name after a
    // refresh.
    const QString elegida = cboTarifaSemana->currentText();
    {
        // Clearing and filling the list would emit currentIndexChanged and run CalculaSemana
        // against the old comparison; blocked, the page is calculated once, by the Calcula call
        // below.
        const QSignalBlocker quieto(cboTarifaSemana);
        cboTarifaSemana->clear();
        for (const TarifaCalculo &t : tarifas)
            cboTarifaSemana->addItem(t.Nombre);
        // A tariff that is gone gives -1, which becomes 0, the first one. Items follow the order
        // of m_tarifas, and CalculaSemana relies on that to use the index directly.
        cboTarifaSemana->setCurrentIndex(qMax(0, cboTarifaSemana->findText(elegida)));
    }
    Calcula();
}

void PaginaPresupuesto::Calcula()
{
    QString error;
    if (!LeeDuracion(txtDuracion->text(), m_segundos, &error)) {
        // The message is made a sentence: "xyz" is shown as "Xyz."
        lblError->setText(error.left(1).toUpper() + error.mid(1) + u'.');
        lvwPresupuesto->clear();
        // An empty comparison also makes CalculaSemana return early, so no week is calculated from
        // a length that did not read.
        m_comparacion.clear();
        return;
    }
    lblError->clear();
    // Kept in a member so that a tariff chosen later is shown for the same start as the
    // comparison, not for a newer "now".
    m_inicio = optMomento->isChecked() ? dtpMomento->dateTime() : m_clock.now();
    // Widened before multiplying, as 32 bits would overflow beyond 2,147,483 seconds; 10m reads as
    // 600 and gives 600,000 ms.
    m_comparacion = ComparaTarifas(m_tarifas, m_inicio, qint64(m_segundos) * 1000, 0);

    lvwPresupuesto->clear();
    QFont negrita = lvwPresupuesto->font();
    negrita.setBold(true);
    // The comparison comes cheapest first, so its first entry holds the minimum: with 120, 120 and
    // 150 cents the first two rows turn bold.
    const qint64 minimo = m_comparacion.isEmpty() ? -1 : m_comparacion.first().Coste.Centimos();
    for (const PrecioTarifa &p : m_comparacion) {
        // Passing the tree as parent appends the row and gives the tree ownership, so clear()
        // deletes it.
        auto *item = new QTreeWidgetItem(lvwPresupuesto,
            { p.Tarifa, p.Coste.Tarifable ? QString::number(p.Coste.Pasos) : QStringLiteral("–"),
                TextoImporteCentimos(p.Coste.Centimos()) });
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The cheapest, ties included, stand out.
        if (p.Coste.Tarifable && p.Coste.Centimos() == minimo)
            for (int c = 0; c < 3; ++c)
                item->setFont(c, negrita);
    }
    // Done after filling, since the widths are measured from the rows.
    lvwPresupuesto->resizeColumnToContents(1);
    lvwPresupuesto->resizeColumnToContents(2);
    CalculaSemana();
}

void PaginaPresupuesto::CalculaSemana()
{
    const int i = cboTarifaSemana->currentIndex();
    // The index is -1 while the list holds no tariffs.
    if (i < 0 || i >= m_tarifas.size() || m_comparacion.isEmpty())
        return;
    // The :: is needed to reach the free function, as the member of the same name hides it. Only
    // the date of the start counts here, not its time.
    m_semana = ::CalculaSemana(m_tarifas.at(i), m_inicio.date(), qint64(m_segundos) * 1000, 0);
    grdSemana->Muestra(m_semana);
    QStringList festivos;
    for (const QDate &d : m_semana.Festivos)
        festivos << TextoFecha(d);
    lblFestivos->setText(festivos.isEmpty()
            ? QStringLiteral("Ningún festivo en las próximas ocho semanas.")
            : QStringLiteral("Festivos en las próximas ocho semanas (se cobran como domingo): %1.")
                  .arg(festivos.join(QStringLiteral(", "))));
}
