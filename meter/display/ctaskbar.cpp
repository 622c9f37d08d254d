#include "display/ctaskbar.h"

#include <QSystemTrayIcon>

CTaskBar::CTaskBar(QObject *parent)
    : QObject(parent)
{
}

CTaskBar::~CTaskBar()
{
    delete m_icono;
}

bool CTaskBar::TieneTaskBar() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTaskBar::AddIcon(int, const QString &tip, const QIcon &icono)
{
    if (!TieneTaskBar())
        return;
    m_tooltip = tip.left(LargoTooltip);
    m_imagen = icono;
    m_visible = true;
    // The desktop's icon, where there is a notification area to put it in;
    // a test's taskbar keeps only the state above.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!m_icono) {
        m_icono = new QSystemTrayIcon;
        m_icono->setObjectName(QStringLiteral("iconoBandeja"));
        // On an XEmbed tray a right click is reported as Context and a
        // double click as DoubleClick. A StatusNotifierItem tray (KDE, GNOME
        // with the AppIndicator extension) reports its menu request as
        // Context too but a left click only as Trigger, never as a double
        // click: there the menu's "Abrir Telvora" opens the program.
        connect(m_icono, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::DoubleClick:
                Q_EMIT dobleClick();
                break;
            case QSystemTrayIcon::Context:
                Q_EMIT menuPedido();
                break;
            default:
                break;
            }
        });
    }
    m_icono->setIcon(icono);
    m_icono->setToolTip(m_tooltip);
    m_icono->show();
}

void CTaskBar::ChangeIcon(int, const QIcon &icono)
{
    if (!m_visible)
        return;
    m_imagen = icono;
    if (m_icono)
        m_icono->setIcon(icono);
}

void CTaskBar::ChangeMessage(int, const QString &tip)
{
    if (!m_visible)
        return;
    m_tooltip = tip.left(LargoTooltip);
    if (m_icono)
        m_icono->setToolTip(m_tooltip);
}

void CTaskBar::DeleteIcon(int)
{
    m_visible = false;
    m_imagen = QIcon();
    delete m_icono;
    m_icono = nullptr;
}

bool CTaskBar::MuestraMensaje(const QString &titulo, const QString &texto)
{
    if (!m_visible || !m_icono || !QSystemTrayIcon::supportsMessages())
        return false;
    m_icono->showMessage(titulo, texto, QSystemTrayIcon::Warning);
    return true;
}
