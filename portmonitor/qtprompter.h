#pragma once

#include "prompter.h"

class QWidget;

// Prompter on QMessageBox; the box is modal to its parent window and titled
// by its kind ("Warning", "Error", "Information", "Confirm").
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr);
    void SetParent(QWidget *parent) { m_parent = parent; }
    Button Ask(const QString &text, Kind kind, int buttons) override;

private:
    QWidget *m_parent;
};
