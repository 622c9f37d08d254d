#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QAction;

/**
 * \brief The meter's one set of commands.
 *
 * Each command is one QAction, named by its given name (the main window's
 * menu entry, e.g. "mnuModoATR"), whose enabled, checked and caption state
 * is the command's state. The main window places the commands in its menus;
 * a surface that shows a command with a caption or picture of its own (a
 * toolbar button, the tray menu, the floating bar's menu) adds a variant,
 * which follows the command's state and runs it. Each subsystem installs the
 * behaviour and keeps the state of its own commands (InstalaOrdenes...), so
 * no list has to know every window.
 *
 * The actions belong to the owner given at construction (the main window),
 * so tests find them by name among its children.
 */
class ConjuntoOrdenes : public QObject
{
    Q_OBJECT
public:
    explicit ConjuntoOrdenes(QObject *duenio);

    /// The command \a nombre, made on first use with \a texto; a command
    /// already there keeps its caption.
    QAction *Declara(const QString &nombre, const QString &texto, bool conmutable = false);
    /// The command \a nombre, or null when nothing declared it.
    QAction *Accion(const QString &nombre) const;
    /// Runs \a accion whenever the command \a nombre is chosen, from any of
    /// its entries; declares it when needed.
    QAction *AlElegir(const QString &nombre, std::function<void()> accion);
    /// Another entry of the command \a nombre, named \a nombreVariante, with
    /// its own caption and picture: enabled, checked and shown exactly when
    /// the command is, and choosing it runs the command.
    QAction *Variante(const QString &nombre, const QString &nombreVariante, const QString &texto,
        const QIcon &icono = QIcon());

private:
    QObject *m_duenio;
    QHash<QString, QAction *> m_acciones;
};
