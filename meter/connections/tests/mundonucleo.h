#pragma once

#include "connections/conexiones.h"
#include "tariffs/tests/mundobase.h"
#include "testing/dobles.h"

/**
 * \brief The meter's core on a fresh store, for tests: the world below
 * the connections (MundoBase: store, settings, clock, prompter, tariffs and
 * band selection) with the connections register and recorded application
 * actions. Each folder's fixture from the connections up extends it.
 */
struct MundoNucleo : MundoBase {
    using MundoBase::MundoBase;

    AccionesGrabadas acciones;
    RegistroConexiones conexiones { store, config, tarifas, tramos, prompter, clock, acciones };
    /// The register's request to end, recorded as the application would act on it.
    QMetaObject::Connection salida
        = QObject::connect(&conexiones, &RegistroConexiones::salidaPedida, [this] { acciones.SalidaPrograma(); });
};
