#include "connections/listaconexiones.h"

#include "base/conexion.h"
#include "base/formato.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

ListaConexiones::ListaConexiones(QWidget *parent)
    : QWidget(parent)
    , m_modelo(new QStandardItemModel(0, NumColumnas, this))
    , m_seleccion(new QItemSelectionModel(m_modelo, this))
    , m_iconos(new QListView(this))
    , m_detalles(new QTreeView(this))
    , m_pila(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("livConexiones"));
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Conexión"), QStringLiteral("Gasto"),
        QStringLiteral("Tiempo"), QStringLiteral("Llamadas"), QStringLiteral("Última"), QStringLiteral("Tarifa"),
        QStringLiteral("Archivo log")});
    m_modelo->setSortRole(RolOrden);

    m_iconos->setObjectName(QStringLiteral("livConexionesIconos"));
    m_iconos->setViewMode(QListView::IconMode);
    m_iconos->setIconSize(QSize(32, 32));
    m_iconos->setResizeMode(QListView::Adjust);
    m_iconos->setMovement(QListView::Static);
    m_iconos->setWordWrap(true);
    m_iconos->setGridSize(QSize(84, 64));
    m_iconos->setUniformItemSizes(true);

    m_detalles->setObjectName(QStringLiteral("livConexionesDetalles"));
    m_detalles->setAccessibleName(QStringLiteral("Conexiones"));
    m_detalles->setRootIsDecorated(false);
    m_detalles->setItemsExpandable(false);
    m_detalles->setUniformRowHeights(true);
    m_detalles->setIconSize(QSize(16, 16));
    m_detalles->setAllColumnsShowFocus(true);
    m_detalles->header()->setSectionsClickable(true);
    m_detalles->header()->setSortIndicatorShown(false);
    m_detalles->header()->setStretchLastSection(true);
    connect(m_detalles->header(), &QHeaderView::sectionClicked, this, &ListaConexiones::OrdenaPorColumna);

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_iconos), static_cast<QAbstractItemView *>(m_detalles)})
        Prepara(v);
    m_pila->setContentsMargins(0, 0, 0, 0);
    m_pila->addWidget(m_iconos);
    m_pila->addWidget(m_detalles);

    connect(m_seleccion, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &actual) {
        if (!m_programatico && actual.isValid())
            Q_EMIT FilaElegida(ClaveDeFila(actual.row()));
    });
}

void ListaConexiones::Prepara(QAbstractItemView *v)
{
    v->setModel(m_modelo);
    v->setSelectionModel(m_seleccion);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->setFrameShape(QFrame::NoFrame);
    v->installEventFilter(this);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            Q_EMIT FilaActivada(ClaveDeFila(i.row()));
    });
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &pos) {
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            return;
        const QModelIndex i = v->indexAt(pos);
        if (i.isValid())
            Q_EMIT MenuContextoPedido(ClaveDeFila(i.row()), v->viewport()->mapToGlobal(pos));
    });
}

bool ListaConexiones::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_iconos || o == m_detalles)) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        const int fila = FilaActual();
        if (fila >= 0 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            Q_EMIT FilaActivada(ClaveDeFila(fila));
            return true;
        }
        if (fila >= 0 && tecla == Qt::Key_Delete) {
            Q_EMIT FilaSuprimida(ClaveDeFila(fila));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

QAbstractItemView *ListaConexiones::VistaActiva() const
{
    return m_vista == 3 ? static_cast<QAbstractItemView *>(m_detalles) : m_iconos;
}

void ListaConexiones::Vista(int listView)
{
    m_vista = listView == 3 ? 3 : 0;
    const bool teniaFoco = m_iconos->hasFocus() || m_detalles->hasFocus();
    m_pila->setCurrentWidget(VistaActiva());
    if (m_vista == 0)
        m_iconos->doItemsLayout(); // arranged afresh
    if (teniaFoco)
        VistaActiva()->setFocus();
    const QModelIndex i = m_seleccion->currentIndex();
    if (i.isValid())
        VistaActiva()->scrollTo(i);
}

int ListaConexiones::FilaDeClave(const QString &clave) const
{
    for (int f = 0; f < m_modelo->rowCount(); ++f)
        if (m_modelo->item(f, 0)->data(RolClave).toString() == clave)
            return f;
    return -1;
}

int ListaConexiones::FilaDeTexto(const QString &texto) const
{
    for (int f = 0; f < m_modelo->rowCount(); ++f)
        if (m_modelo->item(f, 0)->text() == texto)
            return f;
    return -1;
}

QString ListaConexiones::ClaveDeFila(int fila) const
{
    const QStandardItem *i = m_modelo->item(fila, 0);
    return i ? i->data(RolClave).toString() : QString();
}

int ListaConexiones::FilaActual() const
{
    const QModelIndex i = m_seleccion->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListaConexiones::SeleccionaFila(int fila)
{
    m_programatico = true;
    if (fila < 0 || fila >= m_modelo->rowCount()) {
        m_seleccion->clear();
    } else {
        const QModelIndex i = m_modelo->index(fila, 0);
        m_seleccion->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        VistaActiva()->scrollTo(i);
    }
    m_programatico = false;
}

void ListaConexiones::Celda(int fila, int columna, const QString &texto)
{
    QStandardItem *i = m_modelo->item(fila, columna);
    if (!i)
        return;
    // Figures come padded for the fixed-width status bar; here the cell
    // aligns them, and blanks would only push the digits out of sight.
    const bool cifra = columna == ColGasto || columna == ColTiempo || columna == ColLlamadas;
    const QString t = cifra ? texto.trimmed() : texto;
    i->setText(t);
    i->setData(ClaveOrden(columna, t), RolOrden);
    if (cifra)
        EnsanchaColumna(columna, t);
}

void ListaConexiones::EnsanchaColumna(int columna, const QString &texto)
{
    // Only once the columns have widths of their own: a figure that grows
    // during a call widens its column rather than show "13…".
    if (!m_detalles->header()->count() || texto.isEmpty())
        return;
    const int margen = 2 * (m_detalles->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_detalles) + 1);
    const int necesita = m_detalles->fontMetrics().horizontalAdvance(texto) + 2 * margen;
    if (m_detalles->columnWidth(columna) < necesita)
        m_detalles->setColumnWidth(columna, necesita);
}

QVariant ListaConexiones::ClaveOrden(int columna, const QString &texto)
{
    // Figures, times and dates sort by their value; an empty cell first.
    const QString t = texto.trimmed();
    constexpr double vacio = -1e300;
    bool ok = false;
    switch (columna) {
    case ColGasto:
    case ColLlamadas: {
        const double v = QLocale().toDouble(t, &ok);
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

QString ListaConexiones::TextoCelda(int fila, int columna) const
{
    const QStandardItem *i = m_modelo->item(fila, columna);
    return i ? i->text() : QString();
}

void ListaConexiones::OrdenaPorColumna(int columna)
{
    if (columna == m_columnaOrden)
        m_sentido = m_sentido == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sentido = Qt::AscendingOrder;
    m_columnaOrden = columna;
    ReaplicaOrden();
}

void ListaConexiones::ReaplicaOrden()
{
    if (m_columnaOrden < 0)
        return;
    m_programatico = true;
    m_modelo->sort(m_columnaOrden, m_sentido);
    m_programatico = false;
    const QModelIndex i = m_seleccion->currentIndex();
    if (i.isValid())
        VistaActiva()->scrollTo(i);
}

void ListaConexiones::OlvidaOrden()
{
    m_columnaOrden = -1;
    m_sentido = Qt::AscendingOrder;
}
