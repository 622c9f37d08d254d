#pragma once

#include "platform/modemport.h"

#include <QByteArray>
#include <QStringList>

/// A modem port that records what was done to it and fails where a test
/// says: the opens (all of them), or the write numbered \a fallaEscritura
/// (from 1, counted over the whole test), for the reason \a fallo.
class ScriptedModemPort : public ModemPort
{
public:
    bool Abre(int puerto) override
    {
        registro << QStringLiteral("abre %1").arg(puerto);
        abierto = !fallaApertura;
        return abierto;
    }
    Fallo UltimoFallo() const override { return fallaApertura ? fallo : Fallo::Ninguno; }
    QString Dispositivo(int puerto) const override { return QStringLiteral("/dev/ttyS%1").arg(puerto - 1); }
    bool Escribe(const QByteArray &b) override
    {
        ++escrituras;
        if (!abierto || escrituras == fallaEscritura)
            return false;
        bytes += b;
        registro << QString::fromLatin1(b);
        return true;
    }
    void Cierra() override
    {
        if (abierto)
            registro << QStringLiteral("cierra");
        abierto = false;
    }

    bool fallaApertura = false;
    Fallo fallo = Fallo::EnUso; ///< why a failed open failed
    int fallaEscritura = 0;
    int escrituras = 0;
    bool abierto = false;
    QByteArray bytes;     ///< every byte written, in order
    QStringList registro; ///< "abre N", each write as text, "cierra"
};
