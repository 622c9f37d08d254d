#pragma once

#include "tariffs/tests/mundobase.h"

#include <QTest>

#include <initializer_list>
#include <utility>

/**
 * A fresh store in a temporary file with the installation keys, the root
 * open in the settings record, a manual clock (Monday 5 January 2026,
 * noon) and a scripted prompter.
 */
struct MundoTarifas : MundoBase {
    using Banda = std::pair<const char *, const char *>;

    /// Writes the values of a key below the root, creating the key.
    void escribe(const QString &ruta, std::initializer_list<Banda> valores)
    {
        KeyValueStore::Key k = 0;
        QVERIFY(sqlite.CreaClave(config.ClaveRaiz, ruta, k));
        for (const auto &[nombre, texto] : valores)
            QVERIFY(sqlite.GrabaTexto(k, QString::fromUtf8(nombre), QString::fromUtf8(texto)));
        sqlite.CierraClave(k);
    }

    /// A stored string value below the root; "<none>" when it cannot be read.
    QString lee(const QString &ruta, const QString &nombre)
    {
        KeyValueStore::Key k = 0;
        QString texto = QStringLiteral("<none>");
        if (sqlite.AbreClave(config.ClaveRaiz, ruta, k)) {
            sqlite.LeeTexto(k, nombre, texto, QStringLiteral("<none>"));
            sqlite.CierraClave(k);
        }
        return texto;
    }

    QStringList nombresValores(const QString &ruta)
    {
        QStringList nombres;
        KeyValueStore::Key k = 0;
        if (!sqlite.AbreClave(config.ClaveRaiz, ruta, k))
            return nombres;
        QString nombre;
        QVariant valor;
        KeyValueStore::Tipo tipo;
        for (int i = 0; sqlite.EnumeraValor(k, i, nombre, valor, tipo); ++i)
            nombres << nombre;
        sqlite.CierraClave(k);
        return nombres;
    }
};

inline Tramo UnTramo(
    qint32 inicio, qint32 final, qint16 pasos, qint32 ciclo, qint32 fondo = 0, qint32 digitos = 65280)
{
    return Tramo { inicio, final, pasos, ciclo, fondo, digitos };
}

namespace QTest {
template <> inline char *toString(const Tramo &t)
{
    return qstrdup(qPrintable(TramoAStr(t)));
}
} // namespace QTest
