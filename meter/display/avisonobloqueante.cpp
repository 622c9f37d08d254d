/*
 * Offers a warning to the tray icon, then to the notification service, then to a new message box,
 * and returns which one took it. Nothing is kept between calls, so a second warning that ends in a
 * box opens another box beside the first.
 */
#include "display/avisonobloqueante.h"

#include "display/iconobandeja.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMessageBox>
#include <QVariantMap>

namespace {

const QString ServicioNotificaciones = QStringLiteral("org.freedesktop.Notifications");

bool Notifica(const QString &titulo, const QString &texto)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // send only reports that the message was queued, so a missing service has to be found here;
    // otherwise the warning would be lost instead of going to the box.
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(ServicioNotificaciones))
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(ServicioNotificaciones,
        QStringLiteral("/org/freedesktop/Notifications"), ServicioNotificaciones, QStringLiteral("Notify"));
    // app name, id replaced, icon, summary, body, actions, hints, timeout (server's own).
    m << titulo << 0u << QStringLiteral("dialog-warning") << titulo << texto << QStringList() << QVariantMap()
      << -1;
    // Not waited for: the service answers with an id we do not need.
    return bus.send(m);
}

} // namespace

ViaAviso AvisoNoBloqueante(IconoBandeja *bandeja, const QString &titulo, const QString &texto, QWidget *padre)
{
    if (bandeja && bandeja->Globo(titulo, texto))
        return ViaAviso::Bandeja;
    if (Notifica(titulo, texto))
        return ViaAviso::Notificacion;
    auto *caja = new QMessageBox(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, padre);
    caja->setObjectName(QStringLiteral("AvisoNoBloqueante"));
    // No pointer to the box is kept, so it frees itself on closing.
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->setWindowModality(Qt::NonModal);
    caja->show();
    return ViaAviso::Caja;
}
