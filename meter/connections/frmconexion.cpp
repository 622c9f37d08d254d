/*
 * Edits one connection or totals record in a modal dialog. PropiedadesConexion places the record
 * in the register's ConexionEditada, the dialog changes it there as m_editada while the user
 * works, and the result is copied back at the end. Acepta writes it to the store; reject puts back
 * the copy taken at construction. Text boxes are checked from eventFilter when they lose the focus
 * or receive Enter, with m_comprobando and m_rehusado keeping message boxes and the closing click
 * from starting a second check or closing too early. Dispone arranges the window by the kind of
 * record.
 */
#include "connections/frmconexion.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "base/camposconexion.h"
#include "connections/conexiones.h"
#include "connections/controlesconexion.h"
#include "connections/frmpresupuesto.h"
#include "ui/twips.h"
#include "logs/frmlog.h"
#include "logs/visorlog.h"
#include "platform/prompter.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "ui/ventanas.h"
#include "tariffs/frmcal.h"
#include "tariffs/panelpresupuesto.h"
#include "tariffs/tarifas.h"
#include "ui/selectores.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The window's layout in twips.
constexpr int AnchoVentana = 6135;
constexpr int Margen = 120;
constexpr int FilaTarifa = 645;
constexpr int FilaTelefono = 990;
constexpr int AltoFila = 330;
// The frame heights must fit between the tops given in DisposicionDe. For a voice record the log
// frame ends at 1350 + 1700 = 3050, before the totals at 3165, and those end at 3165 + 1800 =
// 4965, before the buttons at 5085.
constexpr int AltoMarcoLog = 1700;
constexpr int AltoMarcoGastos = 1800;
constexpr int AnchoBoton = 1215;
constexpr int AltoBoton = 375;

/// Where the rows of each kind of record go (tops in twips; -1 hidden).
struct Disposicion {
    bool telefono;
    int log;
    int gastos;
    int propiedades;
    int botones;
    // Height of the whole window, its frame included; Dispone takes MarcoVentana off before sizing
    // the inside.
    int alto;
};

// The default covers the remaining kinds, which have neither a telephone row nor a properties
// button. Dial-up has that button at 5085, so its other buttons move down to 5550.
Disposicion DisposicionDe(int tipo)
{
    switch (tipo) {
    case TipoVoz:
        return { true, 1350, 3165, -1, 5085, 6600 };
    case TipoPeriodo:
        return { false, 645, 2430, -1, 4350, 5200 };
    case TipoHoy:
        return { false, -1, 645, -1, 2565, 3415 };
    case TipoRAS:
        return { false, 1350, 3165, 5085, 5550, 6375 };
    default:
        return { false, 1350, 3165, -1, 5085, 5900 };
    }
}

// The totals records have no tariff, hence no tariff list and no quote, and their window does not
// carry the record's name.
bool EsTotales(int tipo)
{
    return tipo == TipoPeriodo || tipo == TipoHoy;
}

/// Marks a field check as running for as long as it lives.
struct Comprobacion {
    // Clears the mark on whichever return ends the check. It does not nest: an inner guard would
    // clear the mark while the outer check is still running.
    explicit Comprobacion(bool &marca)
        : m_marca(marca)
    {
        m_marca = true;
    }
    ~Comprobacion() { m_marca = false; }
    Comprobacion(const Comprobacion &) = delete;
    Comprobacion &operator=(const Comprobacion &) = delete;
    bool &m_marca;
};

