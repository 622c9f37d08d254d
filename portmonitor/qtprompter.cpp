/*
 * Turns a Prompter question into a QMessageBox and blocks in exec() until it is answered. Ask
 * translates the Button bits to Qt's buttons and the pressed one back through a single table, so
 * both directions stay in step.
 */
#include "qtprompter.h"

#include <QMessageBox>

QtPrompter::QtPrompter(QWidget *parent)
    : m_parent(parent)
{
}

Prompter::Button QtPrompter::Ask(const QString &text, Kind kind, int buttons)
{
    // Indexed directly by Kind, so the rows must keep the order of that enum.
    static const struct {
        QMessageBox::Icon icon;
        const char *title;
    } kinds[] = {
        { QMessageBox::Warning, "Warning" },
        { QMessageBox::Critical, "Error" },
        { QMessageBox::Information, "Information" },
        { QMessageBox::Question, "Confirm" },
    };
    QMessageBox box(kinds[kind].icon, QString::fromLatin1(kinds[kind].title), text, QMessageBox::NoButton,
        m_parent);
    // The order also picks the default button: Yes | Cancel makes Yes the default, Ok | Cancel
    // makes it Ok.
    const struct {
        Button ours;
        QMessageBox::StandardButton qt;
    } map[] = {
        { Yes, QMessageBox::Yes }, { No, QMessageBox::No }, { Ok, QMessageBox::Ok }, { Cancel, QMessageBox::Cancel }
    };
    for (const auto &m : map) {
        if (buttons & m.ours)
            box.addButton(m.qt);
    }
    // The first button is the default, as on the platform the program came from.
    for (const auto &m : map) {
        if (buttons & m.ours) {
            box.setDefaultButton(m.qt);
            break;
        }
    }
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &m : map) {
        if (m.qt == pressed)
            return m.ours;
    }
    return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
}
