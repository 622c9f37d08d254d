#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

/**
 * \brief The hierarchical key and value store that holds every setting,
 * tariff and connection of the meter.
 *
 * Keys are opened relative to a parent key and reached through handles. A
 * name may hold "\" to reach a deeper key in one call, as the registry
 * allows. Names compare without regard to letter case (accented letters too)
 * and keep the case they were first written with. Subkeys enumerate in
 * case-insensitive name order, values in the order they were first written.
 *
 * Every operation returns true on success and false on any failure; none
 * ever shows a message. Every write is durable when the call returns.
 */
class KeyValueStore
{
public:
    /// An open key; 0 is never a valid handle.
    using Key = quint32;

    /// The predefined top of the tree, always open.
    static constexpr Key ClaveUsuarioActual = 0x80000001u; // HKEY_CURRENT_USER

    /// Value types, numbered as the registry numbers them.
    enum Tipo : quint32 {
        TipoTexto = 1,   // REG_SZ
        TipoBinario = 3, // REG_BINARY
        TipoNumero = 4,  // REG_DWORD
    };

    virtual ~KeyValueStore() = default;

    /// Opens an existing subkey of \a parent.
    virtual bool AbreClave(Key parent, const QString &name, Key &key) = 0;
    /// Opens or creates a subkey; an empty name is refused without touching the store.
    virtual bool CreaClave(Key parent, const QString &name, Key &key) = 0;
    virtual bool CierraClave(Key key) = 0;
    /// Deletes a subkey together with its subkeys and values.
    virtual bool BorraClave(Key parent, const QString &name) = 0;

    /// Writes a string value; the stored byte count includes the terminating NUL.
    virtual bool GrabaTexto(Key key, const QString &name, const QString &text) = 0;
    /// Writes a value of type \a tipo: a QString for TipoTexto (byte count
    /// without the NUL), a QByteArray for TipoBinario, a number for TipoNumero.
    virtual bool GrabaValor(Key key, const QString &name, const QVariant &value, Tipo tipo) = 0;
    /// Reads a string value up to its first NUL; \a defecto and false when the
    /// value is missing or of another type.
    virtual bool LeeTexto(Key key, const QString &name, QString &text, const QString &defecto) = 0;
    /// Reads a value of any type: QString, QByteArray or quint32; \a defecto and
    /// false when it is missing.
    virtual bool LeeValor(Key key, const QString &name, QVariant &value, const QVariant &defecto) = 0;
    virtual bool BorraValor(Key key, const QString &name) = 0;

    /// The name of subkey number \a index (from 0) in enumeration order.
    virtual bool EnumeraClave(Key key, int index, QString &name) = 0;
    /// Name, value and type of value number \a index (from 0) in enumeration order.
    virtual bool EnumeraValor(Key key, int index, QString &name, QVariant &value, Tipo &tipo) = 0;
    /// Number of direct subkeys and of values of \a key.
    virtual bool InfoClave(Key key, int &subclaves, int &valores) = 0;

    /// Runs \a trabajo as one unit: every write it makes lands together or,
    /// when it returns false, none does. Writes that must stay together (the
    /// three totals records after every charged step) go through here; it is
    /// also far cheaper than one durable commit per value.
    virtual bool Lote(const std::function<bool()> &trabajo) { return trabajo(); }
    /// What went wrong last, in Spanish, naming the file where there is one;
    /// empty when the store cannot tell.
    virtual QString UltimoError() const { return {}; }
};
