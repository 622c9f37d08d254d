/*
 * Turns stored band texts into what the editor shows and back, without touching a window. A new
 * band starts from TextoTramoNuevo with its hours bounded by LimitesTramoNuevo; the typed
 * candidate is judged by CompruebaTramo, and GrabaTramoConVecinos stores the resulting text
 * together with the adjusted neighbours. Two further functions read and format the price and the
 * tax.
 */
#include "tariffs/edicion.h"

#include "base/formato.h"
#include "tariffs/tarifas.h"
#include "tariffs/tramo.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

/// Field \a n (from 1) of a band text, as it is stored.
QString Campo(const QString &texto, int n)
{
    return texto.section(u';', n - 1, n - 1);
}

} // namespace

QStringList CeldasTramo(const QString &texto)
{
    const Tramo t = strATramo(texto);
    return { FormatoHoraMinuto(t.Inicio), FormatoHoraMinuto(t.Final), Campo(texto, 3), Campo(texto, 4) };
}

QString TextoTramoNuevo(const QString &sel, const QString &sig)
{
    const qint32 inicio = strATramo(sel).Final;
    const qint32 final = sig.isEmpty() ? 86400 : strATramo(sig).Inicio;
    // With sel ending at 28800 and sig starting at 50400 this gives "28800;50400;1;180000". When
    // the two already meet, start and end come out equal, which CompruebaTramo refuses until one
    // is changed.
    return QStringLiteral("%1;%2;1;180000").arg(inicio).arg(final);
}

int HoraDe(qint32 segundos)
{
    return segundos / 3600;
}

LimitesTramo LimitesTramoNuevo(const QString &sel, const QString &sig)
{
    const Tramo s = strATramo(sel);
    LimitesTramo l;
    l.inicioMin = HoraDe(s.Inicio);
    l.finalMin = l.inicioMin;
    if (!sig.isEmpty()) {
        const Tramo g = strATramo(sig);
        // With sig from 08:00 to 20:00, the start may go up to hour 8 and the end up to hour 20.
        l.inicioMax = HoraDe(g.Inicio);
        l.finalMax = HoraDe(g.Final);
    }
    return l;
}

QString CandidatoTramo::Texto() const
{
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(Inicio())
        .arg(Final())
        .arg(pasosIniciales, duracionCiclo)
        .arg(colorFondo)
        .arg(colorDigitos);
}

QString CompruebaTramo(const CandidatoTramo &c, const QString &anterior, const QString &siguiente)
{
    // Times are whole minutes, so 23:58 (86280) passes and 23:59 (86340) is refused.
    if (c.Inicio() >= 86281)
        return QStringLiteral("El Inicio del Tramo no puede superar a 23:58");
    if (c.Final() < 120)
        return QStringLiteral("El Final del Tramo no puede ser inferior a 00:02 ");
    if (c.Final() <= c.Inicio())
        return QStringLiteral("El Inicio del Tramo ha de ser inferior al Final");

    // The meter counts no step of length 0, so such a band would charge
    // nothing after its initial steps; strATramo reads anything but a whole
    // number as 0.
    bool ok = false;
    const qint64 ciclo = c.duracionCiclo.trimmed().toLongLong(&ok);
    // Parsing in 64 bits lets a number just above 2147483647 be read and then refused by its
    // range.
    if (!ok || ciclo <= 0 || ciclo > std::numeric_limits<qint32>::max())
        return QStringLiteral("La Duración del Ciclo ha de ser un número entero de milisegundos mayor que 0");

    // The neighbours are moved to meet this band; none may be left empty.
    if (!anterior.isEmpty() && c.Inicio() <= strATramo(anterior).Inicio)
        return QStringLiteral("El Inicio del Tramo ha de ser posterior al Inicio del Tramo anterior (%1)")
            .arg(FormatoHoraMinuto(strATramo(anterior).Inicio));
    if (!siguiente.isEmpty() && c.Final() >= strATramo(siguiente).Final)
        return QStringLiteral("El Final del Tramo ha de ser anterior al Final del Tramo siguiente (%1)")
            .arg(FormatoHoraMinuto(strATramo(siguiente).Final));
    return QString();
}

bool GrabaTramoConVecinos(Tarifas &tarifas, const QString &rutaDia, const QString &nombre, const QString &texto,
    VecinosTramo &vecinos)
{
    QString anterior = vecinos.nombreAnterior.isEmpty() ? QString() : vecinos.anterior;
    QString siguiente = vecinos.nombreSiguiente.isEmpty() ? QString() : vecinos.siguiente;
    AjustaTramosVecinos(texto, anterior, siguiente);
    // The && chain stops at the first failed write and hands false to Lote, which covers the band
    // and both neighbours as one batch.
    const bool ok = tarifas.Store().Lote([&] {
        return tarifas.GrabaTramo(rutaDia, nombre, texto)
            && (anterior.isEmpty() || tarifas.GrabaTramo(rutaDia, vecinos.nombreAnterior, anterior))
            && (siguiente.isEmpty() || tarifas.GrabaTramo(rutaDia, vecinos.nombreSiguiente, siguiente));
    });
    // The caller redraws rows from vecinos, so the moved texts go in only once they are stored.
    if (ok) {
        if (!anterior.isEmpty())
            vecinos.anterior = anterior;
        if (!siguiente.isEmpty())
            vecinos.siguiente = siguiente;
    }
    return ok;
}

bool LeeNumeroCampo(const QString &texto, float &valor)
{
    if (texto.trimmed().isEmpty()) {
        valor = 0.0f;
        return true;
    }
    bool ok = false;
    const double d = QLocale().toDouble(texto.trimmed(), &ok);
    // The range is tested on the double because 1e39, for one, has no finite float; valor is
    // written only after the test passes.
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return false;
    valor = float(d);
    return true;
}

QString TextoNumeroCampo(float valor)
{
    return FormatoNumero(double(valor), QStringLiteral("#.00"));
}
