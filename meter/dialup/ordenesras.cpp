/*
 * Opens the dial-up dialogs for the rest of the program, each one modal, centred and living on the
 * stack of its function. An entry or connection is looked up before its window is built, and a
 * missing one ends the call with false and no window.
 */
#include "dialup/ordenesras.h"

#include "connections/conexiones.h"
#include "dialup/frmentrada.h"
#include "dialup/frminfoconexion.h"
#include "dialup/frmlogon.h"
#include "dialup/rasengine.h"
#include "ui/ventanas.h"

bool ConectaConexionRAS(EntornoRAS &e)
{
    const FueraDeEncima encima(e.principal);
    qint16 indice = -1;
    {
        // The inner block ends the wait cursor before the logon dialog opens, while encima lasts
        // until the function returns and so spans the whole dialog.
        const CursorEspera espera;
        indice = e.motor.Entradas().BuscaEntrada(e.conexiones.ConexionActual.Nombre);
        e.motor.OlvidaFallo();
    }
    if (indice < 0)
        return false;
    frmLogon logon(e, e.principal);
    logon.Inicia(indice);
    CentraVentana(&logon, e.principal);
    return logon.exec() == QDialog::Accepted;
}

bool MuestraInfoConexion(EntornoRAS &e)
{
    if (e.motor.Conexiones().Count() <= 0)
        return false;
    const FueraDeEncima encima(e.principal);
    frmInfoConexion info(e.motor.Conexiones().Item(0), e.principal);
    CentraVentana(&info, e.principal);
    info.exec();
    return true;
}

bool NuevaEntradaRAS(QWidget *padre, RASEngine &motor, Prompter &prompter, int puertoCOM)
{
    frmEntrada d(motor, prompter, QString(), puertoCOM, padre);
    CentraVentana(&d, padre);
    const bool creada = d.exec() == QDialog::Accepted;
    motor.Entradas().Count();
    return creada;
}

bool EditaEntradaRAS(QWidget *padre, RASEngine &motor, Prompter &prompter, const QString &nombre, int puertoCOM)
{
    if (motor.Entradas().BuscaEntrada(nombre) < 0) {
        // A failure the lookup has already recorded is more exact and is kept; otherwise one is
        // set here, so the caller finds a reason for the false.
        if (!motor.FalloActual())
            motor.Falla(DialUpService::EntradaNoEncontrada, QStringLiteral("EditEntry Method Failed"));
        return false;
    }
    frmEntrada d(motor, prompter, nombre, puertoCOM, padre);
    CentraVentana(&d, padre);
    return d.exec() == QDialog::Accepted;
}
