/*
 * Lists the stored programs of the root key in config.ClaveRaiz and lets the user add, edit and
 * delete them. The store is the master copy: an edit is followed by a full refill through Llena,
 * and a deleted row goes only once the store has dropped its program. Keys, double click and menu
 * all end in Nuevo, Propiedades or Eliminar; the last two act on the current row only while it is
 * selected, and find its program by the name in column 0. The constructor leaves the list empty
 * until Llena is called.
 */
#include "display/programasconexion.h"

#include "base/formato.h"
#include "base/textos.h"
#include "display/frmopciones.h"
#include "platform/prompter.h"
#include "programs/frmprograma.h"
#include "programs/programas.h"
#include "ui/ventanas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

ProgramasConexion::ProgramasConexion(EntornoOpciones &entorno, QWidget *parent)
    : QTreeWidget(parent)
    , m_e(entorno)
{
    setObjectName(QStringLiteral("livProgramas"));
    setAccessibleName(QStringLiteral("Programas que se ejecutarán al conectar"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Destino"), QStringLiteral("Parámetros"),
        QStringLiteral("Modo"), QStringLiteral("Cerrar al desconectar")});
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // The tree must not answer context menu events itself: keyPressEvent and eventFilter open
    // mnuPrograma.
    setContextMenuPolicy(Qt::NoContextMenu);
    setMinimumSize(560, 110);
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there and not
    // on the tree.
    viewport()->installEventFilter(this);
    // Qt's automatic sorting is not turned on; rows keep the store's order until a title is
    // clicked.
    connect(header(), &QHeaderView::sectionClicked, this, &ProgramasConexion::Ordena);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Propiedades(); });

    mnuPrograma = new QMenu(this);
    mnuPrograma->setObjectName(QStringLiteral("mnuPrograma"));
    const auto entrada = [this](const QString &texto, const char *nombre) {
        QAction *a = mnuPrograma->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    mnuProgramaPropiedades = entrada(QStringLiteral("Propiedades"), "mnuProgramaPropiedades");
    mnuProgramaNuevo = entrada(QStringLiteral("Nuevo"), "mnuProgramaNuevo");
    mnuPrograma->addSeparator();
    mnuProgramaEliminar = entrada(QStringLiteral("Eliminar"), "mnuProgramaEliminar");
    mnuPrograma->setDefaultAction(mnuProgramaPropiedades);
    connect(mnuProgramaPropiedades, &QAction::triggered, this, &ProgramasConexion::Propiedades);
    connect(mnuProgramaNuevo, &QAction::triggered, this, &ProgramasConexion::Nuevo);
    connect(mnuProgramaEliminar, &QAction::triggered, this, &ProgramasConexion::Eliminar);
}

