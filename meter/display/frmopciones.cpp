/*
 * Runs the modal settings window, whose two pages edit the settings live. A control's handler
 * hands a small change to Cambia, which applies it to a copy of the settings in force and passes
 * the copy to AplicaConfiguracion, so Aceptar has nothing left to save. Carga fills the controls
 * with m_cargando set, which keeps those handlers from writing, and then takes the snapshot that
 * reject applies again. Figures, ticks and sound files are applied as they change, the editor and
 * folder boxes when they lose the focus. While a handler marks m_ocupado, Aceptar is ignored.
 */
#include "display/frmopciones.h"

#include "base/formato.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "display/opciones.h"
#include "display/programasconexion.h"
#include "platform/carrierprobe.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "platform/serialmodemport.h"
#include "platform/soundplayer.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/frmtramo.h"
#include "ui/selectores.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// Marks the dialog busy while a handler runs; "Aceptar" waits for it.
struct Ocupado {
    // Saves the former mark rather than assuming false, because handlers nest: in CambiaNumero,
    // putting back a text runs CambiaNumero again, and the inner one must leave the mark set for
    // the outer one.
    explicit Ocupado(bool &b)
        : marca(b)
        , antes(b)
    {
        marca = true;
    }
    ~Ocupado() { marca = antes; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;
    bool &marca;
    bool antes;
};

template <typename T>
T *Nombrado(T *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

} // namespace

// --- Opening ---------------------------------------------------------------------

bool AbreOpciones(QWidget *sobre, EntornoOpciones &entorno)
{
    // With ClaveRaiz at 0 no window opens and nothing is applied; the false result tells the
    // caller so.
    if (entorno.config.ClaveRaiz == 0)
        return false;
    DialogoModal abierto(entorno.prompter);
    {
        // The block ends the dialog first and then fuera, both before the settings are applied
        // below; abierto lasts until the function returns.
        const FueraDeEncima fuera(entorno.Principal);
        frmOpciones dialogo(entorno, sobre);
        CentraVentana(&dialogo, sobre);
        // The result is not needed: the changes are applied already, and reject applies the
        // earlier values itself.
        dialogo.exec();
    }
    // The clock takes the colours now in force (the band's or the settings' own).
    if (entorno.AplicaConfiguracion)
        entorno.AplicaConfiguracion(entorno.config);
    return true;
}

// --- The window ------------------------------------------------------------------

frmOpciones::frmOpciones(EntornoOpciones &entorno, QWidget *parent)
    : QDialog(parent, Qt::Dialog)
    , m_e(entorno)
{
    setObjectName(QStringLiteral("frmOpciones"));
    setProperty(PropiedadContextoAyuda, int(AyudaOpciones));
    setWindowTitle(QStringLiteral("Opciones"));

    tabOpciones = Nombrado(new QTabWidget(this), "tabOpciones");
    tabOpciones->setAccessibleName(QStringLiteral("Páginas de opciones"));
    for (int i = 0; i < 2; ++i) {
        picFondo[i] = new QWidget;
        picFondo[i]->setObjectName(QStringLiteral("picFondo(%1)").arg(i + 1));
    }
    CreaPaginaGeneral(picFondo[0]);
    CreaPaginaPantalla(picFondo[1]);
    // Each page scrolls where the screen is too small to show it whole.
    tabOpciones->addTab(Desplazable(picFondo[0]), QStringLiteral("General"));
    tabOpciones->addTab(Desplazable(picFondo[1]), QStringLiteral("Pantalla"));

    cmdAceptar = Nombrado(new QPushButton(TextoRecurso(230), this), "cmdAceptar");
    cmdCancelar = Nombrado(new QPushButton(TextoRecurso(231), this), "cmdCancelar");
    cmdAyuda = Nombrado(new QPushButton(TextoRecurso(232), this), "cmdAyuda");
    cmdAyuda->setEnabled(bool(m_e.Ayuda));
    // Push buttons in a dialog are automatic defaults otherwise, and Enter in a text box would
    // press one of them.
    for (QPushButton *b : {cmdAceptar, cmdCancelar, cmdAyuda})
        b->setAutoDefault(false);
    QHBoxLayout *botones = FilaBotones({cmdAceptar, cmdCancelar, cmdAyuda});
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(tabOpciones);
    capa->addLayout(botones);

    // The dialog must not close inside a handler that is still using its controls; such a click is
    // dropped, not kept for later.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (!m_ocupado)
            accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &frmOpciones::reject);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] {
        if (m_e.Ayuda)
            m_e.Ayuda(23000);
    });
    // Connected after the tabs are in: adding the first one emits currentChanged, and CambiaPagina
    // would run before Carga.
    connect(tabOpciones, &QTabWidget::currentChanged, this, &frmOpciones::CambiaPagina);

    // Carga goes first, as controls and snapshot have to be ready before the user can change
    // anything. Page 0 is already current and sends no signal, so CambiaPagina is called directly.
    Carga();
    CambiaPagina(0);
    // Its whole size where the screen has room (Qt alone would stop at two
    // thirds of the screen), less where it has not.
    resize(sizeHint());
    CabeEnPantalla(this);
}

