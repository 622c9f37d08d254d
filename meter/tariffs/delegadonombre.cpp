/*
 * Passes the name typed in the tree's line edit, blanks cleaned, to the window's callback, and
 * writes it to the model only when the callback sets its flag.
 */
#include "tariffs/delegadonombre.h"

#include "base/formato.h"

#include <QLineEdit>

DelegadoNombre::DelegadoNombre(Fin fin, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_fin(std::move(fin))
{
}

void DelegadoNombre::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *linea = qobject_cast<QLineEdit *>(editor);
    if (!linea)
        return;
    bool acepta = false;
    const QString texto = LimpiaBlancos(linea->text());
    m_fin(index, texto, acepta);
    if (acepta)
        model->setData(index, texto, Qt::DisplayRole);
}
