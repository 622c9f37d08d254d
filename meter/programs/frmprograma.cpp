/*
 * Shows the dialog that edits one stored program and finds the icon drawn in it. EditaPrograma
 * runs the dialog modally; the constructor loads the program into m_programa, fills the boxes and
 * connects them afterwards, so loading triggers none of the slots. From then on the boxes write
 * their changes into m_programa, and Aceptar hands it to GuardaPrograma together with m_anterior,
 * the name it was loaded under. An event filter on the child widgets turns Enter into Aceptar and
 * redraws the icon when the path box loses focus.
 */
#include "programs/frmprograma.h"

#include "base/formato.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "ui/selectores.h"
#include "ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

// An empty path or a missing file gives a null icon, which DibujaIcono leaves undrawn. A desktop
// entry whose Icon value is absent or gives a null icon falls through to the icon for the file
// itself.
QIcon IconoPrograma(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.exists())
        return QIcon();
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        // Desktop entries use INI syntax, so QSettings can read them; the key is the group name, a
        // slash and the entry name.
        QSettings entrada(ruta, QSettings::IniFormat);
        const QString icono = entrada.value(QStringLiteral("Desktop Entry/Icon")).toString();
        if (!icono.isEmpty()) {
            const QIcon i = QFileInfo(icono).isAbsolute() ? QIcon(icono) : QIcon::fromTheme(icono);
            if (!i.isNull())
                return i;
        }
    }
    const QIcon propio = QFileIconProvider().icon(info);
    // A desktop without an icon theme has no picture for most files.
    return propio.isNull() || (propio.availableSizes().isEmpty() && propio.name().isEmpty())
        ? QFileIconProvider().icon(info.isExecutable() ? QFileIconProvider::Computer : QFileIconProvider::File)
        : propio;
}

// Keeps a reference to entorno, which must therefore outlive the dialog.
frmPrograma::frmPrograma(EntornoPrograma &entorno, const QString &nombre, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_e(entorno)
{
    setObjectName(QStringLiteral("frmPrograma"));
    setProperty(PropiedadContextoAyuda, int(AyudaProgramas));
    setWindowTitle(TextoRecurso(1301));

    picIcono = new QLabel(this);
    picIcono->setObjectName(QStringLiteral("picIcono"));
    picIcono->setFixedSize(40, 40);
    picIcono->setFrameStyle(QFrame::NoFrame);
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdPrograma = new QPushButton(QStringLiteral("..."), this);
    cmdPrograma->setObjectName(QStringLiteral("cmdPrograma"));
    cmdPrograma->setFixedWidth(cmdPrograma->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    txtParametros = new QLineEdit(this);
    txtParametros->setObjectName(QStringLiteral("txtParametros"));
    cboModoInicio = new QComboBox(this);
    cboModoInicio->setObjectName(QStringLiteral("cboModoInicio"));
    // Entries go in by ascending mode, so the combo index is the Modo value itself; the index
    // handler below stores it unconverted.
    for (int modo = 0; modo <= 2; ++modo)
        cboModoInicio->addItem(TextoModoPrograma(modo));
    chkCerrarAlDesconectar = new QCheckBox(TextoRecurso(1306), this);
    chkCerrarAlDesconectar->setObjectName(QStringLiteral("chkCerrarAlDesconectar"));
    chkCerrarAlDesconectar->setLayoutDirection(Qt::RightToLeft);
    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAyuda = new QPushButton(TextoRecurso(232), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAyuda->setEnabled(false); // the program dialog has no help page of its own
    // Without this QDialog would let Enter click a button of its own choosing; eventFilter decides
    // what Enter does.
    for (QPushButton *b : {cmdPrograma, cmdAceptar, cmdCancelar, cmdAyuda})
        b->setAutoDefault(false);

    const auto etiqueta = [this](int texto, QWidget *control) {
        auto *l = new QLabel(TextoRecurso(texto), this);
        l->setBuddy(control);
        return l;
    };
    auto *rejilla = new QGridLayout;
    rejilla->addWidget(picIcono, 0, 0, 2, 1, Qt::AlignTop);
    rejilla->addWidget(etiqueta(1301, txtNombre), 0, 1, 1, 2);
    rejilla->addWidget(txtNombre, 1, 1, 1, 2);
    rejilla->addWidget(etiqueta(1303, txtPath), 2, 1, 1, 2);
    rejilla->addWidget(txtPath, 3, 1);
    rejilla->addWidget(cmdPrograma, 3, 2);
    rejilla->addWidget(etiqueta(1304, txtParametros), 4, 1, 1, 2);
    rejilla->addWidget(txtParametros, 5, 1, 1, 2);
    auto *modo = new QHBoxLayout;
    modo->addWidget(etiqueta(1305, cboModoInicio));
    modo->addWidget(cboModoInicio);
    modo->addStretch();
    modo->addWidget(chkCerrarAlDesconectar);
    rejilla->addLayout(modo, 6, 1, 1, 2);
    rejilla->setColumnMinimumWidth(1, 320);
    QHBoxLayout *botones = FilaBotones({cmdAceptar, cmdCancelar, cmdAyuda});
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addSpacing(8);
    capa->addLayout(botones);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    capa->setSizeConstraint(QLayout::SetFixedSize);

    // Loading: the stored program, or a new one.
    m_programa.Nombre = nombre;
    // LeePrograma leaves m_programa alone when it fails, so the name set above stays and the other
    // fields keep their defaults. A new program leaves m_anterior empty, which GuardaPrograma
    // takes as the order to create.
    if (!nombre.isEmpty()) {
        LeePrograma(m_e.store, m_e.raiz, nombre, m_programa);
        m_anterior = m_programa.Nombre;
    }
    const ProgramaLanzado cargado = m_programa;
    txtNombre->setText(cargado.Nombre);
    txtPath->setText(cargado.Path);
    txtParametros->setText(cargado.Parametros);
    // A stored mode outside 0 to 2, say 7, is shown as entry 0, while m_programa keeps the 7 until
    // another entry is picked.
    cboModoInicio->setCurrentIndex(cargado.Modo >= 0 && cargado.Modo <= 2 ? cargado.Modo : 0);
    chkCerrarAlDesconectar->setChecked(cargado.CerrarAlDesconectar);
    m_programa = cargado;
    // Called by hand because textChanged is not connected yet: it sets the enabled state, and for
    // a new program leaves just the name box and Cancelar usable.
    CambiaNombre(txtNombre->text());
    if (!m_anterior.isEmpty())
        DibujaIcono();

    connect(txtNombre, &QLineEdit::textChanged, this, &frmPrograma::CambiaNombre);
    // Clearing the box does not reach m_programa, so the last non-empty path is the one stored and
    // drawn.
    connect(txtPath, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.isEmpty())
            m_programa.Path = t;
    });
    connect(txtParametros, &QLineEdit::textChanged, this, [this](const QString &t) { m_programa.Parametros = t; });
    // Qt reports -1 when the combo has no current entry; that is not a mode.
    connect(cboModoInicio, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_programa.Modo = qint16(i);
    });
    connect(chkCerrarAlDesconectar, &QCheckBox::toggled, this, [this](bool b) { m_programa.CerrarAlDesconectar = b; });
    connect(cmdPrograma, &QPushButton::clicked, this, &frmPrograma::EligePrograma);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmPrograma::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit *t : {txtNombre, txtPath, txtParametros})
        SeleccionaTodoAlEntrar(t);
    // The search is recursive and sees the widgets that exist now, so it has to follow their
    // creation; a widget added later would not pass its keys through eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    QWidget::setTabOrder(txtNombre, txtPath);
    QWidget::setTabOrder(txtPath, cmdPrograma);
    QWidget::setTabOrder(cmdPrograma, txtParametros);
    QWidget::setTabOrder(txtParametros, cboModoInicio);
    QWidget::setTabOrder(cboModoInicio, chkCerrarAlDesconectar);
    QWidget::setTabOrder(chkCerrarAlDesconectar, cmdAceptar);
    QWidget::setTabOrder(cmdAceptar, cmdCancelar);
}

