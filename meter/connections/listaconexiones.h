#pragma once

#include "connections/modeloconexiones.h"

#include <QPoint>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;

/**
 * \brief The list of connections: one model shown as large icons or as
 * details with columns, named livConexiones.
 *
 * The rows and their rules live in a ModeloConexiones; this widget gives it
 * pictures and colours, shows it in two views and keeps the figures'
 * columns wide enough. The views report what the user did; the window
 * decides what it means.
 */
class ListaConexiones : public QWidget
{
    Q_OBJECT
public:
    enum Rol {
        RolClave = ModeloConexiones::RolClave,
        RolTipo = ModeloConexiones::RolTipo,
        RolGris = ModeloConexiones::RolGris,
        RolOrden = ModeloConexiones::RolOrden
    };
    enum {
        ColConexion = ModeloConexiones::ColConexion,
        ColGasto = ModeloConexiones::ColGasto,
        ColTiempo = ModeloConexiones::ColTiempo,
        ColLlamadas = ModeloConexiones::ColLlamadas,
        ColUltima = ModeloConexiones::ColUltima,
        ColTarifa = ModeloConexiones::ColTarifa,
        ColArchivoLog = ModeloConexiones::ColArchivoLog,
        NumColumnas = ModeloConexiones::NumColumnas
    };

    explicit ListaConexiones(QWidget *parent = nullptr);

    ModeloConexiones *Modelo() const { return m_modelo; }
    QListView *VistaIconos() const { return m_iconos; }
    QTreeView *VistaDetalles() const { return m_detalles; }
    /// The view now shown.
    QAbstractItemView *VistaActiva() const;
    /// 0 large icons, 3 details.
    void Vista(int listView);
    int Vista() const { return m_vista; }

    /// Row of the key \a clave, or -1.
    int FilaDeClave(const QString &clave) const;
    /// Row whose text (first column) is \a texto, or -1.
    int FilaDeTexto(const QString &texto) const;
    QString ClaveDeFila(int fila) const;
    int FilaActual() const;
    /// Makes \a fila the selected row and scrolls to it, without reporting it
    /// as the user's choice; -1 clears the selection.
    void SeleccionaFila(int fila);
    /// Writes the text of one cell, keeping its sort key in step (see ModeloConexiones::Celda).
    void Celda(int fila, int columna, const QString &texto);
    QString TextoCelda(int fila, int columna) const;

    /// Header click: sorts by \a columna ascending, or reverses the order
    /// when it is the column sorted last.
    void OrdenaPorColumna(int columna);
    /// Sorts again by the last column chosen (after a rebuild); nothing when
    /// the user never sorted.
    void ReaplicaOrden();
    int ColumnaOrden() const { return m_columnaOrden; }
    Qt::SortOrder SentidoOrden() const { return m_sentido; }
    /// Forgets the user's sort order (the list starts unsorted).
    void OlvidaOrden();

Q_SIGNALS:
    /// The user selected a row, with the mouse or the keyboard.
    void FilaElegida(const QString &clave);
    /// Double click or Enter on a row.
    void FilaActivada(const QString &clave);
    /// The Delete key on a row.
    void FilaSuprimida(const QString &clave);
    /// Right button over a row, with no shift key.
    void MenuContextoPedido(const QString &clave, const QPoint &global);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Prepara(QAbstractItemView *v);
    /// Widens the details column \a columna to show \a texto whole; never narrows it.
    void EnsanchaColumna(int columna, const QString &texto);
    /// Widens the figures' columns for the rows \a desde to \a hasta.
    void EnsanchaCifras(int desde, int hasta);

    ModeloConexiones *m_modelo;
    QItemSelectionModel *m_seleccion;
    QListView *m_iconos;
    QTreeView *m_detalles;
    QStackedLayout *m_pila;
    int m_vista = 0;
    bool m_programatico = false;
    int m_columnaOrden = -1;
    Qt::SortOrder m_sentido = Qt::AscendingOrder;
};
