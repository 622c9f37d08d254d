#pragma once

#include "reports/exportacion.h"
#include "reports/historial.h"
#include "reports/mundoinforme.h"
#include "reports/ordenesinformes.h"
#include "reports/resumen.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QPrinter;

class GraficoBarras;
class PaginaPresupuesto;

/**
 * \brief The reports window ("Informes"): the call history of every log,
 * for one connection or all, over a billing period, a month, a year or a
 * range; its totals; three charts (cost per month over the last twelve,
 * cost per day of the current billing period with the forecast for its
 * end, calls and cost by the hour of the day); the calls and the totals per
 * connection; the same calls priced again under another tariff; exports to
 * CSV and HTML, printing and PDF.
 *
 * Everything it shows is computed in core (historial, resumen, exportacion,
 * mundoinforme); the window only chooses and shows. It reads the store and
 * the logs when it opens and on "Actualizar" (F5), and never writes either.
 */
class frmInformes : public QDialog
{
    Q_OBJECT
public:
    /// The choices of the period box, in its order.
    enum Periodo { PeriodoFacturacion = 0, PeriodoMes, PeriodoAnio, PeriodoIntervalo };

    explicit frmInformes(const EntornoInformes &entorno, QWidget *parent = nullptr);
    ~frmInformes() override;

    /// Reads the store and every log again and shows the choice anew.
    void Actualiza();

    /// The calls chosen now, and the interval they were chosen in.
    const QList<LlamadaLog> &Elegidas() const { return m_elegidas; }
    Intervalo IntervaloElegido() const { return m_intervalo; }
    /// The current billing period's days with the forecast, as charted.
    const DiasPeriodo &Dias() const { return m_dias; }

    /// Prices the chosen calls again under the tariff chosen in cboTarifa.
    void Compara();
    /// Writes the chosen calls to \a ruta; false, with a message, on failure.
    bool GuardaCsv(const QString &ruta);
    bool GuardaHtml(const QString &ruta);
    /// Prints the report on \a impresora: title, totals, charts, calls.
    void Imprime(QPrinter &impresora);
    bool GuardaPdf(const QString &ruta);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void CreaControles();
    void LlenaConexiones();
    void CambiaPeriodo();
    void Muestra();
    void MuestraTotales();
    void MuestraMeses();
    void MuestraPeriodo();
    void MuestraHoras();
    void MuestraTablas();
    void MuestraComparacion();
    QString Titulo() const;
    QString ConexionElegida() const;
    /// How the window names a connection of the lines: a voice connection
    /// by its name and the number its lines show.
    QString Etiqueta(const QString &conexion) const;
    Informe InformeElegido() const;
    bool Guarda(const QString &ruta, const QByteArray &datos);
    void Aviso(const QString &texto);
    void PideArchivo(const QString &titulo, const QString &filtro, const QString &extension,
        bool (frmInformes::*guarda)(const QString &));

    EntornoInformes m_entorno;
    std::unique_ptr<MundoInforme> m_mundo;
    QList<Conexion> m_registros;
    QHash<QString, QString> m_etiquetas;
    Historial m_historial;
    QList<LlamadaLog> m_elegidas;
    Intervalo m_intervalo;
    DiasPeriodo m_dias;
    Reprecio m_reprecio; ///< for m_elegidas while its Tarifa is not empty

    QComboBox *cboConexion = nullptr;
    QComboBox *cboPeriodo = nullptr;
    QDateEdit *dtpDesde = nullptr;
    QDateEdit *dtpHasta = nullptr;
    QPushButton *cmdActualizar = nullptr;
    QLabel *lblImporte = nullptr;
    QLabel *lblTiempo = nullptr;
    QLabel *lblLlamadas = nullptr;
    QLabel *lblPasos = nullptr;
    QLabel *lblPrevision = nullptr;
    QLabel *lblModoPrevision = nullptr; ///< how the forecast was made
    QLabel *lblAviso = nullptr;
    QTabWidget *tabInformes = nullptr;
    PaginaPresupuesto *tabPresupuesto = nullptr;
    GraficoBarras *chtMeses = nullptr;
    GraficoBarras *chtPeriodo = nullptr;
    GraficoBarras *chtHoras = nullptr;
    QTreeWidget *lvwLlamadas = nullptr;
    QTreeWidget *lvwConexiones = nullptr;
    QComboBox *cboTarifa = nullptr;
    QPushButton *cmdComparar = nullptr;
    QTreeWidget *lvwComparacion = nullptr;
    QLabel *lblComparacion = nullptr;
    QCheckBox *chkComaDecimal = nullptr;
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdHtml = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdCerrar = nullptr;
};
