#pragma once

#include "base/conexion.h"
#include "logs/archivolog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Clock;
class Prompter;
struct Configuracion;

/// What a call line says about the call, as the metering engine knows it.
struct DatosLlamada {
    QDateTime InicioLlamada;
    QDateTime FinLlamada;
    qint32 DuracionLlamada = 0; ///< milliseconds of the call clock
    qint32 PasosLlamada = 0;
};

/// Where a call's line lies in a log: its record (0 while the log is not
/// open) and the log's steps line (header line 3) as it was before the call.
struct PosicionLog {
    int Linea = 0;
    QString CabeceraPasos;
    friend bool operator==(const PosicionLog &, const PosicionLog &) = default;
};

/**
 * The 79-character line of a call: connection (the number dialed for a
 * voice connection), tariff, start date, start time, end time, duration,
 * steps and amount, each fitted to its column.
 */
QString LineaLlamada(const Conexion &actual, const DatosLlamada &llamada, double importe);

/**
 * The nine header lines of a new log for \a registro: title, user, and
 * the totals lines with zero steps and the record's totals and period.
 */
QStringList CabeceraNueva(const Conexion &registro, const QString &usuario);

/**
 * Header lines 3 to 6 brought up to date for one call of \a pasos steps:
 * the step total in line 3 grows by \a pasos (or restarts from it when the
 * field holds no number), the period and the other totals are copied from
 * \a registro. Each value is written over its columns; the rest of each
 * line is kept.
 */
QString ActualizaLineaPasos(const QString &linea, qint64 pasos, const Conexion &registro);
QString ActualizaLineaLlamadas(const QString &linea, const Conexion &registro);
QString ActualizaLineaTiempo(const QString &linea, const Conexion &registro);
QString ActualizaLineaGasto(const QString &linea, const Conexion &registro);

/// The user name written into the logs: the login name of the process's
/// user; "" when it cannot be found.
QString NombreUsuarioSistema();

/**
 * \brief The call logs of the call in progress: the period log
 * (TotalPeriodo's `FicheroLog`, every call of every connection) and the
 * connection log (ConexionActual's).
 *
 * Both are opened at call start (AbreLogs), get the call's line at the
 * record after their last one (EscribeLineaLog, as often as wanted: the
 * same record is rewritten), and are closed at call end (CierraLogs). The
 * final write first brings the log's header up to date from its record.
 *
 * A failure to open or write shows a message with Abort, Retry and
 * Ignore; Retry tries the same step again, the others go on without it.
 */
class Logs
{
public:
    Logs(const Conexion &totalPeriodo, const Conexion &conexionActual, const Configuracion &config,
        Prompter &prompter, const Clock &clock);
    ~Logs();
    Logs(const Logs &) = delete;
    Logs &operator=(const Logs &) = delete;

    /// Where EscribeLineaLog(bool) reads the call; the application points
    /// it at the metering engine's per-call values.
    std::function<DatosLlamada()> Llamada;

    /// The name written into header line 2; the login name unless changed.
    QString NombreUsuario;

    /// Opens both logs; true when both opened (an empty `FicheroLog` is
    /// simply not opened).
    bool AbreLogs();

    /**
     * Opens one log, creating its folder and the file when missing. A new
     * or empty file gets the nine header lines for \a registro; a file
     * shorter than the header gets its missing header lines. Null for an
     * empty path, or when the folder or the file cannot be opened and the
     * user does not retry.
     */
    std::unique_ptr<ArchivoLog> AbreLog(const QString &ruta, const Conexion &registro);

    /// Writes the call's line into each open log, period log first; with
    /// \a final the log's header is brought up to date first.
    void EscribeLineaLog(bool final);
    /// The same with the call given. A line written before the call ends
    /// shows the present time as its end and the time since the start as
    /// its duration.
    void EscribeLineaLog(bool final, const DatosLlamada &llamada);

    /// Closes both logs; errors are ignored.
    void CierraLogs();

    /// Record number of the call's line in the period and connection logs;
    /// 0 while that log is not open.
    int LineaPeriodo() const;
    int LineaConexion() const;

    /// Where the call's line goes in each log, with the steps line as it is
    /// now: taken at the call's start, it lets a call whose meter was killed
    /// be written once, whether or not its final write had begun.
    PosicionLog PosicionPeriodo();
    PosicionLog PosicionConexion();
    /**
     * Opens both logs for a call begun in them before (\a llamada, whose
     * line was to go where \a periodo and \a conexion say): its line goes
     * to that record again when the record is the next one or holds a line
     * of the same call (same name, start date and time), and the steps
     * line is set back to what it was before the call, so that the final
     * write counts the call's steps once. Otherwise (the log was emptied or
     * cut meanwhile) the line goes after the last one, as for a new call.
     */
    bool ReabreLogs(const PosicionLog &periodo, const PosicionLog &conexion, const DatosLlamada &llamada);

private:
    struct Abierto {
        std::unique_ptr<ArchivoLog> archivo;
        int linea = 0;
    };

    bool Reintenta(const QString &texto);
    bool ConReintento(const std::function<bool()> &paso, const std::function<QString()> &mensaje);
    bool ErrorEscritura(ArchivoLog &archivo);
    void Escribe(Abierto &log, const Conexion &registro, bool final, const QString &linea, qint64 pasos);
    void Abre(Abierto &log, const Conexion &registro);
    void Reabre(Abierto &log, const Conexion &registro, const PosicionLog &posicion, const QString &linea);
    PosicionLog Posicion(Abierto &log);

    const Conexion &m_periodo;
    const Conexion &m_actual;
    const Configuracion &m_config;
    Prompter &m_prompter;
    const Clock &m_clock;

    Abierto m_logPeriodo;
    Abierto m_logConexion;
};
