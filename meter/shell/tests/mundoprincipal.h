#pragma once

// A whole meter on a temporary store: the sample connections of
// data/muestra.reg, a manual clock, scripted message boxes and no modem.

#include "connections/conexiones.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"
#include "ui/twips.h"
#include "metering/medidor.h"
#include "platform/carrierprobe.h"
#include "platform/regedit4.h"
#include "platform/soundplayer.h"
#include "platform/sqlitestore.h"
#include "shell/aplicacion.h"
#include "shell/frmprincipal.h"
#include "testing/dobles.h"
#include "testing/hijo.h"
#include "testing/manualclock.h"
#include "testing/rasfalso.h"
#include "testing/scriptedprompter.h"
#include "testing/storecontado.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct MundoPrincipal {
    QTemporaryDir dir;
    SqliteStore store;
    /// What the meter is handed of the store: the same store, which a test
    /// can make refuse every write.
    StoreContado contado{store};
    // Monday 21 December 2026, noon.
    ManualClock clock{QDateTime(QDate(2026, 12, 21), QTime(12, 0)), 100000};
    ScriptedPrompter prompter;
    SonidoGrabado sonido;
    PortadoraFija portadora;
    AyudaGrabada ayuda;
    RasFalso ras;
    InfoSistema sistema{PlataformaLinux, 6.1f, true, true};
    std::unique_ptr<Aplicacion> app;
    QList<int> terminado;

    QString Logs() const { return dir.filePath(QStringLiteral("logs")); }

    /// Opens the store and merges \a reg (the sample when empty) into it,
    /// "@LOGS@" standing for the temporary log folder.
    bool Siembra(const QString &reg = QStringLiteral(MUESTRA_REG))
    {
        if (!store.Abre(dir.filePath(QStringLiteral("telvora.sqlite"))))
            return false;
        QFile f(reg);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray contenido = f.readAll();
        contenido.replace("@LOGS@", Logs().toUtf8());
        return Regedit4::Importa(store, contenido);
    }

    void Crea()
    {
        PlataformaAplicacion p{contado, clock, prompter, sonido, portadora, ayuda, ras};
        p.sondeo = [this] { return sistema; };
        p.conSplash = false;
        app = std::make_unique<Aplicacion>(p);
        app->AlTerminar = [this](int codigo) { terminado << codigo; };
    }

    /// Seeds, builds and starts the meter; false when the start-up ended it.
    bool Arranca()
    {
        if (!store.estaAbierto() && !Siembra())
            return false;
        if (!app)
            Crea();
        return app->Inicio();
    }

    frmPrincipal &W() { return *app->Principal(); }
    Medidor &M() { return *app->Medicion(); }
    /// The command \a id (ui/idsordenes.h) of the meter's set; the test
    /// stops naming it when no such command exists.
    QAction *Orden(QAnyStringView id) { return Hijo<QAction>(&app->Ordenes(), id); }
    RegistroConexiones &R() { return app->Conexiones(); }

    /// The user picks the row keyed \a clave in the list, as a click does.
    void EligeFila(const QString &clave)
    {
        ListaConexiones *l = W().Lista();
        const int f = l->FilaDeClave(clave);
        QVERIFY(f >= 0);
        l->VistaActiva()->selectionModel()->setCurrentIndex(
            l->Modelo()->index(f, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    /// Writes a stored value below the root.
    bool Graba(const QString &clave, const QString &nombre, const QString &texto)
    {
        KeyValueStore::Key k = 0;
        if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz() + QLatin1Char('\\') + clave, k))
            return false;
        const bool ok = store.GrabaTexto(k, nombre, texto);
        store.CierraClave(k);
        return ok;
    }

    /// A stored value as text; "" when missing.
    QString Valor(const QString &clave, const QString &nombre)
    {
        KeyValueStore::Key k = 0;
        QString texto;
        if (!store.AbreClave(KeyValueStore::ClaveUsuarioActual, SqliteStore::RutaRaiz() + QLatin1Char('\\') + clave, k))
            return {};
        store.LeeTexto(k, nombre, texto, QString());
        store.CierraClave(k);
        return texto;
    }
};
