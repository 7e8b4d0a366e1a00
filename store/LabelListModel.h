#pragma once

#include <QAbstractTableModel>

class LabelList;

// The grid's view of the label list: one column per field in table order, titled with the
// field names. Rows are fetched from the list when the view asks for them.
class LabelListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LabelListModel(LabelList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    LabelList &m_list;
};
