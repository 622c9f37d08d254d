#pragma once

#include <QDialog>

#include <functional>

class BarraGiro;
class Clock;
class Prompter;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SeleccionTramo;
class Tarifas;
class VistaMes;
struct Configuracion;

/**
 * \brief What the tariff editor needs of the rest of the program.
 */
struct EntornoTarifas {
    Tarifas &tarifas;
    /// The band in force, refreshed when the editor closes so that an edit
    /// of today's bands reaches the call clock at once.
    SeleccionTramo &tramos;
    Configuracion &config;
    Prompter &prompter;
    const Clock &clock;
    /// The main window, whose always-on-top state is set aside while the
    /// editor is open; null when there is none.
    QWidget *Principal = nullptr;
    /// Opens a help topic by its context number; empty: no help offered.
    std::function<void(int)> Ayuda = {};
    /**
     * Asks for a line of text (title, prompt, answer in and out); false when
     * cancelled. Empty: the toolkit's input box.
     */
    std::function<bool(const QString &titulo, const QString &pregunta, QString &respuesta)> PideTexto = {};
    /**
     * The door for changed settings: the price, the tax and the add-tax
     * flag are handed over as a changed copy of \a config, a holiday change
     * as the settings with the new holiday text; and once more when the
     * editor closes, so the clock's colours follow the bands. Empty: the
     * tariffs change \a config themselves.
     */
    std::function<void(const Configuracion &)> AplicaConfiguracion = {};
};

/**
 * Opens the tariff editor modally over \a sobre, with the metering tick held
 * back and the main window off top meanwhile; when it closes, the band in
 * force is chosen again from the store and the settings are applied once
 * more (EntornoTarifas::AplicaConfiguracion). False when the settings' root key
 * is not open (the editor then does not open).
 */
bool AbreTarifas(QWidget *sobre, EntornoTarifas &entorno);

/**
 * \brief The tariff editor: the step price, the tax and whether it is
 * added; the tariffs with their bands per day type; the holidays.
 *
 * Tariffs and bands are written to the store at once, one operation at a
 * time (a band with the neighbours moved to meet it in one write); the
 * price, the tax, the add-tax flag and the holidays change the settings in
 * memory at once and are stored with the next settings save. There is no
 * cancel: "Aceptar" closes it.
 *
 * The tree holds the root "raiz", one node per tariff (keyed by its name)
 * and one per day type (keyed tariff "_" code, labelled "Lunes a Viernes",
 * "Sábados", "Domingos y Festivos"). A day type's tariff is always its
 * parent's text, so a renamed tariff's day types follow it.
 */
class frmTarifas : public QDialog
{
    Q_OBJECT
public:
    explicit frmTarifas(EntornoTarifas &entorno, QWidget *parent = nullptr);
    ~frmTarifas() override;

    /// Rebuilds the tree from the store; the band list is emptied.
    void LlenaArbolTarifas();

    // The commands of the two pop-up menus, on the selected tree node and
    // the band row last clicked.
    void TarifaNueva();
    void TarifaCopiar();
    void TarifaCambiarNombre();
    void TarifaEliminar();
    void TramoPropiedades();
    void TramoNuevo();
    void TramoEliminar();

    /// Prepares mnuTarifa for the selected node; null when it has none.
    QMenu *PreparaMenuTarifa();
    /// Prepares mnuTramo; null when it may not open now.
    QMenu *PreparaMenuTramo();

    /// The key path below the root of the selected day type; "" when the
    /// selected node is not a day type.
    QString RutaDiaSeleccionado() const;
    /// Remembers \a fila (a band row) as the row last clicked.
    void FilaPulsada(int fila);

    /// The month grid \a mes (1 to 12) of the holiday page.
    VistaMes *Mes(int mes) const { return m_meses[mes - 1]; }

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void CreaPaginaTarifas(QWidget *pagina);
    void CreaPaginaFestivos(QWidget *pagina);
    void CambiaPagina(int indice);
    void NodoElegido(QTreeWidgetItem *nodo);
    void LlenaTramos(QTreeWidgetItem *nodo);
    void AnadeFilaTramo(const QString &nombre, const QString &texto);
    void RefrescaFila(const QString &nombre, const QString &texto);
    int FilaDe(const QString &nombre) const;
    /// The value name and stored text of band row \a fila; false (name
    /// cleared) when there is no such row or it cannot be read.
    bool LeeFila(const QString &ruta, int fila, QString &nombre, QString &texto);
    /// Shows a band written with its neighbours: its row added or refreshed,
    /// the neighbours' rows refreshed, the list sorted again.
    void MuestraTramo(const QString &nombre, const QString &texto, const struct VecinosTramo &v);
    QString NombreFila(int fila) const;
    /// The band dialog on \a texto; "" when cancelled.
    QString DialogoTramo(const QString &texto, const std::function<void(class frmTramo &)> &limites);
    /// The check of the price or tax field being left.
    void SaleCampo(QLineEdit *campo);
    void FinRenombre(QTreeWidgetItem *nodo, const QString &texto, bool &acepta);
    bool PideTexto(const QString &titulo, const QString &pregunta, QString &respuesta);
    void Mensaje(const QString &texto, const QString &titulo, int icono);
    /// A deletion asked with Yes and No, No the default; true on Yes.
    bool Confirma(const QString &texto, const QString &titulo);
    void MuestraAnio(int anio);
    void MuestraSemestre(int semestre);
    void PulsaMes(int mes, int dia);
    void Ayuda();
    void AjustaTitulos();
    /// Hands the tariff-wide values, changed by \a cambio, to the settings.
    void CambiaValores(const std::function<void(Configuracion &)> &cambio);

    EntornoTarifas &m_e;
    Tarifas &m_tarifas;

    QTabWidget *tabTarifas;
    QWidget *picFondo[2];
    QLineEdit *txtPrecioPaso, *txtIVA;
    QCheckBox *chkAñadirIVA;
    QWidget *statusTitulos;
    QLabel *m_titulos[2];
    QTreeWidget *trvTarifas;
    QSplitter *SizeBar;
    QTreeWidget *livTramos;
    QFrame *lblFondolivTramos;
    VistaMes *m_meses[12];
    QScrollBar *vsSemestre;
    QLineEdit *txtAno;
    BarraGiro *vsAno;
    QPushButton *cmdAceptar, *cmdAyuda;
    QMenu *mnuTarifa, *mnuTramo;
    QAction *mnuTarifaNueva, *mnuTarifaCopiar, *mnuTarifaCambiarNombre, *mnuTarifaEliminar;
    QAction *mnuTramoPropiedades, *mnuTramoNuevo, *mnuTramoEliminar;

    int m_filaPulsada = -1;
    int m_tabAnterior = 0;
    bool m_ocupado = false;
    bool m_renombrando = false;
};
