#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class IconoBandeja;
#include <QMessageBox>
class QWidget;

/**
 * \brief Warnings that must not stop metering: shown and left, never
 * waited for.
 *
 * By the tray icon's message while the icon is there; else through the
 * desktop's notification service (org.freedesktop.Notifications on the
 * session bus, asked without waiting for its answer); else, or when that
 * service answers with an error, in a box that is not modal (one box: a
 * later warning replaces the text of one still open).
 */
class AvisoEscritorio : public QObject
{
    Q_OBJECT
public:
    enum Via { PorBandeja, PorNotificacion, PorCaja };

    /// \a bandeja may be null (no tray icon); \a padre owns the box.
    AvisoEscritorio(IconoBandeja *bandeja, QWidget *padre);

    /// Shows the warning; says which way it went (a notification that the
    /// service then refuses still comes up as a box).
    Via Muestra(const QString &titulo, const QString &texto);

    /// Sends one notification; false when there is no session bus to send
    /// it on. \a fallo runs if the service answers with an error. The
    /// session bus unless a test sets another.
    std::function<bool(const QString &titulo, const QString &texto, std::function<void()> fallo)> Notifica;

    /// The box, while one is open.
    QMessageBox *Caja() const { return m_caja; }

private:
    void MuestraCaja(const QString &titulo, const QString &texto);

    IconoBandeja *m_bandeja;
    QWidget *m_padre;
    QPointer<QMessageBox> m_caja;
};
