/*
 * Converts a record's limits between a LimitesConexion and the text values of its key in the
 * store. Reading starts from the defaults and replaces each one whose stored text passes its
 * check; writing stores only what differs from the defaults and removes the rest. The two
 * directions therefore depend on the same value names and default constants: changing a default
 * also changes what records without that value mean. Both open the key through AbreRegistro and
 * close it before returning.
 */
#include "connections/limitegasto.h"

#include "base/conexion.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "connections/conexiones.h"

#include <QLocale>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

using Key = KeyValueStore::Key;

const QString ValorGasto = QStringLiteral("PresupuestoGasto");
const QString ValorTiempo = QStringLiteral("PresupuestoTiempo");
const QString ValorAviso = QStringLiteral("PresupuestoAviso");
const QString ValorSonido = QStringLiteral("PresupuestoSonido");
const QString ValorColgar = QStringLiteral("ColgarAlLimite");
const QString ValorInactiva = QStringLiteral("ColgarInactiva");
const QString ValorSegundosInactiva = QStringLiteral("SegundosInactiva");
const QString ValorAntesPaso = QStringLiteral("SegundosAntesPaso");

// Tests the root and the name before building the path, so neither a zero root nor a refused name
// reaches the store. After a true result the caller has to close clave.
bool AbreRegistro(KeyValueStore &store, Key raiz, const QString &nombre, Key &clave)
{
    return raiz != 0 && NombreConexionValido(nombre)
        && store.AbreClave(raiz, QStringLiteral("Conexiones\\") + nombre, clave);
}

} // namespace

bool LeeLimitesConexion(KeyValueStore &store, Key raiz, const QString &nombre, LimitesConexion &p, QStringList *malos)
{
    Key clave = 0;
    if (!AbreRegistro(store, raiz, nombre, clave))
        return false;
    // Resets p only once the key is open: when opening fails the caller's values stay untouched.
    p = LimitesConexion();
    const auto texto = [&](const QString &valor, QString &t) {
        QVariant v;
        if (!store.LeeValor(clave, valor, v, QVariant()))
            return false;
        t = v.toString();
        return true;
    };
    const auto malo = [&](const QString &valor) {
        if (malos)
            *malos << valor;
    };
    // An absent value keeps the default silently; one out of range keeps it too, but is named in
    // malos. Adding 0 in decltype yields a plain integer type, since destino is a reference.
    const auto entero = [&](const QString &valor, qint64 minimo, qint64 maximo, auto &destino) {
        QString t;
        qint64 n = 0;
        if (!texto(valor, t))
            return;
        if (LeeEntero(t, minimo, maximo, n))
            destino = decltype(destino + 0)(n);
        else
            malo(valor);
    };

    QString t;
    if (texto(ValorGasto, t)) {
        float g = 0;
        // Blank text counts as no limit and is not reported, because g is still 0.
        if (!t.trimmed().isEmpty() && (!LeeRealAlmacenado(t, g) || !std::isfinite(g) || g < 0))
            malo(ValorGasto);
        else
            p.LimiteGasto = float(std::round(double(g) * 100.0) / 100.0);
    }
    // Zero is accepted here because it means no limit, while the percentage and the seconds below
    // start at 1.
    entero(ValorTiempo, 0, std::numeric_limits<qint32>::max(), p.LimiteTiempo);
    entero(ValorAviso, 1, 99, p.AvisoPorcentaje);
    if (texto(ValorSonido, t))
        p.Sonido = t;
    const auto marca = [&](const QString &valor, bool &destino) {
        if (texto(valor, t) && !LeeBooleano(t, destino))
            malo(valor);
    };
    marca(ValorColgar, p.ColgarAlLimite);
    marca(ValorInactiva, p.ColgarInactiva);
    entero(ValorSegundosInactiva, 1, 86400, p.SegundosInactiva);
    entero(ValorAntesPaso, 1, 3600, p.SegundosAntesPaso);
    store.CierraClave(clave);
    return true;
}

bool GrabaLimitesConexion(KeyValueStore &store, Key raiz, const QString &nombre, const LimitesConexion &p)
{
    Key clave = 0;
    if (!AbreRegistro(store, raiz, nombre, clave))
        return false;
    const QString decimal = QLocale().decimalPoint();
    // The lambda's result tells the batch whether every step succeeded.
    const bool hecho = store.Lote([&] {
        // A value is written when it says something, removed otherwise.
        const auto pon = [&](const QString &valor, bool escribe, const QString &texto) {
            if (escribe)
                return store.GrabaTexto(clave, valor, texto);
            QVariant v;
            // A value that is already absent counts as success, so BorraValor is called only when
            // there is something to remove.
            return !store.LeeValor(clave, valor, v, QVariant()) || store.BorraValor(clave, valor);
        };
        // The chain stops at the first failure. With a time limit of 36000 and a warning at 80,
        // the time is written as "36000" and the warning value is removed, as 80 is its default.
        return pon(ValorGasto, p.LimiteGasto > 0,
                   TextoRealAlmacenado(p.LimiteGasto, decimal.isEmpty() ? u'.' : decimal.front()))
            && pon(ValorTiempo, p.LimiteTiempo > 0, QString::number(p.LimiteTiempo))
            && pon(ValorAviso, p.AvisoPorcentaje != LimitesConexion::AvisoPorDefecto, QString::number(p.AvisoPorcentaje))
            && pon(ValorSonido, !p.Sonido.isEmpty(), p.Sonido)
            && pon(ValorColgar, p.ColgarAlLimite, QStringLiteral("-1"))
            && pon(ValorInactiva, p.ColgarInactiva, QStringLiteral("-1"))
            && pon(ValorSegundosInactiva, p.SegundosInactiva != LimitesConexion::InactivaPorDefecto,
                QString::number(p.SegundosInactiva))
            && pon(ValorAntesPaso, p.SegundosAntesPaso != LimitesConexion::AntesPasoPorDefecto,
                QString::number(p.SegundosAntesPaso));
    });
    store.CierraClave(clave);
    return hecho;
}
