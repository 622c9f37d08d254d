/*
 * Builds the form for one dial-up entry and writes it back through the engine's dial-up service.
 * The constructor decides once, from an empty name, whether the entry is new; that choice sets the
 * title, locks or frees the name box and later tells Guardar whether a duplicate name matters.
 * Guardar gathers a fresh DatosEntrada from the widgets, and the dialog is accepted only after the
 * service reports a successful write.
 */
#include "dialup/frmentrada.h"

#include "dialup/rasengine.h"
#include "platform/carrierprobe.h"
#include "platform/prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

frmEntrada::frmEntrada(RASEngine &motor, Prompter &prompter, const QString &nombre, int puertoCOM, QWidget *parent)
    : QDialog(parent)
    , m_motor(motor)
    , m_prompter(prompter)
    , m_nueva(nombre.isEmpty())
{
    setObjectName(QStringLiteral("frmEntrada"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(m_nueva ? QStringLiteral("Nueva conexión de Acceso telefónico a redes")
                           : QStringLiteral("Propiedades de %1").arg(nombre));

    // The defaults go in first, so a new entry starts with the device of puertoCOM at 115200; for
    // a stored entry LeeEntrada then gets the same structure.
    DialUpService::DatosEntrada d;
    d.dispositivo = LinuxCarrierProbe::DispositivoPuerto(puertoCOM);
    d.velocidad = QStringLiteral("115200");
    if (!m_nueva)
        motor.Servicio().LeeEntrada(nombre, d);

    auto *forma = new QFormLayout;
    txtEntrada = new QLineEdit(nombre, this);
    txtEntrada->setObjectName(QStringLiteral("txtEntrada"));
    // Guardar takes the entry's name from this box, so locking it keeps an edit from renaming the
    // entry or writing a second one.
    txtEntrada->setReadOnly(!m_nueva);
    forma->addRow(QStringLiteral("&Nombre de la conexión:"), txtEntrada);
    cboPuerto = new QComboBox(this);
    cboPuerto->setObjectName(QStringLiteral("cboPuerto"));
    // lineEdit() is null until the combo is editable, so this must come before the next line. It
    // also lets setCurrentText show a device that is not among the four listed ports.
    cboPuerto->setEditable(true);
    cboPuerto->lineEdit()->setAccessibleName(QStringLiteral("Módem"));
    for (int p = 1; p <= 4; ++p)
        cboPuerto->addItem(LinuxCarrierProbe::DispositivoPuerto(p));
    cboPuerto->setCurrentText(d.dispositivo);
    forma->addRow(QStringLiteral("&Módem:"), cboPuerto);
    cboVelocidad = new QComboBox(this);
    cboVelocidad->setObjectName(QStringLiteral("cboVelocidad"));
    cboVelocidad->setEditable(true);
    cboVelocidad->lineEdit()->setAccessibleName(QStringLiteral("Velocidad"));
    cboVelocidad->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
        QStringLiteral("57600"), QStringLiteral("115200")});
    // This too needs the editable combo, since the validator goes to its line edit. It admits up
    // to seven digits, and an empty speed passes.
    cboVelocidad->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), this));
    cboVelocidad->setCurrentText(d.velocidad);
    forma->addRow(QStringLiteral("&Velocidad:"), cboVelocidad);
    txtTelefono = new QLineEdit(d.telefono, this);
    txtTelefono->setObjectName(QStringLiteral("txtTelefono"));
    txtTelefono->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*#,]*")), this));
    forma->addRow(QStringLiteral("Número de &teléfono:"), txtTelefono);
    optTonos = new QRadioButton(QStringLiteral("T&onos"), this);
    optTonos->setObjectName(QStringLiteral("optTonos"));
    // Both radio buttons have the same parent, so Qt keeps just one of them checked and Guardar
    // need only read optPulsos.
    optPulsos = new QRadioButton(QStringLiteral("&Impulsos"), this);
    optPulsos->setObjectName(QStringLiteral("optPulsos"));
    (d.pulsos ? optPulsos : optTonos)->setChecked(true);
    auto *marcado = new QHBoxLayout;
    marcado->addWidget(optTonos);
    marcado->addWidget(optPulsos);
    marcado->addStretch();
    forma->addRow(QStringLiteral("Marcar por:"), marcado);
    txtUsuario = new QLineEdit(d.usuario, this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    forma->addRow(QStringLiteral("Nombre de &usuario:"), txtUsuario);

    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdAceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &frmEntrada::Guardar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(forma);
    // Without a notice lblAviso stays null, so code that uses it must test it first.
    if (!d.aviso.isEmpty()) {
        lblAviso = new QLabel(d.aviso, this);
        lblAviso->setObjectName(QStringLiteral("lblAviso"));
        lblAviso->setWordWrap(true);
        lblAviso->setFrameShape(QFrame::StyledPanel);
        lblAviso->setMargin(6);
        capa->addWidget(lblAviso);
    }
    capa->addWidget(botones);
    setMinimumWidth(460);
}

void frmEntrada::Guardar()
{
    const QString nombre = txtEntrada->text().trimmed();
    Prompter::Mensaje m;
    m.icono = Prompter::IconoExclamacion;
    QStringList existentes;
    m_motor.Servicio().EnumEntries(existentes, 1 << 20);
    // Only a new entry can clash, as an edited one is expected in the list. The comparison is
    // case-sensitive: Casa and casa are two names.
    if (m_nueva && existentes.contains(nombre)) {
        m.texto = QStringLiteral("Ya existe una conexión llamada «%1».").arg(nombre);
        m_prompter.Pregunta(m);
        return;
    }
    DialUpService::DatosEntrada d;
    d.dispositivo = cboPuerto->currentText().trimmed();
    d.velocidad = cboVelocidad->currentText().trimmed();
    d.telefono = txtTelefono->text();
    d.pulsos = optPulsos->isChecked();
    d.usuario = txtUsuario->text();
    QString error;
    // Zero means written. On any other result the dialog stays open with what was typed, so the
    // user can correct it and try again.
    if (m_motor.Servicio().EscribeEntrada(nombre, d, error) != 0) {
        m.texto = QStringLiteral("No se ha podido guardar la conexión.\n%1").arg(error);
        m_prompter.Pregunta(m);
        return;
    }
    accept();
}
