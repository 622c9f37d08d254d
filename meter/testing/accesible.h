#pragma once

// What a screen reader finds in a window: every control that takes the
// focus and is shown must have a name to read out (its own accessible
// name, its label's text when the label is its buddy, a button's text).
// Walks the accessibility interfaces Qt gives the assistive bus, in
// process, so it runs on any platform plugin.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

namespace accesible {

/// "QPushButton cmdPrograma in frmPrograma": the control, for a message.
inline QString Describe(const QWidget *w)
{
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QLatin1Char(' ') + w->objectName();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            d += QStringLiteral(" in ") + p->objectName();
            break;
        }
    return d;
}

inline void Recorre(QAccessibleInterface *i, QStringList &sinNombre, int profundidad = 0)
{
    if (!i || !i->isValid() || profundidad > 64)
        return;
    const QAccessible::State s = i->state();
    if (s.invisible)
        return;
    auto *w = qobject_cast<QWidget *>(i->object());
    // Only the controls themselves: the cells of a list speak their text.
    if (w && s.focusable && w->isVisible()
        && i->text(QAccessible::Name).trimmed().isEmpty())
        sinNombre << QStringLiteral("sin nombre: ") + Describe(w);
    for (int c = 0; c < i->childCount(); ++c) {
        QAccessibleInterface *h = i->child(c);
        if (h && qobject_cast<QWidget *>(h->object()))
            Recorre(h, sinNombre, profundidad + 1);
    }
}

/// The shown, focusable controls of \a ventana that have no name.
inline QStringList SinNombre(QWidget *ventana)
{
    QStringList lista;
    Recorre(QAccessible::queryAccessibleInterface(ventana), lista);
    return lista;
}

} // namespace accesible
