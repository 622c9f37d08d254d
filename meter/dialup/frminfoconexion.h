#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
struct Connection;

/**
 * \brief The information window on an active dial-up connection: device,
 * state, addresses and, when known, the modem's speed. Read only; the
 * close box or Escape closes it.
 */
class frmInfoConexion : public QDialog
{
    Q_OBJECT
public:
    explicit frmInfoConexion(const Connection &c, QWidget *parent = nullptr);
    int AltoTwips() const;

    QLineEdit *txtDispositivo, *txtTipoDispositivo, *txtEstadoConexion, *txtEstacionTrabajo, *txtDireccionIP,
        *txtDireccionIPX, *txtLANA, *txtVelocidadTransmision;
    QLabel *lblVelocidad;

    static constexpr int AltoCompleto = 3360;
    static constexpr int AltoSinVelocidad = 2985;
};
