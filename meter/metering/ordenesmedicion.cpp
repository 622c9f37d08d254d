/*
 * Ties five menu actions to the metering engine in both directions. A triggered action calls the
 * engine, and the check marks, captions and enabled states are written when the engine's signals
 * arrive. Nothing sets that state at installation, so the actions show it from the next signal on.
 */
#include "metering/ordenesmedicion.h"

#include "metering/medidor.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"

#include <QAction>
#include <QActionGroup>

void InstalaOrdenesMedicion(ConjuntoOrdenes &ordenes, Medidor &medidor)
{
    const struct {
        const char *id;
        quint8 modo;
    } modos[] = {
        { IdsOrdenes::MnuModoATR, Medidor::ModoATR },
        { IdsOrdenes::MnuModoBBS, Medidor::ModoBBS },
        { IdsOrdenes::MnuModoManual, Medidor::ModoManual },
    };
    auto *grupo = new QActionGroup(&ordenes);
    QAction *accionModo[3] = {};
    for (const auto &m : modos) {
        QAction *a = ordenes.Accion(QLatin1String(m.id));
        grupo->addAction(a);
        // The slot is the mode's own value, not its place in the table: ModoManual is listed last
        // but goes to slot 0, as the lambdas below expect.
        accionModo[m.modo] = a;
        QObject::connect(a, &QAction::triggered, &medidor, [&medidor, modo = m.modo] { medidor.Modo(modo); });
    }

    QAction *deshabilitar = ordenes.Accion(QLatin1String(IdsOrdenes::MnuDeshabilitar));
    QAction *deshabilitarBandeja = ordenes.Accion(QLatin1String(IdsOrdenes::MnuMiniIconoDeshabilitar));
    for (QAction *a : { deshabilitar, deshabilitarBandeja })
        QObject::connect(a, &QAction::triggered, &medidor, [&medidor] { medidor.ConmutaControlLlamadas(); });

    // The group is the context object, so the connection ends with it; the pointers are captured
    // by value because the local array is gone when the signal comes.
    QObject::connect(&medidor, &Medidor::modoCambiado, grupo, [accionModo](quint8 modo) {
        for (int m = 0; m < 3; ++m)
            accionModo[m]->setChecked(m == modo);
    });
    QObject::connect(&medidor, &Medidor::disponibilidadCambiada, grupo,
        [accionModo, deshabilitar, deshabilitarBandeja](const Disponibilidad &d) {
            accionModo[Medidor::ModoATR]->setEnabled(d.modoATR);
            accionModo[Medidor::ModoBBS]->setEnabled(d.modoBBS);
            accionModo[Medidor::ModoManual]->setEnabled(d.modoManual);
            deshabilitar->setText(d.textoDeshabilitar);
            deshabilitarBandeja->setText(d.textoDeshabilitar);
            deshabilitarBandeja->setEnabled(d.deshabilitarBandeja);
        });
}
