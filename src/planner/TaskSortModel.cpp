/*
 * Presents the task model's rows to the list, either in their stored order or in the order of one
 * column picked by a header click, and shows in bold the rows a mark picks. Sorted, m_sourceRow
 * gives the task row of each list row and m_rowOf gives the list row of each task row; numberRows
 * rebuilds m_rowOf after every change to m_sourceRow. The task model's signals are followed so
 * that an insert, removal or edit places, drops or moves single rows instead of sorting everything
 * again. Unsorted, rows map one to one and the signals pass through in pairs.
 */
#include "planner/TaskSortModel.h"

#include "planner/TaskOrder.h"
#include "planner/TaskTableModel.h"

#include <algorithm>

namespace {

// More rows than this changed at once are announced as the whole list.
constexpr int kRowsAnnouncedOneByOne = 64;

// Empty roles mean every role changed; otherwise only a change of the shown text or of the tick
// can move a row in the order.
bool ChangesOrder(const QList<int> &roles)
{
    return roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::CheckStateRole);
}

} // namespace

TTaskSortModel::TTaskSortModel(TTaskTableModel &tasks, QObject *parent)
    : QAbstractProxyModel(parent), m_tasks(tasks)
{
    QAbstractProxyModel::setSourceModel(&tasks);
    m_markFont.setBold(true);
    followTasks();
}

// Unsorted, every change passes through as it comes. Sorted, a new row is placed once its task
// is there, a removed one goes while its task still is, and an edited one moves to its place.
void TTaskSortModel::followTasks()
{
    using M = QAbstractItemModel;
    connect(&m_tasks, &M::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_tasks, &M::modelReset, this, [this] {
        makeOrder();
        endResetModel();
    });
    // Sorted, nothing is announced yet: placeFor must read the new task's values, so insertSorted
    // announces each row only after it is in the task model.
    connect(&m_tasks, &M::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
        if (!isSorted())
            beginInsertRows({}, first, last);
    });
    connect(&m_tasks, &M::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (isSorted())
            insertSorted(first, last);
        else
            endInsertRows();
    });
    // Sorted, the rows are dropped now, while m_rowOf still finds the tasks at their old
    // positions.
    connect(&m_tasks, &M::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (isSorted())
            removeSorted(first, last);
        else
            beginRemoveRows({}, first, last);
    });
    connect(&m_tasks, &M::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (isSorted())
            afterRemoval(first, last);
        else
            endRemoveRows();
    });
    connect(&m_tasks, &M::dataChanged, this, &TTaskSortModel::passDataChanged);
    // The task model moves no rows and changes no layout; should it ever, a reset is right.
    connect(&m_tasks, &M::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(&m_tasks, &M::layoutChanged, this, [this] {
        makeOrder();
        endResetModel();
    });
}

void TTaskSortModel::makeOrder()
{
    m_sourceRow.clear();
    m_rowOf.clear();
    if (!isSorted() || !m_tasks.tasks())
        return;
    const std::vector<int> sorted = TaskOrder::Sorted(*m_tasks.tasks(), m_column, m_order);
    m_sourceRow = QList<int>(sorted.cbegin(), sorted.cend());
    numberRows();
}

void TTaskSortModel::numberRows()
{
    // Every task starts at -1, so a task not yet placed maps to no list row. Example: m_sourceRow
    // {2, 0, 1} gives m_rowOf {1, 2, 0}.
    m_rowOf.fill(-1, m_tasks.rowCount());
    for (int row = 0; row < int(m_sourceRow.size()); ++row)
        m_rowOf[m_sourceRow.at(row)] = row;
}

