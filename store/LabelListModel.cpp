/*
 * Passes the label list on to Qt's table views: the list's signals become the model's reset,
 * insert, remove and data changed calls, and cells are read from the list on request, so no copy
 * of the rows is kept here.
 */
#include "store/LabelListModel.h"

#include "store/LabelList.h"

LabelListModel::LabelListModel(LabelList &list, QObject *parent) : QAbstractTableModel(parent), m_list(list)
{
    // Changes to the rows come as a pair of signals, one before and one after, because Qt requires
    // the begin call while rowCount still gives the old number.
    connect(&list, &LabelList::rowsAboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &LabelList::rowsReset, this, [this] { endResetModel(); });
    connect(&list, &LabelList::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&list, &LabelList::rowInserted, this, [this] { endInsertRows(); });
    connect(&list, &LabelList::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&list, &LabelList::rowRemoved, this, [this] { endRemoveRows(); });
    auto currentRowChanged = [this] {
        const int row = m_list.currentRow();
        // A negative row means there is no current record, so there is no cell to announce.
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, LabelColumnCount - 1));
    };
    connect(&list, &LabelList::currentValuesChanged, this, currentRowChanged);
    connect(&list, &LabelList::stateChanged, this, currentRowChanged);
}

int LabelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_list.isOpen() ? 0 : m_list.rowCount();
}

int LabelListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_list.isOpen() ? 0 : LabelColumnCount;
}

QVariant LabelListModel::data(const QModelIndex &index, int role) const
{
    // The picture column, index 7, has no display text.
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= LabelTextColumnCount)
        return {};
    const TextValue value = m_list.rowAt(index.row()).value(LabelColumn(index.column()));
    return value ? QVariant(*value) : QVariant();
}

QVariant LabelListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's own answers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= LabelColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(labelColumnName(LabelColumn(section)));
}
