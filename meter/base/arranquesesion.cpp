#include "base/arranquesesion.h"

#include "platform/carpetasxdg.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString RutaArranqueConSesion()
{
    return CarpetaXdg("XDG_CONFIG_HOME", QStringLiteral(".config"))
        + QStringLiteral("/autostart/org.telvora.Telvora32.desktop");
}

QString EntradaArranqueConSesion(const QString &ejecutable)
{
    if (ejecutable.isEmpty() || ejecutable.contains(u'\n') || ejecutable.contains(u'\r'))
        return {};
    // One quoted argument: inside the quotes " ` $ and \ take a backslash,
    // and every backslash is doubled again by the file's own escaping; a
    // per cent sign is doubled so that it is no field code.
    QString exec;
    // For example, /opt/a$b/50% becomes /opt/a\\$b/50%%, and a single backslash becomes four.
    for (const QChar c : ejecutable) {
        if (c == u'"' || c == u'`' || c == u'$')
            exec += QStringLiteral("\\\\");
        else if (c == u'\\')
            exec += QStringLiteral("\\\\\\");
        else if (c == u'%')
            exec += u'%';
        exec += c;
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Telvora32\n"
                          "Comment=Meter the cost of telephone and modem calls by tariff steps\n"
                          "Comment[es]=Controla el coste de las llamadas telefónicas y por módem según la tarifa\n"
                          "Icon=org.telvora.Telvora32\n"
                          "Exec=\"%1\"\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

bool FijaArranqueConSesion(bool activo, const QString &ejecutable, QString *error)
{
    const QString ruta = RutaArranqueConSesion();
    auto falla = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    if (!activo) {
        // An entry that is already absent counts as success, so switching off twice gives true
        // both times.
        if (QFile::exists(ruta) && !QFile::remove(ruta))
            return falla(QStringLiteral("no se puede borrar %1").arg(ruta));
        return true;
    }
    const QString entrada = EntradaArranqueConSesion(ejecutable);
    // Checked before the folder is made, so a refused path leaves the disk untouched.
    if (entrada.isEmpty())
        return falla(QStringLiteral("la ruta del programa no cabe en una entrada de escritorio: %1").arg(ejecutable));
    // QSaveFile does not create missing folders, and a new user may have no autostart folder yet.
    if (!QDir().mkpath(QFileInfo(ruta).path()))
        return falla(QStringLiteral("no se puede crear la carpeta de %1").arg(ruta));
    QSaveFile f(ruta);
    // The text goes to a temporary file that commit() renames over the entry; if a step fails, an
    // earlier entry stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(entrada.toUtf8()) < 0 || !f.commit())
        return falla(QStringLiteral("no se puede escribir %1: %2").arg(ruta, f.errorString()));
    return true;
}

void AplicaArranqueConSesion(KeyValueStore &store, KeyValueStore::Key raiz, const QString &ejecutable)
{
    KeyValueStore::Key inicio = 0;
    if (raiz == 0 || !store.AbreClave(raiz, QStringLiteral("Inicio"), inicio))
        return;
    QVariant valor;
    const bool guardado = store.LeeValor(inicio, QStringLiteral("ArrancarConSesion"), valor, QVariant());
    store.CierraClave(inicio);
    bool numero = false;
    // "-1" or " 1 " switches on and "0" off; a text such as "yes" leaves numero false and the
    // folder alone.
    const qint64 n = valor.toString().trimmed().toLongLong(&numero);
    if (guardado && numero)
        FijaArranqueConSesion(n != 0, ejecutable);
}
