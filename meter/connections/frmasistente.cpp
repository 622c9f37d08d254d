/*
 * Drives a four-page wizard that ends in a stored, selected connection record. The controls of all
 * pages are built once by the constructor; MuestraPagina then shows one panel at a time and adapts
 * it to m_tipo, which EligeTipo keeps in step with the radio buttons and pictures. Siguiente moves
 * forward, checking the name when page 2 is left, and on page 3 hands over to Crea, which checks
 * the name again and writes the record. Services and data come from the EntornoConexiones held by
 * reference, so it must outlive the dialog. AbreAsistente is the modal entry point.
 */
#include "connections/frmasistente.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "base/camposconexion.h"
#include "base/conexion.h"
#include "connections/conexiones.h"
#include "connections/controlesconexion.h"
#include "ui/twips.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "ui/ventanas.h"
#include "tariffs/frmcal.h"
#include "tariffs/tarifas.h"
#include "ui/selectores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The window's layout in twips.
constexpr int Ancho = 8100;
constexpr int Alto = 4875;
constexpr int Separador = 4200;
constexpr int Margen = 120;
constexpr int AnchoImagen = 2175;
// Left edge of the text and fields: 120 + 2175 + 165 = 2460 twips. With the right margin taken
// off, that leaves 8100 - 2460 - 120 = 5520 twips of content width.
constexpr int Contenido = Margen + AnchoImagen + 165;
constexpr int AnchoBoton = 1215;
constexpr int AltoBoton = 375;

} // namespace

// The order matters: CreaControles creates the widgets the later steps dereference, the kind is
// chosen before MuestraPagina because the pages depend on m_tipo, and the first page is shown
// last.
frmAsistente::frmAsistente(EntornoConexiones &entorno, QWidget *parent)
    : QDialog(parent, BordeDialogo)
    , m_entorno(entorno)
{
    setObjectName(QStringLiteral("frmAsistente"));
    setProperty(PropiedadContextoAyuda, int(AyudaAsistente));
    // There is no name yet, so the title's placeholder is filled with an empty string and the
    // blank left at the end is trimmed. EntraPeriodoYLog sets the title again once a name is
    // accepted.
    setWindowTitle(TextoRecurso(720, { QStringLiteral("|1"), QString() }).trimmed());
    CreaControles();
    Dispone();

    for (const QString &tarifa : m_entorno.tarifas.ListaTarifas())
        cboTarifa->addItem(tarifa);
    // Sorted before the index is set, so that the first tariff in sorted order is the one
    // preselected. With an empty list the index stays at -1 and currentText() is empty.
    cboTarifa->model()->sort(0);
    cboTarifa->setCurrentIndex(0);
    // On a first start there is no tariff yet: say why the list is empty.
    lblSinTarifas->setVisible(cboTarifa->count() == 0);

    // The pictures are disabled together with their buttons to look unavailable. That alone does
    // not stop clicks on them, because an event filter runs before the disabled label drops the
    // event; eventFilter therefore asks the button as well.
    optTipoConexion[TipoRAS]->setEnabled(m_entorno.sistema.RASDisponible);
    imgTipoConexion[TipoRAS]->setEnabled(m_entorno.sistema.RASDisponible);
    optTipoConexion[TipoBBS]->setEnabled(m_entorno.sistema.LecturaPuertoDisponible);
    imgTipoConexion[TipoBBS]->setEnabled(m_entorno.sistema.LecturaPuertoDisponible);
    // Dial-up is the starting kind where it can be used, voice otherwise. The phonebook list is
    // filled just in the first case, since its radio button cannot be chosen in the second.
    if (m_entorno.sistema.RASDisponible) {
        LlenaEntradas();
        EligeTipo(TipoRAS);
    } else {
        EligeTipo(TipoVoz);
    }

    cboPeriodoDuracion->setCurrentIndex(PeriodoMes);
    txtPeriodoInicio->setText(FormatoFechaCorta(m_entorno.clock.now().date()));
    // The text is written by hand as well, because valueChanged does not fire when the bar already
    // stands at the value being set.
    PonNumeroPeriodos(vsNumeroPeriodos, 1);
    txtNumeroPeriodos->setText(QStringLiteral("1"));

    MuestraPagina(0);
}

