/*
 * Shows a Prompter message as a QMessageBox and translates the button pressed back into a
 * Respuesta. Pregunta takes the buttons from botonesDe, the icon from iconoDe and the captions
 * from textoBoton, then runs the box modally. The list of buttons created runs parallel to the
 * list from botonesDe, and both the default button and the answer are found by that shared index.
 */
#include "platform/qtprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct Boton {
    QMessageBox::StandardButton qt;
    Prompter::Respuesta respuesta;
};

// The order matters: botonPorDefecto counts along this list. With BotonesYesNoCancel, index 2 is
// Cancel.
QList<Boton> botonesDe(Prompter::Botones b)
{
    using QB = QMessageBox;
    switch (b) {
    case Prompter::BotonesOk: return {{QB::Ok, Prompter::Ok}};
    case Prompter::BotonesOkCancel: return {{QB::Ok, Prompter::Ok}, {QB::Cancel, Prompter::Cancel}};
    case Prompter::BotonesYesNo: return {{QB::Yes, Prompter::Yes}, {QB::No, Prompter::No}};
    case Prompter::BotonesYesNoCancel:
        return {{QB::Yes, Prompter::Yes}, {QB::No, Prompter::No}, {QB::Cancel, Prompter::Cancel}};
    case Prompter::BotonesAbortRetryIgnore:
        return {{QB::Abort, Prompter::Abort}, {QB::Retry, Prompter::Retry}, {QB::Ignore, Prompter::Ignore}};
    case Prompter::BotonesRetryCancel: return {{QB::Retry, Prompter::Retry}, {QB::Cancel, Prompter::Cancel}};
    }
    return {{QB::Ok, Prompter::Ok}};
}

QMessageBox::Icon iconoDe(Prompter::Icono i)
{
    switch (i) {
    case Prompter::IconoCritico: return QMessageBox::Critical;
    case Prompter::IconoPregunta: return QMessageBox::Question;
    case Prompter::IconoExclamacion: return QMessageBox::Warning;
    case Prompter::IconoInformacion: return QMessageBox::Information;
    case Prompter::IconoNinguno: break;
    }
    return QMessageBox::NoIcon;
}

// Spanish captions for the standard buttons, whatever translation Qt has loaded.
QString textoBoton(Prompter::Respuesta r)
{
    switch (r) {
    case Prompter::Ok: return QStringLiteral("Aceptar");
    case Prompter::Cancel: return QStringLiteral("Cancelar");
    case Prompter::Yes: return QStringLiteral("&Sí");
    case Prompter::No: return QStringLiteral("&No");
    case Prompter::Abort: return QStringLiteral("&Anular");
    case Prompter::Retry: return QStringLiteral("&Reintentar");
    case Prompter::Ignore: return QStringLiteral("&Omitir");
    }
    return {};
}

} // namespace

Prompter::Respuesta QtPrompter::Pregunta(const Mensaje &m)
{
    // Checked before the modal mark is set, so a question put during shutdown neither opens a box
    // nor changes ModalAbierto().
    if (PreguntasTerminadas())
        return RespuestaAlCerrar(m.botones);
    // Counts the box as a modal dialog until the function returns, whichever way it does.
    DialogoModal abierto(*this);
    QMessageBox box(iconoDe(m.icono), m.titulo.isEmpty() ? m_titulo : m.titulo, m.texto,
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (m.modalSistema)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto botones = botonesDe(m.botones);
    QList<QAbstractButton *> creados;
    for (const auto &b : botones) {
        QPushButton *w = box.addButton(b.qt);
        w->setText(textoBoton(b.respuesta));
        creados << w;
    }
    // An index outside the list sets no default here and leaves the choice to QMessageBox.
    if (m.botonPorDefecto >= 0 && m.botonPorDefecto < creados.size())
        box.setDefaultButton(static_cast<QPushButton *>(creados.at(m.botonPorDefecto)));
    if (!m.casilla.isEmpty())
        box.setCheckBox(new QCheckBox(m.casilla, &box));
    box.exec();
    // Without a check box the caller's flag keeps the value it had.
    if (m.casillaMarcada && box.checkBox())
        *m.casillaMarcada = box.checkBox()->isChecked();
    // indexOf gives -1 when no button of ours was clicked, and the answer is then the one for a
    // closed box.
    const int i = creados.indexOf(box.clickedButton());
    return i >= 0 ? botones.at(i).respuesta : RespuestaAlCerrar(m.botones);
}
