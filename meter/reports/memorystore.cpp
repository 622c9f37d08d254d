/*
 * Keeps a tree of named keys and typed values in memory. Callers hold numeric handles, which a
 * table turns into nodes; each operation first resolves its handle and fails if it is unknown.
 * Opening or creating a key walks a backslash-separated path from a node and hands out a new
 * handle, valid until it is closed or its key is deleted. Names are compared in folded form, while
 * the spelling first written is what enumeration returns. The copy at the end works between two
 * stores through their common interface alone.
 */
#include "reports/memorystore.h"

#include "platform/sqlitestore.h"

#include <algorithm>

// A node owns its children, and padre is a plain pointer back. Since children are held by pointer,
// inserting a sibling never moves a node, so the raw pointers in the handle table stay good.
struct MemoryStore::Nodo {
    struct Valor {
        QString nombre;
        QString plegado; // the name as it compares
        QVariant dato;
        Tipo tipo = TipoTexto;
    };
    QString nombre;
    QString plegado;
    Nodo *padre = nullptr;
    std::vector<std::unique_ptr<Nodo>> hijos; // kept in folded name order
    QList<Valor> valores; // in the order first written

    Nodo *hijo(const QString &plegado) const
    {
        for (const auto &h : hijos)
            if (h->plegado == plegado)
                return h.get();
        return nullptr;
    }
    // The pointer returned leads into valores and must not be kept across an append or a removal.
    Valor *valor(const QString &n)
    {
        const QString p = SqliteStore::Plegado(n);
        for (Valor &v : valores)
            if (v.plegado == p)
                return &v;
        return nullptr;
    }
};

MemoryStore::MemoryStore()
    : m_raiz(std::make_unique<Nodo>())
{
}

MemoryStore::~MemoryStore() = default;

MemoryStore::Nodo *MemoryStore::nodo(Key key) const
{
    if (key == ClaveUsuarioActual)
        return m_raiz.get();
    return m_handles.value(key, nullptr);
}

// An empty path gives the starting node itself, and an empty part, as in "A\\B", gives nullptr.
// With crear, missing parts are added on the way down.
MemoryStore::Nodo *MemoryStore::camino(Nodo *desde, const QString &ruta, bool crear)
{
    Nodo *actual = desde;
    if (ruta.isEmpty())
        return actual;
    for (const QString &parte : ruta.split(QLatin1Char('\\'))) {
        if (parte.isEmpty())
            return nullptr;
        const QString plegado = SqliteStore::Plegado(parte);
        Nodo *h = actual->hijo(plegado);
        if (!h) {
            if (!crear)
                return nullptr;
            auto nuevo = std::make_unique<Nodo>();
            nuevo->nombre = parte;
            nuevo->plegado = plegado;
            nuevo->padre = actual;
            h = nuevo.get();
            // Inserting at the lower bound keeps the siblings sorted, which gives EnumeraClave its
            // order.
            const auto donde = std::lower_bound(actual->hijos.begin(), actual->hijos.end(), plegado,
                [](const std::unique_ptr<Nodo> &a, const QString &p) { return a->plegado < p; });
            actual->hijos.insert(donde, std::move(nuevo));
        }
        actual = h;
    }
    return actual;
}

KeyValueStore::Key MemoryStore::handle(Nodo *n)
{
    // Every opening gets its own number, even for the same node, so closing one handle leaves the
    // others working.
    const Key k = m_siguiente++;
    m_handles.insert(k, n);
    return k;
}

bool MemoryStore::AbreClave(Key parent, const QString &name, Key &key)
{
    Nodo *p = nodo(parent);
    // An empty name is accepted here and yields a second handle to the parent.
    Nodo *n = p ? camino(p, name, false) : nullptr;
    if (!n)
        return false;
    key = handle(n);
    return true;
}

bool MemoryStore::CreaClave(Key parent, const QString &name, Key &key)
{
    Nodo *p = nodo(parent);
    if (!p || name.isEmpty())
        return false;
    Nodo *n = camino(p, name, true);
    if (!n)
        return false;
    key = handle(n);
    return true;
}

bool MemoryStore::CierraClave(Key key)
{
    // The root has no entry in the table, so closing it succeeds and changes nothing.
    return key == ClaveUsuarioActual || m_handles.remove(key) > 0;
}

bool MemoryStore::BorraClave(Key parent, const QString &name)
{
    Nodo *p = nodo(parent);
    // An empty name would resolve to the parent itself, so it is refused.
    Nodo *n = p && !name.isEmpty() ? camino(p, name, false) : nullptr;
    if (!n || !n->padre)
        return false;
    // Handles into the deleted subtree stop working.
    for (auto it = m_handles.begin(); it != m_handles.end();) {
        // Climbing from the handle's node ends at n when it lies in the subtree, n included, and
        // at null otherwise. This must come before the erase below, which frees the nodes being
        // climbed.
        Nodo *x = it.value();
        while (x && x != n)
            x = x->padre;
        it = x ? m_handles.erase(it) : std::next(it);
    }
    auto &hermanos = n->padre->hijos;
    hermanos.erase(
        std::find_if(hermanos.begin(), hermanos.end(), [n](const auto &h) { return h.get() == n; }));
    return true;
}