void frmAsistente::CreaControles()
{
    const auto nombra = [](QWidget *w, const QString &nombre) { w->setObjectName(nombre); };

    imgAsist = new QLabel(this);
    nombra(imgAsist, QStringLiteral("imgAsist"));
    imgAsist->setScaledContents(false);
    imgAsist->setAlignment(Qt::AlignCenter);
    lblTitulo = new QLabel(this);
    nombra(lblTitulo, QStringLiteral("lbl(0)"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSizeF(13.5);
    lblTitulo->setFont(titulo);
    lblTexto = new QLabel(this);
    nombra(lblTexto, QStringLiteral("lbl(1)"));
    lblTexto->setWordWrap(true);
    lblTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Page 1: the kind of connection.
    fraTipoConexion = new QGroupBox(TextoRecurso(727), this);
    nombra(fraTipoConexion, QStringLiteral("fraTipoConexion"));
    auto *capaTipos = new QGridLayout(fraTipoConexion);
    capaTipos->setVerticalSpacing(2);
    // Text number and grid row both derive from the distance to TipoRAS: the first kind takes text
    // 731 and row 0, the next 732 and row 1. The kinds must stay contiguous and their texts in the
    // same order.
    for (int tipo = TipoRAS; tipo <= TipoFax; ++tipo) {
        auto *imagen = new QLabel(fraTipoConexion);
        nombra(imagen, QStringLiteral("imgTipoConexion(%1)").arg(tipo));
        imagen->setPixmap(ImagenTipoConexion(tipo));
        imagen->setFixedSize(34, 34);
        imagen->setAlignment(Qt::AlignCenter);
        // A QLabel has no clicked signal, so presses on the picture are caught in eventFilter.
        imagen->installEventFilter(this);
        auto *opcion = new QRadioButton(TextoRecurso(731 + tipo - TipoRAS), fraTipoConexion);
        nombra(opcion, QStringLiteral("optTipoConexion(%1)").arg(tipo));
        // A change of choice toggles two buttons, the one switched off and the one switched on;
        // the one switched on is acted upon. EligeTipo may itself check the button and so come
        // back through here, but the second call finds it checked and goes no further.
        connect(opcion, &QRadioButton::toggled, this, [this, tipo](bool activa) {
            if (activa)
                EligeTipo(tipo);
        });
        imgTipoConexion[tipo] = imagen;
        optTipoConexion[tipo] = opcion;
        capaTipos->addWidget(imagen, tipo - TipoRAS, 0);
        capaTipos->addWidget(opcion, tipo - TipoRAS, 1);
    }
    capaTipos->setColumnStretch(1, 1);

    // Page 2: name, telephone number and tariff.
    picDatos = new QWidget(this);
    nombra(picDatos, QStringLiteral("picDatos"));
    txtNombre = new QLineEdit(picDatos);
    nombra(txtNombre, QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(255);
    lblNombre = Etiqueta(780, txtNombre, picDatos, "lblNombre");
    cboConexionesRAS = new QComboBox(picDatos);
    nombra(cboConexionesRAS, QStringLiteral("cboConexionesRAS"));
    lblConexionesRAS = Etiqueta(781, cboConexionesRAS, picDatos, "lblConexionesRAS");
    cmdNuevaRAS = new QPushButton(QStringLiteral("Nuevo..."), picDatos);
    nombra(cmdNuevaRAS, QStringLiteral("cmdNuevaRAS"));
    // A push button in a dialog is auto-default unless told otherwise and would take Enter from
    // "Siguiente" while focused. The same holds for "Atrás" and "Cancelar" below.
    cmdNuevaRAS->setAutoDefault(false);
    cmdNuevaRAS->setEnabled(bool(m_entorno.NuevaEntrada));
    txtNumeroTelefono = new QLineEdit(picDatos);
    nombra(txtNumeroTelefono, QStringLiteral("txtNumeroTelefono"));
    lblNumeroTelefono = Etiqueta(724, txtNumeroTelefono, picDatos, "lblNumeroTelefono");
    cboTarifa = new QComboBox(picDatos);
    nombra(cboTarifa, QStringLiteral("cboTarifa"));
    auto *capaDatos = new QGridLayout(picDatos);
    capaDatos->setContentsMargins(0, 0, 0, 0);
    capaDatos->addWidget(lblNombre, 0, 0);
    capaDatos->addWidget(txtNombre, 0, 1, 1, 2);
    capaDatos->addWidget(lblConexionesRAS, 1, 0, 1, 3);
    capaDatos->addWidget(cboConexionesRAS, 2, 0, 1, 2);
    capaDatos->addWidget(cmdNuevaRAS, 2, 2);
    capaDatos->addWidget(lblNumeroTelefono, 3, 0);
    capaDatos->addWidget(txtNumeroTelefono, 3, 1, 1, 2);
    capaDatos->addWidget(Etiqueta(725, cboTarifa, picDatos, "lblTarifa"), 4, 0);
    capaDatos->addWidget(cboTarifa, 4, 1, 1, 2);
    lblSinTarifas = new QLabel(QStringLiteral("Aún no hay ninguna tarifa: al terminar se creará una de ejemplo, "
                                              "que podrá cambiar en Opciones › Tarifas."),
        picDatos);
    nombra(lblSinTarifas, QStringLiteral("lblSinTarifas"));
    lblSinTarifas->setWordWrap(true);
    lblSinTarifas->hide();
    capaDatos->addWidget(lblSinTarifas, 5, 1, 1, 2);
    capaDatos->setColumnStretch(1, 1);
    capaDatos->setRowStretch(6, 1);

    // Page 3: billing period and log file.
    picLog = new QWidget(this);
    nombra(picLog, QStringLiteral("picLog"));
    const ControlesPeriodo periodo = CreaControlesPeriodo(picLog);
    txtPeriodoInicio = periodo.txtPeriodoInicio;
    imgCalendario = periodo.imgCalendario;
    txtNumeroPeriodos = periodo.txtNumeroPeriodos;
    vsNumeroPeriodos = periodo.vsNumeroPeriodos;
    cboPeriodoDuracion = periodo.cboPeriodoDuracion;
    txtFicheroLog = periodo.txtFicheroLog;
    cmdFicheroLog = periodo.cmdFicheroLog;
    // The period's fields in one column at the page's right edge, where the
    // log's "..." ends too.
    cboPeriodoDuracion->setFixedWidth(AnchoFilaPeriodo(periodo));
    auto *capaLog = new QGridLayout(picLog);
    capaLog->setContentsMargins(0, 0, 0, 0);
    capaLog->addWidget(Etiqueta(1109, txtPeriodoInicio, picLog, "lblPeriodoInicio"), 0, 0);
    capaLog->addLayout(periodo.filaInicio, 0, 2);
    capaLog->addWidget(Etiqueta(1110, txtNumeroPeriodos, picLog, "lblNumeroPeriodos"), 1, 0);
    capaLog->addLayout(periodo.filaNumero, 1, 2);
    capaLog->addWidget(Etiqueta(1111, cboPeriodoDuracion, picLog, "lblPeriodoDuracion"), 2, 0);
    capaLog->addWidget(cboPeriodoDuracion, 2, 2);
    capaLog->addWidget(Etiqueta(726, txtFicheroLog, picLog, "lblFicheroLog"), 3, 0, 1, 3);
    capaLog->addLayout(periodo.filaLog, 4, 0, 1, 3);
    capaLog->setColumnStretch(1, 1);
    capaLog->setRowStretch(5, 1);

    cmdAtras = new QPushButton(TextoRecurso(721), this);
    nombra(cmdAtras, QStringLiteral("cmdAtras"));
    cmdAtras->setAutoDefault(false);
    cmdSiguiente = new QPushButton(TextoRecurso(722), this);
    nombra(cmdSiguiente, QStringLiteral("cmdSiguiente"));
    cmdSiguiente->setDefault(true);
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    nombra(cmdCancelar, QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    // Must come after the fields of pages 2 and 3 exist, as findChildren sees just the widgets
    // created so far.
    for (QLineEdit *campo : findChildren<QLineEdit *>())
        SeleccionaTodoAlEntrar(campo);
    txtNumeroPeriodos->installEventFilter(this);

    // Leaving the name box proposes a log file in the logs folder, but not over a path already
    // present. editingFinished comes from the user's editing and not from setText, so the copy
    // made in EntraPeriodoYLog does not trigger it.
    connect(txtNombre, &QLineEdit::editingFinished, this, [this] {
        if (LimpiaBlancos(txtFicheroLog->text()).isEmpty())
            txtFicheroLog->setText(BarraFinal(m_entorno.config.LogsDir) + Nombre());
    });
    // activated fires on a choice by the user, not when LlenaEntradas refills the list. Here the
    // proposed path replaces the one in the box.
    connect(cboConexionesRAS, &QComboBox::activated, this, [this] {
        txtFicheroLog->setText(BarraFinal(m_entorno.config.LogsDir) + cboConexionesRAS->currentText());
    });
    connect(cmdNuevaRAS, &QPushButton::clicked, this, &frmAsistente::NuevaEntrada);
    connect(cmdFicheroLog, &QPushButton::clicked, this, &frmAsistente::EligeFicheroLog);
    connect(imgCalendario, &QToolButton::clicked, this, &frmAsistente::EligeFechaInicio);
    // The scroll bar holds the number of periods and the text box mirrors it; Crea reads the bar,
    // not the text.
    connect(vsNumeroPeriodos, &QScrollBar::valueChanged, this,
        [this] { txtNumeroPeriodos->setText(QString::number(NumeroPeriodosDeBarra(vsNumeroPeriodos))); });
    connect(cmdAtras, &QPushButton::clicked, this, &frmAsistente::Atras);
    connect(cmdSiguiente, &QPushButton::clicked, this, &frmAsistente::Siguiente);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Places the parts that are the same on all pages. The page panels are left to MuestraPagina,
// because their top depends on the height of the page's text.
void frmAsistente::Dispone()
{
    const int anchoContenido = Ancho - Contenido - Margen;
    imgAsist->setGeometry(TwipsRect(this, Margen, Margen, AnchoImagen, Separador - 2 * Margen));
    // Needs the geometry set just before, since the picture is rendered at the label's size.
    imgAsist->setPixmap(QIcon(QStringLiteral(":/icons/asistente.svg")).pixmap(imgAsist->size()));
    lblTitulo->setGeometry(TwipsRect(this, Contenido, Margen, anchoContenido, 450));

    // The buttons' left edges, from the right: 7980 - 1215 = 6765 for "Cancelar", 7980 - 2430 -
    // 120 = 5430 for "Siguiente" and 4215 for "Atrás", which ends exactly where "Siguiente" begins
    // (4215 + 1215 = 5430).
    const int arriba = Separador + 135;
    const int derecha = Ancho - Margen;
    cmdCancelar->setGeometry(TwipsRect(this, derecha - AnchoBoton, arriba, AnchoBoton, AltoBoton));
    cmdSiguiente->setGeometry(
        TwipsRect(this, derecha - 2 * AnchoBoton - Margen, arriba, AnchoBoton, AltoBoton));
    cmdAtras->setGeometry(TwipsRect(this, derecha - 3 * AnchoBoton - Margen, arriba, AnchoBoton, AltoBoton));
    setFixedSize(TwipsTamano(this, Ancho, Alto));
}

// Shows page 0 to 3; the number indexes the title table unchecked, so callers must keep it in
// range. What depends on the kind is worked out anew on each call, so a kind changed on page 1
// shows its own fields on page 2.
void frmAsistente::MuestraPagina(int pagina)
{
    m_pagina = pagina;
    // Indexed by page. The numbers do not follow the page order: page 2 uses 747 and page 3 uses
    // 745.
    static const int titulos[] = { 741, 743, 747, 745 };
    lblTitulo->setText(TextoRecurso(titulos[pagina]));
    int texto = 742;
    if (pagina == 1)
        texto = 744;
    else if (pagina == 2)
        texto = m_tipo == TipoRAS ? 748 : 749;
    else if (pagina == 3)
        texto = 746;
    lblTexto->setText(TextoRecurso(texto));
    // The page's fields start below its text, however many lines it takes.
    const QRect areaTexto = TwipsRect(this, Contenido, 645, Ancho - Contenido - Margen, 0);
    // The text must already be set, because the wrapped height is measured from it at the content
    // width. A longer text pushes the panel down and makes it shorter, as the panel's bottom stays
    // at 4200 - 120 = 4080 twips.
    const int altoTexto = lblTexto->heightForWidth(areaTexto.width());
    lblTexto->setGeometry(areaTexto.x(), areaTexto.y(), areaTexto.width(), altoTexto);
    const int arriba = areaTexto.y() + altoTexto + TwipsY(this, 150);
    const QRect panel(areaTexto.x(), arriba, areaTexto.width(), TwipsY(this, Separador - Margen) - arriba);
    fraTipoConexion->setGeometry(panel);
    picDatos->setGeometry(panel);
    picLog->setGeometry(panel);

    // The three panels share one rectangle, so at most one may be visible; page 0 shows none of
    // them.
    fraTipoConexion->setVisible(pagina == 1);
    picDatos->setVisible(pagina == 2);
    picLog->setVisible(pagina == 3);
    // A dial-up connection takes its name from a phonebook entry, so the list replaces the name
    // box. The telephone number is asked for voice connections alone.
    const bool ras = m_tipo == TipoRAS;
    lblNombre->setVisible(!ras);
    txtNombre->setVisible(!ras);
    lblConexionesRAS->setVisible(ras);
    cboConexionesRAS->setVisible(ras);
    cmdNuevaRAS->setVisible(ras);
    lblNumeroTelefono->setVisible(m_tipo == TipoVoz);
    txtNumeroTelefono->setVisible(m_tipo == TipoVoz);

    cmdAtras->setEnabled(pagina > 0);
    cmdSiguiente->setText(TextoRecurso(pagina == 3 ? 723 : 722));
    cmdSiguiente->setDefault(true);

    switch (pagina) {
    case 1:
        optTipoConexion[m_tipo]->setFocus();
        break;
    case 2:
        if (ras)
            cboConexionesRAS->setFocus();
        else
            txtNombre->setFocus();
        break;
    case 3:
        txtFicheroLog->setFocus();
        break;
    default:
        cmdSiguiente->setFocus();
        break;
    }
}

// Keeps m_tipo, the checked button and the framed picture in agreement, whether called by the
// constructor, a button or a picture. The kind must be a key of the maps: operator[] on a missing
// one would yield a null pointer. m_tipo is set first, so the nested call made through toggled
// repeats the same value.
void frmAsistente::EligeTipo(int tipo)
{
    m_tipo = tipo;
    if (!optTipoConexion[tipo]->isChecked())
        optTipoConexion[tipo]->setChecked(true);
    for (auto it = imgTipoConexion.begin(); it != imgTipoConexion.end(); ++it)
        it.value()->setFrameShape(it.key() == tipo ? QFrame::Box : QFrame::NoFrame);
}

// Pages 0 and 1 have nothing to check, because a kind is chosen from the start. Page 2 is left
// just with an acceptable name, and page 3 falls to the default branch, which creates the record.
void frmAsistente::Siguiente()
{
    switch (m_pagina) {
    case 0:
    case 1:
        MuestraPagina(m_pagina + 1);
        break;
    case 2:
        if (EntraPeriodoYLog())
            MuestraPagina(3);
        break;
    default:
        Crea();
        break;
    }
}

void frmAsistente::Atras()
{
    if (m_pagina > 0)
        MuestraPagina(m_pagina - 1);
}

// The name as the checks, the log proposal and the record use it. For a dial-up connection it is
// the entry that EntraPeriodoYLog copied into the hidden name box.
QString frmAsistente::Nombre() const
{
    return LimpiaBlancos(txtNombre->text());
}

// Tells the user why a name is refused, so callers just stop. The form of the name is tested
// first, and the register is not asked about one that fails.
bool frmAsistente::NombreAceptable(const QString &nombre)
{
    if (NombreNuevaConexionValido(nombre) && !m_entorno.conexiones.ExisteConexion(nombre))
        return true;
    Prompter::Mensaje m;
    // No name at all is not a name taken: say what is missing.
    m.texto = nombre.isEmpty() ? TextoNombreVacio(m_tipo) : TextoRecurso(782);
    m.icono = Prompter::IconoExclamacion;
    m_entorno.prompter.Pregunta(m);
    return false;
}

bool frmAsistente::EntraPeriodoYLog()
{
    // From here on both ways of naming go through txtNombre, and Nombre() need not know the kind.
    if (m_tipo == TipoRAS)
        txtNombre->setText(cboConexionesRAS->currentText());
    const QString nombre = Nombre();
    // Built from the name on each passage and put in place of what the box held, so a name changed
    // after going back gets a log to match.
    txtFicheroLog->setText(LogPropuesto(m_entorno.config.LogsDir, nombre));
    if (!NombreAceptable(nombre)) {
        if (m_tipo == TipoRAS)
            cboConexionesRAS->setFocus();
        else
            txtNombre->setFocus();
        return false;
    }
    setWindowTitle(TextoRecurso(720, { QStringLiteral("|1"), nombre }));
    return true;
}

// A refused name returns with page 3 still open. Past that point the dialog closes whether or not
// the store took the record, and Creada() tells the two apart.
void frmAsistente::Crea()
{
    const QString nombre = Nombre();
    // The name was free when its page was left; another window may have
    // taken it since.
    if (!NombreAceptable(nombre))
        return;

    Conexion registro;
    registro.Nombre = nombre;
    registro.TipoConexion = quint8(m_tipo);
    registro.Tarifa = cboTarifa->currentText();
    // A number typed while the kind was voice stays in its box if the user goes back and picks
    // another kind; it is not stored then.
    registro.NumeroTelefono = m_tipo == TipoVoz ? LimpiaBlancos(txtNumeroTelefono->text()) : QString();
    registro.FicheroLog = LimpiaBlancos(txtFicheroLog->text());
    registro.UltimaConexion = m_entorno.clock.now();
    registro.NumeroPeriodos = qint16(NumeroPeriodosDeBarra(vsNumeroPeriodos));
    // An index of -1, nothing selected, becomes 0; cast directly to quint8 it would turn into 255.
    registro.PeriodoDuracion = quint8(qMax(0, cboPeriodoDuracion->currentIndex()));
    // A date that cannot be read gives way to today's, so the period starts at midnight of a valid
    // day.
    QDate inicio = LeeFechaCorta(txtPeriodoInicio->text().trimmed());
    if (!inicio.isValid())
        inicio = m_entorno.clock.now().date();
    registro.PeriodoInicio = QDateTime(inicio, QTime(0, 0));

    RegistroConexiones &conexiones = m_entorno.conexiones;
    // Creating comes first and writing follows just if it succeeded. The new record is made
    // current after both have worked, so a failure leaves the selection as it was.
    if (conexiones.CreaConexion(nombre, registro.TipoConexion) && conexiones.GrabaConexion(registro)) {
        m_creada = true;
        conexiones.SeleccionaConexion(nombre);
    } else {
        Prompter::Mensaje m;
        m.texto = QStringLiteral("No se ha podido crear la nueva conexión");
        m.icono = Prompter::IconoExclamacion;
        m_entorno.prompter.Pregunta(m);
    }
    accept();
}

// Without the service or without entries the index is -1 and the current text empty; the name is
// then refused on leaving page 2 with the message for a missing entry.
void frmAsistente::LlenaEntradas()
{
    cboConexionesRAS->clear();
    if (m_entorno.ListaEntradas)
        cboConexionesRAS->addItems(m_entorno.ListaEntradas());
    cboConexionesRAS->setCurrentIndex(cboConexionesRAS->count() > 0 ? 0 : -1);
}

void frmAsistente::NuevaEntrada()
{
    if (!m_entorno.NuevaEntrada)
        return;
    // Comparing the counts shows whether an entry was added: going from 3 to 4 selects index 3,
    // the last one. With no increase, the first entry chosen by LlenaEntradas stays.
    const int antes = cboConexionesRAS->count();
    m_entorno.NuevaEntrada(this);
    LlenaEntradas();
    if (cboConexionesRAS->count() > antes)
        cboConexionesRAS->setCurrentIndex(cboConexionesRAS->count() - 1);
}

void frmAsistente::EligeFicheroLog()
{
    const QString elegido = SelectorArchivo(this, txtFicheroLog->text(), FiltroLog, m_entorno.prompter);
    if (!elegido.isEmpty())
        txtFicheroLog->setText(elegido);
}

void frmAsistente::EligeFechaInicio()
{
    const QDate hoy = m_entorno.clock.now().date();
    const QDate fecha = frmCal::EligeFecha(this, hoy, m_entorno.prompter);
    if (fecha.isValid())
        txtPeriodoInicio->setText(FormatoFechaCorta(fecha));
}

// Returning true consumes the event: an arrow key that moved the number of periods does not reach
// the text box, and a press on an enabled picture ends here. Other events go on to QDialog.
bool frmAsistente::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && objeto == txtNumeroPeriodos
        && FlechaNumeroPeriodos(vsNumeroPeriodos, static_cast<QKeyEvent *>(evento)->key()))
        return true;
    if (evento->type() == QEvent::MouseButtonPress) {
        // A click on a kind's picture chooses that kind.
        for (auto it = imgTipoConexion.begin(); it != imgTipoConexion.end(); ++it) {
            if (objeto == it.value() && optTipoConexion[it.key()]->isEnabled()) {
                optTipoConexion[it.key()]->setFocus();
                EligeTipo(it.key());
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Draws the line above the buttons, dark with a light one a pixel below, so that it looks
// engraved. Both stop 150 twips short of the window's sides.
void frmAsistente::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    QPainter pintor(this);
    const int y = TwipsY(this, Separador);
    const int desde = TwipsX(this, 150);
    const int hasta = width() - TwipsX(this, 150);
    pintor.setPen(palette().color(QPalette::Dark));
    pintor.drawLine(desde, y, hasta, y);
    pintor.setPen(palette().color(QPalette::Light));
    pintor.drawLine(desde, y + 1, hasta, y + 1);
}

bool AbreAsistente(QWidget *owner, EntornoConexiones &entorno)
{
    DialogoModal abierto(entorno.prompter);
    frmAsistente asistente(entorno, owner);
    CentraVentana(&asistente, owner);
    asistente.exec();
    // Done after a cancelled wizard too: a phonebook entry may have been created on page 2, and
    // the entries decide which dial-up rows are greyed.
    if (entorno.RehaceLista)
        entorno.RehaceLista();
    return asistente.Creada();
}

QString frmAsistente::TextoNombreVacio(int tipo)
{
    return tipo == TipoRAS
        ? QStringLiteral("Elija una entrada de Acceso telefónico a redes, o cree una con «Nuevo...».")
        : QStringLiteral("Escriba un nombre para la nueva conexión.");
}