// Compares the paths as text once both are absolute and cleaned, so "logs/../logs/a.log" equals
// "logs/a.log". Links are not followed, and an empty path equals nothing, not even another empty
// one.
void MismaRuta(const QString &a, const QString &b, bool &iguales)
{
    iguales = !a.isEmpty() && !b.isEmpty()
        && QDir::cleanPath(QFileInfo(a).absoluteFilePath())
            == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

// ConexionEditada must already hold the record to edit: m_copia is taken from it here and is what
// Cancelar brings back.
frmConexion::frmConexion(EntornoConexiones &entorno, QWidget *parent)
    : QDialog(parent, BordeDialogo)
    , m_entorno(entorno)
    , m_editada(entorno.conexiones.ConexionEditada)
    , m_copia(entorno.conexiones.ConexionEditada)
{
    setObjectName(QStringLiteral("frmConexion"));
    setProperty(PropiedadContextoAyuda, int(AyudaConexion));
    CreaControles();
    Carga();
}

// Signals are connected here, before Carga fills the boxes, so those that also fire on changes
// made by code reach their handlers during loading.
void frmConexion::CreaControles()
{
    const auto nombra = [](QWidget *w, const char *nombre) { w->setObjectName(QLatin1String(nombre)); };

    imgTipoConexion = new QLabel(this);
    nombra(imgTipoConexion, "imgTipoConexion");
    lblTipoConexion = new QLabel(this);
    nombra(lblTipoConexion, "lblTipoConexion");
    QFont negrita = lblTipoConexion->font();
    negrita.setBold(true);
    lblTipoConexion->setFont(negrita);

    cboTarifa = new QComboBox(this);
    nombra(cboTarifa, "cboTarifa");
    lblTarifa = Etiqueta(1101, cboTarifa, this, "lblTarifa");
    txtNumeroTelefono = new QLineEdit(this);
    nombra(txtNumeroTelefono, "txtNumeroTelefono");
    lblNumeroTelefono = Etiqueta(1107, txtNumeroTelefono, this, "lblNumeroTelefono");

    // The log and its billing period.
    fraLog = new QGroupBox(this);
    nombra(fraLog, "fraLog");
    const ControlesPeriodo periodo = CreaControlesPeriodo(fraLog);
    txtPeriodoInicio = periodo.txtPeriodoInicio;
    imgCalendario = periodo.imgCalendario;
    txtNumeroPeriodos = periodo.txtNumeroPeriodos;
    vsNumeroPeriodos = periodo.vsNumeroPeriodos;
    cboPeriodoDuracion = periodo.cboPeriodoDuracion;
    txtFicheroLog = periodo.txtFicheroLog;
    cmdFicheroLog = periodo.cmdFicheroLog;

    auto *capaLog = new QGridLayout(fraLog);
    capaLog->setContentsMargins(TwipsX(this, 90), TwipsY(this, 75), TwipsX(this, 90), TwipsY(this, 75));
    capaLog->setVerticalSpacing(TwipsY(this, 60));
    capaLog->addWidget(Etiqueta(1102, txtFicheroLog, fraLog, "lblFicheroLog"), 0, 0);
    capaLog->addLayout(periodo.filaLog, 0, 1, 1, 3);
    capaLog->addWidget(Etiqueta(1109, txtPeriodoInicio, fraLog, "lblPeriodoInicio"), 1, 0);
    capaLog->addLayout(periodo.filaInicio, 1, 1);
    capaLog->addWidget(Etiqueta(1110, txtNumeroPeriodos, fraLog, "lblNumeroPeriodos"), 2, 0);
    capaLog->addLayout(periodo.filaNumero, 2, 1);
    capaLog->addWidget(Etiqueta(1111, cboPeriodoDuracion, fraLog, "lblPeriodoDuracion"), 2, 2);
    capaLog->addWidget(cboPeriodoDuracion, 2, 3);
    capaLog->setColumnStretch(3, 1);

    // The running totals.
    fraGastos = new QGroupBox(this);
    nombra(fraGastos, "fraGastos");
    auto *capaGastos = new QGridLayout(fraGastos);
    capaGastos->setContentsMargins(TwipsX(this, 90), TwipsY(this, 75), TwipsX(this, 90), TwipsY(this, 75));
    capaGastos->setVerticalSpacing(TwipsY(this, 45));
    // The table holds references to the member pointers, so the loop below creates each box and
    // stores it in its member at once. Plain pointers would leave the members unset.
    const struct {
        QLineEdit *&campo;
        const char *nombre;
        int texto;
        const char *etiqueta;
    } totales[] = {
        { txtUltimaConexion, "txtUltimaConexion", 1103, "lblUltimaConexion" },
        { txtTiempoAcumulado, "txtTiempoAcumulado", 1104, "lblTiempoAcumulado" },
        { txtNumeroLlamadas, "txtNumeroLlamadas", 1105, "lblNumeroLlamadas" },
        { txtGasto, "txtGasto", 1106, "lblGasto" },
    };
    int fila = 0;
    for (const auto &t : totales) {
        t.campo = new QLineEdit(fraGastos);
        nombra(t.campo, t.nombre);
        t.campo->setAlignment(Qt::AlignRight);
        capaGastos->addWidget(Etiqueta(t.texto, t.campo, fraGastos, t.etiqueta), fila, 0);
        capaGastos->addWidget(t.campo, fila, 1);
        ++fila;
    }
    capaGastos->setColumnStretch(1, 1);

    cmdPorpiedadesATR = new QPushButton(TextoRecurso(1108), this);
    nombra(cmdPorpiedadesATR, "cmdPorpiedadesATR");
    cmdPorpiedadesATR->setAutoDefault(false);
    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    nombra(cmdAceptar, "cmdAceptar");
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    nombra(cmdCancelar, "cmdCancelar");
    cmdCancelar->setAutoDefault(false);
    cmdPresupuesto = new QPushButton(QStringLiteral("Pres&upuesto..."), this);
    nombra(cmdPresupuesto, "cmdPresupuesto");
    cmdPresupuesto->setAutoDefault(false);

    for (QLineEdit *campo : findChildren<QLineEdit *>())
        SeleccionaTodoAlEntrar(campo);
    // Every key passes here first: Enter anywhere means "Aceptar".
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);

    // Created after the filter was installed on the existing widgets, so the panel's own controls
    // are not filtered.
    fraPresupuesto = new PanelPresupuesto(m_entorno.clock, this);
    // Fires on the user's choice and not on setCurrentIndex, so a tariff missing from the list is
    // not overwritten by loading. A new quote can change the panel's size, which is why the window
    // is laid out again.
    connect(cboTarifa, &QComboBox::activated, this, [this] {
        m_editada.Tarifa = cboTarifa->currentText();
        Cotiza();
        Dispone(m_editada.TipoConexion);
    });
    connect(txtNumeroTelefono, &QLineEdit::textEdited, this,
        [this](const QString &texto) { m_editada.NumeroTelefono = texto; });
    // textChanged also fires on setText, and that is how a file picked in EligeFicheroLog reaches
    // the record. An emptied box leaves the record's last path in place.
    connect(txtFicheroLog, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (!texto.isEmpty())
            m_editada.FicheroLog = texto;
    });
    connect(cmdFicheroLog, &QPushButton::clicked, this, &frmConexion::EligeFicheroLog);
    connect(imgCalendario, &QToolButton::clicked, this, &frmConexion::EligeFechaInicio);
    connect(vsNumeroPeriodos, &QScrollBar::valueChanged, this, &frmConexion::CambiaNumeroPeriodos);
    connect(cboPeriodoDuracion, &QComboBox::activated, this,
        [this](int unidad) { m_editada.PeriodoDuracion = quint8(unidad); });
    connect(cmdPorpiedadesATR, &QPushButton::clicked, this, &frmConexion::PropiedadesATR);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmConexion::Acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConexion::reject);
    connect(cmdPresupuesto, &QPushButton::clicked, this,
        [this] { frmPresupuesto(m_entorno, m_editada.Nombre, m_editada.TipoConexion, this).exec(); });
}

