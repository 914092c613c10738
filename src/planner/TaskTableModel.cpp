/*
 * Presents a task list as a five-column table whose rows are the list's positions, converting a
 * cell's bytes to text only when it is asked for. Edits go through the model's own methods, which
 * change the list and then announce only the rows or cells they touch. A due status, when one is
 * set, supplies the text colour of each row, and all rows are announced again whenever it signals
 * a change.
 */
#include "planner/TaskTableModel.h"

#include "model/Tasks.h"
#include "planner/DueStatus.h"
#include "util/CodePage.h"

#include <QBrush>

namespace {

// The cell shows the stored text with every CR and every LF as one blank; the task keeps it.
QString Flattened(QByteArrayView bytes)
{
    // Wraps the view's bytes in a QByteArray without copying them, then converts the bytes to
    // text.
    QString text = FromAnsi(QByteArray::fromRawData(bytes.data(), bytes.size()));
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

QString Plain(QByteArrayView bytes)
{
    return FromAnsi(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

} // namespace

void TTaskTableModel::setTasks(TTasks *tasks)
{
    // No rows before and after: a reset would only make the views lay out and paint again.
    if (!tasks && !m_tasks)
        return;
    beginResetModel();
    m_tasks = tasks;
    endResetModel();
}

void TTaskTableModel::setDueStatus(const TDueStatus *status)
{
    // Drops the old status's connection, so its changed signal no longer reaches this model.
    if (m_status)
        disconnect(m_status, nullptr, this, nullptr);
    m_status = status;
    if (m_status)
        connect(m_status, &TDueStatus::changed, this, &TTaskTableModel::statusChanged);
    // Runs even when the status is cleared, so every row drops its colour or picks up the new one.
    statusChanged();
}

void TTaskTableModel::statusChanged()
{
    // An empty list has no valid index to bound a range, so nothing is emitted.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ForegroundRole});
}

void TTaskTableModel::appendTask(const QByteArray &key, const TTask &task)
{
    // Inserting at count() appends. Every edit here needs a list to be set, since each one
    // dereferences m_tasks.
    insertTask(m_tasks->count(), key, task);
}

void TTaskTableModel::insertTask(int row, const QByteArray &key, const TTask &task)
{
    // Begin before the list changes and end after it, so views and proxies see the old row count
    // and then the new one.
    beginInsertRows({}, row, row);
    m_tasks->insert(row, key, task);
    endInsertRows();
}

void TTaskTableModel::replaceTask(int row, const TTask &task)
{
    m_tasks->replace(row, task);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TTaskTableModel::setDone(int row, bool done)
{
    // A flag that already matches changes nothing and emits nothing.
    if (m_tasks->done(row) == done)
        return;
    m_tasks->setDone(row, done);
    const QModelIndex cell = index(row, ColDone);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

void TTaskTableModel::removeTask(int row)
{
    beginRemoveRows({}, row, row);
    m_tasks->removeAt(row);
    endRemoveRows();
}

int TTaskTableModel::rowCount(const QModelIndex &parent) const
{
    // No list, or a parent index, gives zero rows.
    return parent.isValid() || !m_tasks ? 0 : m_tasks->count();
}

int TTaskTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TTaskTableModel::cellText(int row, int column) const
{
    switch (column) {
    case ColDescription:
        return Flattened(m_tasks->description(row));
    case ColNotes:
        return Flattened(m_tasks->notes(row));
    case ColStartDate:
        return Plain(m_tasks->startDate(row));
    case ColEndDate:
        return Plain(m_tasks->endDate(row));
    default:
        return {}; // the "Done" cell holds its check box alone
    }
}

QVariant TTaskTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index from another model or one with a parent, so the row and column used below
    // are in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == ColDone)
        return m_tasks->done(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && index.column() != ColDone)
        return statusColour(index.row());
    return {};
}

// Every text of the row, so that the status reads along it; other rows keep the list's own
// colour. The "Done" cell holds no text: its check box keeps its look (and the view copies
// no palette for it).
QVariant TTaskTableModel::statusColour(int row) const
{
    if (!m_status)
        return {};
    // Only Overdue and Done get a brush. DueToday and None fall to the default, and those rows
    // keep the list's own colour.
    switch (m_status->statusOf(m_tasks->done(row), m_tasks->endDate(row))) {
    case TTaskStatus::Overdue:
        return QBrush(m_status->overdueColour());
    case TTaskStatus::Done:
        return QBrush(m_status->doneColour());
    default:
        return {};
    }
}

QVariant TTaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[ColumnCount] = {"Done", "Task Description", "Task Notes",
                                                      "Start Date", "End Date"};
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(captions[section]);
}

Qt::ItemFlags TTaskTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only Done is checkable and no cell is editable, so setData is only reached through the check
    // box.
    return index.column() == ColDone ? flags | Qt::ItemIsUserCheckable : flags;
}

bool TTaskTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != ColDone ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // PartiallyChecked, or a value that is not a number (toInt gives 0), counts as not done.
    const bool done = value.toInt() == Qt::Checked;
    // An unchanged flag still reports success, but without a signal or doneToggled.
    if (m_tasks->done(index.row()) == done)
        return true;
    m_tasks->setDone(index.row(), done);
    // The row's colour follows its done flag.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1),
                       {Qt::CheckStateRole, Qt::ForegroundRole});
    // Comes after dataChanged, so listeners see the row already showing its new state.
    Q_EMIT doneToggled(index.row());
    return true;
}
