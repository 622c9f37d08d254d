#include "tariffs/tramo.h"

#include "base/formato.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

constexpr int CamposTramo = 6;

bool EsBlanco(QChar c)
{
    return c == u' ' || c == u'\t';
}

/**
 * One field of a band text as a whole number in [minimo, maximo]: a decimal
 * number with "." as the point, rounded to the nearest integer (halves to
 * even). False for anything else, the field then keeps its starting value.
 */
bool LeeCampo(const QString &campo, qint64 minimo, qint64 maximo, qint64 &valor)
{
    if (!EsTextoNumerico(campo, u'.'))
        return false;
    bool ok = false;
    const double d = campo.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double redondo = std::nearbyint(d);
    if (redondo < double(minimo) || redondo > double(maximo))
        return false;
    valor = qint64(redondo);
    return true;
}

/// Field \a indice as a T; a number below \a minimo reads as \a minimo.
template <typename T>
void LeeCampoEn(const QStringList &campos, int indice, T &destino, T minimo = std::numeric_limits<T>::min())
{
    qint64 v = 0;
    if (indice < campos.size()
        && LeeCampo(campos.at(indice), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
        destino = T(qMax<qint64>(v, minimo));
}

/// \a texto with its field number \a indice (from 0) replaced by \a valor;
/// a text with fewer fields gets empty ones up to it.
QString CambiaCampo(const QString &texto, int indice, qint32 valor)
{
    QStringList campos = texto.split(u';');
    while (campos.size() <= indice)
        campos.append(QString());
    campos[indice] = QString::number(valor);
    return campos.join(u';');
}

} // namespace

bool EsTextoNumerico(const QString &texto, QChar separadorDecimal, QChar separadorMiles)
{
    qsizetype i = 0;
    qsizetype n = texto.size();
    while (i < n && EsBlanco(texto.at(i)))
        ++i;
    while (n > i && EsBlanco(texto.at(n - 1)))
        --n;
    if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-'))
        ++i;

    qsizetype cifras = 0;
    bool decimal = false;
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (EsCifra(c))
            ++cifras;
        else if (c == separadorDecimal && !decimal)
            decimal = true;
        else if (!separadorMiles.isNull() && c == separadorMiles && !decimal && cifras > 0)
            continue;
        else
            break;
    }
    if (cifras == 0)
        return false;
    if (i < n && (texto.at(i) == u'e' || texto.at(i) == u'E')) {
        ++i;
        if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-'))
            ++i;
        const qsizetype inicioExponente = i;
        while (i < n && EsCifra(texto.at(i)))
            ++i;
        if (i == inicioExponente)
            return false;
    }
    return i == n;
}

Tramo strATramo(const QString &texto)
{
    Tramo t;
    const QStringList campos = texto.split(u';').mid(0, CamposTramo);
    LeeCampoEn(campos, 0, t.Inicio);
    LeeCampoEn(campos, 1, t.Final);
    // A negative count of initial steps would pay money back: none.
    LeeCampoEn<qint16>(campos, 2, t.PasosIniciales, 0);
    LeeCampoEn(campos, 3, t.DuracionCiclo);
    LeeCampoEn(campos, 4, t.ColorFondo);
    LeeCampoEn(campos, 5, t.ColorDigitos);
    return t;
}

QString TramoAStr(const Tramo &t)
{
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(t.Inicio, 5, 10, QChar(u'0'))
        .arg(t.Final, 5, 10, QChar(u'0'))
        .arg(t.PasosIniciales)
        .arg(t.DuracionCiclo)
        .arg(t.ColorFondo)
        .arg(t.ColorDigitos);
}

void AjustaTramosVecinos(const QString &editado, QString &anterior, QString &siguiente)
{
    const Tramo t = strATramo(editado);
    if (!anterior.isEmpty())
        anterior = CambiaCampo(anterior, 1, t.Inicio);
    if (!siguiente.isEmpty())
        siguiente = CambiaCampo(siguiente, 0, t.Final);
}
