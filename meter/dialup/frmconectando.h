#pragma once

#include "platform/dialupservice.h"

#include <QDialog>
#include <QTimer>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
struct EntornoRAS;

/**
 * \brief The dialing progress window: follows a dial state by state every
 * 500 ms until it is connected, fails (the line is hung up and the reason
 * shown) or is cancelled. The close box acts as Cancelar.
 */
class frmConectando : public QDialog
{
    Q_OBJECT
public:
    frmConectando(EntornoRAS &entorno, DialUpService::Handle marcado, const QString &nombre, QWidget *parent = nullptr);
    ~frmConectando() override;

    bool ConDetalles() const { return m_conDetalles; }
    void ConDetalles(bool detalles);
    /// The window's height in twips, frame included.
    int AltoTwips() const;

    /// The text of dial state \a estado.
    QString TextoEstado(quint32 estado);

    QLabel *lblEstado;
    QListWidget *lstEstado;
    QPushButton *cmdCancelar;
    QPushButton *cmdDetalles;
    QLabel *imgIcono;
    QFrame *linSeparadora[2];
    QTimer Timer1;

    static constexpr int AltoSinDetalles = 1380;
    static constexpr int AltoConDetalles = 3150;

public Q_SLOTS:
    void Cancelar();
    /// One poll of the dial's state.
    void Tick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void muestraEstado(const QString &texto);
    void falla(quint32 codigo);
    void cierra();
    void icono(int recurso);

    EntornoRAS &m_entorno;
    DialUpService::Handle m_marcado;
    bool m_cancelado = false;
    bool m_cerrando = false;
    qint64 m_ultimoEstado = -1;
    QString m_textoEstado;
    int m_animacion = 0;
    bool m_conDetalles = false;
    bool m_cursor = false; ///< the busy pointer is ours to restore
};