void TTaskSortModel::sort(int column, Qt::SortOrder order)
{
    // Any column outside the model means the stored order; asking again for the same column and
    // direction, or for no sort twice, changes nothing.
    if (column < 0 || column >= columnCount())
        column = -1;
    if (column == m_column && (column < 0 || order == m_order))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and current row are turned into tasks before the order changes and back into
    // rows after it, so they stay on the same tasks.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList tasks;
    for (const QModelIndex &index : before)
        tasks.append(mapToSource(index));
    m_column = column;
    m_order = order;
    makeOrder();
    QModelIndexList after;
    for (const QModelIndex &task : tasks)
        after.append(mapFromSource(task));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Where the task at sourceRow goes among the rows in order (which do not hold it).
int TTaskSortModel::placeFor(int sourceRow) const
{
    const TTasks &tasks = *m_tasks.tasks();
    // lower_bound needs m_sourceRow to be in order under Before, which is total, so the place
    // found is the first placed row that does not come before sourceRow.
    const auto place = std::lower_bound(m_sourceRow.cbegin(), m_sourceRow.cend(), sourceRow, [&](int placed, int row) {
        return TaskOrder::Before(tasks, m_column, m_order, placed, row);
    });
    return int(place - m_sourceRow.cbegin());
}

void TTaskSortModel::insertSorted(int first, int last)
{
    const int count = last - first + 1;
    // Task rows at or after first move down by the inserted count. Example: first 3, last 4, a
    // stored 5 becomes 7. The new rows are then placed one by one, each announced on its own.
    for (int &row : m_sourceRow)
        if (row >= first)
            row += count;
    for (int sourceRow = first; sourceRow <= last; ++sourceRow) {
        const int row = placeFor(sourceRow);
        beginInsertRows({}, row, row);
        m_sourceRow.insert(row, sourceRow);
        numberRows();
        endInsertRows();
    }
}

void TTaskSortModel::removeSorted(int first, int last)
{
    // Going from last to first, each placed task is dropped with its own announcement; a task with
    // no list row is skipped.
    for (int sourceRow = last; sourceRow >= first; --sourceRow) {
        const int row = m_rowOf.value(sourceRow, -1);
        if (row < 0)
            continue;
        beginRemoveRows({}, row, row);
        m_sourceRow.removeAt(row);
        numberRows();
        endRemoveRows();
    }
}

void TTaskSortModel::afterRemoval(int first, int last)
{
    const int count = last - first + 1;
    // Task rows after the removed range move up by its count. Example: first 2, last 3, a stored 6
    // becomes 4.
    for (int &row : m_sourceRow)
        if (row > last)
            row -= count;
    numberRows();
}

// An edited task moves to where the order puts it now; the view's selection moves with it.
void TTaskSortModel::replace(int sourceRow)
{
    const int from = m_rowOf.value(sourceRow, -1);
    if (from < 0)
        return;
    // The task is taken out so placeFor compares it only with the others, then put back at from,
    // so the move is announced against the list as it still stands.
    m_sourceRow.removeAt(from);
    const int to = placeFor(sourceRow);
    m_sourceRow.insert(from, sourceRow);
    if (to == from)
        return;
    // Qt wants the destination as the row the moved one goes before, in the numbering before the
    // move: moving from 2 to 5 gives 6, while QList::move takes the place after removal, 5.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_sourceRow.move(from, to);
    numberRows();
    endMoveRows();
}

void TTaskSortModel::passDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                     const QList<int> &roles)
{
    if (!isSorted()) {
        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        return;
    }
    const int first = topLeft.row(), last = bottomRight.row();
    // Rows move only when the sorted column is in the changed range and a role that decides the
    // order changed.
    if (m_column >= topLeft.column() && m_column <= bottomRight.column() && ChangesOrder(roles))
        for (int sourceRow = first; sourceRow <= last; ++sourceRow)
            replace(sourceRow);
    // More than kRowsAnnouncedOneByOne rows, for example 65, become one signal over every list row
    // of those columns rather than one signal per row.
    if (last - first >= kRowsAnnouncedOneByOne) {
        emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()), roles);
        return;
    }
    for (int sourceRow = first; sourceRow <= last; ++sourceRow) {
        const int row = m_rowOf.value(sourceRow, -1);
        if (row >= 0)
            emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
}

void TTaskSortModel::setMark(TMark mark)
{
    m_mark = std::move(mark);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

bool TTaskSortModel::isMarked(int sourceRow) const
{
    // With no mark, no tasks or a row outside the tasks, nothing is marked.
    return m_mark && m_tasks.tasks() && sourceRow >= 0 && sourceRow < m_tasks.rowCount()
        && m_mark(*m_tasks.tasks(), sourceRow);
}

QVariant TTaskSortModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole && m_mark && isMarked(mapToSource(index).row()))
        return m_markFont;
    return QAbstractProxyModel::data(index, role);
}

// The columns are the task model's whatever the rows' order (the base class would ask row 0,
// which an empty list has not).
QVariant TTaskSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_tasks.headerData(section, orientation, role);
}

QModelIndex TTaskSortModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    // Past the placed rows, value gives -1 rather than reading outside m_sourceRow.
    const int row = isSorted() ? m_sourceRow.value(proxyIndex.row(), -1) : proxyIndex.row();
    return m_tasks.index(row, proxyIndex.column());
}

QModelIndex TTaskSortModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = isSorted() ? m_rowOf.value(sourceIndex.row(), -1) : sourceIndex.row();
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QModelIndex TTaskSortModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TTaskSortModel::parent(const QModelIndex &) const
{
    return {};
}

// Sorted, the rows are those placed so far: a new task counts once it is placed.
int TTaskSortModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return isSorted() ? int(m_sourceRow.size()) : m_tasks.rowCount();
}

int TTaskSortModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_tasks.columnCount();
}
