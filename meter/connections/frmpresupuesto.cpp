/*
 * Builds the modal form that edits one record's spending limits through a working copy, m_p. The
 * constructor creates the controls, hides those that do not suit the record's kind, loads m_p from
 * the store and has Muestra fill the boxes. Accepting runs the other way: Lee checks the boxes and
 * moves them into m_p, GrabaLimitesConexion writes it, and the dialog is accepted only if that
 * write succeeds. The spin box ranges equal those LeeLimitesConexion accepts, so a change to one
 * side needs the same change on the other.
 */
#include "connections/frmpresupuesto.h"

#include "base/camposconexion.h"
#include "base/conexion.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "connections/entornoconexiones.h"
#include "platform/prompter.h"
#include "ui/selectores.h"
#include "ui/ventanas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Hands back the pointer it was given, so a control can be created, named and stored in its member
// in one statement.
template <typename T>
T *Nombrado(T *control, const char *nombre)
{
    control->setObjectName(QLatin1String(nombre));
    return control;
}

} // namespace

frmPresupuesto::frmPresupuesto(EntornoConexiones &entorno, const QString &nombre, int tipo, QWidget *parent)
    : QDialog(parent)
    , m_entorno(entorno)
    , m_nombre(nombre)
{
    setObjectName(QStringLiteral("frmPresupuesto"));
    setWindowTitle(QStringLiteral("Presupuesto de %1").arg(tipo == TipoPeriodo ? TextoRecurso(5040) : nombre));
    setModal(true);

    auto *limites = new QGroupBox(QStringLiteral("Por periodo de facturación"), this);
    auto *formulario = new QFormLayout(limites);
    txtLimiteGasto = Nombrado(new QLineEdit(limites), "txtLimiteGasto");
    txtLimiteGasto->setAlignment(Qt::AlignRight);
    txtLimiteGasto->setPlaceholderText(QStringLiteral("sin límite"));
    txtLimiteTiempo = Nombrado(new QLineEdit(limites), "txtLimiteTiempo");
    txtLimiteTiempo->setAlignment(Qt::AlignRight);
    txtLimiteTiempo->setPlaceholderText(QStringLiteral("sin límite"));
    spnAviso = Nombrado(new QSpinBox(limites), "spnAviso");
    spnAviso->setRange(1, 99);
    spnAviso->setSuffix(QStringLiteral(" %"));
    txtSonido = Nombrado(new QLineEdit(limites), "txtSonido");
    cmdSonido = Nombrado(new QPushButton(QStringLiteral("..."), limites), "cmdSonido");
    cmdSonido->setAccessibleName(QStringLiteral("Elegir el sonido"));
    // Push buttons in a dialog are auto-default: with the focus here, Enter would open the file
    // selector instead of accepting the dialog.
    cmdSonido->setAutoDefault(false);
    cmdSonido->setMaximumWidth(cmdSonido->fontMetrics().horizontalAdvance(QStringLiteral("......")) * 2);
    auto *filaSonido = new QHBoxLayout;
    filaSonido->addWidget(txtSonido, 1);
    filaSonido->addWidget(cmdSonido);
    formulario->addRow(QStringLiteral("&Gasto máximo:"), txtLimiteGasto);
    formulario->addRow(QStringLiteral("&Tiempo máximo (h:mm:ss):"), txtLimiteTiempo);
    formulario->addRow(QStringLiteral("&Avisar al llegar al:"), spnAviso);
    auto *lblSonido = new QLabel(QStringLiteral("&Sonido del aviso:"), limites);
    // The field of this row is a layout, for which QFormLayout sets no buddy; without this call
    // the label's shortcut would not reach the text box.
    lblSonido->setBuddy(txtSonido);
    formulario->addRow(lblSonido, filaSonido);
    chkColgarAlLimite = Nombrado(new QCheckBox(QStringLiteral("&Colgar al llegar al límite"), limites), "chkColgarAlLimite");
    formulario->addRow(chkColgarAlLimite);

    // Hanging up belongs to dial-up links: the meter cannot hang up a voice,
    // fax or BBS call. "Periodo Actual" hangs up the dial-up calls it counts.
    const bool ras = tipo == TipoRAS;
    chkColgarAlLimite->setVisible(ras || tipo == TipoPeriodo);

    fraInactiva = Nombrado(
        new QGroupBox(QStringLiteral("Colgar antes del siguiente paso si la línea está &inactiva"), this), "fraInactiva");
    // Unchecking the group disables both spin boxes, but Lee still reads them, so the chosen
    // seconds outlive switching the option off.
    fraInactiva->setCheckable(true);
    auto *formularioInactiva = new QFormLayout(fraInactiva);
    spnSegundosInactiva = Nombrado(new QSpinBox(fraInactiva), "spnSegundosInactiva");
    spnSegundosInactiva->setRange(1, 86400);
    spnSegundosInactiva->setSuffix(QStringLiteral(" s"));
    spnSegundosAntesPaso = Nombrado(new QSpinBox(fraInactiva), "spnSegundosAntesPaso");
    spnSegundosAntesPaso->setRange(1, 3600);
    spnSegundosAntesPaso->setSuffix(QStringLiteral(" s"));
    formularioInactiva->addRow(QStringLiteral("Sin tráfico &durante:"), spnSegundosInactiva);
    formularioInactiva->addRow(QStringLiteral("Colgar a&ntes del paso:"), spnSegundosAntesPaso);
    fraInactiva->setVisible(ras);

    cmdAceptar = Nombrado(new QPushButton(TextoRecurso(230), this), "cmdAceptar");
    cmdAceptar->setDefault(true);
    cmdCancelar = Nombrado(new QPushButton(TextoRecurso(231), this), "cmdCancelar");
    cmdCancelar->setAutoDefault(false);

    auto *capa = new QVBoxLayout(this);
    capa->addWidget(limites);
    capa->addWidget(fraInactiva);
    capa->addStretch(1);
    capa->addLayout(FilaBotones({ cmdAceptar, cmdCancelar }));
    // Holds the window at its size hint: the user cannot resize it, and it takes no room for a
    // hidden fraInactiva.
    capa->setSizeConstraint(QLayout::SetFixedSize);

    // Has to run after the controls exist. The search is recursive, so it also reaches the line
    // edits inside the spin boxes.
    for (QLineEdit *campo : findChildren<QLineEdit *>())
        SeleccionaTodoAlEntrar(campo);
    connect(cmdSonido, &QPushButton::clicked, this, [this] {
        const QString elegido = SelectorArchivo(this, txtSonido->text(), FiltroSonido, m_entorno.prompter);
        if (!elegido.isEmpty())
            txtSonido->setText(elegido);
    });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmPresupuesto::Acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // A budget that does not read shows its defaults; saving writes it afresh.
    LeeLimitesConexion(m_entorno.conexiones.Almacen(), m_entorno.config.ClaveRaiz, m_nombre, m_p);
    // If the record's key did not open, m_p still holds the defaults of LimitesConexion, and those
    // are what the boxes show.
    Muestra();
}

