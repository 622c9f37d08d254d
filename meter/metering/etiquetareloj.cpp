/*
 * Shows the call clock's digits on a label; both colour setters store their value and rebuild the
 * palette through AplicaColores, and a left click goes out as Pulsado.
 */
#include "metering/etiquetareloj.h"

#include "ui/colores.h"

#include <QColor>
#include <QMouseEvent>

EtiquetaReloj::EtiquetaReloj(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblReloj"));
    setAlignment(Qt::AlignCenter);
    // Without this a child label leaves its background unpainted and the palette's Window colour
    // would not show.
    setAutoFillBackground(true);
    QFont f = font();
    f.setPointSize(24);
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("Monospace"));
    f.setBold(true);
    setFont(f);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setText(QStringLiteral("00:00:00"));
    AplicaColores();
}

void EtiquetaReloj::FijaColorFondo(quint32 color)
{
    m_fondo = color;
    AplicaColores();
}

void EtiquetaReloj::FijaColorDigitos(quint32 color)
{
    m_digitos = color;
    AplicaColores();
}

void EtiquetaReloj::AplicaColores()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, BGRAColor(m_fondo));
    p.setColor(QPalette::WindowText, BGRAColor(m_digitos));
    setPalette(p);
}

void EtiquetaReloj::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // A press dragged off the label and released outside it is no click.
    if (rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton)
        Q_EMIT Pulsado();
}
