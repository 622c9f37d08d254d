#pragma once

// One test double per interface of the meter that tests substitute: the
// application's actions, sounds, the modem's carrier and dial-up networking.
// The clock, the prompter and the counting store have their own headers.

#include "base/accionesaplicacion.h"
#include "platform/carrierprobe.h"
#include "platform/soundplayer.h"
#include "testing/rasfalso.h"

#include <QList>
#include <QStringList>

#include <functional>

/// The application's actions as the register asks for them: each request
/// is recorded by name and counted; IniciaControlLlamada runs what the test
/// gives it (the metering engine's start, say).
class AccionesGrabadas : public AccionesAplicacion
{
public:
    void SalidaPrograma() override
    {
        pedidas << QStringLiteral("SalidaPrograma");
        ++salidas;
    }
    void MarcaConexionRAS() override
    {
        pedidas << QStringLiteral("MarcaConexionRAS");
        ++marcadas;
    }
    void IniciaControlLlamada() override
    {
        pedidas << QStringLiteral("IniciaControlLlamada");
        if (alIniciar)
            alIniciar();
    }
    void AbreMarcador() override
    {
        pedidas << QStringLiteral("AbreMarcador");
        ++marcadores;
    }

    QStringList pedidas;
    int salidas = 0;
    int marcadas = 0;
    int marcadores = 0;
    std::function<void()> alIniciar;
};

/// Records the files it was asked to play.
class SonidoGrabado : public SoundPlayer
{
public:
    void Reproduce(const QString &fichero) override { ficheros << fichero; }
    QStringList ficheros;
};

/// A modem whose status register the test sets (no carrier unless set);
/// remembers the addresses read.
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
