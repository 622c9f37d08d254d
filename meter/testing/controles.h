#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

/// The control named \a nombre inside \a ventana; a test that asks for a
/// control that is not there stops naming it, rather than crashing on a
/// null pointer.
template <typename T> T *Control(const QObject *ventana, const QString &nombre)
{
    T *c = ventana->findChild<T *>(nombre);
    if (!c)
        qFatal("no control %s", qPrintable(nombre));
    return c;
}
