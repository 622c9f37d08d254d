#pragma once

#include "metering/reloj.h"

#include <QLabel>

/// The call clock drawn on a label (the main window's lblReloj, the floating
/// bar's clock): a label that shows the digits in the
/// clock's colours and reports a click.
class EtiquetaReloj : public QLabel, public SuperficieReloj
{
    Q_OBJECT
public:
    explicit EtiquetaReloj(QWidget *parent = nullptr);

    void EscribeTexto(const QString &texto) override { setText(texto); }
    quint32 ColorFondo() const override { return m_fondo; }
    void FijaColorFondo(quint32 color) override;
    quint32 ColorDigitos() const override { return m_digitos; }
    void FijaColorDigitos(quint32 color) override;

Q_SIGNALS:
    void Pulsado();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void AplicaColores();
    quint32 m_fondo = 0;
    quint32 m_digitos = 0x00FF00;
};
