#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

/**
 * \brief The call history: every call line of the call logs, read back
 * into calls.
 *
 * A call line is one 81-byte record of a log (see logs/logs.h): name,
 * tariff, start date, start and end time, duration, steps and amount in
 * fixed columns. A line is taken only when every field reads in the form
 * the writer gives it; any other line is counted and reported with its
 * file, record and the field that failed, never guessed at. Money is kept
 * in whole cents, as the line shows it, so totals add up exactly.
 */

/// One call as its log line tells it.
struct LlamadaLog {
    QString Conexion; ///< the connection's name; the number dialed for a voice call
    QString Tarifa;
    QDate Fecha; ///< start date
    qint32 Inicio = 0; ///< start, seconds after midnight
    qint32 Fin = 0; ///< end time of day, seconds after midnight (before Inicio past midnight)
    qint32 Duracion = 0; ///< seconds
    qint32 Pasos = 0;
    qint64 Centimos = 0; ///< amount, tax included
    /// Bytes a dial-up call sent and received, from the traffic file beside
    /// the logs (logs/trafico.h); -1 when it holds none for the call.
    qint64 Enviados = -1;
    qint64 Recibidos = -1;

    QDateTime Comienzo() const { return QDateTime(Fecha, QTime(0, 0).addSecs(Inicio)); }
    friend bool operator==(const LlamadaLog &, const LlamadaLog &) = default;
};

struct Conexion;

/// The name a record's calls show in the logs: a voice connection's number
/// dialed, any other record's name, cut to the log's 12 columns.
QString NombreEnLog(const Conexion &registro);

/// A record that holds no readable call.
struct LineaIlegible {
    QString Archivo;
    int Registro = 0; ///< from 1, as the log counts its records
    QString Motivo; ///< what failed, in Spanish ("fecha", "importe", "registro incompleto"...)
};

/// The logs of one record: its current log and the earlier files of its
/// past periods. Every call appears once in a group; the period log's
/// group repeats the calls of the connections' groups.
struct GrupoLogs {
    QString Registro; ///< the record the logs belong to
    QStringList Archivos; ///< oldest first
};

/// What reading the logs gave.
struct Historial {
    QList<LlamadaLog> Llamadas; ///< by start, earliest first
    QList<LineaIlegible> Ilegibles;
    QStringList Leidos; ///< every file read
    QStringList Errores; ///< files that exist but could not be read, with the reason
    int Repetidas = 0; ///< calls found in more than one group, counted once
};

/**
 * The unreadable lines as messages, one a line ("FILE, línea N no se
 * cuenta: motivo"):
 * the first \a porArchivo of each file, then one line with how many more
 * of that file there are, so that a file of garbage gives a few lines, not
 * one per record.
 */
QStringList TextosIlegibles(const QList<LineaIlegible> &ilegibles, int porArchivo);

/**
 * The call of one 79-character line (Windows-1252 bytes). False, with the
 * field that failed in \a motivo, for a line that is not a call line.
 */
bool LeeLineaLlamada(const char *linea, LlamadaLog &llamada, QString &motivo);

/**
 * The log files of a record whose log is now \a ficheroLog: the files of
 * its earlier periods that exist beside it (casa.LOG, casa000.LOG ... for a
 * log that is now casa002.LOG) and the log itself when it exists, oldest
 * first. Only names that lead to \a ficheroLog by the period rollover
 * count, so another record's log in the same folder is never taken.
 */
QStringList FamiliaLog(const QString &ficheroLog);

/**
 * Reads every group, then gives each call the traffic noted for it in the
 * traffic files of the folders read (by connection and start). A call is
 * the same call in two groups when its line is the same byte for byte, so
 * the period log and a connection's log give each call once (counted in
 * Repetidas). One connection cannot start two calls in the same second: a
 * line repeated within one group is counted once and its repeat listed
 * among the Ilegibles, naming the line it repeats. A file named by two
 * groups is read once.
 */
Historial LeeHistorial(const QList<GrupoLogs> &grupos);