// Makes a figure box and its spin bar and hands the bar back through barra. Control runs one way:
// the bar's numeroCambiado sets the text, the text's textChanged calls CambiaNumero, and that
// reads the bar again and runs alCambiar. Both widgets are born without a parent, so the caller
// has to put them in a layout of the page, which gives them an owner.
QLineEdit *frmOpciones::CajaNumero(const char *nombre, BarraGiro *&barra, int minimo, int maximo,
    const std::function<void(Configuracion &, int)> &alCambiar)
{
    auto *caja = Nombrado(new QLineEdit, nombre);
    // No digits can be typed; the event filter installed below passes key presses to the bar.
    caja->setReadOnly(true);
    caja->setAlignment(Qt::AlignRight);
    caja->setFixedWidth(caja->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    caja->installEventFilter(this);
    SeleccionaTodoAlEntrar(caja);
    barra = new BarraGiro;
    barra->setObjectName(QString::fromLatin1(nombre).replace(0, 3, QStringLiteral("vs")));
    barra->Rango(minimo, maximo);
    barra->setFixedHeight(caja->sizeHint().height());
    BarraGiro *b = barra;
    connect(barra, &BarraGiro::numeroCambiado, caja, [caja](int n) { caja->setText(QString::number(n)); });
    connect(caja, &QLineEdit::textChanged, this, [this, caja, b, alCambiar] { CambiaNumero(caja, b, alCambiar); });
    return caja;
}

// The text only triggers the change and is checked; the value stored is the bar's. For example,
// with vsMinutos moved from 1 to 2, the text becomes "2", valor is 2 and AvisoMs becomes 120000.
// An empty text changes nothing.
void frmOpciones::CambiaNumero(QLineEdit *caja, BarraGiro *barra, const std::function<void(Configuracion &, int)> &alCambiar)
{
    if (m_cargando || caja->text().isEmpty())
        return;
    const Ocupado ocupado(m_ocupado);
    bool ok = false;
    caja->text().trimmed().toInt(&ok);
    if (!ok) {
        // The spin bar still holds the setting's value: the box shows it again.
        caja->setText(QString::number(barra->Numero()));
        Prompter::Mensaje m;
        m.texto = TextoRecurso(5007);
        m.icono = Prompter::IconoExclamacion;
        m_e.prompter.Pregunta(m);
        barra->setFocus();
        return;
    }
    const int valor = barra->Numero();
    Cambia([&](Configuracion &c) { alCambiar(c, valor); });
}

void frmOpciones::CreaPaginaGeneral(QWidget *pagina)
{
    // The serial port.
    auto *grpPuerto = Nombrado(new QGroupBox(QStringLiteral("Puerto de Comunicaciones"), pagina), "grpPuerto");
    auto *grupoPuerto = new QVBoxLayout(grpPuerto);
    auto *puertos = new QHBoxLayout;
    grupoPuerto->addLayout(puertos);
    lblDispositivo = Nombrado(new QLabel(grpPuerto), "lblDispositivo");
    lblDispositivo->setWordWrap(true);
    lblDispositivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grupoPuerto->addWidget(lblDispositivo);
    for (int i = 0; i < 4; ++i) {
        optPuerto[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), grpPuerto);
        optPuerto[i]->setObjectName(QStringLiteral("optPuerto(%1)").arg(i + 1));
        optPuerto[i]->setToolTip(LinuxCarrierProbe::DispositivoPuerto(i + 1));
        puertos->addWidget(optPuerto[i]);
        // clicked fires for the user's choice and not for setChecked, nor for the button that
        // loses its mark, so one choice is one write.
        connect(optPuerto[i], &QRadioButton::clicked, this, [this, i] {
            Cambia([i](Configuracion &c) { c.PuertoCOM = quint8(i + 1); });
            MuestraDispositivo(i + 1);
        });
    }

    // The call times.
    txtTiempoNegociacion = CajaNumero("txtTiempoNegociacion", vsTiempoNegociacion, 0, 90,
        [](Configuracion &c, int n) { c.TiempoNegociacion = qint16(n); });
    txtTiempoDescartar = CajaNumero("txtTiempoDescartar", vsTiempoDescartar, 0, 90,
        [](Configuracion &c, int n) { c.TiempoDescartar = qint16(n); });
    auto *tiempos = new QGridLayout;
    const auto filaNumero = [&](int fila, const QString &antes, QLineEdit *caja, BarraGiro *barra, const QString &despues) {
        auto *l = new QLabel(antes, pagina);
        l->setBuddy(caja);
        tiempos->addWidget(l, fila, 0);
        auto *h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(caja);
        h->addWidget(barra);
        tiempos->addLayout(h, fila, 1);
        tiempos->addWidget(new QLabel(despues, pagina), fila, 2);
    };
    filaNumero(0, QStringLiteral("Tiempo de Negociación:"), txtTiempoNegociacion, vsTiempoNegociacion,
        QStringLiteral("segundos."));
    filaNumero(1, QStringLiteral("No acumular llamadas de menos de "), txtTiempoDescartar, vsTiempoDescartar,
        QStringLiteral("segundos."));
    tiempos->setColumnStretch(3, 1);

    // The sounds: a check box, the file, its picker and a button to hear it.
    auto *grpSonidos = Nombrado(new QGroupBox(QStringLiteral("Avisos sonoros"), pagina), "grpSonidos");
    auto *sonidos = new QGridLayout(grpSonidos);
    const QIcon escuchar = style()->standardIcon(QStyle::SP_MediaPlay);
    // Creates the four controls of one sound and returns them through the reference parameters. It
    // places only the check box; the rest is placed below, because the third sound needs two rows:
    // the minutes in row 2 and the file in row 3.
    const auto filaSonido = [&](int fila, QCheckBox *&chk, const char *nChk, const QString &texto, QLineEdit *&txt,
                                const char *nTxt, QPushButton *&cmd, const char *nCmd, QPushButton *&oir,
                                const char *nOir) {
        chk = Nombrado(new QCheckBox(texto, grpSonidos), nChk);
        txt = Nombrado(new QLineEdit(grpSonidos), nTxt);
        txt->setMinimumWidth(220);
        SeleccionaTodoAlEntrar(txt);
        cmd = Nombrado(new QPushButton(QStringLiteral("..."), grpSonidos), nCmd);
        cmd->setFixedWidth(cmd->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        cmd->setAutoDefault(false);
        oir = Nombrado(new QPushButton(escuchar, QString(), grpSonidos), nOir);
        oir->setToolTip(QStringLiteral("Escuchar"));
        oir->setAutoDefault(false);
        QLineEdit *caja = txt;
        connect(cmd, &QPushButton::clicked, this, [this, caja] { EligeArchivo(caja, FiltroSonido, false); });
        connect(oir, &QPushButton::clicked, this, [this, caja] { m_e.sonido.Reproduce(caja->text()); });
        sonidos->addWidget(chk, fila, 0);
    };
    filaSonido(0, chkSonidoInicio, "chkSonidoInicio", QStringLiteral("Al Conectar"), txtSonidoInicio,
        "txtSonidoInicio", cmdSonidoInicio, "cmdSonidoInicio", cmdEscucharInicio, "cmdEscucharInicio");
    filaSonido(1, chkSonidoFin, "chkSonidoFin", QStringLiteral("Al Desconectar"), txtSonidoFin, "txtSonidoFin",
        cmdSonidoFin, "cmdSonidoFin", cmdEscucharFin, "cmdEscucharFin");
    filaSonido(2, chkAviso, "chkAviso", QStringLiteral("Después de"), txtSonidoAviso, "txtSonidoAviso",
        cmdSonidoAviso, "cmdSonidoAviso", cmdEscucharAviso, "cmdEscucharAviso");
    // Shown in minutes and stored in milliseconds: 5 gives 300000. The highest figure, 1000, gives
    // 60000000, which fits in 32 bits.
    txtMinutos = CajaNumero("txtMinutos", vsMinutos, 1, 1000,
        [](Configuracion &c, int n) { c.AvisoMs = qint32(n) * 60000; });
    sonidos->addWidget(txtSonidoInicio, 0, 1, 1, 3);
    sonidos->addWidget(cmdSonidoInicio, 0, 4);
    sonidos->addWidget(cmdEscucharInicio, 0, 5);
    sonidos->addWidget(txtSonidoFin, 1, 1, 1, 3);
    sonidos->addWidget(cmdSonidoFin, 1, 4);
    sonidos->addWidget(cmdEscucharFin, 1, 5);
    auto *minutos = new QHBoxLayout;
    minutos->setSpacing(0);
    minutos->addWidget(txtMinutos);
    minutos->addWidget(vsMinutos);
    minutos->addSpacing(6);
    auto *lMinutos = new QLabel(QStringLiteral("minutos de conexión"), grpSonidos);
    minutos->addWidget(lMinutos);
    minutos->addStretch();
    sonidos->addLayout(minutos, 2, 1, 1, 3);
    sonidos->addWidget(txtSonidoAviso, 3, 1, 1, 3);
    sonidos->addWidget(cmdSonidoAviso, 3, 4);
    sonidos->addWidget(cmdEscucharAviso, 3, 5);
    sonidos->setColumnStretch(3, 1);

    // Start and end sounds keep the tick and the file in one string setting, so both controls
    // share escribe, which builds the whole value from the two with ValorSonido; Carga takes it
    // apart with PartesSonido. valor selects the setting to write.
    const auto sonido = [this](QCheckBox *chk, QLineEdit *txt, QPushButton *cmd, QPushButton *oir, QString Configuracion::*valor) {
        const auto escribe = [this, chk, txt, valor] {
            Cambia([&](Configuracion &c) { c.*valor = ValorSonido(chk->isChecked(), txt->text()); });
        };
        connect(chk, &QCheckBox::clicked, this, [=](bool marcado) {
            for (QWidget *w : std::initializer_list<QWidget *>{txt, cmd, oir})
                w->setEnabled(marcado);
            escribe();
        });
        // Also fires when EligeArchivo sets the text, so a picked sound file needs no saving of
        // its own.
        connect(txt, &QLineEdit::textChanged, this, escribe);
    };
    sonido(chkSonidoInicio, txtSonidoInicio, cmdSonidoInicio, cmdEscucharInicio, &Configuracion::SonidoInicio);
    sonido(chkSonidoFin, txtSonidoFin, cmdSonidoFin, cmdEscucharFin, &Configuracion::SonidoFin);
    // This warning keeps tick, time and file in separate settings, so clearing the tick writes
    // AvisoActivo alone and leaves the file and minutes as they were.
    connect(chkAviso, &QCheckBox::clicked, this, [this](bool marcado) {
        for (QWidget *w : std::initializer_list<QWidget *>{txtMinutos, vsMinutos, txtSonidoAviso, cmdSonidoAviso,
                 cmdEscucharAviso})
            w->setEnabled(marcado);
        Cambia([marcado](Configuracion &c) { c.AvisoActivo = marcado; });
    });
    connect(txtSonidoAviso, &QLineEdit::textChanged, this, [this](const QString &t) {
        Cambia([&t](Configuracion &c) { c.AvisoSonido = t; });
    });

    // The editor and the two folders: taken when their box is left.
    auto *rutas = new QGridLayout;
    // Builds one path row. No handler here follows the text itself: the path is applied by
    // SaleCarpeta, called from eventFilter when the box loses the focus or from EligeArchivo after
    // a pick.
    const auto filaRuta = [&](int fila, const QString &texto, QLineEdit *&txt, const char *nTxt, QPushButton *&cmd,
                              const char *nCmd, int filtro, bool carpeta) {
        txt = Nombrado(new QLineEdit(pagina), nTxt);
        SeleccionaTodoAlEntrar(txt);
        txt->installEventFilter(this);
        cmd = Nombrado(new QPushButton(QStringLiteral("..."), pagina), nCmd);
        cmd->setFixedWidth(cmd->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        cmd->setAutoDefault(false);
        QLineEdit *caja = txt;
        connect(cmd, &QPushButton::clicked, this, [=, this] { EligeArchivo(caja, filtro, carpeta); });
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(txt);
        rutas->addWidget(l, fila, 0);
        rutas->addWidget(txt, fila, 1);
        rutas->addWidget(cmd, fila, 2);
    };
    filaRuta(0, QStringLiteral("Editor:"), txtEditor, "txtEditor", cmdEditor, "cmdEditor", FiltroPrograma, false);
    filaRuta(1, QStringLiteral("Ayuda:"), txtHelpDir, "txtHelpDir", cmdHelpDir, "cmdHelpDir", 0, true);
    filaRuta(2, QStringLiteral("Logs"), txtLogsDir, "txtLogsDir", cmdLogsDir, "cmdLogsDir", 0, true);
    chkActLogsCadaPaso = Nombrado(new QCheckBox(QStringLiteral("Actualizar Logs cada paso"), pagina), "chkActLogsCadaPaso");
    connect(chkActLogsCadaPaso, &QCheckBox::clicked, this, [this](bool b) {
        Cambia([b](Configuracion &c) { c.ActLogsCadaPaso = b; });
    });

    // The page is shorter than "Pantalla", which sets the dialog's height:
    // the room left is shared between the sections, not left in one block
    // at the bottom.
    auto *capa = new QVBoxLayout(pagina);
    capa->addWidget(grpPuerto);
    capa->addStretch(1);
    capa->addLayout(tiempos);
    capa->addStretch(1);
    capa->addWidget(grpSonidos);
    capa->addStretch(1);
    capa->addLayout(rutas);
    capa->addWidget(chkActLogsCadaPaso);
    capa->addStretch(1);

    // The order is chained pair by pair, each call starting from the widget the one before ended
    // on. It stands after the layouts because setTabOrder needs both widgets in the same window,
    // and the boxes from CajaNumero have a parent only once their layout is on the page.
    QWidget::setTabOrder(txtTiempoNegociacion, txtTiempoDescartar);
    QWidget::setTabOrder(txtTiempoDescartar, chkSonidoInicio);
    QWidget::setTabOrder(chkSonidoInicio, txtSonidoInicio);
    QWidget::setTabOrder(txtSonidoInicio, cmdSonidoInicio);
    QWidget::setTabOrder(cmdSonidoInicio, cmdEscucharInicio);
    QWidget::setTabOrder(cmdEscucharInicio, chkSonidoFin);
    QWidget::setTabOrder(chkSonidoFin, txtSonidoFin);
    QWidget::setTabOrder(txtSonidoFin, cmdSonidoFin);
    QWidget::setTabOrder(cmdSonidoFin, cmdEscucharFin);
    QWidget::setTabOrder(cmdEscucharFin, chkAviso);
    QWidget::setTabOrder(chkAviso, txtMinutos);
    QWidget::setTabOrder(txtMinutos, txtSonidoAviso);
    QWidget::setTabOrder(txtSonidoAviso, cmdSonidoAviso);
    QWidget::setTabOrder(cmdSonidoAviso, cmdEscucharAviso);
    QWidget::setTabOrder(cmdEscucharAviso, txtEditor);
    QWidget::setTabOrder(txtEditor, cmdEditor);
    QWidget::setTabOrder(cmdEditor, txtHelpDir);
    QWidget::setTabOrder(txtHelpDir, cmdHelpDir);
    QWidget::setTabOrder(cmdHelpDir, txtLogsDir);
    QWidget::setTabOrder(txtLogsDir, cmdLogsDir);
    QWidget::setTabOrder(cmdLogsDir, chkActLogsCadaPaso);
}

void frmOpciones::CreaPaginaPantalla(QWidget *pagina)
{
    // Makes a tick box tied to one bool setting, given as a member pointer. clicked does not fire
    // on setChecked, so loading does not write. The box starts as a child of the page and moves to
    // its group box when the group's layout takes it.
    const auto casilla = [this, pagina](const QString &texto, const char *nombre, bool Configuracion::*valor) {
        auto *chk = Nombrado(new QCheckBox(texto, pagina), nombre);
        connect(chk, &QCheckBox::clicked, this, [this, valor](bool b) { Cambia([&](Configuracion &c) { c.*valor = b; }); });
        return chk;
    };

    // The window's state.
    auto *grpVentana = Nombrado(new QGroupBox(QStringLiteral("Estado de la ventana"), pagina), "grpVentana");
    cboWinEstadoInicial = Nombrado(new QComboBox(grpVentana), "cboWinEstadoInicial");
    cboWinEstadoInicial->addItems({TextoRecurso(1440), TextoRecurso(1441), TextoRecurso(1442)});
    // Connected once the items are in: adding the first one moves the index from -1 to 0 and would
    // reach this handler. Unlike clicked, this signal also fires when Carga changes the index, and
    // m_cargando is what stops the write then.
    connect(cboWinEstadoInicial, &QComboBox::currentIndexChanged, this, [this](int i) {
        Cambia([i](Configuracion &c) { c.WinEstadoInicial = EstadoInicialDeIndice(i); });
    });
    chkBarraFlotanteAlMinimizar = casilla(QStringLiteral("Minimizar como Barra Flotante"), "chkBarraFlotanteAlMinimizar",
        &Configuracion::BarraFlotanteAlMinimizar);
    chkMostraTip = casilla(QStringLiteral("Mostrar Consejo al Iniciar"), "chkMostraTip", &Configuracion::MostraTip);
    auto *ventana = new QGridLayout(grpVentana);
    auto *lInicio = new QLabel(QStringLiteral("Iniciar como:"), grpVentana);
    lInicio->setBuddy(cboWinEstadoInicial);
    ventana->addWidget(lInicio, 0, 0);
    ventana->addWidget(cboWinEstadoInicial, 0, 1);
    ventana->addWidget(chkBarraFlotanteAlMinimizar, 1, 0, 1, 2);
    ventana->addWidget(chkMostraTip, 2, 0, 1, 2);

    // The clock's colours, chosen from the sample's menu.
    auto *grpColores = Nombrado(new QGroupBox(QStringLiteral("Colores del Reloj"), pagina), "grpColores");
    lblReloj = Nombrado(new MuestraReloj(grpColores), "lblReloj");
    lblReloj->setMinimumWidth(120);
    lblReloj->setToolTip(QStringLiteral("Botón derecho: colores"));
    chkColoresRelojSegunTarifa = casilla(
        QStringLiteral("Colores según Tarifa"), "chkColoresRelojSegunTarifa", &Configuracion::ColoresRelojSegunTarifa);
    // toggled rather than clicked: the sample follows the tick however it is set.
    connect(chkColoresRelojSegunTarifa, &QCheckBox::toggled, lblReloj, [this](bool b) { lblReloj->setEnabled(!b); });
    auto *colores = new QVBoxLayout(grpColores);
    colores->addWidget(lblReloj);
    colores->addWidget(chkColoresRelojSegunTarifa);
    mnuColor = Nombrado(new QMenu(this), "mnuColor");
    mnuColorDigitos = Nombrado(mnuColor->addAction(QStringLiteral("Color de los &Dígitos")), "mnuColorDigitos");
    mnuColorFondo = Nombrado(mnuColor->addAction(QStringLiteral("Color de &Fondo")), "mnuColorFondo");
    mnuColor->setDefaultAction(mnuColorDigitos);
    connect(mnuColorDigitos, &QAction::triggered, this, &frmOpciones::ColorDigitos);
    connect(mnuColorFondo, &QAction::triggered, this, &frmOpciones::ColorFondo);
    connect(lblReloj, &MuestraReloj::dobleClick, this, &frmOpciones::ColorDigitos);
    connect(lblReloj, &MuestraReloj::menuPedido, this, [this](const QPoint &donde) {
        if (!(QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            mnuColor->popup(donde);
    });

    // What the window does when a call starts, and the programs started then.
    auto *grpConexion = Nombrado(new QGroupBox(QStringLiteral("Inicio de Conexión"), pagina), "grpConexion");
    cboAlConectar = Nombrado(new QComboBox(grpConexion), "cboAlConectar");
    // The order of these entries is tied to AlConectarDeIndice and IndiceDeAlConectar, which
    // translate between index and setting; moving an entry means changing both.
    cboAlConectar->addItems({TextoRecurso(1443), TextoRecurso(1440), TextoRecurso(1441)});
    connect(cboAlConectar, &QComboBox::currentIndexChanged, this, [this](int i) {
        Cambia([i](Configuracion &c) { c.AlConectar = AlConectarDeIndice(i); });
    });
    chkOcultaConectado = casilla(QStringLiteral("Ocultar \"Conectado a...\""), "chkOcultaConectado",
        &Configuracion::OcultaConectado);
    livProgramas = new ProgramasConexion(m_e, grpConexion);
    // 2 is the number m_tabIndex has for this page (index 1 plus 1). With it set, CambiaPagina
    // sees no change of page and does not refill the list, unless the list is empty.
    connect(livProgramas, &ProgramasConexion::editando, this, [this] { m_tabIndex = 2; });
    auto *conexion = new QGridLayout(grpConexion);
    auto *lAlConectar = new QLabel(QStringLiteral("Inicio de conexión como:"), grpConexion);
    lAlConectar->setBuddy(cboAlConectar);
    conexion->addWidget(lAlConectar, 0, 0);
    conexion->addWidget(cboAlConectar, 0, 1);
    conexion->addWidget(chkOcultaConectado, 0, 2, Qt::AlignRight);
    auto *lProgramas = new QLabel(
        QStringLiteral("Programas que se ejecutarán al iniciar un Acceso telefónico a redes:"), grpConexion);
    lProgramas->setBuddy(livProgramas);
    conexion->addWidget(lProgramas, 1, 0, 1, 2);
    conexion->addWidget(livProgramas, 2, 0, 1, 3);
    // The list by keyboard as well: this button, Insert, Delete and the menu key.
    auto *cmdAnadirPrograma = Nombrado(new QPushButton(QStringLiteral("&Añadir…"), grpConexion), "cmdAnadirPrograma");
    cmdAnadirPrograma->setToolTip(QStringLiteral("Un programa más que se ejecutará al conectar (Insert)"));
    cmdAnadirPrograma->setAutoDefault(false);
    connect(cmdAnadirPrograma, &QPushButton::clicked, livProgramas, &ProgramasConexion::Nuevo);
    conexion->addWidget(cmdAnadirPrograma, 1, 2, Qt::AlignRight);
    conexion->setColumnStretch(2, 1);

    // The figures of the minimised caption and the floating bar.
    auto *grpMostrar = Nombrado(new QGroupBox(QStringLiteral("Mostrar al Minimizar"), pagina), "grpMostrar");
    chkMuestraTiempo = casilla(QStringLiteral("Tiempo de la Llamada"), "chkMuestraTiempo", &Configuracion::MuestraTiempo);
    chkMuestraSigPaso = casilla(QStringLiteral("Tiempo Siguiente Paso"), "chkMuestraSigPaso", &Configuracion::MuestraSigPaso);
    chkMuestraPasos = casilla(QStringLiteral("Número de Pasos"), "chkMuestraPasos", &Configuracion::MuestraPasos);
    chkMuestraCoste = casilla(QStringLiteral("Coste de la Llamada"), "chkMuestraCoste", &Configuracion::MuestraCoste);
    chkMuestraTarifa = casilla(QStringLiteral("Tarifa"), "chkMuestraTarifa", &Configuracion::MuestraTarifa);
    chkMuestraConexion = casilla(QStringLiteral("Nombre de la Conexión"), "chkMuestraConexion", &Configuracion::MuestraConexion);
    auto *mostrar = new QGridLayout(grpMostrar);
    const QList<QCheckBox *> figuras{chkMuestraTiempo, chkMuestraSigPaso, chkMuestraPasos, chkMuestraCoste,
        chkMuestraTarifa, chkMuestraConexion};
    // Rows of three: the fifth figure, i = 4, goes to row 1, column 1.
    for (int i = 0; i < figuras.size(); ++i)
        mostrar->addWidget(figuras.at(i), i / 3, i % 3);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(grpVentana, 3);
    arriba->addWidget(grpColores, 2);
    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(arriba);
    capa->addWidget(grpConexion);
    capa->addWidget(grpMostrar);
    capa->addStretch();

    QWidget::setTabOrder(cboWinEstadoInicial, chkBarraFlotanteAlMinimizar);
    QWidget::setTabOrder(chkBarraFlotanteAlMinimizar, chkMostraTip);
    QWidget::setTabOrder(chkMostraTip, chkColoresRelojSegunTarifa);
    QWidget::setTabOrder(chkColoresRelojSegunTarifa, cboAlConectar);
    QWidget::setTabOrder(cboAlConectar, chkOcultaConectado);
    QWidget::setTabOrder(chkOcultaConectado, livProgramas);
    QWidget::setTabOrder(livProgramas, cmdAnadirPrograma);
    QWidget *anterior = cmdAnadirPrograma;
    for (QCheckBox *c : figuras) {
        QWidget::setTabOrder(anterior, c);
        anterior = c;
    }
}

void frmOpciones::MuestraDispositivo(int puerto)
{
    const QString ruta = LinuxCarrierProbe::DispositivoPuerto(puerto);
    QString estado;
    // Only a missing device and a refused one get a remark; a port in use reads like a free one.
    switch (ExaminaDispositivo(ruta)) {
    case ModemPort::Fallo::NoExiste: estado = QStringLiteral(" (no existe)"); break;
    case ModemPort::Fallo::SinPermiso: estado = QStringLiteral(" (sin permiso: su usuario debe estar en el grupo dialout)"); break;
    case ModemPort::Fallo::Ninguno:
    case ModemPort::Fallo::EnUso: break;
    }
    // ruta and estado go in through one call, so a percent sign and digit inside the path would
    // not be taken for a place to fill.
    lblDispositivo->setText(QStringLiteral("COM%1 es el dispositivo %2%3").arg(puerto).arg(ruta, estado));
}

void frmOpciones::Carga()
{
    // Text and combo signals fire here as they do for the user; the mark makes Cambia and
    // CambiaNumero return at once until it is cleared below.
    m_cargando = true;
    const Configuracion &c = m_e.config;
    for (int i = 0; i < 4; ++i)
        optPuerto[i]->setChecked(c.PuertoCOM == i + 1);
    MuestraDispositivo(c.PuertoCOM);
    // The text comes from Numero() and not from the setting, so box and bar agree whatever
    // PonNumero does with a value outside the bar's range. The setting itself is not rewritten.
    vsTiempoNegociacion->PonNumero(c.TiempoNegociacion);
    txtTiempoNegociacion->setText(QString::number(vsTiempoNegociacion->Numero()));
    vsTiempoDescartar->PonNumero(c.TiempoDescartar);
    txtTiempoDescartar->setText(QString::number(vsTiempoDescartar->Numero()));

    const auto sonido = [](const QString &valor, QCheckBox *chk, QLineEdit *txt, QPushButton *cmd, QPushButton *oir) {
        bool activo = false;
        QString fichero;
        PartesSonido(valor, activo, fichero);
        chk->setChecked(activo);
        txt->setText(fichero);
        for (QWidget *w : std::initializer_list<QWidget *>{txt, cmd, oir})
            w->setEnabled(activo);
    };
    sonido(c.SonidoInicio, chkSonidoInicio, txtSonidoInicio, cmdSonidoInicio, cmdEscucharInicio);
    sonido(c.SonidoFin, chkSonidoFin, txtSonidoFin, cmdSonidoFin, cmdEscucharFin);
    chkAviso->setChecked(c.AvisoActivo);
    // Whole minutes: 150000 ms shows as 2. The stored value keeps its half minute until the user
    // changes the figure.
    vsMinutos->PonNumero(c.AvisoMs / 60000);
    txtMinutos->setText(QString::number(vsMinutos->Numero()));
    txtSonidoAviso->setText(c.AvisoSonido);
    for (QWidget *w : std::initializer_list<QWidget *>{txtMinutos, vsMinutos, txtSonidoAviso, cmdSonidoAviso, cmdEscucharAviso})
        w->setEnabled(c.AvisoActivo);

    txtEditor->setText(c.Editor);
    txtHelpDir->setText(c.HelpDir);
    txtLogsDir->setText(c.LogsDir);
    chkActLogsCadaPaso->setChecked(c.ActLogsCadaPaso);

    cboWinEstadoInicial->setCurrentIndex(IndiceDeEstadoInicial(c.WinEstadoInicial));
    chkBarraFlotanteAlMinimizar->setChecked(c.BarraFlotanteAlMinimizar);
    chkMostraTip->setChecked(c.MostraTip);
    chkColoresRelojSegunTarifa->setChecked(c.ColoresRelojSegunTarifa);
    // Needed besides the toggled connection, which stays silent when setChecked does not change
    // the tick.
    lblReloj->setEnabled(!c.ColoresRelojSegunTarifa);
    cboAlConectar->setCurrentIndex(IndiceDeAlConectar(c.AlConectar));
    chkOcultaConectado->setChecked(c.OcultaConectado);
    chkMuestraTiempo->setChecked(c.MuestraTiempo);
    chkMuestraSigPaso->setChecked(c.MuestraSigPaso);
    chkMuestraPasos->setChecked(c.MuestraPasos);
    chkMuestraCoste->setChecked(c.MuestraCoste);
    chkMuestraTarifa->setChecked(c.MuestraTarifa);
    chkMuestraConexion->setChecked(c.MuestraConexion);
    MuestraColores();
    m_cargando = false;

    // Nothing was applied during loading, so this is the state at opening.
    m_instantanea = m_e.config;
}

void frmOpciones::MuestraColores()
{
    lblReloj->Colores(m_e.config.BackColorReloj, m_e.config.ForeColorReloj);
}

// Applies one change to the settings. m_e.config is not written here: AplicaConfiguracion has to
// make the copy the settings in force, since the next change starts from m_e.config and would
// otherwise drop this one. Without that callback the controls move but nothing is stored. cambio
// sets just its own fields, so the rest carry over as they are now.
void frmOpciones::Cambia(const std::function<void(Configuracion &)> &cambio)
{
    if (m_cargando)
        return;
    if (!m_e.AplicaConfiguracion)
        return;
    Configuracion c = m_e.config;
    cambio(c);
    m_e.AplicaConfiguracion(c);
}

// Takes the index from 0 and keeps it from 1. The program list is filled on arriving at the second
// page, not in Carga; a repeated call for the page already shown keeps the list, as long as it has
// entries.
void frmOpciones::CambiaPagina(int indice)
{
    const bool otra = m_tabIndex != indice + 1;
    m_tabIndex = indice + 1;
    if (indice == 0) {
        txtTiempoNegociacion->setFocus();
        return;
    }
    if (otra || livProgramas->topLevelItemCount() == 0)
        livProgramas->Llena();
    cboWinEstadoInicial->setFocus();
}

// Serves Cancelar, and also Escape and the window's close button, which QDialog sends here. It
// starts from the settings in force, so a field RestauraOpciones does not put back keeps its
// present value. m_ocupado does not hold it up.
void frmOpciones::reject()
{
    Configuracion c = m_e.config;
    RestauraOpciones(c, m_instantanea);
    if (m_e.AplicaConfiguracion)
        m_e.AplicaConfiguracion(c);
    QDialog::reject();
}

// --- Files, folders, colours ------------------------------------------------------------

void frmOpciones::EligeArchivo(QLineEdit *caja, int filtro, bool carpeta)
{
    // Moving the focus first makes another path box that was being edited apply its text before
    // the picker opens.
    caja->setFocus();
    // A callback in the environment takes the place of the standard picker. An empty answer means
    // no choice, and box and settings stay as they are.
    const QString elegido = m_e.EligeArchivo ? m_e.EligeArchivo(this, caja->text(), filtro)
                                             : SelectorArchivo(this, caja->text(), filtro, m_e.prompter);
    if (elegido.isEmpty())
        return;
    caja->setText(carpeta ? CarpetaDeRuta(elegido, QDir::currentPath()) : elegido);
    // setText causes no FocusOut, so the path boxes are applied here. Sound boxes are left out
    // because textChanged has already applied them.
    if (caja == txtEditor || carpeta)
        SaleCarpeta(caja);
}

// Applies a path box once editing ends; the editor box comes through here too. The editor is
// stored as typed, empty included. An emptied folder box is not stored, so the last folder stays
// in force. Clicking Aceptar moves the focus to the button on the press, so a path just typed is
// applied before the click closes the dialog.
void frmOpciones::SaleCarpeta(QLineEdit *caja)
{
    const Ocupado ocupado(m_ocupado);
    const QString texto = caja->text();
    if (caja == txtEditor) {
        Cambia([&](Configuracion &c) { c.Editor = texto; });
        return;
    }
    if (texto.trimmed().isEmpty())
        return;
    const QString carpeta = CarpetaDeRuta(texto, QDir::currentPath());
    // Shows the folder that is really stored; setText is skipped when nothing differs, which keeps
    // cursor and selection.
    if (carpeta != texto)
        caja->setText(carpeta);
    if (caja == txtHelpDir)
        Cambia([&](Configuracion &c) { c.HelpDir = carpeta; });
    else
        Cambia([&](Configuracion &c) { c.LogsDir = carpeta; });
}

void frmOpciones::ColorDigitos()
{
    EligeColorReloj(false);
}

void frmOpciones::ColorFondo()
{
    EligeColorReloj(true);
}

void frmOpciones::EligeColorReloj(bool fondo)
{
    // A disabled sample means the colours follow the tariff, so no picker opens.
    if (!lblReloj->isEnabled())
        return;
    QString custom = m_e.config.CustomColors;
    const quint32 actual = fondo ? lblReloj->ColorFondo() : lblReloj->ColorDigitos();
    const quint32 color = m_e.EligeColor ? m_e.EligeColor(this, actual, custom)
                                         : SelectorColor(this, actual, custom, m_e.prompter);
    // Colour and custom colours go in one change, so AplicaConfiguracion runs once. The
    // conditional in brackets names the field itself, so the assignment goes to the background or
    // to the digits.
    Cambia([&](Configuracion &c) {
        (fondo ? c.BackColorReloj : c.ForeColorReloj) = color;
        c.CustomColors = custom;
    });
    // Last, because it reads m_e.config: the sample shows the colours as applied, not as picked.
    MuestraColores();
}

bool frmOpciones::eventFilter(QObject *o, QEvent *e)
{
    const auto numero = [&](QObject *caja) -> BarraGiro * {
        if (caja == txtTiempoNegociacion)
            return vsTiempoNegociacion;
        if (caja == txtTiempoDescartar)
            return vsTiempoDescartar;
        if (caja == txtMinutos)
            return vsMinutos;
        return nullptr;
    };
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Flecha's answer decides whether the key is used up; on false the box gets it, so keys
        // the bar does not take still work.
        if (BarraGiro *b = numero(o))
            return b->Flecha(tecla);
    } else if (e->type() == QEvent::FocusOut && (o == txtEditor || o == txtHelpDir || o == txtLogsDir)) {
        // The event is seen before the box handles it and is passed on, so the box still does its
        // own work on losing the focus.
        SaleCarpeta(static_cast<QLineEdit *>(o));
    }
    return QDialog::eventFilter(o, e);
}