// Fills the controls from the record. The quote and the average go into their panel before
// Dispone, which sizes the window by the panel's size hint.
void frmConexion::Carga()
{
    const int tipo = m_editada.TipoConexion;
    if (EsTotales(tipo)) {
        setWindowTitle(QStringLiteral("Telvora"));
    } else {
        setWindowTitle(m_editada.Nombre);
        cboTarifa->addItems(m_entorno.tarifas.ListaTarifas());
        cboTarifa->setCurrentIndex(BuscaEnLista(cboTarifa, m_editada.Tarifa));
    }
    imgTipoConexion->setPixmap(ImagenTipoConexion(tipo));
    lblTipoConexion->setText(TextoTipoConexion(tipo));

    // Filling the boxes must not change the record: the number of periods
    // is kept in range on the scroll bar, and only there.
    txtFicheroLog->setText(m_editada.FicheroLog);
    txtUltimaConexion->setText(TextoFechaGeneral(m_editada.UltimaConexion));
    MuestraTotales();
    txtNumeroTelefono->setText(m_editada.NumeroTelefono);
    txtPeriodoInicio->setText(FormatoFechaCorta(m_editada.PeriodoInicio.date()));
    // Kept aside because moving the bar calls CambiaNumeroPeriodos, which writes the bar's value
    // into the record. A stored number outside the bar's range would otherwise be replaced merely
    // by opening the dialog.
    const qint16 periodos = m_editada.NumeroPeriodos;
    PonNumeroPeriodos(vsNumeroPeriodos, periodos);
    txtNumeroPeriodos->setText(QString::number(NumeroPeriodosDeBarra(vsNumeroPeriodos)));
    m_editada.NumeroPeriodos = periodos;
    // A unit above 4 has no item: a stored 7 shows an empty selection, and the record keeps its 7
    // until the user picks a unit.
    cboPeriodoDuracion->setCurrentIndex(m_editada.PeriodoDuracion <= 4 ? m_editada.PeriodoDuracion : -1);

    cmdPorpiedadesATR->setEnabled(m_entorno.sistema.RASDisponible && bool(m_entorno.EditaEntrada));
    if (!EsTotales(tipo)) {
        Cotiza();
        if (m_entorno.Promedio)
            fraPresupuesto->MuestraPromedio(m_entorno.Promedio(m_editada));
    }
    Dispone(tipo);

    // Tab goes down the window as it reads; the first field shown has the focus.
    const QList<QWidget *> orden = { cboTarifa, txtNumeroTelefono, txtFicheroLog, cmdFicheroLog,
        txtPeriodoInicio, txtNumeroPeriodos, cboPeriodoDuracion, txtUltimaConexion, txtTiempoAcumulado,
        txtNumeroLlamadas, txtGasto, cmdPorpiedadesATR, cmdAceptar, cmdCancelar };
    // Links neighbours pair by pair, which builds the chain just when done from first to last.
    // Controls hidden for this kind may stay in the list, since Tab passes over them.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
    // The first visible box differs by kind: the tariff for connections, the log file for the
    // period total, and the last connection for today's total, which has no log frame.
    if (!EsTotales(tipo))
        cboTarifa->setFocus();
    else if (tipo == TipoPeriodo)
        txtFicheroLog->setFocus();
    else
        txtUltimaConexion->setFocus();
}

