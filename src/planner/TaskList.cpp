#include "planner/TaskList.h"

#include "commands/EditCommands.h"
#include "model/UProjects.h"
#include "planner/DueStatus.h"
#include "planner/DueText.h"
#include "planner/FTask.h"
#include "planner/PlannerContext.h"
#include "planner/PlannerText.h"
#include "planner/TaskTableModel.h"
#include "toolkit/DialogRunner.h"
#include "toolkit/ElidedLabel.h"
#include "toolkit/Gauge.h"
#include "toolkit/GridDelegate.h"
#include "toolkit/LayoutStop.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SortHeader.h"
#include "util/CodePage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

using Column = TTaskTableModel::Column;

// "3/11 tasks  ": done count, slash, task count, one blank, "tasks", two blanks.
QString ProgressCaption(const TProject &project)
{
    return QStringLiteral("%1/%2 tasks  ").arg(project.DoneCount()).arg(project.Tasks.count());
}

void FillDialogFromTask(TfrmTask &dialog, const TTask &task)
{
    dialog.setName(task.Description);
    dialog.setNotes(task.Notes);
    dialog.setDone(task.Done);
    dialog.setStartDate(task.StartDate);
    dialog.setEndDate(task.EndDate);
}

TTask TaskFromDialog(const TfrmTask &dialog)
{
    return TTask(dialog.done(), dialog.name(), dialog.notes(), dialog.startDate(), dialog.endDate());
}

bool SameTask(const TTask &a, const TTask &b)
{
    return a.Done == b.Done && a.Description == b.Description && a.Notes == b.Notes &&
           a.StartDate == b.StartDate && a.EndDate == b.EndDate;
}

bool IsEditKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
}

} // namespace

TTaskList::TTaskList(TPlannerContext &context, const Widgets &widgets)
    : m_context(context), w(widgets), m_model(new TTaskTableModel(this)),
      m_viewModel(new TTaskSortModel(*m_model, this))
{
    setUpList();
    buildMenu();
    // A project shown or left gives the header new texts, which would lay out and repaint
    // the whole window each time.
    for (TElidedLabel *label : {w.lblProjName, w.lblStartDate, w.lblEndDate})
        TLayoutStop::hold(*label);
    connect(m_model, &TTaskTableModel::doneToggled, this, &TTaskList::lvwItemsChange);
    // Every change of the rows, whoever makes it, may change what is overdue.
    m_model->setDueStatus(m_context.dueStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TTaskList::showOverdueCount);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TTaskList::showOverdueCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TTaskList::showOverdueCount);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TTaskList::showOverdueCount);
    w.lblOverdue->hide();
    connect(w.btnAdd, &QPushButton::clicked, this, &TTaskList::btnAddClick);
    connect(w.btnEdit, &QPushButton::clicked, this, &TTaskList::btnEditClick);
    connect(w.btnRemove, &QPushButton::clicked, this, &TTaskList::btnRemoveClick);
    connect(w.lvwItems, &QTableView::customContextMenuRequested, this, &TTaskList::showMenu);
    w.lvwItems->installEventFilter(this);
    w.lvwItems->viewport()->installEventFilter(this);
}

// A report view: whole rows selected one at a time, fixed row heights (so a large project is
// laid out without measuring its rows), Tab leaves the list instead of walking its cells.
// A click on a column's header sorts by it, ascending, then descending, then back to the
// stored order.
void TTaskList::setUpList()
{
    QTableView &list = *w.lvwItems;
    list.setHorizontalHeader(new TSortHeader(Qt::Horizontal, &list));
    list.setModel(m_viewModel);
    list.setItemDelegate(new TGridDelegate(&list));
    list.setShowGrid(false); // the delegate draws the grid, as in the other lists
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setTabKeyNavigation(false);
    list.setWordWrap(false);
    list.setCornerButtonEnabled(false);
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    list.verticalHeader()->hide();
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.verticalHeader()->setDefaultSectionSize(TGridDelegate::rowHeight(list));
    QHeaderView &header = *list.horizontalHeader();
    header.setHighlightSections(false);
    header.setSectionsClickable(true);
    header.setSortIndicatorShown(true);
    header.setSortIndicatorClearable(true);
    header.setSortIndicator(-1, Qt::AscendingOrder);
    connect(&header, &QHeaderView::sortIndicatorChanged, m_viewModel, &TTaskSortModel::sort);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Description and notes share the room the fixed columns leave.
    header.setMinimumSectionSize(40);
    header.setStretchLastSection(false);
    header.setSectionResizeMode(Column::ColDescription, QHeaderView::Stretch);
    header.setSectionResizeMode(Column::ColNotes, QHeaderView::Stretch);
    list.setColumnWidth(Column::ColDone, 40);
    list.setColumnWidth(Column::ColStartDate, 100);
    list.setColumnWidth(Column::ColEndDate, 100);
}

void TTaskList::buildMenu()
{
    m_menu = new QMenu(w.lvwItems);
    m_menu->setObjectName(QStringLiteral("mnuTasks"));
    m_menu->addAction(w.btnAdd->text(), this, &TTaskList::btnAddClick);
    m_menu->addAction(w.btnEdit->text(), this, &TTaskList::btnEditClick);
    m_menu->addAction(w.btnRemove->text(), this, &TTaskList::btnRemoveClick);
}

// The row under the pointer is already selected by the press of the right button.
void TTaskList::showMenu(const QPoint &position)
{
    m_menu->popup(w.lvwItems->viewport()->mapToGlobal(position));
}

