#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

/**
 * \brief The kinds of connection record. The numbers are stored
 * (`TipoConexion`) and pick the caption text (number + 5038).
 */
enum TipoConexion : quint8 {
    TipoNueva = 1, ///< the list's "Nueva Conexión" placeholder; never stored
    TipoPeriodo = 2, ///< the period total, stored as `Conexiones\Telvora`
    TipoHoy = 3, ///< the today total, stored as `Conexiones\Hoy`; no log
    TipoRAS = 4, ///< a dial-up networking entry
    TipoBBS = 5, ///< a modem call to a BBS
    TipoVoz = 6, ///< a voice call dialed by the phone dialer
    TipoFax = 7, ///< a fax call
};

/// Billing period units (`PeriodoDuracion`); the caption is text 5100 + unit.
enum UnidadPeriodo : quint8 {
    PeriodoAnio = 0,
    PeriodoTrimestre = 1,
    PeriodoMes = 2,
    PeriodoSemana = 3,
    PeriodoDia = 4,
};

/**
 * \brief One connection record: a call target the user defined, or one of
 * the two totals records ("Periodo Actual" and "Hoy").
 *
 * A plain value: copying it copies everything. A fresh record is all zeros
 * and empty texts, its dates day zero (30 December 1899, 00:00).
 */
struct Conexion {
    QString Nombre; ///< the record's subkey name below `Conexiones`
    quint8 TipoConexion = 0; ///< a ::TipoConexion value
    QString Tarifa; ///< tariff name; unused by the totals records
    QString NumeroTelefono; ///< number dialed; voice connections only
    qint32 TiempoAcumulado = 0; ///< connected time of the period, seconds
    qint16 NumeroLlamadas = 0; ///< calls of the period
    float Gasto = 0; ///< money spent in the period, tax included
    QString FicheroLog; ///< full path of the log file; empty: no log
    quint8 PeriodoDuracion = 0; ///< an ::UnidadPeriodo value
    qint16 NumeroPeriodos = 0; ///< units in one billing period
    QDateTime PeriodoInicio = FechaCero(); ///< first day of the billing period
    QDateTime UltimaConexion = FechaCero(); ///< start of the last call (its day)

    /// Day zero of the stored day numbers: 30 December 1899, 00:00.
    static QDateTime FechaCero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

    friend bool operator==(const Conexion &, const Conexion &) = default;
};

/// The subkey and list key of the period total record.
inline QString NombreTotalPeriodo()
{
    return QStringLiteral("Telvora");
}
/// The subkey and list key of the today total record.
inline QString NombreTotalHoy()
{
    return QStringLiteral("Hoy");
}

/// The image (and, for the first three kinds, list) key of a kind: "NC",
/// "Telvora", "Hoy", "RAS", "BBS", "VOZ", "FAX"; "" for any other number.
QString ClaveTipoConexion(int tipo);

// --- Dates as day numbers and as stored texts ------------------------------

/// Days counted from 30 December 1899 (day 0); 1 January 1997 is 35431.
qint32 NumeroDia(const QDate &fecha);
/// The date of a day number.
QDate FechaDeNumero(qint32 numero);

/// Days since 30 December 1899, the time of day as the fraction (before
/// that day the fraction still counts from midnight: -1.5 is 29 December
/// 1899 at noon).
double NumeroFechaHora(const QDateTime &momento);
/// The local date and time of a day number; invalid outside QDate's range.
QDateTime FechaHoraDeNumero(double numero);

/**
 * The locale's general date text: the default locale's short date with a
 * four-digit year ("21/12/2026" in Spain, "12/21/2026" in the US),
 * followed by " HH:mm:ss" when the time of day is not midnight.
 */
QString TextoFechaGeneral(const QDateTime &momento);

/// "yyyy/mm/dd", the stored form of `PeriodoInicio`.
QString TextoFechaAnioMesDia(const QDate &fecha);

/**
 * Reads a stored date: the general date text of the default locale (with a
 * two- or four-digit year, with or without the time), "yyyy/mm/dd",
 * "dd-mmm-yy" (month by name or number), and, so that a store written under
 * another locale still loads, day/month/year and month/day/year orders with
 * "/", "-" or "." and ISO "yyyy-mm-dd". False, with \a momento untouched,
 * for anything else.
 */
bool LeeFechaHora(const QString &texto, QDateTime &momento);

// --- Record names -------------------------------------------------------------

/// A record name is one key name: never empty and never holding "\",
/// which would reach another key of the store.
bool NombreConexionValido(const QString &nombre);