// A blank name is not copied, so m_programa keeps the last usable one. The text is taken as typed,
// with surrounding blanks.
void frmPrograma::CambiaNombre(const QString &texto)
{
    const bool hay = !LimpiaBlancos(texto).isEmpty();
    if (hay)
        m_programa.Nombre = texto;
    // The list type is spelled out because the pointers have different classes and no common type
    // could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             txtPath, cmdPrograma, txtParametros, cboModoInicio, chkCerrarAlDesconectar, cmdAceptar})
        w->setEnabled(hay);
}

void frmPrograma::Aceptar()
{
    // The check is needed although cmdAceptar is disabled for a blank name: Enter reaches this
    // method through eventFilter without the button.
    if (LimpiaBlancos(txtNombre->text()).isEmpty())
        return;
    // Storing fails quietly (a name with "\", a rename onto another
    // program): the dialog closes either way, as it does on success.
    GuardaPrograma(m_e.store, m_e.raiz, m_anterior, m_programa);
    accept();
}

void frmPrograma::EligePrograma()
{
    txtPath->setFocus();
    const QString elegido = m_e.EligeArchivo ? m_e.EligeArchivo(this, m_programa.Path, FiltroPrograma)
                                             : SelectorArchivo(this, m_programa.Path, FiltroPrograma, m_e.prompter);
    // An empty answer means the picker was cancelled; path and icon stay as they are.
    if (elegido.isEmpty())
        return;
    // setText fires textChanged, whose handler copies the path into m_programa. DibujaIcono reads
    // it from there, so it must come second.
    txtPath->setText(elegido);
    DibujaIcono();
}

void frmPrograma::DibujaIcono()
{
    // The pixmap is sized in device pixels: at a ratio of 2 the 40 by 40 label needs 80 by 80.
    // Setting the ratio on it lets the painting below use label coordinates.
    QPixmap lienzo(picIcono->size() * picIcono->devicePixelRatioF());
    lienzo.setDevicePixelRatio(picIcono->devicePixelRatioF());
    // A new pixmap has undefined content. Cleared, it also wipes the previous picture when there
    // is no icon to draw.
    lienzo.fill(Qt::transparent);
    const QIcon icono = IconoPrograma(m_programa.Path);
    if (!icono.isNull()) {
        QPainter p(&lienzo);
        // Centres a 32 pixel icon: 40 / 2 - 16 = 4, which leaves a margin of 4 on each side.
        icono.paint(&p, QRect(picIcono->width() / 2 - 16, picIcono->height() / 2 - 16, 32, 32));
    }
    picIcono->setPixmap(lienzo);
}

bool frmPrograma::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad. Returning true keeps the
        // key from the focused widget, so Enter on cmdCancelar also accepts, and with a blank name
        // it does nothing.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Aceptar();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && o == txtPath) {
        // Redrawing on leaving the box avoids a file lookup for each typed character. The event is
        // still passed on, as the box needs it.
        DibujaIcono();
    }
    return QDialog::eventFilter(o, e);
}

bool EditaPrograma(QWidget *owner, EntornoPrograma &entorno, const QString &nombre)
{
    // Declared before the dialog, so it is destroyed after it and spans its whole life.
    DialogoModal abierto(entorno.prompter);
    frmPrograma dialogo(entorno, nombre, owner);
    CentraVentana(&dialogo, owner);
    return dialogo.exec() == QDialog::Accepted;
}
