#pragma once

#include "reports/historial.h"
#include "reports/resumen.h"

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * \brief The chosen calls and their totals as files: CSV for spreadsheets,
 * HTML for a browser, and plain text tables for a terminal.
 *
 * With a re-pricing (\a nuevos, one amount in cents per call, and the name
 * of the other tariff) every form adds the amount under that tariff and
 * the difference, per call and in total; a call priced -1 (no band of
 * the other tariff covers it) shows neither and is left out of both totals.
 */
struct Informe {
    QString Titulo;
    QList<LlamadaLog> Llamadas;
    /// Cents per call under the tariff of TarifaNueva; empty: no re-pricing.
    QList<qint64> Nuevos;
    QString TarifaNueva;
};

/**
 * RFC 4180: comma-separated fields, CR LF after every record, a field
 * quoted when it holds a comma, a quote or a line break, quotes doubled.
 * UTF-8 with a byte-order mark, so spreadsheets read the accents right.
 * Dates ISO (yyyy-mm-dd), times and durations hh:mm:ss, money with "." for
 * decimals, or with the default locale's separator when \a decimalLocal.
 * The last record holds the totals.
 */
QByteArray ExportaCsv(const Informe &informe, bool decimalLocal = false);

/// A whole HTML page (UTF-8) with one table of the calls and a totals row;
/// every text escaped. \a antesDeLaTabla is HTML of the caller's own (the
/// printed report's totals and charts), placed between title and table.
QByteArray ExportaHtml(const Informe &informe, const QString &antesDeLaTabla = {});

/// The calls as a plain text table with a totals line, columns aligned.
QString TablaTexto(const Informe &informe);

/// The totals per connection as a plain text table.
QString TablaConexiones(const QList<SumaConexion> &filas);
