/*
 * Stands in for the icon in tests: additions and removals are counted and still passed to
 * CTaskBar, so the base keeps its own state, while messages are kept as text.
 */
#pragma once

#include "display/ctaskbar.h"

#include <QStringList>

/// A notification area that is there (or not), counting what was asked.
class TaskBarGrabada : public CTaskBar
{
public:
    explicit TaskBarGrabada(bool hay = true)
        : m_hay(hay)
    {
    }
    bool TieneTaskBar() const override { return m_hay; }
    void AddIcon(int id, const QString &tip, const QIcon &icono) override
    {
        ++anadidos;
        CTaskBar::AddIcon(id, tip, icono);
    }
    void DeleteIcon(int id) override
    {
        ++quitados;
        CTaskBar::DeleteIcon(id);
    }
    bool MuestraMensaje(const QString &titulo, const QString &texto) override
    {
        // Without a visible icon the message is refused and not recorded.
        if (!Visible())
            return false;
        mensajes << titulo + QStringLiteral(": ") + texto;
        return true;
    }
    int anadidos = 0;
    int quitados = 0;
    QStringList mensajes;

private:
    bool m_hay;
};
