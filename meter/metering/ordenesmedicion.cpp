/*
 * Ties the metering commands to the engine in both directions. A triggered action calls the
 * engine, and the engine's modoCambiado and disponibilidadCambiada signals set the check marks,
 * captions and enabled states. The actions take nothing from the engine until one of those signals
 * arrives, so this has to run before the engine reports a state they must show.
 */
#include "metering/ordenesmedicion.h"

#include "base/textos.h"
#include "metering/medidor.h"
#include "ui/ordenes.h"

#include <QAction>
#include <QActionGroup>

void InstalaOrdenesMedicion(ConjuntoOrdenes &ordenes, Medidor &medidor)
{
    const struct {
        const char *nombre;
        const char *texto;
        quint8 modo;
    } modos[] = {
        { "mnuModoATR", "&Acceso telefónico a redes", Medidor::ModoATR },
        { "mnuModoBBS", "&BBS", Medidor::ModoBBS },
        { "mnuModoManual", "&Manual", Medidor::ModoManual },
    };
    auto *grupo = new QActionGroup(&ordenes);
    QAction *accionModo[3] = {};
    for (const auto &m : modos) {
        QAction *a = ordenes.Declara(QLatin1String(m.nombre), QString::fromUtf8(m.texto), true);
        grupo->addAction(a);
        // Indexed by the mode's value, not by table order: the first row, ModoATR, goes to slot 1,
        // so the handlers below can look an action up by mode.
        accionModo[m.modo] = a;
        QObject::connect(a, &QAction::triggered, &medidor, [&medidor, modo = m.modo] { medidor.Modo(modo); });
    }

    QAction *deshabilitar = ordenes.Declara(QStringLiteral("mnuDeshabilitar"), TextoRecurso(1008));
    QAction *deshabilitarBandeja = ordenes.Declara(QStringLiteral("mnuMiniIconoDeshabilitar"), TextoRecurso(1008));
    for (QAction *a : { deshabilitar, deshabilitarBandeja })
        QObject::connect(a, &QAction::triggered, &medidor, [&medidor] { medidor.ConmutaControlLlamadas(); });

    QObject::connect(&medidor, &Medidor::modoCambiado, grupo, [accionModo](quint8 modo) {
        // setChecked() does not emit triggered, so showing the engine's mode here does not call
        // Modo() again.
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
