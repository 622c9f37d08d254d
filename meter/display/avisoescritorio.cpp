/*
 * Tries three ways in turn to show a warning and keeps to the first that takes it: tray message,
 * D-Bus notification, message box. The value Muestra returns names the way chosen at that moment.
 * A notification can still fail later: its error comes back through the event loop and opens the
 * box from a callback, after PorNotificacion was returned.
 */
#include "display/avisoescritorio.h"

#include "display/iconobandeja.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMessageBox>
#include <QVariantMap>

namespace {

bool NotificaSesion(const QString &titulo, const QString &texto, std::function<void()> fallo)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // Notify takes its arguments by exact D-Bus type, hence the explicit quint32, quint8 and
    // qint32. Id 0 replaces no earlier notification, and -1 leaves the duration to the service.
    m << QStringLiteral("Telvora32") << quint32(0) << QStringLiteral("dialog-warning") << titulo << texto
      << QStringList() << QVariantMap { { QStringLiteral("urgency"), QVariant::fromValue(quint8(1)) } }
      << qint32(-1);
    // Asked without waiting: the answer (or its absence) never holds the meter.
    auto *espera = new QDBusPendingCallWatcher(bus.asyncCall(m, 5000));
    QObject::connect(espera, &QDBusPendingCallWatcher::finished, espera,
        [fallo = std::move(fallo)](QDBusPendingCallWatcher *w) {
            if (w->isError() && fallo)
                fallo();
            w->deleteLater();
        });
    return true;
}

} // namespace

AvisoEscritorio::AvisoEscritorio(IconoBandeja *bandeja, QWidget *padre)
    : QObject(padre)
    , Notifica(NotificaSesion)
    , m_bandeja(bandeja)
    , m_padre(padre)
{
}

AvisoEscritorio::Via AvisoEscritorio::Muestra(const QString &titulo, const QString &texto)
{
    if (m_bandeja && m_bandeja->Avisa(titulo, texto))
        return PorBandeja;
    // The error may come up to 5000 ms later, when this object may be gone; the guarded pointer
    // then makes the callback do nothing.
    QPointer<AvisoEscritorio> yo(this);
    if (Notifica && Notifica(titulo, texto, [yo, titulo, texto] {
            if (yo)
                yo->MuestraCaja(titulo, texto);
        }))
        return PorNotificacion;
    MuestraCaja(titulo, texto);
    return PorCaja;
}

void AvisoEscritorio::MuestraCaja(const QString &titulo, const QString &texto)
{
    // m_caja turns null by itself once the closed box is deleted, so the next warning builds a new
    // one.
    if (!m_caja) {
        m_caja = new QMessageBox(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, m_padre);
        m_caja->setObjectName(QStringLiteral("msgAviso"));
        m_caja->setAttribute(Qt::WA_DeleteOnClose);
        m_caja->setWindowModality(Qt::NonModal);
    } else {
        m_caja->setWindowTitle(titulo);
        m_caja->setText(texto);
    }
    m_caja->show();
    m_caja->raise();
}
