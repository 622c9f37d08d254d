/*
 * Shows the calls of the logs in a window, with totals, charts, tables and a comparison with
 * another tariff, and installs the command that opens it. Actualiza reads records, tariffs and
 * logs again; Muestra then works on the history in memory, filters it by days and connection into
 * m_elegidas and refills the views. A change of period or connection needs just Muestra, F5 the
 * whole reading. The re-priced amounts in m_reprecio match m_elegidas by position, so a new
 * selection has to empty them. The controls must exist before the first reading, as it fills them.
 */
#include "reports/frminformes.h"
#include "reports/paginapresupuesto.h"

#include "base/formato.h"
#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/exportacion.h"
#include "reports/graficobarras.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"
#include "ui/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

/// The locale's short date with the year in four digits.
QString FormatoFechaCompleta()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd/MM/yy" becomes "dd/MM/yyyy". Without the test a format that already has "yyyy" would end
    // up with eight letters, since both of its pairs would be replaced.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The list is made without a parent; the tab or layout it is added to takes ownership.
QTreeWidget *Lista(const char *nombre, const QStringList &columnas)
{
    auto *l = new QTreeWidget;
    l->setObjectName(QLatin1String(nombre));
    l->setRootIsDecorated(false);
    // Lets the view measure one row for the whole list, which matters with years of calls. It
    // holds as long as the cells are single lines of text.
    l->setUniformRowHeights(true);
    l->setAlternatingRowColors(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setHeaderLabels(columnas);
    l->header()->setStretchLastSection(false);
    // Wide enough for its title before any row comes.
    for (int i = 0; i < columnas.size(); ++i)
        l->header()->resizeSection(i, qMax(l->header()->sectionSizeHint(i), l->header()->sectionSize(i)));
    return l;
}

/// A row of cells, the figures (columns from \a primeraCifra) right-aligned.
QTreeWidgetItem *Fila(QTreeWidget *l, const QStringList &celdas, int primeraCifra)
{
    // Building the item on the list appends it at once and gives the list its ownership.
    auto *f = new QTreeWidgetItem(l, celdas);
    for (int i = primeraCifra; i < celdas.size(); ++i)
        f->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

} // namespace

frmInformes::frmInformes(const EntornoInformes &entorno, QWidget *parent)
    : QDialog(parent)
    , m_entorno(entorno)
{
    setObjectName(QStringLiteral("frmInformes"));
    setProperty(PropiedadContextoAyuda, int(AyudaInformes));
    setWindowTitle(QStringLiteral("Informes"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Must come before Actualiza, which reads and fills the combos, labels and lists made here.
    CreaControles();
    Actualiza();
}

frmInformes::~frmInformes() = default;

// Builds the widgets first, then the layouts, and connects the signals at the end, so that filling
// the boxes does not start Muestra on labels and lists that do not exist yet.
void frmInformes::CreaControles()
{
    // The buddy gives the focus to the field when the label's access key is pressed.
    auto etiqueta = [this](const QString &texto, QWidget *de) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(de);
        return l;
    };

    cboConexion = new QComboBox(this);
    cboConexion->setObjectName(QStringLiteral("cboConexion"));
    cboConexion->setToolTip(QStringLiteral("Las llamadas de una conexión, o de todas"));
    cboPeriodo = new QComboBox(this);
    cboPeriodo->setObjectName(QStringLiteral("cboPeriodo"));
    // The order has to follow PeriodoFacturacion, PeriodoMes, PeriodoAnio and PeriodoIntervalo:
    // the index is compared directly with those values.
    cboPeriodo->addItems({ QStringLiteral("Periodo de facturación actual"), QStringLiteral("Un mes"),
        QStringLiteral("Un año"), QStringLiteral("Entre dos fechas") });
    dtpDesde = new QDateEdit(this);
    dtpDesde->setObjectName(QStringLiteral("dtpDesde"));
    dtpDesde->setCalendarPopup(true);
    dtpHasta = new QDateEdit(this);
    dtpHasta->setObjectName(QStringLiteral("dtpHasta"));
    dtpHasta->setCalendarPopup(true);
    // Today comes from the clock of the environment, the same one Muestra uses for the current
    // period.
    const QDate hoy = m_entorno.clock.now().date();
    dtpDesde->setDate(hoy);
    dtpHasta->setDate(hoy);
    cmdActualizar = new QPushButton(QStringLiteral("&Actualizar"), this);
    cmdActualizar->setObjectName(QStringLiteral("cmdActualizar"));
    cmdActualizar->setToolTip(QStringLiteral("Vuelve a leer los archivos log (F5)"));
    // In a dialog a push button is otherwise a candidate for Enter, so confirming a date could set
    // off a new reading.
    cmdActualizar->setAutoDefault(false);

    auto *eleccion = new QHBoxLayout;
    eleccion->addWidget(etiqueta(QStringLiteral("C&onexión:"), cboConexion));
    eleccion->addWidget(cboConexion, 1);
    eleccion->addSpacing(12);
    eleccion->addWidget(etiqueta(QStringLiteral("&Periodo:"), cboPeriodo));
    eleccion->addWidget(cboPeriodo, 1);
    eleccion->addWidget(etiqueta(QStringLiteral("&Desde:"), dtpDesde));
    eleccion->addWidget(dtpDesde);
    eleccion->addWidget(etiqueta(QStringLiteral("&Hasta:"), dtpHasta));
    eleccion->addWidget(dtpHasta);
    eleccion->addWidget(cmdActualizar);

    auto cifra = [this](const char *nombre) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblImporte = cifra("lblImporte");
    lblTiempo = cifra("lblTiempo");
    lblLlamadas = cifra("lblLlamadas");
    lblPasos = cifra("lblPasos");
    lblPrevision = cifra("lblPrevision");
    lblModoPrevision = new QLabel(this);
    lblModoPrevision->setObjectName(QStringLiteral("lblModoPrevision"));
    auto *totales = new QHBoxLayout;
    const std::pair<QString, QLabel *> cifras[]
        = { { QStringLiteral("Importe:"), lblImporte }, { QStringLiteral("Tiempo:"), lblTiempo },
              { QStringLiteral("Llamadas:"), lblLlamadas }, { QStringLiteral("Pasos:"), lblPasos },
              { QStringLiteral("Previsión al cierre del periodo:"), lblPrevision } };
    for (const auto &[texto, valor] : cifras) {
        totales->addWidget(new QLabel(texto, this));
        totales->addWidget(valor);
        // The mode label belongs to the forecast and goes right beside its figure, before the gap
        // that closes the group.
        if (valor == lblPrevision)
            totales->addWidget(lblModoPrevision);
        totales->addSpacing(16);
    }
    totales->addStretch(1);

    tabInformes = new QTabWidget(this);
    tabInformes->setObjectName(QStringLiteral("tabInformes"));
    tabInformes->setAccessibleName(QStringLiteral("Informes"));
    // The charts have no parent here; addTab hands them to the tab widget.
    chtMeses = new GraficoBarras("chtMeses", QStringLiteral("Importe por mes"));
    chtPeriodo = new GraficoBarras("chtPeriodo", QStringLiteral("Importe por día y previsión"));
    chtHoras = new GraficoBarras("chtHoras", QStringLiteral("Llamadas e importe por hora"));
    tabInformes->addTab(chtMeses, QStringLiteral("&Meses"));
    tabInformes->addTab(chtPeriodo, QStringLiteral("P&revisión"));
    tabInformes->addTab(chtHoras, QStringLiteral("Hora&s"));

    // MuestraTablas fills the cells in this order and right-aligns columns 5 to 9 by number.
    lvwLlamadas = Lista("lvwLlamadas",
        { QStringLiteral("Conexión"), QStringLiteral("Tarifa"), QStringLiteral("Fecha"),
            QStringLiteral("Inicio"), QStringLiteral("Final"), QStringLiteral("Duración"),
            QStringLiteral("Pasos"), QStringLiteral("Importe"), QStringLiteral("Enviados"),
            QStringLiteral("Recibidos") });
    tabInformes->addTab(lvwLlamadas, QStringLiteral("&Llamadas"));
    lvwLlamadas->setAccessibleName(QStringLiteral("Llamadas"));
    lvwConexiones = Lista("lvwConexiones",
        { QStringLiteral("Conexión"), QStringLiteral("Llamadas"), QStringLiteral("Tiempo"),
            QStringLiteral("Pasos"), QStringLiteral("Importe"), QStringLiteral("Enviados"),
            QStringLiteral("Recibidos") });
    tabInformes->addTab(lvwConexiones, QStringLiteral("Por &conexión"));
    lvwConexiones->setAccessibleName(QStringLiteral("Por conexión"));

    auto *comparacion = new QWidget;
    cboTarifa = new QComboBox(comparacion);
    cboTarifa->setObjectName(QStringLiteral("cboTarifa"));
    cmdComparar = new QPushButton(QStringLiteral("Ca&lcular"), comparacion);
    cmdComparar->setObjectName(QStringLiteral("cmdComparar"));
    cmdComparar->setAutoDefault(false);
    cmdComparar->setToolTip(
        QStringLiteral("Cobra de nuevo, paso a paso, las llamadas elegidas con la otra tarifa"));
    // Headings 6 and 7 are provisional: MuestraComparacion puts the tariff's name in them after a
    // calculation.
    lvwComparacion = Lista("lvwComparacion",
        { QStringLiteral("Conexión"), QStringLiteral("Fecha"), QStringLiteral("Inicio"),
            QStringLiteral("Duración"), QStringLiteral("Pasos"), QStringLiteral("Importe"),
            QStringLiteral("Pasos con la otra"), QStringLiteral("Importe con la otra"),
            QStringLiteral("Diferencia") });
    lblComparacion = new QLabel(comparacion);
    lvwComparacion->setAccessibleName(QStringLiteral("Con la otra tarifa"));
    lblComparacion->setObjectName(QStringLiteral("lblComparacion"));
    lblComparacion->setWordWrap(true);
    auto *fc = new QHBoxLayout;
    auto *lt = new QLabel(QStringLiteral("Con la &tarifa:"), comparacion);
    lt->setBuddy(cboTarifa);
    fc->addWidget(lt);
    fc->addWidget(cboTarifa, 1);
    fc->addWidget(cmdComparar);
    fc->addStretch(1);
    auto *vc = new QVBoxLayout(comparacion);
    vc->addLayout(fc);
    vc->addWidget(lvwComparacion, 1);
    vc->addWidget(lblComparacion);
    tabInformes->addTab(comparacion, QStringLiteral("¿Y con &otra tarifa?"));
    // The page starts without tariffs; Actualiza hands them over after each reading.
    tabPresupuesto = new PaginaPresupuesto(m_entorno.clock);
    tabInformes->addTab(tabPresupuesto, QStringLiteral("Pres&upuesto"));

    lblAviso = new QLabel(this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);

    chkComaDecimal = new QCheckBox(QStringLiteral("Separador decimal del sistema"), this);
    chkComaDecimal->setObjectName(QStringLiteral("chkComaDecimal"));
    chkComaDecimal->setToolTip(
        QStringLiteral("Los importes del CSV con el separador decimal de su idioma en vez del punto"));
    auto boton = [this](const QString &texto, const char *nombre) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        return b;
    };
    cmdCsv = boton(QStringLiteral("Exportar C&SV..."), "cmdCsv");
    cmdHtml = boton(QStringLiteral("Exportar H&TML..."), "cmdHtml");
    cmdImprimir = boton(QStringLiteral("&Imprimir..."), "cmdImprimir");
    cmdPdf = boton(QStringLiteral("P&DF..."), "cmdPdf");
    cmdCerrar = boton(QStringLiteral("Cerrar"), "cmdCerrar");
    auto *botones = new QHBoxLayout;
    botones->addWidget(cmdCsv);
    botones->addWidget(chkComaDecimal);
    botones->addWidget(cmdHtml);
    botones->addStretch(1);
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdPdf);
    botones->addWidget(cmdCerrar);

    auto *todo = new QVBoxLayout(this);
    todo->addLayout(eleccion);
    todo->addLayout(totales);
    todo->addWidget(tabInformes, 1);
    todo->addWidget(lblAviso);
    todo->addLayout(botones);
    resize(900, 620);
    CabeEnPantalla(this);

    // Connected after the combos and dates have their first values, so none of those changes
    // reaches Muestra.
    connect(cboConexion, &QComboBox::currentIndexChanged, this, &frmInformes::Muestra);
    connect(cboPeriodo, &QComboBox::currentIndexChanged, this, &frmInformes::CambiaPeriodo);
    connect(dtpDesde, &QDateEdit::dateChanged, this, &frmInformes::Muestra);
    connect(dtpHasta, &QDateEdit::dateChanged, this, &frmInformes::Muestra);
    connect(cmdActualizar, &QPushButton::clicked, this, &frmInformes::Actualiza);
    connect(cmdComparar, &QPushButton::clicked, this, &frmInformes::Compara);
    // The three exports share PideArchivo and differ in the title, the filter, the extension and
    // the member function that saves the file.
    connect(cmdCsv, &QPushButton::clicked, this, [this] {
        PideArchivo(QStringLiteral("Exportar CSV"), QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
            &frmInformes::GuardaCsv);
    });
    connect(cmdHtml, &QPushButton::clicked, this, [this] {
        PideArchivo(QStringLiteral("Exportar HTML"), QStringLiteral("HTML (*.html *.htm)"),
            QStringLiteral(".html"), &frmInformes::GuardaHtml);
    });
    connect(cmdPdf, &QPushButton::clicked, this, [this] {
        PideArchivo(QStringLiteral("Guardar como PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"),
            &frmInformes::GuardaPdf);
    });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] {
        // The printer lives on the stack of this handler, so Imprime must be done with it when it
        // returns.
        QPrinter impresora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impresora, this);
        if (dialogo.exec() == QDialog::Accepted)
            Imprime(impresora);
    });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::close);
    // The first entry was chosen before its signal was connected, so the boxes are set up by hand.
    // With m_mundo still null this does not reach Muestra.
    CambiaPeriodo();
}

