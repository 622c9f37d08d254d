/*
 * Holds the connection rows and answers the views about them. Beside each cell text it keeps a
 * sort key worked out by ClaveOrden; Celda writes both together, and sort compares only the keys.
 * PonFilas replaces the rows inside one reset and fills the figures through EscribeRegistro and
 * Celda. Roles the model does not answer itself go to the function given to Aspecto. Callers
 * should hold on to keys rather than row numbers, since sort and QuitaFila shift the rows.
 */
#include "connections/modeloconexiones.h"

#include "base/camposconexion.h"
#include "base/conexion.h"
#include "base/formato.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

bool EsCifra(int columna)
{
    return columna == ModeloConexiones::ColGasto || columna == ModeloConexiones::ColTiempo
        || columna == ModeloConexiones::ColLlamadas;
}

/// QVariant ordering for the sort keys: numbers against numbers, texts against texts.
bool Menor(const QVariant &a, const QVariant &b)
{
    // Keys of one column are of one type, as ClaveOrden chooses by column; a pair that cannot be
    // ordered counts as not less.
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

ModeloConexiones::ModeloConexiones(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ModeloConexiones::Aspecto(FuncionAspecto aspecto)
{
    m_aspecto = std::move(aspecto);
    if (!m_filas.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, NumColumnas - 1));
}

void ModeloConexiones::PonFilas(const QList<FilaConexion> &filas)
{
    beginResetModel();
    m_filas.clear();
    for (const FilaConexion &f : filas) {
        Fila nueva;
        nueva.fila = f;
        // Each cell starts with the key of an empty text, so a TipoNueva row, which gets no
        // record, can still be compared with the others.
        for (int c = 0; c < NumColumnas; ++c)
            nueva.orden[c] = ClaveOrden(c, QString());
        nueva.textos[ColConexion] = f.texto;
        nueva.orden[ColConexion] = ClaveOrden(ColConexion, f.texto);
        m_filas.append(nueva);
    }
    QSignalBlocker callado(this); // one reset tells the views everything
    for (int i = 0; i < m_filas.size(); ++i)
        if (m_filas[i].fila.tipo != TipoNueva)
            EscribeRegistro(i, m_filas[i].fila.registro);
    // Must come before endResetModel: its signal would be swallowed too, and the views would never
    // learn that the reset had ended.
    callado.unblock();
    endResetModel();
}

void ModeloConexiones::EscribeRegistro(int fila, const Conexion &r)
{
    Celda(fila, ColGasto, TextoGastoAlineado(r.Gasto));
    Celda(fila, ColTiempo, FormatoTiempo(r.TiempoAcumulado));
    Celda(fila, ColLlamadas, FormatoNumero(r.NumeroLlamadas, QStringLiteral("###,###0")));
    Celda(fila, ColUltima, TextoFechaGeneral(r.UltimaConexion));
    Celda(fila, ColTarifa, r.Tarifa);
    Celda(fila, ColArchivoLog, r.FicheroLog);
}

QString ModeloConexiones::Celda(int fila, int columna, const QString &texto)
{
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= NumColumnas)
        return QString();
    // Figures come padded for the fixed-width status bar; here the cell
    // aligns them, and blanks would only push the digits out of sight.
    const QString t = EsCifra(columna) ? texto.trimmed() : texto;
    m_filas[fila].textos[columna] = t;
    // Without this the row would go on sorting by its former value.
    m_filas[fila].orden[columna] = ClaveOrden(columna, t);
    const QModelIndex i = index(fila, columna);
    Q_EMIT dataChanged(i, i);
    return t;
}

QString ModeloConexiones::TextoCelda(int fila, int columna) const
{
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= NumColumnas)
        return QString();
    return m_filas[fila].textos[columna];
}

void ModeloConexiones::QuitaFila(const QString &clave)
{
    const int f = FilaDeClave(clave);
    if (f < 0)
        return;
    // Views must hear of the removal before the row goes, while their indexes still match the
    // data.
    beginRemoveRows(QModelIndex(), f, f);
    m_filas.removeAt(f);
    endRemoveRows();
}

int ModeloConexiones::FilaDeClave(const QString &clave) const
{
    for (int f = 0; f < m_filas.size(); ++f)
        if (m_filas[f].fila.clave == clave)
            return f;
    return -1;
}

int ModeloConexiones::FilaDeTexto(const QString &texto) const
{
    // Compares the cell's present text, which Celda may have changed since PonFilas, and with
    // regard to case; the first match wins.
    for (int f = 0; f < m_filas.size(); ++f)
        if (m_filas[f].textos[ColConexion] == texto)
            return f;
    return -1;
}

QString ModeloConexiones::ClaveDeFila(int fila) const
{
    return fila >= 0 && fila < m_filas.size() ? m_filas[fila].fila.clave : QString();
}

