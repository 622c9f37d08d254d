#pragma once

#include "tariffs/presupuesto.h"

#include <QDate>

struct Conexion;

/**
 * What a connection's calls have typically been over its last \a periodos
 * billing periods (the current one included): their number, average length
 * and average cost, read from the connection's logs, those of its earlier
 * periods included. Where the record's period cannot be worked out, the
 * last \a periodos calendar months count instead.
 */
PromedioLlamadas PromedioConexion(const Conexion &registro, const QDate &hoy, int periodos = 3);
