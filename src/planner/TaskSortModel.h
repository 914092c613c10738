#pragma once

#include <QAbstractProxyModel>
#include <QFont>
#include <QList>

#include <functional>

class TTasks;
class TTaskTableModel;

// The task list as its view shows it: in the stored order, or sorted by one column (a click
// on its header). Only the view's order changes; the tasks keep theirs, and every edit goes
// to the task the user sees.
//
// Unsorted it stands for the task model row for row and holds nothing per row; sorted it holds
// the order (both ways), made in one sort, and places a row that is added or edited by a
// binary search instead of sorting again. It also shows in bold the tasks that a find marks.
class TTaskSortModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    // Whether the task at position row of tasks is marked.
    using TMark = std::function<bool(const TTasks &tasks, int row)>;

    explicit TTaskSortModel(TTaskTableModel &tasks, QObject *parent = nullptr);

    // column -1 is the stored order. The view's selection stays on its tasks.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_column; }
    Qt::SortOrder sortOrder() const { return m_order; }

    // The tasks to show in bold, or none.
    void setMark(TMark mark);
    bool hasMark() const { return bool(m_mark); }
    bool isMarked(int sourceRow) const;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool isSorted() const { return m_column >= 0; }
    void followTasks();
    void makeOrder();
    void numberRows();
    int placeFor(int sourceRow) const;
    void insertSorted(int first, int last);
    void removeSorted(int first, int last);
    void afterRemoval(int first, int last);
    void passDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void replace(int sourceRow);

    TTaskTableModel &m_tasks;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    // Sorted: the source row of each row here, and the row here of each source row.
    QList<int> m_sourceRow;
    QList<int> m_rowOf;
    TMark m_mark;
    QFont m_markFont; // bold, the rest as the view's
};