// Shared by the loading and by VerLog, so that figures taken from the log viewer appear in the
// same form as stored ones.
void frmConexion::MuestraTotales()
{
    txtTiempoAcumulado->setText(FormatoTiempo(m_editada.TiempoAcumulado));
    txtNumeroLlamadas->setText(TextoLlamadas(m_editada.NumeroLlamadas));
    txtGasto->setText(TextoGasto(m_editada.Gasto));
}

int frmConexion::AlturaPorTipo(int tipo)
{
    return DisposicionDe(tipo).alto;
}

// Can be called again at any time, as it does after a change of tariff. Rows whose top is -1 are
// hidden and keep their old geometry; the others are placed from the constants.
void frmConexion::Dispone(int tipo)
{
    const Disposicion d = DisposicionDe(tipo);
    // The usable width is 6135 - 240 = 5895 twips. The tariff and telephone boxes start at 120 +
    // 2160 = 2280 and are 3735 wide, which ends them at 6015, the right margin.
    const int ancho = AnchoVentana - 2 * Margen;
    const int anchoEtiqueta = 2160;

    imgTipoConexion->setGeometry(TwipsRect(this, Margen, 90, 480, 480));
    lblTipoConexion->setGeometry(TwipsRect(this, Margen + 600, 90, ancho - 600, 480));

    const bool conTarifa = !EsTotales(tipo);
    lblTarifa->setVisible(conTarifa);
    cboTarifa->setVisible(conTarifa);
    lblTarifa->setGeometry(TwipsRect(this, Margen, FilaTarifa, anchoEtiqueta, AltoFila));
    cboTarifa->setGeometry(
        TwipsRect(this, Margen + anchoEtiqueta, FilaTarifa, ancho - anchoEtiqueta, AltoFila));

    lblNumeroTelefono->setVisible(d.telefono);
    txtNumeroTelefono->setVisible(d.telefono);
    lblNumeroTelefono->setGeometry(TwipsRect(this, Margen, FilaTelefono, anchoEtiqueta, AltoFila));
    txtNumeroTelefono->setGeometry(
        TwipsRect(this, Margen + anchoEtiqueta, FilaTelefono, ancho - anchoEtiqueta, AltoFila));

    fraLog->setVisible(d.log >= 0);
    if (d.log >= 0)
        fraLog->setGeometry(TwipsRect(this, Margen, d.log, ancho, AltoMarcoLog));
    fraGastos->setGeometry(TwipsRect(this, Margen, d.gastos, ancho, AltoMarcoGastos));

    cmdPorpiedadesATR->setVisible(d.propiedades >= 0);
    if (d.propiedades >= 0)
        cmdPorpiedadesATR->setGeometry(TwipsRect(this, Margen, d.propiedades, ancho, AltoBoton));

    // "Cancelar" starts at 6015 - 1215 = 4800 and "Aceptar" at 6015 - 2430 - 120 = 3465, leaving
    // 120 twips between them. The budget button, 1515 wide, ends at 1635 on the left.
    const int derecha = AnchoVentana - Margen;
    cmdCancelar->setGeometry(TwipsRect(this, derecha - AnchoBoton, d.botones, AnchoBoton, AltoBoton));
    cmdAceptar->setGeometry(
        TwipsRect(this, derecha - 2 * AnchoBoton - Margen, d.botones, AnchoBoton, AltoBoton));
    // "Hoy" has no budget: it is the day's total, never billed.
    cmdPresupuesto->setVisible(tipo != TipoHoy);
    cmdPresupuesto->setGeometry(TwipsRect(this, Margen, d.botones, AnchoBoton + 300, AltoBoton));

    // Records with a tariff show its quote on the right.
    const bool conPresupuesto = !EsTotales(tipo);
    fraPresupuesto->setVisible(conPresupuesto);
    // The panel sits to the right of the record's 6135 twips, and the window grows by the panel's
    // width plus one margin. The size hint is in pixels already, so it is added after the twips
    // are converted. Without a quote nothing is added.
    const QSize presupuesto = conPresupuesto ? fraPresupuesto->sizeHint() : QSize();
    fraPresupuesto->setGeometry(QRect(TwipsRect(this, AnchoVentana, FilaTarifa, 0, 0).topLeft(), presupuesto));
    setFixedSize(TwipsTamano(this, AnchoVentana, d.alto - MarcoVentana)
        + QSize(conPresupuesto ? presupuesto.width() + TwipsX(this, Margen) : 0, 0));
}

