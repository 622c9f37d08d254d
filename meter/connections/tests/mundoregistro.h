#pragma once

#include "connections/tests/mundonucleo.h"

#include <QStringList>
#include <QTest>

/// A fresh store in a temporary file with the register and what it needs;
/// acciones.pedidas records what the register asked of the application.
struct MundoRegistro : MundoNucleo {
    RegistroConexiones &registro = conexiones;

    MundoRegistro()
        : MundoNucleo(QDateTime(QDate(2026, 3, 14), QTime(18, 25, 40)))
    {
    }

    /// The stored text of a value of `Conexiones\<nombre>`; a null QString when missing.
    QString Valor(const QString &nombre, const QString &valor)
    {
        KeyValueStore::Key k = 0;
        if (!store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k))
            return {};
        QString texto;
        const bool hay = store.LeeTexto(k, valor, texto, QString());
        store.CierraClave(k);
        return hay ? texto : QString();
    }

    /// Writes values into `Conexiones\<nombre>`, creating the subkey.
    void Escribe(const QString &nombre, std::initializer_list<std::pair<const char *, const char *>> valores)
    {
        KeyValueStore::Key k = 0;
        QVERIFY(store.CreaClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k));
        for (const auto &[v, t] : valores)
            QVERIFY(store.GrabaTexto(k, QString::fromUtf8(v), QString::fromUtf8(t)));
        store.CierraClave(k);
    }

    void BorraValor(const QString &nombre, const QString &valor)
    {
        KeyValueStore::Key k = 0;
        QVERIFY(store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones\\") + nombre, k));
        QVERIFY(store.BorraValor(k, valor));
        store.CierraClave(k);
    }

    /// A value of the key `Conexiones` itself.
    void EscribeEnConexiones(const QString &valor, const QString &texto)
    {
        KeyValueStore::Key k = 0;
        QVERIFY(store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones"), k));
        QVERIFY(store.GrabaTexto(k, valor, texto));
        store.CierraClave(k);
    }

    void BorraDeConexiones(const QString &valor)
    {
        KeyValueStore::Key k = 0;
        QVERIFY(store.AbreClave(config.ClaveRaiz, QStringLiteral("Conexiones"), k));
        QVERIFY(store.BorraValor(k, valor));
        store.CierraClave(k);
    }
};
