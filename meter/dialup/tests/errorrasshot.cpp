// For the screenshots: the message the logon dialog shows when the password
// could not be kept in the keyring, with the code given (624 no keyring
// answers, 634 its prompt was cancelled), built by the dial-up layer's own
// error reporter on a fake service.
#include "dialup/lineaspppd.h"
#include "dialup/rasengine.h"
#include "platform/qtprompter.h"
#include "testing/rasfalso.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const quint32 codigo = argc > 1 ? QByteArray(argv[1]).toUInt() : CodigoPppd::DepositoCancelado;
    RasFalso ras;
    ras.entradas = {QStringLiteral("Casa")};
    ras.errorGuardar = codigo;
    ras.textos = {{codigo, TextoErrorPppd(codigo)}};
    RASEngine motor(ras);
    QtPrompter cajas(QStringLiteral("Telvora"));
    motor.Entradas().Count();
    if (!motor.Entradas().GuardaDatos(0, QStringLiteral("ana"), QStringLiteral("secreta")))
        MuestraErrorRAS(motor, cajas);
    return 0;
}