// Quotes the tariff held in the record, not the one shown in the list, so the record must be
// updated first. A caller that changes the quote calls Dispone afterwards to fit the window to it.
void frmConexion::Cotiza()
{
    const Configuracion &c = m_entorno.config;
    fraPresupuesto->Muestra(m_entorno.tarifas.TarifaParaCalculo(m_editada.Tarifa),
        CreditoNegociacion(c.Modo, m_editada.TipoConexion, c.TiempoNegociacion));
}

// The reverse of the sizing in Dispone: pixels back to twips, with the frame added again. It
// matches the kind's height up to rounding to whole pixels.
int frmConexion::AltoTwips() const
{
    return PixelesATwipsY(this, height()) + MarcoVentana;
}

// --- Field checks -------------------------------------------------------------

void frmConexion::Rehusa(QLineEdit *campo, const QString &texto)
{
    // Remembered so that the click which took the focus from the box does not close the dialog;
    // Acepta or the next check clears it. The caller's Comprobacion is still alive here, so the
    // focus changes caused by the message and by setFocus start no further check.
    m_rehusado = true;
    Prompter::Mensaje m;
    m.texto = texto;
    m.icono = Prompter::IconoExclamacion;
    m_entorno.prompter.Pregunta(m);
    campo->setFocus(Qt::OtherFocusReason);
}

