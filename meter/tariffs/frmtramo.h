#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>

class BarraGiro;
class Prompter;
class QLineEdit;
class QMenu;
class QPushButton;
struct CandidatoTramo;

/// The sample clock of the band dialog, in the band's two colours.
class MuestraReloj : public QLabel
{
    Q_OBJECT
public:
    explicit MuestraReloj(QWidget *parent = nullptr);
    quint32 ColorFondo() const { return m_fondo; }
    quint32 ColorDigitos() const { return m_digitos; }
    void Colores(quint32 fondo, quint32 digitos);

Q_SIGNALS:
    void dobleClick();
    /// The right button was released over it with no shift key.
    void menuPedido(const QPoint &global);

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    quint32 m_fondo = 0;
    quint32 m_digitos = 65280;
};

/**
 * \brief The band dialog: one band's start and end as hour and minute, its
 * initial steps, its cycle and the two colours the call clock takes while
 * it is in force. It never touches the store: it is given a band text and
 * gives back the edited text, or "" when cancelled.
 *
 * Use: CargaTramo(), then optionally FijaInicio() (the first band of a day
 * type) or LimitaTramoNuevo() (a band being added), and Vecinos() (the
 * bands the editor will move to meet this one); exec(); TramoResultado().
 * Closing the window by its frame is the same as "Cancelar".
 */
class frmTramo : public QDialog
{
    Q_OBJECT
public:
    /// \a customColors is the colour picker's custom colours setting.
    frmTramo(QString &customColors, Prompter &prompter, QWidget *parent = nullptr);

    /// Fills the controls from a band text and makes it the result.
    void CargaTramo(const QString &texto);
    /// The start fixed at 00:00.
    void FijaInicio();
    /// The hour ranges of a band added after \a sel, with \a sig the band
    /// after it ("" when there is none); both hours go to the top of their range.
    void LimitaTramoNuevo(const QString &sel, const QString &sig);
    /// The bands listed before and after this one ("" for none).
    void Vecinos(const QString &anterior, const QString &siguiente);
    /// The edited band text; "" after "Cancelar".
    QString TramoResultado() const { return m_resultado; }

    /// What "Aceptar" would store, from the controls as they are.
    CandidatoTramo Candidato() const;

    /// Opens the help topic of the dialog; empty: no "Ayuda".
    void AyudaCon(std::function<void(int)> ayuda);

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum Par { HoraInicio, MinutoInicio, HoraFinal, MinutoFinal, Pasos, NumPares };
    void Acepta();
    void EligeColor(bool digitos);
    /// Sets a spinner's text: the spinner follows, or the text stays as it
    /// was when the value is out of its range.
    void PonTexto(Par par, const QString &texto);
    void CreaPar(Par par, const char *texto, const char *barra, int minimo, int maximo);

    QString &m_customColors;
    Prompter &m_prompter;
    std::function<void(int)> m_ayuda;
    QString m_resultado;
    QString m_anterior;
    QString m_siguiente;

    QLineEdit *m_txt[NumPares];
    BarraGiro *m_vs[NumPares];
    QLineEdit *txtDuracionCiclo;
    MuestraReloj *lblReloj;
    QPushButton *cmdAceptar, *cmdCancelar, *cmdAyuda;
    QMenu *mnuColor;
    QAction *mnuColorDigitos, *mnuColorFondo;
};
