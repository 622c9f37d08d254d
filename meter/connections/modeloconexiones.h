#pragma once

#include "connections/filasconexiones.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

/**
 * \brief The rows of the connection list as an item model: each row's key,
 * kind and greyed state, its cell texts and what each cell sorts by, and the
 * rules asked of a row (greyed, can be started).
 *
 * Pictures and colours belong to whatever shows the list; it hands them in
 * through Aspecto().
 */
class ModeloConexiones : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Rol { RolClave = Qt::UserRole + 1, RolTipo, RolGris, RolOrden };
    enum { ColConexion, ColGasto, ColTiempo, ColLlamadas, ColUltima, ColTarifa, ColArchivoLog, NumColumnas };

    /// What a view shows of a row beyond its texts (Qt::DecorationRole,
    /// Qt::ForegroundRole); an invalid QVariant for nothing.
    using FuncionAspecto = std::function<QVariant(const FilaConexion &fila, int columna, int rol)>;

    explicit ModeloConexiones(QObject *parent = nullptr);

    void Aspecto(FuncionAspecto aspecto);

    /// Replaces every row: the name and, but for "Nueva Conexión", the
    /// figures of each row's record.
    void PonFilas(const QList<FilaConexion> &filas);
    /// Writes the figures of \a r into row \a fila.
    void EscribeRegistro(int fila, const Conexion &r);
    /// Writes the text of one cell, keeping its sort key in step; figures
    /// lose the padding meant for the status bar. Returns the text written.
    QString Celda(int fila, int columna, const QString &texto);
    QString TextoCelda(int fila, int columna) const;
    /// Takes out the row of \a clave, if any.
    void QuitaFila(const QString &clave);

    /// Row of the key \a clave, or -1.
    int FilaDeClave(const QString &clave) const;
    /// Row whose text (first column) is \a texto, or -1.
    int FilaDeTexto(const QString &texto) const;
    QString ClaveDeFila(int fila) const;
    /// The row of \a clave is shown greyed.
    bool Gris(const QString &clave) const;
    /// A call can be started from the row of \a clave (false when the list has no such row).
    bool Iniciable(const QString &clave, const CondicionesInicio &c) const;

    /// What a cell sorts by: the value of a figure, time or date, else its
    /// text without regard to case.
    static QVariant ClaveOrden(int columna, const QString &texto);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Stable: rows of equal keys keep their order; the selection follows its row.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Fila {
        FilaConexion fila;
        QString textos[NumColumnas];
        QVariant orden[NumColumnas];
    };
    QList<Fila> m_filas;
    FuncionAspecto m_aspecto;
};
