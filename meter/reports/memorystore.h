#pragma once

#include "platform/keyvaluestore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

/**
 * \brief A KeyValueStore held in memory only, with the same name rules as
 * the store file: names compare without regard to case and keep the case
 * they were created with, subkeys enumerate in case-insensitive name order,
 * values in the order they were first written.
 *
 * The reports run the metering engine on a copy of the tariffs and the
 * connection records here, so pricing past calls again never writes a
 * total, a record or a tariff of the user's store.
 */
class MemoryStore : public KeyValueStore
{
public:
    MemoryStore();
    ~MemoryStore() override;

    bool AbreClave(Key parent, const QString &name, Key &key) override;
    bool CreaClave(Key parent, const QString &name, Key &key) override;
    bool CierraClave(Key key) override;
    bool BorraClave(Key parent, const QString &name) override;
    bool GrabaTexto(Key key, const QString &name, const QString &text) override;
    bool GrabaValor(Key key, const QString &name, const QVariant &value, Tipo tipo) override;
    bool LeeTexto(Key key, const QString &name, QString &text, const QString &defecto) override;
    bool LeeValor(Key key, const QString &name, QVariant &value, const QVariant &defecto) override;
    bool BorraValor(Key key, const QString &name) override;
    bool EnumeraClave(Key key, int index, QString &name) override;
    bool EnumeraValor(Key key, int index, QString &name, QVariant &value, Tipo &tipo) override;
    bool InfoClave(Key key, int &subclaves, int &valores) override;

private:
    struct Nodo;
    Nodo *nodo(Key key) const;
    Nodo *camino(Nodo *desde, const QString &ruta, bool crear);
    Key handle(Nodo *n);

    std::unique_ptr<Nodo> m_raiz;
    QHash<Key, Nodo *> m_handles;
    Key m_siguiente = 1;
};

/**
 * Copies every subkey and value below \a origen (a key of \a desde) into
 * \a hacia below \a destino, the tree as it is, texts, numbers and binary
 * values alike. False when a key or value could not be read or written.
 */
bool CopiaArbol(
    KeyValueStore &desde, KeyValueStore::Key origen, KeyValueStore &hacia, KeyValueStore::Key destino);
