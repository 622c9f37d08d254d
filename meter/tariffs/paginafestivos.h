#pragma once

#include <QWidget>

class BarraGiro;
class QLineEdit;
class QScrollBar;
class Tarifas;
class VistaMes;
struct EntornoTarifas;

/**
 * \brief The tariff editor's holiday tab ("picFondo(2)"): six months of a
 * year at a time, the half-year bar and the year. A press on a day marks or
 * unmarks it as a holiday of every tariff.
 */
class PaginaFestivos : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaFestivos(EntornoTarifas &entorno, QWidget *parent = nullptr);

    /// The month grid \a mes (1 to 12).
    VistaMes *Mes(int mes) const { return m_meses[mes - 1]; }

    /// The page shown: today's year, the year box focused.
    void Enfoca();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void MuestraAnio(int anio);
    void MuestraSemestre(int semestre);
    void PulsaMes(int mes, int dia);

    EntornoTarifas &m_e;
    Tarifas &m_tarifas;

    VistaMes *m_meses[12];
    QScrollBar *vsSemestre;
    QLineEdit *txtAno;
    BarraGiro *vsAno;
};