// Returns true when the box may be left, which includes boxes that have no check of their own.
// After a refusal the user has been told and the focus is back in the box.
bool frmConexion::CompruebaCampo(QLineEdit *campo)
{
    m_rehusado = false;
    // Handed over before the guard below is made, because SaleUltimaConexion makes its own and the
    // two must not nest.
    if (campo == txtUltimaConexion)
        return SaleUltimaConexion();

    // The numeric boxes: what was typed is read into the record or refused,
    // and the box shows the record's value in its display form either way.
    Comprobacion enCurso(m_comprobando);
    bool valido = true;
    // The message for the number of calls and for the cost; the accumulated time has its own,
    // 5008.
    int aviso = 5007;
    if (campo == txtTiempoAcumulado) {
        valido = LeeTiempoAcumulado(campo->text(), m_editada.TiempoAcumulado);
        campo->setText(FormatoTiempo(m_editada.TiempoAcumulado));
        aviso = 5008;
    } else if (campo == txtNumeroLlamadas) {
        valido = LeeNumeroLlamadas(campo->text(), m_editada.NumeroLlamadas);
        campo->setText(TextoLlamadas(m_editada.NumeroLlamadas));
    } else if (campo == txtGasto) {
        valido = LeeGasto(campo->text(), m_editada.Gasto);
        campo->setText(TextoGasto(m_editada.Gasto));
    }
    if (!valido)
        Rehusa(campo, TextoRecurso(aviso));
    return valido;
}

// A blank box is accepted and leaves the record's date alone. A readable date is stored and shown
// in its display form; an unreadable one is refused and the stored date shown again.
bool frmConexion::SaleUltimaConexion()
{
    Comprobacion enCurso(m_comprobando);
    const QString texto = txtUltimaConexion->text();
    if (texto.trimmed().isEmpty())
        return true;
    // Read into a local, so that a failed reading cannot leave a half-changed date in the record.
    QDateTime fecha = m_editada.UltimaConexion;
    if (LeeFechaHora(texto, fecha)) {
        m_editada.UltimaConexion = fecha;
        txtUltimaConexion->setText(TextoFechaGeneral(fecha));
        return true;
    }
    // The box is restored before the warning appears; what was typed survives in "texto", which
    // the message quotes.
    txtUltimaConexion->setText(TextoFechaGeneral(m_editada.UltimaConexion));
    Rehusa(txtUltimaConexion, TextoRecurso(5006) + QStringLiteral(": ") + texto.trimmed());
    return false;
}

