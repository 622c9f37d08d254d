/*
 * Shows the data of one Connection as rows of a label and a box, laid out in twips. The
 * constructor copies the values into the boxes and keeps no reference to the Connection, so the
 * window is a snapshot. The speed row is built in every case, then hidden in a shorter window when
 * no speed is known.
 */
#include "dialup/frminfoconexion.h"

#include "base/temasayuda.h"
#include "base/textos.h"
#include "dialup/rasengine.h"
#include "platform/helpengine.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int Ancho = 5900;
constexpr int MarcoVentana = 360;
// Seven rows reach 35 + 7 * 370 = 2625, which is AltoSinVelocidad less the frame (2985 - 360). The
// eighth box ends at 2625 + 325 = 2950, inside the full window's 3000.
constexpr int Fila = 370;
// Seven rows end where the window without the speed row ends.
constexpr int Arriba = 35;

} // namespace

frmInfoConexion::frmInfoConexion(const Connection &c, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfoConexion"));
    setProperty(PropiedadContextoAyuda, int(AyudaInfoConexion));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(TextoRecurso(951, {QStringLiteral("|1"), c.EntryName}));
    // The three arrays run in parallel by index. A new row needs an element at the same place in
    // each, and a change to the loop's bound and its tests on 7.
    QLineEdit **cajas[] = {&txtDispositivo, &txtTipoDispositivo, &txtEstadoConexion, &txtEstacionTrabajo,
        &txtDireccionIP, &txtDireccionIPX, &txtLANA, &txtVelocidadTransmision};
    const char *nombres[] = {"txtDispositivo", "txtTipoDispositivo", "txtEstadoConexion", "txtEstacionTrabajo",
        "txtDireccionIP", "txtDireccionIPX", "txtLANA", "txtVelocidadTransmision"};
    const QString valores[] = {c.DeviceName, c.DeviceType, TextoRecurso(int(10000 + c.State)), c.WorkstationName,
        c.IPAddress, c.IPXAddress, QString::number(c.LANA), c.Velocidad};
    for (int i = 0; i < 8; ++i) {
        auto *etiqueta = new QLabel(i < 7 ? TextoRecurso(952 + i) : QString(), this);
        etiqueta->setGeometry(TwipsRect(this, 120, Arriba + i * Fila + 30, 2500, Fila - 60));
        auto *caja = new QLineEdit(valores[i], this);
        caja->setObjectName(QLatin1String(nombres[i]));
        caja->setReadOnly(true);
        caja->setGeometry(TwipsRect(this, 2640, Arriba + i * Fila, Ancho - 2760, Fila - 45));
        etiqueta->setBuddy(caja);
        *cajas[i] = caja;
        if (i == 7)
            lblVelocidad = etiqueta;
    }
    lblVelocidad->setObjectName(QStringLiteral("lblVelocidad"));
    // Without a speed the window ends above its row.
    const bool velocidad = !c.Velocidad.isEmpty();
    if (velocidad)
        lblVelocidad->setText(TextoRecurso(959));
    // Nor can the keyboard reach a box outside it.
    lblVelocidad->setVisible(velocidad);
    txtVelocidadTransmision->setVisible(velocidad);
    const int alto = velocidad ? AltoCompleto : AltoSinVelocidad;
    setFixedSize(TwipsTamano(this, Ancho, alto - MarcoVentana));
}

int frmInfoConexion::AltoTwips() const
{
    // Adds back the frame allowance the constructor took off, so the result compares with
    // AltoCompleto and AltoSinVelocidad, give or take pixel rounding.
    return PixelesATwipsY(this, height()) + MarcoVentana;
}
