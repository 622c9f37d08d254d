/*
 * Turns each help request into a Peticion and passes it through Graba(), which appends it to one
 * list that a test can read afterwards; setting the file only stores the path and adds no entry.
 */
#pragma once

#include "platform/helpengine.h"

#include <QList>
#include <QString>

/// A help engine that records every request and shows nothing.
class AyudaGrabada : public HelpEngine
{
public:
    // Parts a request doesn't have stay null, 0 or empty: Tema(p, 7) is kept as {Tema, p, 7, ""}.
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
    // Also the result of the bool requests, so false makes Contenido() fail too.
    bool ficheroExiste = true;  ///< what FijaFichero() answers

private:
    bool Graba(const Peticion &p)
    {
        // Appended whatever the answer, so refused requests are listed as well.
        peticiones << p;
        return ficheroExiste;
    }
};
