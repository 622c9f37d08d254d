#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>

/**
 * \brief What each dial-up call moved, kept beside the call logs.
 *
 * The 81-byte log line has no room for it, so a file of its own in the
 * folder of the logs, `BytesLlamadas.txt` (UTF-8, one line per call):
 *
 *     2026-01-05T12:00:00;183042;2894311;Casa
 *
 * the call's start (to the second, as its log line shows it), the bytes
 * sent and received, and the connection's name (last, so it may hold ";").
 * A later line for the same call and connection supersedes an earlier one.
 * The history joins it to the log lines by connection and start.
 */
struct TraficoLlamada {
    QString Conexion;
    QDateTime Inicio;
    qint64 Enviados = -1;
    qint64 Recibidos = -1;
};

/// The traffic file of the logs in \a carpeta.
QString FicheroTrafico(const QString &carpeta);

/// Adds one call's traffic to \a fichero (created readable by its owner
/// only). False, with the reason in \a error, when it cannot be written.
bool AnotaTrafico(const QString &fichero, const TraficoLlamada &t, QString &error);

/// The key a call is found by: its connection and its start.
QString ClaveTrafico(const QString &conexion, const QDateTime &inicio);

/// Every call of \a fichero by ClaveTrafico(), the last line of each
/// winning; lines that do not read are skipped. Empty when there is no file.
QHash<QString, TraficoLlamada> LeeTrafico(const QString &fichero);
