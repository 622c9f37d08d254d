/*
 * Keeps the whole text apart from the shown one, so every new text or width is cut afresh from the
 * original.
 */
#include "ui/panelrecortado.h"

#include <QResizeEvent>

PanelRecortado::PanelRecortado(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width hint is ignored, so a long text cannot widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PanelRecortado::PonTexto(const QString &texto)
{
    m_texto = texto;
    setToolTip(texto);
    Recorta();
}

void PanelRecortado::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    Recorta();
}

void PanelRecortado::Recorta()
{
    const int ancho = contentsRect().width() - 2 * margin() - indent();
    setText(fontMetrics().elidedText(m_texto, Qt::ElideRight, std::max(0, ancho)));
}
