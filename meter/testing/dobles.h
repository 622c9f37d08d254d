#pragma once

// One test double per interface of the meter that tests substitute: the
// application's actions, sounds, the modem's carrier, dial-up networking, the
// help and the desktop that starts programs.
// The clock, the prompter and the counting store have their own headers.

#include "base/accionesaplicacion.h"
#include "platform/carrierprobe.h"
#include "platform/desktop.h"
#include "platform/helpengine.h"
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
    /// What the application does on RegistroConexiones::salidaPedida.
    void SalidaPrograma()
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

/// A help engine that records every request and shows nothing.
class AyudaGrabada : public HelpEngine
{
public:
    struct Peticion {
        ComandoAyuda comando;
        QWidget *propietario = nullptr;
        int contexto = 0;
        QString palabra;
    };

    bool FijaFichero(const QString &f) override
    {
        fichero = f;
        return ficheroExiste;
    }
    QString Fichero() const override { return fichero; }
    bool Contenido(QWidget *p) override { return Graba({ComandoAyuda::Contenido, p, 0, {}}); }
    bool BuscaPalabra(QWidget *p, const QString &palabra) override
    {
        return Graba({ComandoAyuda::Buscar, p, 0, palabra});
    }
    bool Tema(QWidget *p, int contexto) override { return Graba({ComandoAyuda::Tema, p, contexto, {}}); }
    bool TemaEmergente(QWidget *p, int contexto) override
    {
        return Graba({ComandoAyuda::Emergente, p, contexto, {}});
    }
    bool UsoAyuda(QWidget *p) override { return Graba({ComandoAyuda::Uso, p, 0, {}}); }
    void Cierra() override { Graba({ComandoAyuda::Cierra, nullptr, 0, {}}); }

    QList<Peticion> peticiones; ///< every request, in order
    QString fichero;            ///< the help file set last
    bool ficheroExiste = true;  ///< what FijaFichero() answers

private:
    bool Graba(const Peticion &p)
    {
        peticiones << p;
        return ficheroExiste;
    }
};

/// Records the programs it is asked to start (each gets the next process
/// id from 1000 up) and the processes whose window it is asked to close;
/// the processes in \a conVentana have a window.
class EscritorioGrabado : public Desktop
{
public:
    struct Lanzado {
        QString programa;
        QStringList argumentos;
        EstadoVentana estado;
    };

    qint64 Lanza(const QString &programa, const QStringList &argumentos, EstadoVentana estado) override
    {
        lanzados.append({programa, argumentos, estado});
        return ++ultimoPid;
    }
    bool CierraVentana(qint64 pid) override
    {
        cerrados << pid;
        return conVentana.contains(pid);
    }

    QList<Lanzado> lanzados;
    QList<qint64> cerrados;
    QList<qint64> conVentana;
    qint64 ultimoPid = 999;
};
