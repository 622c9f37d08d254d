#pragma once

#include "platform/prompter.h"

#include <QList>

/// A prompter that records every message asked and answers from a script.
/// With the script empty it answers the default button's meaning; after
/// FinPreguntas() it records nothing and answers as a closed box.
class ScriptedPrompter : public Prompter
{
public:
    Respuesta Pregunta(const Mensaje &m) override;

    QList<Mensaje> preguntas;   ///< every message asked, in order
    QList<Respuesta> respuestas; ///< answers still to give, first first
    bool modalDuranteUltima = false; ///< ModalAbierto() as seen during the last message
    bool marcaCasillas = false; ///< how the user leaves a message's check box

    QStringList textos() const;
};

/// The answer a box gives when its default button is pressed.
Prompter::Respuesta RespuestaPorDefecto(const Prompter::Mensaje &m);
