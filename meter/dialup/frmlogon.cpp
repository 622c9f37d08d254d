/*
 * Asks for the user name and password of a phone book entry, then dials it and waits for the
 * outcome. Inicia() must run before the form is used, since it sets the entry that Aceptar()
 * dials. Aceptar() then does everything in one go: it stores the data if asked, starts the dial,
 * runs the progress window and reports the end to the connections object. Rejected means that no
 * dial was started; Accepted says only that one was, not that it connected.
 */
#include "dialup/frmlogon.h"

#include "base/temasayuda.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "dialup/frmconectando.h"
#include "dialup/ordenesras.h"
#include "dialup/rasengine.h"
#include "platform/helpengine.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Ancho = 5070;
constexpr int Alto = 2745;
// Taken off the window height before sizing, because setFixedSize() covers the inside only.
constexpr int MarcoVentana = 360;

} // namespace

frmLogon::frmLogon(EntornoRAS &entorno, QWidget *parent)
    : QDialog(parent)
    , m_entorno(entorno)
{
    setObjectName(QStringLiteral("frmLogon"));
    setProperty(PropiedadContextoAyuda, int(AyudaInicioSesion));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const auto nombra = [](QWidget *w, const QString &n) { w->setObjectName(n); };

    imgRas = new QLabel(this);
    nombra(imgRas, QStringLiteral("imgRas"));
    imgRas->setGeometry(TwipsRect(this, 180, 180, 480, 480));
    imgRas->setPixmap(QIcon(QStringLiteral(":/icons/ras.svg")).pixmap(imgRas->size()));
    lblEscriba = new QLabel(TextoRecurso(851), this);
    nombra(lblEscriba, QStringLiteral("lblEscriba"));
    lblEscriba->setWordWrap(true);
    lblEscriba->setGeometry(TwipsRect(this, 840, 180, Ancho - 1020, 480));

    lblNombre = new QLabel(TextoRecurso(852), this);
    nombra(lblNombre, QStringLiteral("lblNombre"));
    lblNombre->setGeometry(TwipsRect(this, 840, 780, 1260, 315));
    txtNombre = new QLineEdit(this);
    nombra(txtNombre, QStringLiteral("txtNombre"));
    txtNombre->setGeometry(TwipsRect(this, 2100, 750, Ancho - 2280, 315));
    lblNombre->setBuddy(txtNombre);

    lblContraseña = new QLabel(TextoRecurso(853), this);
    nombra(lblContraseña, QStringLiteral("lblContraseña"));
    lblContraseña->setGeometry(TwipsRect(this, 840, 1200, 1260, 315));
    txtContrasena = new QLineEdit(this);
    nombra(txtContrasena, QStringLiteral("txtContrasena"));
    txtContrasena->setEchoMode(QLineEdit::Password);
    txtContrasena->setGeometry(TwipsRect(this, 2100, 1170, Ancho - 2280, 315));
    lblContraseña->setBuddy(txtContrasena);

    chkGuardarContrasena = new QCheckBox(TextoRecurso(855), this);
    nombra(chkGuardarContrasena, QStringLiteral("chkGuardarContrasena"));
    chkGuardarContrasena->setGeometry(TwipsRect(this, 2100, 1560, Ancho - 2280, 315));
    // Starts from the setting shared through m_entorno, which Aceptar() updates, so the choice
    // carries over to the next form.
    chkGuardarContrasena->setChecked(m_entorno.conexiones.GuardarContraseñas);

    cmdEditarConexion = new QPushButton(TextoRecurso(854), this);
    nombra(cmdEditarConexion, QStringLiteral("cmdEditarConexion"));
    // Without this, Enter with the focus on this button would press it instead of Aceptar. The
    // same goes for Cancelar.
    cmdEditarConexion->setAutoDefault(false);
    cmdEditarConexion->setGeometry(TwipsRect(this, 180, 1965, 1900, 375));
    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    nombra(cmdAceptar, QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdAceptar->setGeometry(TwipsRect(this, Ancho - 2 * 1215 - 240, 1965, 1215, 375));
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    nombra(cmdCancelar, QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    cmdCancelar->setGeometry(TwipsRect(this, Ancho - 1215 - 180, 1965, 1215, 375));

    SeleccionaTodoAlEntrar(txtNombre);
    SeleccionaTodoAlEntrar(txtContrasena);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmLogon::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdEditarConexion, &QPushButton::clicked, this, [this] {
        // The hook is optional; with none set, the button does nothing. This form is passed along
        // when it is called.
        if (m_entorno.EditaConexion)
            m_entorno.EditaConexion(this);
    });
    setFixedSize(TwipsTamano(this, Ancho, Alto - MarcoVentana));
}

void frmLogon::Inicia(int indice)
{
    // The index is kept for storing the data and the entry's name for dialing; Aceptar() needs
    // both.
    m_indice = indice;
    PhoneEntry &e = m_entorno.motor.Entradas().Item(indice);
    txtNombre->setText(e.UserName());
    txtContrasena->setText(e.Password());
    m_entrada = e.EntryName();
    setWindowTitle(TextoRecurso(850, {QStringLiteral("|1"), m_entrada}));
    // With the user name known, the password is what is left to type.
    (txtNombre->text().isEmpty() ? txtNombre : txtContrasena)->setFocus();
}

void frmLogon::Aceptar()
{
    // Hidden first, so that the progress window or an error message is not shown over a form
    // already answered.
    hide();
    RASEngine &motor = m_entorno.motor;
    // Both texts are copied now because the password box is emptied before the dial begins.
    const QString usuario = txtNombre->text();
    const QString contrasena = txtContrasena->text();
    if (chkGuardarContrasena->isChecked()) {
        // The setting follows the box even if storing fails below.
        m_entorno.conexiones.GuardarContraseñas = true;
        // A keyring that refuses is said, and the dial goes on with what was typed.
        if (!motor.Entradas().GuardaDatos(m_indice, usuario, contrasena))
            MuestraErrorRAS(motor, m_entorno.prompter);
    } else {
        // Clearing the box changes the setting only: nothing is stored, and nothing stored earlier
        // is removed here.
        m_entorno.conexiones.GuardarContraseñas = false;
    }
    // The typed password does not stay in the hidden box while the dial runs; the local copy is
    // what gets dialed.
    txtContrasena->clear();

    DialUpService::Handle h = 0;
    // When the dial cannot even start, there is no handle to follow, so the progress window and
    // TrasMarcar() are both skipped.
    if (!motor.Conexiones().Marca({m_entrada, QString(), usuario, contrasena}, h)) {
        MuestraErrorRAS(motor, m_entorno.prompter);
        reject();
        return;
    }
    {
        // The inner block destroys the progress window, with its timer and signal connection,
        // before TrasMarcar() runs.
        frmConectando progreso(m_entorno, h, m_entorno.conexiones.ConexionActual.Nombre, this);
        CentraVentana(&progreso);
        // The result is not looked at, since the window returns Accepted for a failed or cancelled
        // dial as well.
        progreso.exec();
    }
    // Called for every dial that was started, however it ended; the handle is all it is given to
    // find out.
    motor.Conexiones().TrasMarcar(h);
    accept();
}
