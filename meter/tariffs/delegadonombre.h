#pragma once

#include <QStyledItemDelegate>

#include <functional>

/**
 * \brief The in-place editor of a tariff's name in the editor's tree: the
 * window decides whether the typed name (blanks trimmed) is kept.
 */
class DelegadoNombre : public QStyledItemDelegate
{
public:
    /// Told the item, the typed name, and sets whether the name is kept.
    using Fin = std::function<void(const QModelIndex &, const QString &, bool &)>;
    DelegadoNombre(Fin fin, QObject *parent);

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Fin m_fin;
};