bool MemoryStore::GrabaTexto(Key key, const QString &name, const QString &text)
{
    return GrabaValor(key, name, text, TipoTexto);
}

bool MemoryStore::GrabaValor(Key key, const QString &name, const QVariant &value, Tipo tipo)
{
    Nodo *n = nodo(key);
    if (!n)
        return false;
    QVariant dato;
    // The data is converted to the form its type calls for before anything is stored, so an
    // unknown type leaves the key untouched.
    switch (tipo) {
    case TipoTexto:
        dato = value.toString();
        break;
    case TipoBinario:
        dato = value.toByteArray();
        break;
    case TipoNumero:
        dato = QVariant::fromValue(value.toUInt());
        break;
    default:
        return false;
    }
    // Overwriting keeps the value's place in the list and its first spelling; only data and type
    // change.
    if (Nodo::Valor *v = n->valor(name)) {
        v->dato = dato;
        v->tipo = tipo;
    } else {
        n->valores.append({ name, SqliteStore::Plegado(name), dato, tipo });
    }
    return true;
}

bool MemoryStore::LeeTexto(Key key, const QString &name, QString &text, const QString &defecto)
{
    Nodo *n = nodo(key);
    Nodo::Valor *v = n ? n->valor(name) : nullptr;
    // A value of another type counts as missing: the caller gets the default and false.
    if (!v || v->tipo != TipoTexto) {
        text = defecto;
        return false;
    }
    const QString t = v->dato.toString();
    // Text ends at its first null character, so "ab", null, "cd" reads as "ab"; LeeValor returns
    // it whole.
    const qsizetype nulo = t.indexOf(QChar(0));
    text = nulo < 0 ? t : t.left(nulo);
    return true;
}

bool MemoryStore::LeeValor(Key key, const QString &name, QVariant &value, const QVariant &defecto)
{
    Nodo *n = nodo(key);
    Nodo::Valor *v = n ? n->valor(name) : nullptr;
    if (!v) {
        value = defecto;
        return false;
    }
    value = v->dato;
    return true;
}

bool MemoryStore::BorraValor(Key key, const QString &name)
{
    Nodo *n = nodo(key);
    if (!n)
        return false;
    const QString p = SqliteStore::Plegado(name);
    return n->valores.removeIf([&p](const Nodo::Valor &v) { return v.plegado == p; }) > 0;
}

bool MemoryStore::EnumeraClave(Key key, int index, QString &name)
{
    Nodo *n = nodo(key);
    if (!n || index < 0 || size_t(index) >= n->hijos.size())
        return false;
    name = n->hijos[size_t(index)]->nombre;
    return true;
}

bool MemoryStore::EnumeraValor(Key key, int index, QString &name, QVariant &value, Tipo &tipo)
{
    Nodo *n = nodo(key);
    if (!n || index < 0 || index >= n->valores.size())
        return false;
    const Nodo::Valor &v = n->valores.at(index);
    name = v.nombre;
    value = v.dato;
    tipo = v.tipo;
    return true;
}

bool MemoryStore::InfoClave(Key key, int &subclaves, int &valores)
{
    Nodo *n = nodo(key);
    if (!n)
        return false;
    subclaves = int(n->hijos.size());
    valores = int(n->valores.size());
    return true;
}

// Copies values first, then subkeys by recursion. It merges: entries found only in the destination
// stay. The first failure stops it, and what was already copied remains.
bool CopiaArbol(
    KeyValueStore &desde, KeyValueStore::Key origen, KeyValueStore &hacia, KeyValueStore::Key destino)
{
    int subclaves = 0;
    int valores = 0;
    // The counts are taken once and the entries read by index, so the source key must not change
    // during the copy.
    if (!desde.InfoClave(origen, subclaves, valores))
        return false;
    bool ok = true;
    for (int i = 0; i < valores && ok; ++i) {
        QString nombre;
        QVariant valor;
        KeyValueStore::Tipo tipo = KeyValueStore::TipoTexto;
        ok = desde.EnumeraValor(origen, i, nombre, valor, tipo)
            && hacia.GrabaValor(destino, nombre, valor, tipo);
    }
    for (int i = 0; i < subclaves && ok; ++i) {
        QString nombre;
        KeyValueStore::Key o = 0;
        KeyValueStore::Key d = 0;
        ok = desde.EnumeraClave(origen, i, nombre) && desde.AbreClave(origen, nombre, o);
        if (!ok)
            break;
        // The destination handle is closed only if it was obtained, the source handle in either
        // case, so a failed copy leaves neither open.
        ok = hacia.CreaClave(destino, nombre, d);
        if (ok) {
            ok = CopiaArbol(desde, o, hacia, d);
            hacia.CierraClave(d);
        }
        desde.CierraClave(o);
    }
    return ok;
}
