/*
 * Puts the telephone dialer on screen and ties it to the dialing rules in m_marcador. Edits to the
 * number, tariff and dialing method are passed on as they happen, so they are in place when
 * dialing starts. Marcar() hands over callbacks through which the modem sequence waits, changes
 * the pointer and opens the talk window. Window events run during that wait, so Marcar() and
 * done() share two flags that stop a second dialing and report a dialog closed early.
 */
#include "dialer/frmmarcadortelefono.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "connections/conexiones.h"
#include "dialer/frmestadollamada.h"
#include "metering/medidor.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "tariffs/panelpresupuesto.h"
#include "tariffs/tarifas.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

/// The keypad's captions by button index: the digits, then "*" and "#".
QString TextoTecla(int indice)
{
    if (indice == 10)
        return QStringLiteral("*");
    if (indice == 11)
        return QStringLiteral("#");
    return QString::number(indice);
}

// Must number the keys as TextoTecla() does, since Tecla() sends both in one event. Qt's digit
// keys are consecutive, so 7 gives Qt::Key_0 + 7, which is Qt::Key_7.
Qt::Key CodigoTecla(int indice)
{
    if (indice == 10)
        return Qt::Key_Asterisk;
    if (indice == 11)
        return Qt::Key_NumberSign;
    return Qt::Key(Qt::Key_0 + indice);
}

} // namespace

// Keeps a reference to entorno, which must outlive the dialog. The controls and their connections
// come before Carga(), because the number it loads enables "&Marcar" through textChanged.
frmMarcadorTelefono::frmMarcadorTelefono(EntornoMarcador &entorno, QWidget *parent)
    : QDialog(parent, BordeDialogo)
    , m_entorno(entorno)
    , m_marcador(
          entorno.conexiones, entorno.config, entorno.CambiaConfiguracion, entorno.modem, entorno.prompter)
{
    setObjectName(QStringLiteral("frmMarcadorTelefono"));
    setProperty(PropiedadContextoAyuda, int(AyudaMarcador));
    setWindowTitle(QStringLiteral("Marcador"));
    CreaControles();
    Carga();
}

