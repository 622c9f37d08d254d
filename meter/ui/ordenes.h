#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;

/**
 * \brief The meter's one set of commands.
 *
 * Each command is one QAction, named by its id (ui/idsordenes.h), whose
 * enabled, checked and caption state is the command's state. Every command
 * is declared here, once, with its caption, when the set is made; the
 * surfaces place the commands in their menus and toolbars, and a surface
 * that shows a command with a caption or picture of its own (a toolbar
 * button, the tray menu) adds a variant, which follows the command's state
 * and runs it. Each subsystem installs the behaviour and keeps the state of
 * its own commands (InstalaOrdenes...), so no list has to know every window.
 *
 * An id that was never declared is still answered (so nothing crashes) but
 * is listed in SinDeclarar(): tests check that list is empty.
 *
 * The actions belong to the owner given at construction (the main window),
 * so tests find them by name among its children.
 */
class ConjuntoOrdenes : public QObject
{
    Q_OBJECT
public:
    explicit ConjuntoOrdenes(QObject *duenio);

    /// The command \a id.
    QAction *Accion(const QString &id);
    /// Runs \a accion whenever the command \a id is chosen, from any of its entries.
    QAction *AlElegir(const QString &id, std::function<void()> accion);
    /// Another entry of the command \a id, named \a idVariante, with its own
    /// caption and picture: enabled, checked and shown exactly when the
    /// command is, and choosing it runs the command.
    QAction *Variante(const QString &id, const QString &idVariante, const QString &texto,
        const QIcon &icono = QIcon());

    /// Every command declared, by id.
    QStringList Ids() const { return m_acciones.keys(); }
    /// The ids asked for that no declaration made, in the order first asked.
    QStringList SinDeclarar() const { return m_sinDeclarar; }

private:
    QAction *Declara(const QString &id, const QString &texto, bool conmutable);

    QObject *m_duenio;
    QHash<QString, QAction *> m_acciones;
    QStringList m_sinDeclarar;
};
