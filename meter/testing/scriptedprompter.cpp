/*
 * Records each question, then answers it with the next queued reply or, when none is queued, the
 * default button's meaning.
 */
#include "testing/scriptedprompter.h"

#include <QStringList>

Prompter::Respuesta RespuestaPorDefecto(const Prompter::Mensaje &m)
{
    static const QList<QList<Prompter::Respuesta>> botones = {
        {Prompter::Ok},
        {Prompter::Ok, Prompter::Cancel},
        {Prompter::Yes, Prompter::No},
        {Prompter::Yes, Prompter::No, Prompter::Cancel},
        {Prompter::Abort, Prompter::Retry, Prompter::Ignore},
        {Prompter::Retry, Prompter::Cancel},
    };
    // Both lookups go by position: m.botones must be a valid row, but a default past the row's end
    // falls back to its first button, so row 2 gives No for default 1 and Yes for default 5.
    const auto &lista = botones.at(m.botones);
    return lista.value(m.botonPorDefecto, lista.first());
}

Prompter::Respuesta ScriptedPrompter::Pregunta(const Mensaje &m)
{
    if (PreguntasTerminadas())
        return RespuestaAlCerrar(m.botones);
    EntraModal();
    modalDuranteUltima = ModalAbierto();
    preguntas.append(m);
    if (!m.casilla.isEmpty() && m.casillaMarcada)
        *m.casillaMarcada = marcaCasillas;
    const Respuesta r = respuestas.isEmpty() ? RespuestaPorDefecto(m) : respuestas.takeFirst();
    SaleModal();
    return r;
}

QStringList ScriptedPrompter::textos() const
{
    QStringList t;
    for (const auto &m : preguntas)
        t << m.texto;
    return t;
}
