#include "base/conexion.h"

#include "base/formato.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

constexpr double MsPorDia = 86400000.0;

/// A date pattern with its year widened to four digits.
QString ConAnioCompleto(QString patron)
{
    if (!patron.contains(QLatin1String("yyyy")))
        patron.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return patron;
}

/// Years read from two digits fall in 1930 to 2029, as the stored
/// "dd-mmm-yy" dates do.
QDate SiglosDeDosCifras(QDate fecha, const QString &patron)
{
    if (fecha.isValid() && !patron.contains(QLatin1String("yyyy"))) {
        const int anio = fecha.year() % 100;
        fecha = QDate(anio < 30 ? 2000 + anio : 1900 + anio, fecha.month(), fecha.day());
    }
    return fecha;
}

QDate LeeFechaConPatron(const QString &texto, const QString &patron)
{
    // QLocale parsing is strict about the pattern but takes one or two digits for d and M.
    return SiglosDeDosCifras(QLocale().toDate(texto, patron), patron);
}

QTime LeeHora(const QString &texto)
{
    const QLocale locale;
    for (const QString &patron : { QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"),
             locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
             QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP") }) {
        const QTime hora = locale.toTime(texto, patron);
        if (hora.isValid())
            return hora;
    }
    return {};
}

/// Day, month and year in one of the common orders, any of "/", "-", ".".
QDate LeeFechaNumerica(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return {};
    const QString a = m.captured(1);
    const QString b = m.captured(2);
    const QString c = m.captured(3);
    const auto anio = [](const QString &t) {
        const int n = t.toInt();
        return t.size() == 2 ? (n < 30 ? 2000 + n : 1900 + n) : n;
    };
    if (a.size() == 4) // year first
        return c.size() <= 2 ? QDate(a.toInt(), b.toInt(), c.toInt()) : QDate();
    if (a.size() > 2 || (c.size() != 2 && c.size() != 4))
        return {};
    // The locale's own order first, then the other one.
    const QString patron = QLocale().dateFormat(QLocale::ShortFormat);
    const bool mesPrimero = patron.indexOf(QLatin1Char('M')) < patron.indexOf(QLatin1Char('d'));
    const QDate diaMes(anio(c), b.toInt(), a.toInt());
    const QDate mesDia(anio(c), a.toInt(), b.toInt());
    if (mesPrimero)
        return mesDia.isValid() ? mesDia : diaMes;
    return diaMes.isValid() ? diaMes : mesDia;
}

QDate LeeSoloFecha(const QString &texto)
{
    static const QRegularExpression anioMesDia(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}$"));
    if (anioMesDia.match(texto).hasMatch())
        return QDate::fromString(texto, QStringLiteral("yyyy/M/d"));
    QDate fecha = LeeFechaCorta(texto);
    if (fecha.isValid())
        return fecha;
    const QString corto = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QString &patron : { ConAnioCompleto(corto), corto }) {
        fecha = LeeFechaConPatron(texto, patron);
        if (fecha.isValid())
            return fecha;
    }
    return LeeFechaNumerica(texto);
}

} // namespace

namespace {

/// Day 0 of the stored day numbers as a plain date: a local date-time would
/// ask the time zone on every conversion, and the tariff calculator converts
/// for every call it prices.
const QDate DiaCero(1899, 12, 30);

} // namespace

qint32 NumeroDia(const QDate &fecha)
{
    return qint32(DiaCero.daysTo(fecha));
}

QDate FechaDeNumero(qint32 numero)
{
    return DiaCero.addDays(numero);
}

QString ClaveTipoConexion(int tipo)
{
    switch (tipo) {
    case TipoNueva:
        return QStringLiteral("NC");
    case TipoPeriodo:
        return NombreTotalPeriodo();
    case TipoHoy:
        return NombreTotalHoy();
    case TipoRAS:
        return QStringLiteral("RAS");
    case TipoBBS:
        return QStringLiteral("BBS");
    case TipoVoz:
        return QStringLiteral("VOZ");
    case TipoFax:
        return QStringLiteral("FAX");
    default:
        return {};
    }
}

double NumeroFechaHora(const QDateTime &momento)
{
    // Before day zero the day counts down while the time of day still
    // counts up from midnight: -1.5 is 29 December 1899 at noon.
    const double dia = NumeroDia(momento.date());
    const double fraccion = momento.time().msecsSinceStartOfDay() / MsPorDia;
    return dia < 0 ? dia - fraccion : dia + fraccion;
}

QDateTime FechaHoraDeNumero(double numero)
{
    // Whole days as the tariffs count them, the fraction as the time of day.
    if (!std::isfinite(numero) || std::fabs(numero) > 1e9)
        return {};
    const double dias = std::trunc(numero);
    const QDate fecha = FechaDeNumero(qint32(dias));
    if (!fecha.isValid())
        return {};
    const int ms = qBound(0, int(std::llround(std::fabs(numero - dias) * MsPorDia)), 86399999);
    return QDateTime(fecha, QTime::fromMSecsSinceStartOfDay(ms));
}

QString TextoFechaGeneral(const QDateTime &momento)
{
    const QLocale locale;
    QString texto = locale.toString(momento.date(), ConAnioCompleto(locale.dateFormat(QLocale::ShortFormat)));
    const QTime hora = momento.time();
    if (hora.msecsSinceStartOfDay() >= 1000)
        texto += u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

QString TextoFechaAnioMesDia(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("yyyy/MM/dd"));
}

bool LeeFechaHora(const QString &texto, QDateTime &momento)
{
    const QString limpio = texto.simplified();
    if (limpio.isEmpty())
        return false;

    // The date, then optionally the time as the last word or two ("18:25:40",
    // "6:25:40 PM"); the date itself may hold blanks in some locales.
    QDate fecha = LeeSoloFecha(limpio);
    QTime hora(0, 0);
    if (!fecha.isValid()) {
        const QStringList palabras = limpio.split(u' ');
        for (int n = 1; n <= 2 && n < palabras.size() && !fecha.isValid(); ++n) {
            hora = LeeHora(palabras.mid(palabras.size() - n).join(u' '));
            if (hora.isValid())
                fecha = LeeSoloFecha(palabras.mid(0, palabras.size() - n).join(u' '));
        }
        if (!fecha.isValid())
            return false;
    }
    momento = QDateTime(fecha, hora);
    return momento.isValid();
}

bool NombreConexionValido(const QString &nombre)
{
    return !nombre.isEmpty() && !nombre.contains(u'\\');
}