void ProgramasConexion::Llena()
{
    const CursorEspera espera;
    // Deletes every row, so no item pointer taken before a refill may be used after it.
    clear();
    for (const ProgramaLanzado &p : ListaProgramas(m_e.store, m_e.config.ClaveRaiz)) {
        auto *fila = new QTreeWidgetItem(this,
            {p.Nombre, p.Path, p.Parametros, TextoModoPrograma(p.Modo), SiNo(p.CerrarAlDesconectar ? -1 : 0)});
        fila->setIcon(0, IconoPrograma(p.Path));
    }
    // The new rows come in the store's order, so the user's chosen order is applied again; -1
    // means that no title has been clicked yet.
    if (m_columnaOrden >= 0)
        sortItems(m_columnaOrden, m_ordenInverso ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Every column in sight: long paths are cut rather than pushing the
    // mode and the close flag out of the list.
    for (int i = 0; i < columnCount(); ++i) {
        resizeColumnToContents(i);
        // Contents 300 pixels wide get 170, while 90 stays 90.
        setColumnWidth(i, qMin(columnWidth(i), 170));
    }
}

void ProgramasConexion::Ordena(int columna)
{
    // Must be worked out before m_columnaOrden changes. Clicking column 0 twice and then column 2
    // gives ascending, descending, ascending: a different column starts afresh.
    m_ordenInverso = columna == m_columnaOrden && !m_ordenInverso;
    m_columnaOrden = columna;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(columna, m_ordenInverso ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortItems(columna, m_ordenInverso ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QMenu *ProgramasConexion::PreparaMenu()
{
    // A row can be current without being selected; the commands would ignore it, so their entries
    // are greyed. "Nuevo" needs no row and stays enabled.
    const bool fila = currentItem() && currentItem()->isSelected();
    mnuProgramaPropiedades->setEnabled(fila);
    mnuProgramaEliminar->setEnabled(fila);
    return mnuPrograma;
}

void ProgramasConexion::Edita(const QString &nombre)
{
    Q_EMIT editando();
    // An editor supplied by the environment takes the place of the standard program dialog.
    if (m_e.EditaPrograma) {
        m_e.EditaPrograma(window(), nombre);
    } else {
        EntornoPrograma e{m_e.store, m_e.config.ClaveRaiz, m_e.prompter, m_e.EligeArchivo};
        ::EditaPrograma(window(), e, nombre);
    }
    // Done however the dialog ended. The old items are gone afterwards, and the earlier selection
    // with them.
    Llena();
    setFocus();
}

void ProgramasConexion::Nuevo()
{
    Edita(QString());
}

void ProgramasConexion::Propiedades()
{
    QTreeWidgetItem *fila = currentItem();
    if (fila && fila->isSelected())
        Edita(fila->text(0));
}

void ProgramasConexion::Eliminar()
{
    QTreeWidgetItem *fila = currentItem();
    if (!fila || !fila->isSelected())
        return;
    const QString nombre = fila->text(0);
    Prompter::Mensaje m;
    m.texto = TextoRecurso(1450, {QStringLiteral("|1"), nombre});
    m.botones = Prompter::BotonesYesNoCancel;
    m.icono = Prompter::IconoExclamacion;
    m.botonPorDefecto = 1;
    // Any answer but Yes leaves both store and list untouched.
    if (m_e.prompter.Pregunta(m) != Prompter::Yes)
        return;
    // Deleting the item takes it out of the tree, so the other rows keep their order without a
    // refill. If the store reports failure, the row stays.
    if (BorraPrograma(m_e.store, m_e.config.ClaveRaiz, nombre))
        delete fila;
}

void ProgramasConexion::keyPressEvent(QKeyEvent *e)
{
    const int tecla = e->key();
    // An exact comparison: Ctrl+Shift+F10 does not count and goes to the base class.
    const bool conMayusculas = e->modifiers() == Qt::ShiftModifier;
    // The event stays accepted, so Enter does not travel on to the dialog and press its default
    // button.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Propiedades();
    } else if (tecla == Qt::Key_Delete) {
        Eliminar();
    } else if (tecla == Qt::Key_Insert) {
        Nuevo();
    } else if (tecla == Qt::Key_Menu || (tecla == Qt::Key_F10 && conMayusculas)) {
        // Under the current row, or at the list's corner when there is none.
        QTreeWidgetItem *fila = currentItem();
        // The rectangle is in viewport coordinates, hence the viewport's mapToGlobal below; it is
        // invalid when the row is not shown.
        const QRect celda = fila ? visualItemRect(fila) : QRect();
        const QPoint donde = celda.isValid() ? celda.bottomLeft() : QPoint(0, 0);
        PreparaMenu()->popup(viewport()->mapToGlobal(donde));
    } else {
        QTreeWidget::keyPressEvent(e);
    }
}

bool ProgramasConexion::eventFilter(QObject *o, QEvent *e)
{
    // The right button released without a modifier opens the menu on the row under it.
    if (o == viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton
            && !(m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // On empty space the current row is left as it was, and the menu then applies to that
            // row if it is selected.
            if (QTreeWidgetItem *fila = itemAt(m->position().toPoint())) {
                setCurrentItem(fila);
                // PreparaMenu enables its entries by the selection, so the row has to be selected
                // before it runs.
                fila->setSelected(true);
            }
            PreparaMenu()->popup(m->globalPosition().toPoint());
            // The release is used up here and the tree never sees it; with Shift, Ctrl or Alt held
            // it goes on as usual.
            return true;
        }
    }
    return QTreeWidget::eventFilter(o, e);
}
