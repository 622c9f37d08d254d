/*
 * Keeps one QAction per command name, created on first use and owned by the same object as the
 * set. Handlers attach to that action, and variants mirror its state and pass their clicks back to
 * it.
 */
#include "ui/ordenes.h"

#include <QAction>

ConjuntoOrdenes::ConjuntoOrdenes(QObject *duenio)
    : QObject(duenio)
    , m_duenio(duenio)
{
    setObjectName(QStringLiteral("ordenes"));
}

QAction *ConjuntoOrdenes::Declara(const QString &nombre, const QString &texto, bool conmutable)
{
    // The first declaration fixes text and checkability; later calls with the same name get that
    // action unchanged.
    if (QAction *a = m_acciones.value(nombre))
        return a;
    auto *a = new QAction(texto, m_duenio);
    a->setObjectName(nombre);
    a->setCheckable(conmutable);
    m_acciones.insert(nombre, a);
    return a;
}

QAction *ConjuntoOrdenes::Accion(const QString &nombre) const
{
    return m_acciones.value(nombre);
}

QAction *ConjuntoOrdenes::AlElegir(const QString &nombre, std::function<void()> accion)
{
    QAction *a = Declara(nombre, QString());
    connect(a, &QAction::triggered, this, [accion = std::move(accion)] { accion(); });
    return a;
}

QAction *ConjuntoOrdenes::Variante(
    const QString &nombre, const QString &nombreVariante, const QString &texto, const QIcon &icono)
{
    QAction *orden = Declara(nombre, texto);
    auto *v = new QAction(icono, texto, m_duenio);
    v->setObjectName(nombreVariante);
    v->setToolTip(texto);
    const auto sigue = [orden, v] {
        // Checkable goes first, because setChecked has no effect on an action that is not
        // checkable.
        v->setCheckable(orden->isCheckable());
        v->setChecked(orden->isChecked());
        v->setEnabled(orden->isEnabled());
        v->setVisible(orden->isVisible());
    };
    sigue();
    connect(orden, &QAction::changed, v, sigue);
    connect(orden, &QAction::toggled, v, sigue);
    // The variant's own check would flip before the command runs: the
    // command decides, and the variant shows what it decided.
    connect(v, &QAction::triggered, orden, [orden, sigue] {
        orden->trigger();
        // Needed even after the signals above: if the command leaves its check as it was, none
        // fires, and the variant would keep its own flip.
        sigue();
    });
    return v;
}
