/*
 * Stands in for a dial-up service and a secret store, both in memory, so a test sets what they
 * hold through public fields and reads back what was asked of them. Dialling appends a link to the
 * list that enumeration, status, projection, speed and interface queries search by handle; the
 * test then moves that link and hanging up normally removes it. Error fields make the matching
 * call fail for as long as they stay set. The secret store works on its own map and shares nothing
 * with the dial-up side.
 */
#pragma once

#include "platform/dialupservice.h"
#include "platform/secretstore.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <algorithm>

/**
 * \brief A dial-up service whose entries and connections the test sets.
 * Dials are recorded and come up as the test moves them (Mueve()).
 */
class RasFalso : public DialUpService
{
public:
    // Field order matters: Dial() fills the first three by position and leaves the rest to their
    // defaults.
    struct Activa {
        Handle handle;
        QString nombre;
        quint32 estado;
        quint32 error = 0;
        QString dispositivo = QStringLiteral("/dev/ttyS1");
        Proyecciones proyecciones = {};
        QString velocidad = {};
        QString interfaz = {};
    };

    bool Disponible() const override { return disponible; }
    QString Aviso() const override { return aviso; }

    quint32 EnumEntries(QStringList &nombres, int capacidad) override
    {
        if (errorEntradas)
            return errorEntradas;
        // The list is left untouched when it does not fit: three entries with a capacity of 2 give
        // BufferPequeno, not the first two.
        if (entradas.size() > capacidad)
            return BufferPequeno;
        nombres = entradas;
        return Correcto;
    }
    quint32 GetEntryDialParams(const QString &entrada, ParametrosEntrada &p) override
    {
        if (!entradas.contains(entrada))
            return EntradaNoEncontrada;
        if (errorParametros)
            return errorParametros;
        // A listed entry with no stored parameters yields default ones, so the name is filled in
        // afterwards to be right in both cases.
        p = parametros.value(entrada);
        p.entrada = entrada;
        return Correcto;
    }
    quint32 SetEntryDialParams(const ParametrosEntrada &p, bool borra) override
    {
        if (errorGuardar)
            return errorGuardar;
        // Creates the record if there is none, but does not add the name to entradas; reading it
        // back still needs the entry listed there.
        ParametrosEntrada &g = parametros[p.entrada];
        g = p;
        // Overrides whatever flag the caller passed, so the flag and the kept password agree.
        g.contrasenaGuardada = !borra;
        if (borra)
            g.contrasena.clear();
        return Correcto;
    }
    quint32 LeeEntrada(const QString &nombre, DatosEntrada &d) override
    {
        if (!entradas.contains(nombre))
            return EntradaNoEncontrada;
        d = datos.value(nombre);
        return Correcto;
    }
    quint32 EscribeEntrada(const QString &nombre, const DatosEntrada &d, QString &error) override
    {
        if (!errorEscribir.isEmpty()) {
            error = errorEscribir;
            return 624;
        }
        // Rewriting an existing entry replaces its data without listing the name twice.
        if (!entradas.contains(nombre))
            entradas << nombre;
        datos[nombre] = d;
        return Correcto;
    }

