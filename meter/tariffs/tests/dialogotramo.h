#pragma once

#include "tariffs/frmtramo.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

/// Runs \a paso on the band dialog once it is open, then leaves it by
/// \a boton ("cmdAceptar" or "cmdCancelar").
inline void EnDialogoTramo(std::function<void(frmTramo &)> paso, const char *boton = "cmdAceptar")
{
    QTimer::singleShot(0, [paso, boton] {
        auto *d = qobject_cast<frmTramo *>(QApplication::activeModalWidget());
        if (!d)
            qFatal("the band dialog is not open");
        paso(*d);
        Hijo<QPushButton>(d, QLatin1String(boton))->click();
        // A refusal leaves it open: cancel then, so the test goes on.
        if (d->isVisible())
            d->reject();
    });
}
