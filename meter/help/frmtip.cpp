/*
 * Shows one numbered tip at a time in a dialog, with buttons to step through them and a check box
 * that decides whether tips appear in future. The constructor builds the controls and picks the
 * first tip from the number it is given; from then on MuestraTip() changes both the text and
 * m_actual. Accepting sends a changed copy of the settings to the callback, and the dialog itself
 * never writes to them. MuestraConsejo() keeps a single modeless instance, held through the
 * caller's QPointer.
 */
#include "help/frmtip.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "help/textosayuda.h"
#include "platform/helpengine.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// The settings and the help engine are held by reference, so both must outlive the dialog; the
// callback is moved in and owned.
frmTip::frmTip(const Configuracion &config, Aplica aplica, HelpEngine &ayuda, double azar, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_config(config)
    , m_aplica(std::move(aplica))
    , m_ayuda(ayuda)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(TextoRecurso(600));
    setProperty(PropiedadContextoAyuda, int(AyudaConsejo));

    // The white framed area: a picture, "Sabía que..." and the tip.
    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("fraTip"));
    marco->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the frame would not paint its own background, and the white set in its palette
    // would not show.
    marco->setAutoFillBackground(true);
    QPalette blanco = marco->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::WindowText, Qt::black);
    marco->setPalette(blanco);
    auto *imgTip = new QLabel(marco);
    imgTip->setObjectName(QStringLiteral("imgTip"));
    imgTip->setPixmap(QIcon(QStringLiteral(":/icons/telvora.svg")).pixmap(48, 48));
    imgTip->setAlignment(Qt::AlignTop);
    lblSabiasQue = new QLabel(TextoRecurso(604), marco);
    lblSabiasQue->setObjectName(QStringLiteral("lblSabiasQue"));
    QFont negrita = lblSabiasQue->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.3);
    lblSabiasQue->setFont(negrita);
    lblTip = new QLabel(marco);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A minimum area keeps the fixed-size window from shrinking on short tips, which would move
    // the buttons between clicks.
    lblTip->setMinimumSize(300, 110);
    auto *rejilla = new QGridLayout(marco);
    rejilla->setContentsMargins(12, 12, 12, 12);
    rejilla->setHorizontalSpacing(12);
    rejilla->addWidget(imgTip, 0, 0, 2, 1);
    rejilla->addWidget(lblSabiasQue, 0, 1);
    rejilla->addWidget(lblTip, 1, 1);
    rejilla->setRowStretch(1, 1);

    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdSiguiente = new QPushButton(TextoRecurso(601), this);
    cmdSiguiente->setObjectName(QStringLiteral("cmdSiguiente"));
    cmdAnterior = new QPushButton(TextoRecurso(602), this);
    cmdAnterior->setObjectName(QStringLiteral("cmdAnterior"));
    cmdAyuda = new QPushButton(TextoRecurso(232), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    chkVerCadaVez = new QCheckBox(TextoRecurso(603), this);
    chkVerCadaVez->setObjectName(QStringLiteral("chkVerCadaVez"));
    chkVerCadaVez->setChecked(m_config.MostraTip);

    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {cmdAceptar, cmdSiguiente, cmdAnterior, cmdAyuda})
        botones->addWidget(b);
    botones->addStretch();
    auto *l = new QGridLayout(this);
    l->addWidget(marco, 0, 0);
    l->addLayout(botones, 0, 1);
    l->addWidget(chkVerCadaVez, 1, 0, 1, 2);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmTip::aceptar);
    // The neighbour's number is passed on unchecked. Stepping past an end, to 626 or 610, relies
    // on AjustaConsejo() inside MuestraTip() to bring it back.
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { MuestraTip(m_actual + 1); });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { MuestraTip(m_actual - 1); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { m_ayuda.Tema(this, AyudaConsejo); });

    // Comes after the label is created, since MuestraTip() writes to it.
    MuestraTip(ConsejoInicial(azar));
}

void frmTip::MuestraTip(int numero)
{
    // The adjusted number is what gets stored, so the next step starts from a tip that exists.
    m_actual = AjustaConsejo(numero);
    lblTip->setText(TextoConsejo(m_actual));
}

void frmTip::aceptar()
{
    // Copied at the moment of accepting, not when the dialog opened, so settings changed elsewhere
    // while this modeless window was up are not overwritten with old values.
    Configuracion cambiada = m_config;
    cambiada.MostraTip = chkVerCadaVez->isChecked();
    // Calling an empty std::function would throw, so a dialog made without a callback just closes.
    if (m_aplica)
        m_aplica(cambiada);
    accept();
}

void frmTip::keyPressEvent(QKeyEvent *e)
{
    // Escape is "Aceptar"; only the title bar's close leaves MostraTip alone.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

frmTip *MuestraConsejo(QPointer<frmTip> &abierto, QWidget *principal, const Configuracion &config,
    frmTip::Aplica aplica, HelpEngine &ayuda)
{
    // The QPointer turns null by itself when the dialog is destroyed, so a closed tip is never
    // reused.
    frmTip *tip = abierto;
    if (!tip) {
        // The random draw and the callback are used just for a new dialog; one already open keeps
        // its tip and the callback it was given.
        tip = new frmTip(config, std::move(aplica), ayuda, QRandomGenerator::global()->generateDouble(), principal);
        // Accepting or closing deletes the dialog, which clears the caller's QPointer and lets the
        // next call make a new one.
        tip->setAttribute(Qt::WA_DeleteOnClose);
        abierto = tip;
    }
    tip->show();
    // show() does nothing for a window already visible, so raising and activating are what bring
    // an open tip to the front.
    tip->raise();
    tip->activateWindow();
    return tip;
}