// A limit of zero is shown as an empty box, so that the placeholder appears instead of a 0 that
// could be taken for a real limit.
void frmPresupuesto::Muestra()
{
    txtLimiteGasto->setText(m_p.LimiteGasto > 0 ? TextoGasto(m_p.LimiteGasto) : QString());
    txtLimiteTiempo->setText(m_p.LimiteTiempo > 0 ? FormatoTiempo(m_p.LimiteTiempo) : QString());
    spnAviso->setValue(m_p.AvisoPorcentaje);
    txtSonido->setText(m_p.Sonido);
    chkColgarAlLimite->setChecked(m_p.ColgarAlLimite);
    fraInactiva->setChecked(m_p.ColgarInactiva);
    spnSegundosInactiva->setValue(m_p.SegundosInactiva);
    spnSegundosAntesPaso->setValue(m_p.SegundosAntesPaso);
}

// The message is answered before the focus moves, so the user returns to the refused box with its
// text selected, ready to be typed over.
void frmPresupuesto::Rehusa(QLineEdit *campo, int texto)
{
    Prompter::Mensaje m;
    m.texto = TextoRecurso(texto);
    m.icono = Prompter::IconoExclamacion;
    m_entorno.prompter.Pregunta(m);
    campo->setFocus(Qt::OtherFocusReason);
    SeleccionaTodo(campo);
}

// Collects the boxes into a copy and assigns m_p only at the end, so a refused box leaves m_p
// exactly as it was. The checks stop at the first refusal, which gives one message at a time.
bool frmPresupuesto::Lee()
{
    LimitesConexion p = m_p;
    float gasto = 0;
    if (!LeeGasto(txtLimiteGasto->text(), gasto)) {
        Rehusa(txtLimiteGasto, 5007);
        return false;
    }
    qint32 tiempo = 0;
    if (!LeeTiempoAcumulado(txtLimiteTiempo->text(), tiempo)) {
        Rehusa(txtLimiteTiempo, 5008);
        return false;
    }
    p.LimiteGasto = gasto;
    p.LimiteTiempo = tiempo;
    p.AvisoPorcentaje = spnAviso->value();
    p.Sonido = txtSonido->text().trimmed();
    // isHidden tells whether the control itself was hidden, whereas isVisible would also be false
    // while the dialog is not on screen. An option hidden for this kind of record is taken as off
    // even if it was loaded as on, so accepting clears it from the store.
    p.ColgarAlLimite = !chkColgarAlLimite->isHidden() && chkColgarAlLimite->isChecked();
    p.ColgarInactiva = !fraInactiva->isHidden() && fraInactiva->isChecked();
    p.SegundosInactiva = spnSegundosInactiva->value();
    p.SegundosAntesPaso = spnSegundosAntesPaso->value();
    m_p = p;
    return true;
}

void frmPresupuesto::Acepta()
{
    if (!Lee())
        return;
    // On failure the dialog stays open with the typed values, so the user can try again or cancel.
    if (!GrabaLimitesConexion(m_entorno.conexiones.Almacen(), m_entorno.config.ClaveRaiz, m_nombre, m_p)) {
        Prompter::Mensaje m;
        m.texto = QStringLiteral("No se ha podido guardar el presupuesto de %1.").arg(m_nombre);
        m.icono = Prompter::IconoExclamacion;
        m_entorno.prompter.Pregunta(m);
        return;
    }
    accept();
}