bool ModeloConexiones::Gris(const QString &clave) const
{
    const int f = FilaDeClave(clave);
    return f >= 0 && m_filas[f].fila.gris;
}

bool ModeloConexiones::Iniciable(const QString &clave, const CondicionesInicio &c) const
{
    // Only a row the list shows; a key it no longer holds starts nothing.
    const int f = FilaDeClave(clave);
    return f >= 0 && FilaIniciable(clave, m_filas[f].fila.tipo, m_filas[f].fila.gris, c);
}

QVariant ModeloConexiones::ClaveOrden(int columna, const QString &texto)
{
    // Figures, times and dates sort by their value; an empty cell first.
    const QString t = texto.trimmed();
    // Far below any real figure, so empty and unreadable cells come first in ascending order and
    // last in descending, and a true 0 stays apart from them.
    constexpr double vacio = -1e300;
    bool ok = false;
    switch (columna) {
    case ColGasto:
    case ColLlamadas: {
        // The figures are grouped in thousands even with four digits
        // ("1.234,50"), which the locale's reader refuses where its own
        // grouping starts at five; the groups say nothing of the value.
        const QLocale local;
        // Where "." groups and "," marks the decimals, "1.234,50" becomes "1234,50" and reads as
        // 1234.5.
        const double v = local.toDouble(QString(t).remove(local.groupSeparator()), &ok);
        return ok ? v : vacio;
    }
    case ColTiempo: {
        const qint64 s = LeeTiempo(t);
        return s >= 0 ? double(s) : vacio;
    }
    case ColUltima: {
        QDateTime momento;
        return LeeFechaHora(t, momento) ? NumeroFechaHora(momento) : vacio;
    }
    default: return t.toCaseFolded();
    }
}

int ModeloConexiones::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and it must report no rows below it.
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloConexiones::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnas;
}

QVariant ModeloConexiones::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Fila &f = m_filas[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole: return f.textos[c];
    // The name as PonFilas received it, even when Celda has rewritten the cell.
    case Qt::ToolTipRole: return c == ColConexion ? QVariant(f.fila.texto) : QVariant();
    case Qt::TextAlignmentRole:
        return c == ColGasto || c == ColLlamadas ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case RolOrden: return f.orden[c];
    case RolClave: return c == ColConexion ? QVariant(f.fila.clave) : QVariant();
    case RolTipo: return c == ColConexion ? QVariant(f.fila.tipo) : QVariant();
    case RolGris: return c == ColConexion ? QVariant(f.fila.gris) : QVariant();
    default: return m_aspecto ? m_aspecto(f.fila, c, role) : QVariant();
    }
}

QVariant ModeloConexiones::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles follow the order of the column enum; a column added there needs its title here.
    static const QStringList titulos{QStringLiteral("Conexión"), QStringLiteral("Gasto"), QStringLiteral("Tiempo"),
        QStringLiteral("Llamadas"), QStringLiteral("Última"), QStringLiteral("Tarifa"), QStringLiteral("Archivo log")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NumColumnas)
        return titulos[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloConexiones::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Greyed rows are enabled and selectable like the rest; their look has to come from the
    // function in m_aspecto.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ModeloConexiones::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= NumColumnas)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> antes(m_filas.size());
    std::iota(antes.begin(), antes.end(), 0);
    // Descending swaps the operands instead of reversing the result, so rows with equal keys keep
    // their order in both directions.
    std::stable_sort(antes.begin(), antes.end(), [&](int a, int b) {
        const QVariant &ka = m_filas[a].orden[column];
        const QVariant &kb = m_filas[b].orden[column];
        return order == Qt::AscendingOrder ? Menor(ka, kb) : Menor(kb, ka);
    });
    QList<Fila> ordenadas;
    ordenadas.reserve(m_filas.size());
    // antes gives the old row for each new place, nuevaFila the new place for each old row: keys
    // 30, 10, 20 in ascending order give antes {1, 2, 0} and nuevaFila {2, 0, 1}.
    QList<int> nuevaFila(m_filas.size());
    for (int i = 0; i < antes.size(); ++i) {
        ordenadas.append(m_filas[antes[i]]);
        nuevaFila[antes[i]] = i;
    }
    m_filas = ordenadas;
    // Taken after layoutAboutToBeChanged, since listeners may create persistent indexes when they
    // hear it. Moving these indexes is what makes the selection and the current row stay with
    // their connection.
    const QModelIndexList viejos = persistentIndexList();
    QModelIndexList nuevos;
    nuevos.reserve(viejos.size());
    for (const QModelIndex &i : viejos)
        nuevos.append(index(nuevaFila[i.row()], i.column()));
    changePersistentIndexList(viejos, nuevos);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
