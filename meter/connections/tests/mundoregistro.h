#pragma once

#include "base/accionesaplicacion.h"
#include "connections/conexiones.h"
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "testing/manualclock.h"
#include "testing/scriptedprompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

/// Records what the register asked of the application.
class AccionesPedidas : public AccionesAplicacion
{
public:
    QStringList pedidas;
    void SalidaPrograma() override { pedidas << QStringLiteral("SalidaPrograma"); }
    void MarcaConexionRAS() override { pedidas << QStringLiteral("MarcaConexionRAS"); }
    void IniciaControlLlamada() override { pedidas << QStringLiteral("IniciaControlLlamada"); }
    void AbreMarcador() override { pedidas << QStringLiteral("AbreMarcador"); }
};

/// A fresh store in a temporary file with the register and what it needs.
struct MundoRegistro {
    QTemporaryDir dir;
    SqliteStore store;
    Configuracion config;
    ManualClock clock { QDateTime(QDate(2026, 3, 14), QTime(18, 25, 40)) };
    ScriptedPrompter prompter;
    AccionesPedidas acciones;
    Tarifas tarifas { store, config, clock, prompter };
    SeleccionTramo tramos { tarifas, clock, prompter };
    RegistroConexiones registro { store, config, tarifas, tramos, prompter, clock, acciones };

    MundoRegistro()
    {
        QVERIFY(dir.isValid());
        QVERIFY(store.Abre(dir.filePath(QStringLiteral("store.sqlite"))));
        QVERIFY(store.AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), config.ClaveRaiz));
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
