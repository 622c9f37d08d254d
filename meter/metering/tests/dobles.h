#pragma once

#include "platform/carrierprobe.h"
#include "platform/soundplayer.h"
#include "testing/rasfalso.h"

#include <QList>
#include <QStringList>

/// Records the files it was asked to play.
class SonidoGrabado : public SoundPlayer
{
public:
    void Reproduce(const QString &fichero) override { ficheros << fichero; }
    QStringList ficheros;
};

/// A modem whose status register the test sets; remembers the addresses read.
class PortadoraFija : public CarrierProbe
{
public:
    quint16 Inpw(quint16 direccion) override
    {
        direcciones << direccion;
        return valor;
    }
    quint16 valor = 0;
    QList<quint16> direcciones;
};
