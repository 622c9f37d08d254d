#pragma once

#include "platform/prompter.h"

class QWidget;

/// Message boxes shown with QMessageBox, over the active window.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QString tituloAplicacion) : m_titulo(std::move(tituloAplicacion)) {}
    Respuesta Pregunta(const Mensaje &m) override;

private:
    QString m_titulo;
};
