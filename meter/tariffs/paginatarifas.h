#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class Tarifas;
class frmTramo;
struct EntornoTarifas;
struct VecinosTramo;

/**
 * \brief The tariff editor's first tab ("picFondo(1)"): the step price, the
 * tax and whether it is added; the tree of tariffs with their day types; the
 * bands of the selected day type; and the two pop-up menus on them.
 *
 * The tree holds the root "raiz", one node per tariff (keyed by its name)
 * and one per day type (keyed tariff "_" code, labelled "Lunes a Viernes",
 * "Sábados", "Domingos y Festivos"). A day type's tariff is always its
 * parent's text, so a renamed tariff's day types follow it.
 */
class PaginaTarifas : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaTarifas(EntornoTarifas &entorno, QWidget *parent = nullptr);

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

    /// The page shown: the column titles fitted, the price field focused.
    void AlMostrar();
    /// The price field takes the focus.
    void Enfoca();
    /// The last control of the page in the keyboard's order.
    QWidget *UltimoControl() const;
    /// A price or tax check is under way (a box may be open about it).
    bool Ocupada() const { return m_ocupado; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CreaControles();
    void CreaMenus();
    void NodoElegido(QTreeWidgetItem *nodo);
    /// Widens the band list's columns so that no header is cut short.
    void AnchoTitulosTramos();
    void LlenaTramos();
    void AnadeFilaTramo(const QString &nombre, const QString &texto);
    void RefrescaFila(const QString &nombre, const QString &texto);
    int FilaDe(const QString &nombre) const;
    /// The value name and stored text of band row \a fila; false (name
    /// cleared) when there is no such row or it cannot be read.
    bool LeeFila(const QString &ruta, int fila, QString &nombre, QString &texto);
    /// Shows a band written with its neighbours: its row added or refreshed,
    /// the neighbours' rows refreshed, the list sorted again.
    void MuestraTramo(const QString &nombre, const QString &texto, const VecinosTramo &v);
    QString NombreFila(int fila) const;
    /// The band dialog on \a texto; "" when cancelled.
    QString DialogoTramo(const QString &texto, const std::function<void(frmTramo &)> &limites);
    /// The check of the price or tax field being left.
    void SaleCampo(QLineEdit *campo);
    void FinRenombre(QTreeWidgetItem *nodo, const QString &texto, bool &acepta);
    bool PideTexto(const QString &titulo, const QString &pregunta, QString &respuesta);
    /// Asks for a tariff's name and checks it; "" when cancelled or refused.
    QString PideNombreTarifa(const QString &titulo, const QString &pregunta);
    /// Rebuilds the tree with the tariff \a nombre selected and open.
    void MuestraTarifaNueva(const QString &nombre);
    /// A deletion asked with Yes and No, No the default; true on Yes.
    bool Confirma(const QString &texto, const QString &titulo);
    void AjustaTitulos();

    EntornoTarifas &m_e;
    Tarifas &m_tarifas;

    QLineEdit *txtPrecioPaso, *txtIVA;
    QCheckBox *chkAñadirIVA;
    QWidget *statusTitulos;
    QLabel *m_titulos[2];
    QTreeWidget *trvTarifas;
    QSplitter *SizeBar;
    QTreeWidget *livTramos;
    QFrame *lblFondolivTramos;
    QMenu *mnuTarifa, *mnuTramo;
    QAction *mnuTarifaNueva, *mnuTarifaCopiar, *mnuTarifaCambiarNombre, *mnuTarifaEliminar;
    QAction *mnuTramoPropiedades, *mnuTramoNuevo, *mnuTramoEliminar;

    int m_filaPulsada = -1;
    bool m_ocupado = false;
};