void frmInformes::keyPressEvent(QKeyEvent *e)
{
    // The other keys go to QDialog, which keeps Escape closing the window.
    if (e->key() == Qt::Key_F5) {
        Actualiza();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Reads everything again but keeps the connection and tariff chosen, where they still exist. The
// wait cursor is stacked, so each way out of here must restore it once.
void frmInformes::Actualiza()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Replaces the previous object; the records, the groups of logs and the tariffs below come
    // from this new one, so they belong to the same reading.
    m_mundo = std::make_unique<MundoInforme>(m_entorno.store, m_entorno.config, m_entorno.prompter);
    m_registros = m_mundo->Registros();
    m_historial = LeeHistorial(m_mundo->Grupos());
    m_reprecio = {};

    // The tariff is remembered by name because its index may change. If it has gone, the combo
    // stays on the first entry.
    const QString tarifa = cboTarifa->currentText();
    cboTarifa->clear();
    cboTarifa->addItems(m_mundo->ListaTarifas());
    if (const int i = cboTarifa->findText(tarifa); i >= 0)
        cboTarifa->setCurrentIndex(i);
    QList<TarifaCalculo> precios;
    for (const QString &t : m_mundo->ListaTarifas())
        precios << m_mundo->TarifaParaCalculo(t);
    tabPresupuesto->FijaTarifas(precios);
    // Needs the new records and history already in place. It blocks the combo's signal, so the
    // views are refilled once, by the Muestra at the end.
    LlenaConexiones();

    QStringList avisos;
    // Unreadable lines do not stop the report: their number goes in the notice and a sample of at
    // most 20 entries in its tooltip.
    if (!m_historial.Ilegibles.isEmpty()) {
        avisos << QStringLiteral("%1 líneas de los archivos log no se han podido leer y no se cuentan.")
                      .arg(m_historial.Ilegibles.size());
        lblAviso->setToolTip(TextosIlegibles(m_historial.Ilegibles, 5).mid(0, 20).join(u'\n'));
    } else {
        lblAviso->setToolTip(QString());
    }
    for (const QString &e : std::as_const(m_historial.Errores))
        avisos << QStringLiteral("No se ha podido leer %1.").arg(e);
    lblAviso->setText(avisos.join(u' '));
    // With nothing to report the label is hidden and leaves its room to the tabs.
    lblAviso->setVisible(!avisos.isEmpty());
    Muestra();
    QApplication::restoreOverrideCursor();
}

void frmInformes::LlenaConexiones()
{
    const QString elegida = ConexionElegida();
    // Clearing and refilling change the current index, and each change would run Muestra on a
    // half-filled list.
    const QSignalBlocker bloqueo(cboConexion);
    cboConexion->clear();
    // The entry's data is an empty text, which is what ConexionElegida gives back for all the
    // connections.
    cboConexion->addItem(QStringLiteral("Todas"), QString());
    // The names the lines show: a voice connection's number, and the
    // connections deleted since, whose calls stay in the logs.
    QStringList nombres;
    for (const SumaConexion &f : PorConexion(m_historial.Llamadas))
        nombres << f.Conexion;
    for (const Conexion &r : std::as_const(m_registros)) {
        if (r.TipoConexion == TipoPeriodo || r.TipoConexion == TipoHoy)
            continue;
        const QString n = NombreEnLog(r);
        // Records without calls get an entry too, but a name already taken from the calls is not
        // repeated.
        if (!n.isEmpty() && !nombres.contains(n))
            nombres << n;
    }
    // A voice connection's lines show the number dialed: the window names it too.
    m_etiquetas.clear();
    // The key is the name in the log and the value the text on screen: a record "Casa" with number
    // 555 is shown as "Casa (555)". If two records share a log name, the later one gives the
    // label. This must be filled before the loop below asks for labels.
    for (const Conexion &r : std::as_const(m_registros))
        if (r.TipoConexion == TipoVoz && !r.NumeroTelefono.trimmed().isEmpty())
            m_etiquetas.insert(
                NombreEnLog(r), QStringLiteral("%1 (%2)").arg(r.Nombre, r.NumeroTelefono.trimmed()));
    nombres.sort(Qt::CaseInsensitive);
    // The label is what is read and the log name goes along as data, so the filter compares with
    // what the lines hold.
    for (const QString &n : std::as_const(nombres))
        cboConexion->addItem(Etiqueta(n), n);
    // A connection that is no longer listed gives -1, which becomes 0, the entry for all.
    cboConexion->setCurrentIndex(qMax(0, cboConexion->findData(elegida)));
}

// A name with no label of its own is shown as it is, so log names and screen names can go through
// here alike.
QString frmInformes::Etiqueta(const QString &conexion) const
{
    return m_etiquetas.value(conexion, conexion);
}

QString frmInformes::ConexionElegida() const
{
    return cboConexion->currentData().toString();
}

// The billing period leaves both date boxes disabled, a month or a year enables the first, and an
// interval both. Muestra relies on this to know which boxes it may overwrite.
void frmInformes::CambiaPeriodo()
{
    const int p = cboPeriodo->currentIndex();
    // Keeps a date change during the new format from running Muestra before the rest is set.
    const QSignalBlocker b1(dtpDesde);
    dtpDesde->setEnabled(p != PeriodoFacturacion);
    dtpHasta->setEnabled(p == PeriodoIntervalo);
    dtpHasta->setDisplayFormat(FormatoFechaCompleta());
    // The month and year formats hide part of the date but the box still holds a whole day;
    // Muestra widens it with MesDe or AnioDe.
    dtpDesde->setDisplayFormat(p == PeriodoMes ? QStringLiteral("MMMM yyyy")
            : p == PeriodoAnio                 ? QStringLiteral("yyyy")
                                               : FormatoFechaCompleta());
    dtpDesde->setToolTip(p == PeriodoMes ? QStringLiteral("El mes del informe")
            : p == PeriodoAnio           ? QStringLiteral("El año del informe")
                                         : QStringLiteral("El primer día del informe"));
    // There is no history yet while the controls are being built; the constructor's Actualiza
    // shows the first report.
    if (m_mundo)
        Muestra();
}

// Works out the days first, then the selection and last the views, since the views read
// m_intervalo and m_elegidas. It reads no log, so it can run on every change of a box.
void frmInformes::Muestra()
{
    const QDate hoy = m_entorno.clock.now().date();
    switch (cboPeriodo->currentIndex()) {
    case PeriodoMes:
        m_intervalo = MesDe(dtpDesde->date());
        break;
    case PeriodoAnio:
        m_intervalo = AnioDe(dtpDesde->date());
        break;
    case PeriodoIntervalo:
        // The dates may be given in either order: from the 20th to the 5th of a month covers the
        // 5th to the 20th.
        m_intervalo = { qMin(dtpDesde->date(), dtpHasta->date()), qMax(dtpDesde->date(), dtpHasta->date()) };
        break;
    // The billing period depends on the connection chosen as well as on today, so changing the
    // connection can move the dates.
    default:
        m_intervalo = PeriodoActual(m_registros, ConexionElegida(), hoy);
        break;
    }
    // The boxes the choice does not use show the days it covers.
    {
        // Without the blockers setDate would emit dateChanged and enter Muestra again from inside
        // itself.
        const QSignalBlocker b1(dtpDesde);
        const QSignalBlocker b2(dtpHasta);
        // An enabled box is the user's and is left alone: with a month chosen on the 15th, the
        // first box keeps the 15th and the second shows the last day covered.
        if (!dtpDesde->isEnabled())
            dtpDesde->setDate(m_intervalo.Desde);
        if (!dtpHasta->isEnabled())
            dtpHasta->setDate(m_intervalo.Hasta);
    }
    m_elegidas = Filtra(m_historial.Llamadas, m_intervalo, ConexionElegida());
    // The old amounts belong to rows of the previous selection and would fall on other calls. The
    // comparison goes back to its instructions until Calcular is pressed again.
    m_reprecio = {};
    MuestraTotales();
    MuestraMeses();
    MuestraPeriodo();
    MuestraHoras();
    MuestraTablas();
    MuestraComparacion();
}

void frmInformes::MuestraTotales()
{
    const Totales t = Suma(m_elegidas);
    lblImporte->setText(TextoCentimos(t.Centimos));
    lblTiempo->setText(FormatoTiempo(t.Segundos));
    lblLlamadas->setText(FormatoNumero(double(t.Llamadas), QStringLiteral("###,###0")));
    lblPasos->setText(FormatoNumero(double(t.Pasos), QStringLiteral("###,###0")));
    // The title is built from m_intervalo and the connection, so it has to follow them on each
    // refill.
    setWindowTitle(QStringLiteral("Informes - ") + Titulo());
}

QString frmInformes::Titulo() const
{
    return TituloInforme(Etiqueta(ConexionElegida()), m_intervalo);
}

void frmInformes::MuestraTablas()
{
    // Painting stops while the list is emptied, filled and measured, and comes back on after the
    // columns are sized.
    lvwLlamadas->setUpdatesEnabled(false);
    lvwLlamadas->clear();
    QList<QTreeWidgetItem *> filas;
    filas.reserve(m_elegidas.size());
    for (const LlamadaLog &c : std::as_const(m_elegidas)) {
        // These rows are made without a parent and added together below, which spares the list one
        // insertion per call; Fila would insert them one by one. The list owns them from then on.
        auto *f = new QTreeWidgetItem(
            { Etiqueta(c.Conexion), c.Tarifa, TextoFecha(c.Fecha), TextoHora(c.Inicio), TextoHora(c.Fin),
                FormatoTiempo(c.Duracion), QString::number(c.Pasos), TextoCentimos(c.Centimos),
                TextoBytes(c.Enviados), TextoBytes(c.Recibidos) });
        // Columns 5 to 9 are the figures, from Duración to Recibidos.
        for (int i = 5; i < 10; ++i)
            f->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        filas << f;
    }
    lvwLlamadas->addTopLevelItems(filas);
    // The widths depend on the contents, so this goes after the rows.
    for (int i = 0; i < lvwLlamadas->columnCount(); ++i)
        lvwLlamadas->resizeColumnToContents(i);
    lvwLlamadas->setUpdatesEnabled(true);

    lvwConexiones->clear();
    Totales todo;
    // Bytes only where some call of the row has its traffic noted.
    const auto celdas = [](const QString &nombre, const Totales &t) {
        return QStringList { nombre, QString::number(t.Llamadas), FormatoTiempo(t.Segundos),
            QString::number(t.Pasos), TextoCentimos(t.Centimos), TextoBytes(t.ConTrafico ? t.Enviados : -1),
            TextoBytes(t.ConTrafico ? t.Recibidos : -1) };
    };
    // The grand total adds up the rows' own totals, so it agrees with what the list shows.
    for (const SumaConexion &r : PorConexion(m_elegidas)) {
        todo.Suma(r.Total);
        Fila(lvwConexiones, celdas(Etiqueta(r.Conexion), r.Total), 1);
    }
    // Added even when no call is chosen, so the list is not left blank.
    QTreeWidgetItem *total = Fila(lvwConexiones, celdas(QStringLiteral("Total"), todo), 1);
    QFont negrita = total->font(0);
    negrita.setBold(true);
    // The font belongs to each cell, not to the row, hence the loop.
    for (int i = 0; i < lvwConexiones->columnCount(); ++i)
        total->setFont(i, negrita);
    for (int i = 0; i < lvwConexiones->columnCount(); ++i)
        lvwConexiones->resizeColumnToContents(i);
}

// Re-prices the selection on screen, so the amounts line up with m_elegidas. It refreshes just the
// comparison: Muestra would empty the result it has just obtained.
void frmInformes::Compara()
{
    if (!m_mundo || cboTarifa->currentText().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_reprecio = m_mundo->Reprecia(m_elegidas, cboTarifa->currentText());
    QApplication::restoreOverrideCursor();
    MuestraComparacion();
}

void frmInformes::MuestraComparacion()
{
    lvwComparacion->clear();
    // An empty tariff name is the mark of no calculation made, as after each Muestra.
    if (m_reprecio.Tarifa.isEmpty()) {
        lblComparacion->setText(QStringLiteral(
            "Elija una tarifa y pulse Calcular: cada llamada elegida se cobra de nuevo, paso a paso, "
            "como la habría cobrado el medidor con esa tarifa."));
        return;
    }
    lvwComparacion->headerItem()->setText(6, QStringLiteral("Pasos con %1").arg(m_reprecio.Tarifa));
    lvwComparacion->headerItem()->setText(7, QStringLiteral("Importe con %1").arg(m_reprecio.Tarifa));
    qint64 antes = 0;
    qint64 despues = 0;
    for (qsizetype i = 0; i < m_elegidas.size(); ++i) {
        const LlamadaLog &c = m_elegidas.at(i);
        // A missing amount counts as -1, the same as a call without a band in the tariff.
        const qint64 nuevo = m_reprecio.Centimos.value(i, -1);
        const bool conPrecio = nuevo >= 0;
        // Both sums take the same calls, or the difference would mix in unpriced ones. With 300
        // and 200 cents re-priced at 250 and -1, antes is 300 and despues 250: 50 less, not 250
        // less.
        if (conPrecio) {
            antes += c.Centimos;
            despues += nuevo;
        }
        // An unpriced call keeps its row, with "sin tramo" for the amount and the other two cells
        // empty.
        Fila(lvwComparacion,
            { Etiqueta(c.Conexion), TextoFecha(c.Fecha), TextoHora(c.Inicio), FormatoTiempo(c.Duracion),
                QString::number(c.Pasos), TextoCentimos(c.Centimos),
                conPrecio ? QString::number(m_reprecio.Pasos.value(i)) : QString(),
                conPrecio ? TextoCentimos(nuevo) : QStringLiteral("sin tramo"),
                conPrecio ? TextoCentimos(nuevo - c.Centimos) : QString() },
            3);
    }
    for (int i = 0; i < lvwComparacion->columnCount(); ++i)
        lvwComparacion->resizeColumnToContents(i);
    const qint64 diferencia = despues - antes;
    // The number of calls leaves out the unpriced ones: of 10 chosen with 2 lacking a band, the
    // text speaks of 8.
    QString texto = QStringLiteral("Con la tarifa %1, estas %2 llamadas habrían costado %3 en vez de %4: ")
                        .arg(m_reprecio.Tarifa)
                        .arg(m_elegidas.size() - m_reprecio.SinPrecio())
                        .arg(TextoCentimos(despues), TextoCentimos(antes));
    // The words carry the sign, so the amount is shown positive: a difference of -80 cents is
    // written as 80 cents "menos".
    texto += diferencia == 0 ? QStringLiteral("lo mismo.")
        : diferencia > 0     ? QStringLiteral("%1 más.").arg(TextoCentimos(diferencia))
                             : QStringLiteral("%1 menos.").arg(TextoCentimos(-diferencia));
    if (m_reprecio.SinPrecio() > 0)
        texto += QStringLiteral(" %1 llamadas caen en días u horas sin tramo en esa tarifa y no se cuentan.")
                     .arg(m_reprecio.SinPrecio());
    lblComparacion->setText(texto);
}

// --- The command ----------------------------------------------------------------

void InstalaOrdenesInformes(ConjuntoOrdenes &ordenes, const EntornoInformes &entorno)
{
    // The command's function is kept and called many times, so the pointer to the window lives in
    // shared storage that its copies have in common. QPointer turns null by itself when the window
    // is destroyed, which is how the next call knows to make another.
    auto ventana = std::make_shared<QPointer<frmInformes>>();
    ordenes.AlElegir(QLatin1String(IdsOrdenes::MnuInformes), [entorno, ventana] {
        // A window already open is read again and brought to the front, with its choices kept,
        // instead of opening a second one.
        if (*ventana) {
            (*ventana)->Actualiza();
        } else {
            *ventana = new frmInformes(entorno, entorno.principal);
            (*ventana)->setAttribute(Qt::WA_DeleteOnClose);
            // Done just for a new window, so one the user has moved stays where it is.
            CentraVentana(*ventana, entorno.principal);
        }
        (*ventana)->show();
        (*ventana)->raise();
        (*ventana)->activateWindow();
    });
}