void frmMarcadorTelefono::CreaControles()
{
    const auto nombra = [](QWidget *w, const QString &nombre) { w->setObjectName(nombre); };

    txtNumeroTelefono = new QLineEdit(this);
    nombra(txtNumeroTelefono, QStringLiteral("txtNumeroTelefono"));
    txtNumeroTelefono->setMinimumWidth(txtNumeroTelefono->fontMetrics().averageCharWidth() * 26);
    lblNumeroTelefono = new QLabel(QStringLiteral("&Número para marcar:"), this);
    nombra(lblNumeroTelefono, QStringLiteral("lblNumeroTelefono"));
    lblNumeroTelefono->setBuddy(txtNumeroTelefono);
    cboTarifa = new QComboBox(this);
    nombra(cboTarifa, QStringLiteral("cboTarifa"));
    cboTarifa->installEventFilter(this);
    lblTarifa = new QLabel(QStringLiteral("&Tarifa:"), this);
    nombra(lblTarifa, QStringLiteral("lblTarifa"));
    lblTarifa->setBuddy(cboTarifa);
    cmdMarcar = new QPushButton(QStringLiteral("&Marcar"), this);
    nombra(cmdMarcar, QStringLiteral("cmdMarcar"));
    cmdMarcar->setDefault(true);
    // Stays off when the connection has no number: setting an empty text on an empty box emits no
    // textChanged.
    cmdMarcar->setEnabled(false);

    auto *teclado = new QGridLayout;
    teclado->setSpacing(4);
    // Laid out as a telephone's keys: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #.
    static constexpr int orden[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11 };
    for (int posicion = 0; posicion < 12; ++posicion) {
        // Position 9 takes key 10, "*", to row 3, column 0; position 10 takes key 0 to column 1.
        const int i = orden[posicion];
        auto *b = new QPushButton(TextoTecla(i), this);
        nombra(b, QStringLiteral("cmdNumero(%1)").arg(i));
        b->setFocusPolicy(Qt::TabFocus);
        // An auto-default button would become the default while focused, and Enter would then type
        // a key instead of dialing.
        b->setAutoDefault(false);
        b->setFixedSize(b->fontMetrics().height() * 5 / 2, b->fontMetrics().height() * 2);
        connect(b, &QPushButton::clicked, this, [this, i] { Tecla(i); });
        cmdNumero[i] = b;
        teclado->addWidget(b, posicion / 3, posicion % 3);
    }

    fraMarcarPor = new QGroupBox(QStringLiteral("Marcar por:"), this);
    nombra(fraMarcarPor, QStringLiteral("fraMarcarPor"));
    auto *capaMetodo = new QVBoxLayout(fraMarcarPor);
    const QString metodos[2] = { QStringLiteral("Tonos"), QStringLiteral("Impulsos") };
    for (int i = 0; i < 2; ++i) {
        optMarcarPor[i] = new QRadioButton(metodos[i], fraMarcarPor);
        nombra(optMarcarPor[i], QStringLiteral("optMarcarPor(%1)").arg(i));
        // setChecked() does not emit clicked, so loading the method in Carga() does not send it
        // back to the settings.
        connect(optMarcarPor[i], &QRadioButton::clicked, this, [this, i] { m_marcador.CambiaMarcarPor(i); });
        capaMetodo->addWidget(optMarcarPor[i]);
    }
    capaMetodo->addStretch(1);

    connect(txtNumeroTelefono, &QLineEdit::textChanged, this,
        [this](const QString &texto) { cmdMarcar->setEnabled(m_marcador.CambiaNumero(texto)); });
    // A tariff picked counts at once, so Enter on the list (which presses
    // "&Marcar" without leaving it) dials with the tariff shown.
    connect(cboTarifa, &QComboBox::activated, this,
        [this] { m_marcador.CambiaTarifa(cboTarifa->currentText()); });
    connect(cmdMarcar, &QPushButton::clicked, this, &frmMarcadorTelefono::Marcar);

    auto *capa = new QGridLayout(this);
    capa->setSizeConstraint(QLayout::SetFixedSize);
    capa->addWidget(lblNumeroTelefono, 0, 0, 1, 2);
    capa->addWidget(txtNumeroTelefono, 1, 0, 1, 2);
    capa->addWidget(cmdMarcar, 1, 2);
    capa->addWidget(lblTarifa, 2, 0, 1, 2);
    capa->addWidget(cboTarifa, 3, 0, 1, 2);
    capa->addLayout(teclado, 4, 0, Qt::AlignLeft | Qt::AlignTop);
    capa->addWidget(fraMarcarPor, 4, 1, 1, 2, Qt::AlignTop);
    if (m_entorno.MuestraPresupuesto) {
        fraPresupuesto = new PanelPresupuesto(m_entorno.clock, this);
        capa->addWidget(fraPresupuesto, 5, 0, 1, 3);
    }
    capa->setColumnStretch(1, 1);
    capa->setRowMinimumHeight(4, 0);
    capa->setVerticalSpacing(6);
    capa->setHorizontalSpacing(12);

    // Each widget is chained to the one before it: from the number box, 2 tabs reach "&Marcar" and
    // 14 reach "#".
    QWidget *anterior = txtNumeroTelefono;
    for (QWidget *w : std::initializer_list<QWidget *> { cboTarifa, cmdMarcar }) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    for (int i : orden) {
        setTabOrder(anterior, cmdNumero[i]);
        anterior = cmdNumero[i];
    }
    setTabOrder(anterior, optMarcarPor[0]);
    setTabOrder(optMarcarPor[0], optMarcarPor[1]);
}

void frmMarcadorTelefono::Carga()
{
    const Conexion &actual = m_entorno.conexiones.ConexionActual;
    cboTarifa->addItems(m_entorno.tarifas.ListaTarifas());
    // Sorted before the tariff is looked up, as the index found is a position in the sorted list.
    cboTarifa->model()->sort(0);
    cboTarifa->setCurrentIndex(0);
    txtNumeroTelefono->setText(m_marcador.NumeroInicial());
    // Only a tariff of exactly that name, letter case included.
    cboTarifa->setCurrentIndex(BuscaEnLista(cboTarifa, actual.Tarifa));
    optMarcarPor[m_entorno.config.MarcarPor == 1 ? 1 : 0]->setChecked(true);
    txtNumeroTelefono->setFocus();
    // The quote reads the tariff from the store: it follows as soon as the
    // window is up, so that the dialer opens as fast as it did without it;
    // from then on it follows the tariff chosen.
    if (fraPresupuesto) {
        QMetaObject::invokeMethod(this, &frmMarcadorTelefono::Cotiza, Qt::QueuedConnection);
        // Connected after the list is filled and set, so that loading does not ask for a quote at
        // each change.
        connect(cboTarifa, &QComboBox::currentTextChanged, this, &frmMarcadorTelefono::Cotiza);
    }
}