// Showing a project is one reset of the model: no row is made or copied.
void TTaskList::ShowProjectDetails()
{
    TProject &project = *m_context.currentProject;
    m_context.updating = true;
    m_model->setTasks(&project.Tasks);
    showFirstMarked();
    w.lblProjName->setText(QStringLiteral("Project Name:  ") + FromAnsi(project.Name));
    w.lblStartDate->setText(QStringLiteral("Start Date:  ") + FromAnsi(project.StartDate));
    w.lblEndDate->setText(QStringLiteral("End Date:  ") + FromAnsi(project.EndDate));
    updateGauge();
    m_context.updating = false;
}

void TTaskList::ClearProjectDetails()
{
    m_context.updating = true;
    m_model->setTasks(nullptr);
    w.lblProjName->setText(QStringLiteral("Project Name:  "));
    w.lblStartDate->setText(QStringLiteral("Start Date: "));
    w.lblEndDate->setText(QStringLiteral("End Date: "));
    w.MainGauge->setProgress(0, QStringLiteral("0/0 tasks  "));
    m_context.updating = false;
}

void TTaskList::updateGauge()
{
    const TProject &project = *m_context.currentProject;
    w.MainGauge->setProgress(project.PercentDone(), ProgressCaption(project));
}

void TTaskList::showOverdueCount()
{
    const TTasks *tasks = m_model->tasks();
    const int overdue = tasks && m_context.dueStatus ? m_context.dueStatus->countsOf(*tasks).overdue : 0;
    if (overdue > 0)
        w.lblOverdue->setText(OverdueCountText(overdue));
    w.lblOverdue->setVisible(overdue > 0);
}

// Only a tick by the user reaches here, never a refill: the task has changed, and the change
// becomes a step of the undo history.
void TTaskList::lvwItemsChange(int row)
{
    if (m_context.currentProject)
        m_context.edit(MakeTickTask(*m_context.edits, *m_context.currentProject, row,
                                    m_context.currentProject->Tasks.done(row)));
}

int TTaskList::selectedRow() const
{
    const QModelIndexList selected = w.lvwItems->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : m_viewModel->mapToSource(selected.first()).row();
}

// The selected row, or -1 after saying why there is none.
int TTaskList::selectedRowOrSay(const QString &noTasks, const QString &noSelection)
{
    if (m_model->rowCount() == 0) {
        m_context.msgMain->information(noTasks);
        return -1;
    }
    const int row = selectedRow();
    if (row < 0)
        m_context.msgMain->information(noSelection);
    return row;
}

void TTaskList::btnAddClick()
{
    if (TrimControls(w.lblProjName->text()) == QStringLiteral("Project Name:") ||
        !m_context.currentProject) {
        m_context.msgMain->information(
            QStringLiteral("You have to create a new project or open an existing before add tasks!"));
        return;
    }
    TfrmTask dialog(*m_context.msgMain, m_context.dialogParent);
    dialog.setWindowTitle(QStringLiteral("Add task"));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // The new task is selected, so the user sees it.
    m_context.edit(MakeAddTask(*m_context.edits, *m_context.currentProject, TaskFromDialog(dialog)));
}

void TTaskList::selectRow(int row)
{
    const QModelIndex index = m_viewModel->mapFromSource(m_model->index(row, Column::ColDone));
    if (!index.isValid())
        return;
    w.lvwItems->setCurrentIndex(index);
    w.lvwItems->scrollTo(index);
}

void TTaskList::markTasks(TTaskSortModel::TMark mark)
{
    m_viewModel->setMark(std::move(mark));
    showFirstMarked();
}

// The first marked task in the list's order, scrolled into sight; the selection stays.
void TTaskList::showFirstMarked()
{
    if (!m_viewModel->hasMark())
        return;
    for (int row = 0; row < m_viewModel->rowCount(); ++row) {
        const QModelIndex index = m_viewModel->index(row, Column::ColDescription);
        if (m_viewModel->isMarked(m_viewModel->mapToSource(index).row())) {
            w.lvwItems->scrollTo(index, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

void TTaskList::btnEditClick()
{
    const int row = selectedRowOrSay(QStringLiteral("There is not tasks to edit!"),
                                     QStringLiteral("Please select a task to edit!"));
    if (row < 0)
        return;
    TfrmTask dialog(*m_context.msgMain, m_context.dialogParent);
    dialog.setWindowTitle(QStringLiteral("Edit task"));
    const TTask task = m_context.currentProject->Tasks.at(row);
    FillDialogFromTask(dialog, task);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // OK on what was there is no step to undo. The task keeps the key it was added with.
    const TTask edited = TaskFromDialog(dialog);
    if (!SameTask(edited, task))
        m_context.edit(MakeEditTask(*m_context.edits, *m_context.currentProject, row, edited));
    selectRow(row);
}

void TTaskList::btnRemoveClick()
{
    const int row = selectedRowOrSay(QStringLiteral("There is not tasks to remove!"),
                                     QStringLiteral("Please select a task to remove!"));
    if (row < 0)
        return;
    if (m_context.msgMain->show(QStringLiteral("Are you sure do you want remove this taks?"),
                                QMessageBox::Information,
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Cancel)
        return;
    m_context.edit(MakeRemoveTask(*m_context.edits, *m_context.currentProject, row));
}

// The Delete key removes the selected task; Enter, F2 and a double click edit it.
bool TTaskList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w.lvwItems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            btnRemoveClick();
            return true;
        }
        if (IsEditKey(key)) {
            btnEditClick();
            return true;
        }
    }
    if (watched == w.lvwItems->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        btnEditClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
