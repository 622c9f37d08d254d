/*
 * Converts between the texts of the connection fields and their numbers, under the default locale.
 * The readers parse into a local number, check its range, and assign the caller's variable only at
 * the end, so a refused text leaves it unchanged. The formatting functions go the other way, and
 * the last two check a new name and build its log path.
 */
#include "base/camposconexion.h"

#include "base/conexion.h"
#include "base/formato.h"

#include <QLocale>

#include <cmath>
#include <limits>

bool LeeNumeroLocal(const QString &texto, double &valor)
{
    // With Spanish settings "1.234,5" loses its point and reads as 1234.5.
    const QLocale locale;
    QString t = texto.trimmed();
    t.remove(locale.groupSeparator());
    // Locales that group with a narrow space are written with the no-break
    // space where the code page lacks the narrow one.
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    bool ok = false;
    const double n = locale.toDouble(t, &ok);
    if (!ok || t.isEmpty() || !std::isfinite(n))
        return false;
    valor = n;
    return true;
}

bool LeeTiempoAcumulado(const QString &texto, qint32 &segundos)
{
    const QString t = texto.trimmed();
    const qint64 s = t.isEmpty() ? 0 : LeeTiempo(t);
    // The total must fit the record's 32-bit seconds, and a negative result is refused.
    if (s < 0 || s > std::numeric_limits<qint32>::max())
        return false;
    segundos = qint32(s);
    return true;
}

namespace {

/// A quantity a box holds: empty reads as zero, negative is refused.
bool LeeCantidad(const QString &texto, double &n)
{
    n = 0;
    return (texto.trimmed().isEmpty() || LeeNumeroLocal(texto, n)) && n >= 0;
}

} // namespace

bool LeeNumeroLlamadas(const QString &texto, qint16 &llamadas)
{
    double n = 0;
    // The floor test refuses fractions such as 12.5, and 32768 is refused before the narrowing
    // cast.
    if (!LeeCantidad(texto, n) || n > std::numeric_limits<qint16>::max() || n != std::floor(n))
        return false;
    llamadas = qint16(n);
    return true;
}

bool LeeGasto(const QString &texto, float &gasto)
{
    double n = 0;
    if (!LeeCantidad(texto, n) || n > double(std::numeric_limits<float>::max()))
        return false;
    // Rounds to cents as a double before narrowing: 12.346 becomes 12.35.
    gasto = float(std::round(n * 100.0) / 100.0);
    return true;
}

bool TeclaGastoValida(QChar c)
{
    // Control characters must pass so that keys such as Backspace still edit the box.
    return c.isDigit() || c.unicode() < 0x20 || c.unicode() == 0x7f || QString(c) == QLocale().decimalPoint();
}

QString TextoLlamadas(qint64 llamadas)
{
    return FormatoNumero(double(llamadas), QStringLiteral("###,###0"));
}

QString TextoGasto(double gasto)
{
    return FormatoNumero(gasto, QStringLiteral("###,###0.00"));
}

QString TextoGastoAlineado(double gasto)
{
    return AlineaDerecha(TextoGasto(gasto), 10);
}

bool NombreNuevaConexionValido(const QString &nombre)
{
    return NombreConexionValido(nombre) && !nombre.contains(u'/');
}

QString LogPropuesto(const QString &logsDir, const QString &nombre)
{
    return BarraFinal(logsDir) + nombre + QStringLiteral(".LOG");
}