void frmMarcadorTelefono::Cotiza()
{
    if (!fraPresupuesto)
        return;
    const Configuracion &c = m_entorno.config;
    fraPresupuesto->Muestra(m_entorno.tarifas.TarifaParaCalculo(cboTarifa->currentText()),
        CreditoNegociacion(c.Modo, TipoVoz, c.TiempoNegociacion));
}

// Passes on the tariff shown when the list loses the focus, even if no entry was picked. The list
// still gets the event.
bool frmMarcadorTelefono::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == cboTarifa && evento->type() == QEvent::FocusOut)
        m_marcador.CambiaTarifa(cboTarifa->currentText());
    return QDialog::eventFilter(objeto, evento);
}

// Types through the number box's own key handling, so textChanged follows as from the keyboard.
// With "912 345" and the caret at the end, index 11 gives "912 345#". sendEvent() returns once the
// event is handled, so the events can live on the stack.
void frmMarcadorTelefono::Tecla(int indice)
{
    txtNumeroTelefono->setFocus();
    const QString texto = TextoTecla(indice);
    QKeyEvent pulsa(QEvent::KeyPress, CodigoTecla(indice), Qt::NoModifier, texto);
    QApplication::sendEvent(txtNumeroTelefono, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, CodigoTecla(indice), Qt::NoModifier, texto);
    QApplication::sendEvent(txtNumeroTelefono, &suelta);
}

void frmMarcadorTelefono::Marcar()
{
    // The wait lets window events run: a second press must not dial again.
    if (m_marcando || !cmdMarcar->isEnabled())
        return;
    m_marcando = true;
    m_cerrado = false;
    Marcador::Ventana ventana;
    // m_cerrado is read after the wait: done() may have set it while events ran, and false then
    // keeps the number from being dialed.
    ventana.Espera = [this](int ms) {
        EsperaMs(m_entorno.clock, ms);
        return !m_cerrado;
    };
    // Qt stacks override cursors, so each true must be matched by one false, as Marca() does.
    ventana.CursorEspera = [](bool espera) {
        if (espera)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    ventana.Conversacion = [this] { Conversacion(); };
    const Marcador::Resultado r = m_marcador.Marca(txtNumeroTelefono->text(), ventana);
    m_marcando = false;
    // Only a refused number keeps the dialer open for correction; a port failure closes it, as a
    // dialed call does.
    if (r == Marcador::Resultado::NumeroNoValido) {
        txtNumeroTelefono->setFocus();
        return;
    }
    accept();
}

// Runs inside Marca(), which lets the line go once this returns. Any result but Hablar leaves
// without storing or metering.
void frmMarcadorTelefono::Conversacion()
{
    frmEstadoLlamada estado(this);
    estado.adjustSize();
    CentraVentana(&estado);
    if (estado.exec() != frmEstadoLlamada::Hablar)
        return;
    if (m_entorno.RefrescaElemento)
        m_entorno.RefrescaElemento();
    m_marcador.Habla(m_entorno.medidor);
}

// accept(), reject() and the window's close button all end here. m_marcando is also set while the
// talk window is up, but by then Marca() has read the wait's answer, so m_cerrado no longer
// matters.
void frmMarcadorTelefono::done(int resultado)
{
    // Closed while the modem waits to dial: the number is not dialed.
    if (m_marcando)
        m_cerrado = true;
    QDialog::done(resultado);
}

bool AbreMarcador(EntornoMarcador &entorno)
{
    QWidget *principal = entorno.Principal;
    const bool encima = principal && principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (encima)
        SiempreEncima(principal, false);
    {
        // The block destroys the dialog and abierto before the main window goes back on top.
        frmMarcadorTelefono marcador(entorno, principal);
        marcador.adjustSize();
        CentraVentana(&marcador);
        const DialogoModal abierto(entorno.prompter);
        marcador.exec();
    }
    if (encima)
        SiempreEncima(principal, true);
    // Asked after the dialog is gone, as Habla() may have started the meter from within exec().
    if (entorno.medidor && entorno.medidor->RelojEnMarcha())
        entorno.medidor->AlConectar();
    return true;
}