    quint32 Dial(const Marcado &m, Handle &h) override
    {
        // Recorded before the error check, so failed dials count too.
        marcados << m;
        h = siguienteHandle;
        if (errorMarcar)
            return errorMarcar;
        // The counter advances only on success: the first link gets 100 and the next 101, while a
        // failed dial leaves its number for the following one. The link is listed before the
        // signal goes out, so a directly connected slot that enumerates already finds it.
        activas.append({ siguienteHandle++, m.entrada, 0 });
        Q_EMIT ConexionesCambiadas();
        return Correcto;
    }
    QList<Conexion> EnumConnections() override
    {
        ++enumeraciones;
        QList<Conexion> l;
        for (const Activa &a : activas)
            l.append({ a.handle, a.nombre });
        return l;
    }
    quint32 GetConnectStatus(Handle h, EstadoConexion &e) override
    {
        for (const Activa &a : activas)
            if (a.handle == h) {
                e.estado = a.estado;
                e.error = a.error;
                e.dispositivo = a.dispositivo;
                e.tipoDispositivo = QStringLiteral("modem");
                return Correcto;
            }
        return HandleInvalido;
    }
    quint32 GetProjectionInfo(Handle h, Proyecciones &p) override
    {
        for (const Activa &a : activas)
            if (a.handle == h) {
                p = a.proyecciones;
                return Correcto;
            }
        return HandleInvalido;
    }
    QString Velocidad(Handle h) const override
    {
        for (const Activa &a : activas)
            if (a.handle == h)
                return a.velocidad;
        return {};
    }
    quint32 HangUp(Handle h) override
    {
        // Every request is noted, even one that fails or names an unknown handle.
        colgadas << h;
        if (errorColgar)
            return errorColgar;
        // The link stays in activas here, so the test has to take it out itself to complete the
        // hang-up.
        if (colgarMasTarde)
            return std::any_of(activas.begin(), activas.end(), [h](const Activa &a) { return a.handle == h; })
                ? Correcto
                : HandleInvalido;
        // removeIf() gives the number removed, so zero means the handle was not listed. No signal
        // is emitted.
        return activas.removeIf([h](const Activa &a) { return a.handle == h; }) ? Correcto : HandleInvalido;
    }
    QString ErrorString(quint32 codigo) const override { return textos.value(codigo); }
    QString Interfaz(Handle h) const override
    {
        for (const Activa &a : activas)
            if (a.handle == h)
                return a.interfaz;
        return {};
    }

    /// Moves connection \a h to \a estado (with \a error) and says so.
    void Mueve(Handle h, quint32 estado, quint32 error = 0)
    {
        // State is stored before the signal, so a slot asking GetConnectStatus() sees the new
        // values. An unlisted handle changes nothing but is still signalled.
        for (Activa &a : activas)
            if (a.handle == h) {
                a.estado = estado;
                a.error = error;
            }
        Q_EMIT EstadoCambiado(h, estado, error);
    }

    bool disponible = true;
    QString aviso;
    QStringList entradas;
    QHash<QString, ParametrosEntrada> parametros;
    QHash<quint32, QString> textos;
    QHash<QString, DatosEntrada> datos;
    QString errorEscribir;
    // Zero means no failure; any other value is returned as it stands by the matching call.
    quint32 errorEntradas = 0, errorParametros = 0, errorGuardar = 0, errorMarcar = 0, errorColgar = 0;
    /// A hang-up is accepted and the link stays listed, as a pppd that is
    /// still ending is until the event loop sees it go.
    bool colgarMasTarde = false;
    Handle siguienteHandle = 100;
    QList<Marcado> marcados;

    QList<Activa> activas;
    QList<Handle> colgadas;
    // Counts calls to EnumConnections(), letting a test check how often the links are polled.
    int enumeraciones = 0;
};

/// A keyring the test fills, one that does not answer, or one whose user
/// cancels its prompt.

class SecretosFalsos : public SecretStore
{
public:
    Resultado Lee(const QString &clave, QString &secreto) override
    {
        // Cancellation is tested first in all three operations, so it wins even when hayAlmacen is
        // false.
        if (cancelado)
            return Resultado::Cancelado;
        if (!hayAlmacen)
            return Resultado::SinAlmacen;
        if (!secretos.contains(clave))
            return Resultado::NoHay;
        secreto = secretos.value(clave);
        return Resultado::Hecho;
    }
    Resultado Guarda(const QString &clave, const QString &secreto) override
    {
        if (cancelado)
            return Resultado::Cancelado;
        if (!hayAlmacen)
            return Resultado::SinAlmacen;
        secretos[clave] = secreto;
        return Resultado::Hecho;
    }
    Resultado Borra(const QString &clave) override
    {
        if (cancelado)
            return Resultado::Cancelado;
        if (!hayAlmacen)
            return Resultado::SinAlmacen;
        // remove() returns how many keys went, so erasing an absent one reports NoHay.
        return secretos.remove(clave) ? Resultado::Hecho : Resultado::NoHay;
    }
    QString UltimoError() const override { return hayAlmacen ? QString() : QStringLiteral("sin depósito"); }

    bool hayAlmacen = true;
    bool cancelado = false; ///< the user dismisses the keyring's unlock prompt
    QMap<QString, QString> secretos;
};
