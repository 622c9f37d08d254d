#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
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
 * A command that opens one of the meter's windows has a result (a
 * connection was created, a record was changed, the window opened): its
 * subsystem installs it with Instala(), and it runs from any of its entries
 * or from code through Ejecuta(), which answers that result, with or
 * without a main window. Until it is installed it is not Instalada() and
 * Ejecuta() answers false; the surfaces disable its entries meanwhile.
 * Every such command runs inside the set's Envoltura (the application
 * holds the meter's tick back while one of its windows has the user).
 *
 * An id that was never declared is still answered (so nothing crashes) but
 * is listed in SinDeclarar(): tests check that list is empty. A few
 * commands are reached by a window's buttons (the start button, the clock,
 * the list's "Nueva Conexión" row) and by no menu: EnSuperficie() tells
 * them apart, so a test can check every other command is placed somewhere.
 *
 * The actions are the set's own children, so tests find them by name in it.
 */
class ConjuntoOrdenes : public QObject
{
    Q_OBJECT
public:
    explicit ConjuntoOrdenes(QObject *parent);

    /// The command \a id.
    QAction *Accion(const QString &id);
    /// Runs \a accion whenever the command \a id is chosen, from any of its
    /// entries, for as long as \a contexto lives (the set, when null).
    QAction *AlElegir(const QString &id, std::function<void()> accion, const QObject *contexto = nullptr);
    /// Another entry of the command \a id, named \a idVariante, with its own
    /// caption and picture: enabled, checked and shown exactly when the
    /// command is, and choosing it runs the command.
    QAction *Variante(const QString &id, const QString &idVariante, const QString &texto,
        const QIcon &icono = QIcon());

    /// Installs the command \a id with the behaviour \a orden, which answers
    /// its result; an empty one uninstalls it. Emits instalacionCambiada().
    void Instala(const QString &id, std::function<bool()> orden);
    /// Whether the command \a id has a behaviour installed.
    bool Instalada(const QString &id) const;
    /// Runs the command \a id inside the Envoltura and answers its result;
    /// false, with nothing run, while it is not installed.
    bool Ejecuta(const QString &id);
    /// What every installed command runs inside; by default, nothing.
    void FijaEnvoltura(std::function<bool(const std::function<bool()> &)> envoltura)
    {
        m_envoltura = std::move(envoltura);
    }

    /// Whether the command \a id is offered on a surface (a menu, the
    /// toolbar, the tray or the bar) rather than only by a window's button.
    bool EnSuperficie(const QString &id) const { return !m_sinSuperficie.contains(id); }

    /// Every command declared, by id.
    QStringList Ids() const { return m_acciones.keys(); }
    /// The ids asked for that no declaration made, in the order first asked.
    QStringList SinDeclarar() const { return m_sinDeclarar; }

Q_SIGNALS:
    /// A command was installed or uninstalled.
    void instalacionCambiada(const QString &id);

private:
    QAction *Declara(const QString &id, const QString &texto, bool conmutable);

    QHash<QString, QAction *> m_acciones;
    QHash<QString, std::function<bool()>> m_instaladas;
    QSet<QString> m_sinSuperficie;
    std::function<bool(const std::function<bool()> &)> m_envoltura;
    QStringList m_sinDeclarar;
};
