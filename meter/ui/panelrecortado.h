#pragma once

#include <QLabel>

/**
 * \brief A label that shows the beginning of its text, cut at the right
 * with an ellipsis when it does not fit, and the whole text as its tooltip.
 *
 * Texto() is the whole text; text() what is shown now.
 */
class PanelRecortado : public QLabel
{
    Q_OBJECT
public:
    explicit PanelRecortado(QWidget *parent = nullptr);

    void PonTexto(const QString &texto);
    QString Texto() const { return m_texto; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Recorta();

    QString m_texto;
};
