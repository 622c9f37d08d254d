/*
 * Shows one table model of connections in two stacked views, an icon list and a details tree,
 * which share a single selection model, so the current row survives a change of view. Model
 * changes come back as signals that widen the figures' columns, while clicks and keys leave as
 * signals carrying the row's key rather than its number, which a sort can change. The flag
 * m_programatico tells the user's choices from changes made in code: SeleccionaFila and
 * ReaplicaOrden raise it while they work.
 */
#include "connections/listaconexiones.h"

#include "ui/iconos.h"

#include <QEvent>
#include <QHash>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

/// The list pictures by kind.
QIcon IconoTipo(int tipo)
{
    switch (tipo) {
    case TipoNueva: return IconoRecurso("nc");
    case TipoPeriodo: return IconoRecurso("periodo");
    case TipoHoy: return IconoRecurso("hoy");
    case TipoRAS: return IconoRecurso("ras");
    case TipoBBS: return IconoRecurso("bbs");
    case TipoVoz: return IconoRecurso("voz");
    case TipoFax: return IconoRecurso("fax");
    default: return IconoRecurso("nc");
    }
}

/// The same picture drawn as the toolkit draws a disabled one, at both list sizes.
QIcon IconoGris(const QIcon &icono)
{
    // The grey drawings go in as normal pixmaps, because ModeloConexiones::flags leaves greyed
    // rows enabled and a view would paint their icons in full colour. Size 16 serves the details,
    // 32 the icons.
    QIcon gris;
    for (int lado : {16, 32})
        gris.addPixmap(icono.pixmap(QSize(lado, lado), QIcon::Disabled));
    return gris;
}

} // namespace

ListaConexiones::ListaConexiones(QWidget *parent)
    : QWidget(parent)
    , m_modelo(new ModeloConexiones(this))
    , m_seleccion(new QItemSelectionModel(m_modelo, this))
    , m_iconos(new QListView(this))
    , m_detalles(new QTreeView(this))
    , m_pila(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("livConexiones"));
    m_modelo->Aspecto([this, iconos = QHash<int, QIcon>()](const FilaConexion &f, int columna, int rol) mutable -> QVariant {
        if (rol == Qt::DecorationRole && columna == ColConexion) {
            // One cache key per kind and state: a kind of 3 gives 6 in colour and 7 greyed. The
            // cache lives in the lambda, hence mutable, and each picture is built the first time a
            // cell asks for it.
            const int clave = 2 * f.tipo + (f.gris ? 1 : 0);
            auto i = iconos.find(clave);
            if (i == iconos.end())
                i = iconos.insert(clave, f.gris ? IconoGris(IconoTipo(f.tipo)) : IconoTipo(f.tipo));
            return *i;
        }
        if (rol == Qt::ForegroundRole && f.gris)
            return palette().brush(QPalette::Disabled, QPalette::Text);
        return QVariant();
    });
    // PonFilas silences the dataChanged of its cells, so a refill is measured here, once, on the
    // reset. With no rows the range is 0 to -1 and nothing is measured.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { EnsanchaCifras(0, m_modelo->rowCount() - 1); });
    connect(m_modelo, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &desde, const QModelIndex &hasta) { EnsanchaCifras(desde.row(), hasta.row()); });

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
    // The tree's own sorting is left off; a header click goes to OrdenaPorColumna, which remembers
    // column and direction so that ReaplicaOrden can repeat them.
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
    // The model goes first: setModel gives the view a selection model of its own, which the shared
    // one then replaces. In the opposite order each view would end up with a separate selection.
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
        // A scroll area reports the position in viewport coordinates, which indexAt expects;
        // mapping through the viewport as well keeps the details header's height from shifting the
        // menu.
        const QModelIndex i = v->indexAt(pos);
        if (i.isValid())
            Q_EMIT MenuContextoPedido(ClaveDeFila(i.row()), v->viewport()->mapToGlobal(pos));
    });
}

bool ListaConexiones::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_iconos || o == m_detalles)) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // The filter sees the key before the view does, and returning true keeps it from the view.
        // With no current row (-1) the key goes on as usual.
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
    // Any value other than 3 falls back to the icons, so 2 is stored as 0.
    m_vista = listView == 3 ? 3 : 0;
    // Asked before the switch, because hiding the old view takes the focus from it.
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
    return m_modelo->FilaDeClave(clave);
}

int ListaConexiones::FilaDeTexto(const QString &texto) const
{
    return m_modelo->FilaDeTexto(texto);
}

QString ListaConexiones::ClaveDeFila(int fila) const
{
    return m_modelo->ClaveDeFila(fila);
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
    m_modelo->Celda(fila, columna, texto);
}

void ListaConexiones::EnsanchaCifras(int desde, int hasta)
{
    for (int f = std::max(desde, 0); f <= hasta; ++f)
        for (int c : {int(ColGasto), int(ColTiempo), int(ColLlamadas)})
            EnsanchaColumna(c, m_modelo->TextoCelda(f, c));
}

void ListaConexiones::EnsanchaColumna(int columna, const QString &texto)
{
    // Only once the columns have widths of their own: a figure that grows
    // during a call widens its column rather than show "13…".
    if (!m_detalles->header()->count() || texto.isEmpty())
        return;
    // The margin is counted on both sides of the text: with a metric of 2, margen is 6, so a text
    // 40 pixels wide needs 40 + 12 = 52.
    const int margen = 2 * (m_detalles->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_detalles) + 1);
    const int necesita = m_detalles->fontMetrics().horizontalAdvance(texto) + 2 * margen;
    if (m_detalles->columnWidth(columna) < necesita)
        m_detalles->setColumnWidth(columna, necesita);
}

QString ListaConexiones::TextoCelda(int fila, int columna) const
{
    return m_modelo->TextoCelda(fila, columna);
}

void ListaConexiones::OrdenaPorColumna(int columna)
{
    // Successive clicks on column 1 give ascending, descending, ascending; a click on column 2
    // then starts at ascending. The initial -1 matches no column, so the first click ascends.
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
    // The current index moves along with its row during the sort, and any report of that must not
    // pass for the user's choice.
    m_programatico = true;
    m_modelo->sort(m_columnaOrden, m_sentido);
    m_programatico = false;
    const QModelIndex i = m_seleccion->currentIndex();
    if (i.isValid())
        VistaActiva()->scrollTo(i);
}

void ListaConexiones::OlvidaOrden()
{
    // Nothing moves here: the rows keep their present places, and ReaplicaOrden does nothing until
    // a column is chosen again.
    m_columnaOrden = -1;
    m_sentido = Qt::AscendingOrder;
}