bool frmConexion::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    // Qt has already moved the application's focus widget when this event arrives, which is how a
    // move to "Cancelar" can be recognised.
    case QEvent::FocusOut: {
        auto *campo = qobject_cast<QLineEdit *>(objeto);
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Another window coming up (a message box, a menu) is not leaving
        // the box, and Cancel throws every edit away unchecked.
        if (!campo || m_comprobando || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason
            || QApplication::focusWidget() == cmdCancelar)
            break;
        // The result is not needed: a refusal has already brought the focus back. The event still
        // goes on, so the box finishes its own focus handling.
        CompruebaCampo(campo);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (objeto == txtFicheroLog) {
            VerLog();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // A list dropped down from a box takes its own Enter.
        const bool enVentana = objeto->isWidgetType() && static_cast<QWidget *>(objeto)->window() == this;
        if (enVentana && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // The box being left is checked first; a refused text keeps the
            // focus there and "Aceptar" is not pressed.
            if (auto *campo = qobject_cast<QLineEdit *>(objeto); campo && !CompruebaCampo(campo))
                return true;
            // Moving the focus makes the box being left go through its check as well. If that
            // refuses, the focus is no longer on the button, and it is not pressed.
            cmdAceptar->setFocus(Qt::TabFocusReason);
            if (focusWidget() == cmdAceptar)
                cmdAceptar->click();
            return true;
        }
        if (objeto == txtNumeroPeriodos && FlechaNumeroPeriodos(vsNumeroPeriodos, tecla->key()))
            return true;
        // Keys without text, such as the arrows, pass untested. Those with text are judged by
        // their first character, and a rejected one beeps and never reaches the box.
        if (objeto == txtGasto && !tecla->text().isEmpty() && !TeclaGastoValida(tecla->text().at(0))) {
            QApplication::beep();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// --- Commands ---------------------------------------------------------------

void frmConexion::Acepta()
{
    // The click that left a refused box, or one during a check, does not close.
    if (m_comprobando || m_rehusado) {
        // Ignores one press: a wrong cost followed by a click on "Aceptar" is refused as the box
        // loses the focus, and the click arriving afterwards ends here. The next press is handled
        // normally.
        m_rehusado = false;
        return;
    }
    // The button can be triggered while a box still has the focus, in which case no focus loss has
    // checked it yet.
    if (auto *campo = qobject_cast<QLineEdit *>(focusWidget()); campo && !CompruebaCampo(campo))
        return;
    // A record the store refused stays open with what was typed: Aceptar
    // tries again, Cancelar leaves the record as it was stored.
    if (!m_entorno.conexiones.GrabaConexion(m_editada)) {
        Prompter::Mensaje m;
        m.texto = QStringLiteral("No se ha podido guardar la conexión %1: %2")
                      .arg(m_editada.Nombre, m_entorno.conexiones.ErrorAlmacen());
        m.icono = Prompter::IconoExclamacion;
        m_entorno.prompter.Pregunta(m);
        return;
    }
    accept();
}

// Esc and the window's close button arrive here as well as "Cancelar". The whole record is put
// back, including period, log path and totals taken from the log viewer, so PropiedadesConexion
// hands the caller unchanged data.
void frmConexion::reject()
{
    m_editada = m_copia;
    QDialog::reject();
}

void frmConexion::EligeFicheroLog()
{
    txtFicheroLog->setFocus();
    const QString elegido = SelectorArchivo(this, txtFicheroLog->text(), FiltroLog, m_entorno.prompter);
    if (elegido.isEmpty())
        return;
    // Picking a different file replaces the path, and textChanged stores it. Picking the file
    // already shown opens it in the configured editor instead; the box does not change then, so
    // the record is given the path directly.
    bool mismo = false;
    MismaRuta(elegido, txtFicheroLog->text(), mismo);
    if (!mismo) {
        txtFicheroLog->setText(elegido);
        return;
    }
    AbreEnEditor(m_entorno.config.Editor, elegido, m_entorno.prompter);
    m_editada.FicheroLog = elegido;
}

void frmConexion::VerLog()
{
    // Opens the path held in the record, which can differ from an emptied box. No path does
    // nothing, and a path that is not an existing file is reported with text 5004.
    const QString ruta = m_editada.FicheroLog;
    if (ruta.isEmpty())
        return;
    if (!QFileInfo(ruta).isFile()) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5004, { QStringLiteral("|1"), ruta });
        m.icono = Prompter::IconoExclamacion;
        m_entorno.prompter.Pregunta(m);
        return;
    }
    DialogoModal abierto(m_entorno.prompter);
    frmLog visor(m_entorno.prompter, this);
    visor.setArchivoLog(ruta);
    CentraVentana(&visor, this);
    visor.exec();
    // The totals are taken over just when the log was modified in the viewer. They go into the
    // record being edited and reach the store with "Aceptar".
    if (!visor.fModificado())
        return;
    m_editada.TiempoAcumulado = visor.lTiempoAcumuladoTotal();
    m_editada.NumeroLlamadas = visor.iNumeroLlamadasTotal();
    m_editada.Gasto = visor.sGastoTotal();
    MuestraTotales();
}

// The calendar opens on the record's own start date. A cancelled choice comes back as an invalid
// date and changes nothing; a chosen one is stored as midnight of that day.
void frmConexion::EligeFechaInicio()
{
    txtPeriodoInicio->setFocus();
    const QDate fecha = frmCal::EligeFecha(this, m_editada.PeriodoInicio.date(), m_entorno.prompter);
    if (!fecha.isValid())
        return;
    m_editada.PeriodoInicio = QDateTime(fecha, QTime(0, 0));
    txtPeriodoInicio->setText(FormatoFechaCorta(fecha));
}

// Copies the bar's value to the text and to the record. It also runs while Carga positions the
// bar, which is why Carga restores the stored number afterwards.
void frmConexion::CambiaNumeroPeriodos()
{
    const int numero = NumeroPeriodosDeBarra(vsNumeroPeriodos);
    txtNumeroPeriodos->setText(QString::number(numero));
    m_editada.NumeroPeriodos = qint16(numero);
}

void frmConexion::PropiedadesATR()
{
    if (!m_entorno.EditaEntrada)
        return;
    m_entorno.EditaEntrada(this, m_editada.Nombre);
    // The system's dialog may have changed the phonebook, on which the greying of dial-up rows
    // depends.
    if (m_entorno.RehaceLista)
        m_entorno.RehaceLista();
}

// --- Opening -------------------------------------------------------------------

void PropiedadesConexion(QWidget *owner, Conexion &registro, EntornoConexiones &entorno)
{
    DialogoModal abierto(entorno.prompter);
    // The register has a single record for editing, so this must be filled before the dialog is
    // built, which takes its copy for Cancelar from there.
    entorno.conexiones.ConexionEditada = registro;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget *principal = entorno.Principal;
    const bool principalVisible = principal && principal->isVisible();
    // Noted before the dialog opens, so the state is put back at the end just if it was set aside
    // here. A null or hidden main window is left alone.
    const bool encima = principalVisible && principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (encima)
        SiempreEncima(principal, false);
    {
        // The inner block destroys the dialog before the main window is made always-on-top again.
        frmConexion dialogo(entorno, owner);
        CentraVentana(&dialogo, owner);
        // Undoes the wait cursor as soon as the dialog is built; left until after exec, it would
        // cover the whole editing session.
        QApplication::restoreOverrideCursor();
        dialogo.exec();
        // Copied back after "Aceptar" and "Cancelar" alike, since reject has already restored the
        // original. It precedes the refresh, so the caller's record is up to date when the list
        // item is redrawn.
        registro = entorno.conexiones.ConexionEditada;
        if (principalVisible && entorno.RefrescaElemento)
            entorno.RefrescaElemento();
    }
    if (encima)
        SiempreEncima(principal, true);
}
