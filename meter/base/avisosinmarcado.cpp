#include "base/avisosinmarcado.h"

#include "base/configuracion.h"

namespace {

const QString NombreValor = QStringLiteral("NoAvisarSinMarcado");

} // namespace

bool AvisoSinMarcadoSilenciado(KeyValueStore &store)
{
    KeyValueStore::Key general = 0;
    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz() + QStringLiteral("\\General"), general))
        return false;
    QString valor;
    store.LeeTexto(general, NombreValor, valor, QString());
    store.CierraClave(general);
    return valor.trimmed() == QStringLiteral("-1");
}

bool SilenciaAvisoSinMarcado(KeyValueStore &store)
{
    KeyValueStore::Key raiz = 0;
    if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), raiz))
        return true;
    KeyValueStore::Key general = 0;
    bool ok = store.CreaClave(raiz, QStringLiteral("General"), general);
    if (ok) {
        ok = store.GrabaTexto(general, NombreValor, QStringLiteral("-1"));
        store.CierraClave(general);
    }
    store.CierraClave(raiz);
    return ok;
}
