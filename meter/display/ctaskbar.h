#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

/**
 * \brief The notification-area icon of the meter, over QSystemTrayIcon.
 *
 * One icon (id 0) with a picture and a tooltip of at most 63 characters.
 * Where the desktop offers no notification area (TieneTaskBar() false)
 * every operation does nothing. The icon reports a double click and a
 * request for its menu (right button, or the menu request of a
 * StatusNotifierItem tray); tests substitute their own.
 */
class CTaskBar : public QObject
{
    Q_OBJECT
public:
    /// The longest tooltip the icon shows.
    static constexpr int LargoTooltip = 63;

    explicit CTaskBar(QObject *parent = nullptr);
    ~CTaskBar() override;

    /// The desktop has a notification area.
    virtual bool TieneTaskBar() const;
    /// Shows the icon with \a tip and \a icono.
    virtual void AddIcon(int id, const QString &tip, const QIcon &icono);
    virtual void ChangeIcon(int id, const QIcon &icono);
    /// Replaces the tooltip; a longer text is cut to LargoTooltip characters.
    virtual void ChangeMessage(int id, const QString &tip);
    virtual void DeleteIcon(int id);
    /// Shows a passing message by the icon; false when there is no icon to
    /// show it by, or the desktop does not show such messages.
    virtual bool MuestraMensaje(const QString &titulo, const QString &texto);

    /// The tooltip shown now, as cut.
    QString Tooltip() const { return m_tooltip; }
    /// The picture shown now; null while there is no icon.
    QIcon Icono() const { return m_imagen; }
    bool Visible() const { return m_visible; }

Q_SIGNALS:
    /// Left double click on the icon.
    void dobleClick();
    /// The user asked for the icon's menu (right button).
    void menuPedido();

private:
    QSystemTrayIcon *m_icono = nullptr;
    QString m_tooltip;
    QIcon m_imagen;
    bool m_visible = false;
};
