#include "planner/ProjectTree.h"

#include "commands/EditCommands.h"
#include "model/UProjects.h"
#include "planner/FCategory.h"
#include "planner/FNewProject.h"
#include "planner/PlannerContext.h"
#include "planner/ProjectFilterModel.h"
#include "planner/ProjectTreeModel.h"
#include "planner/TaskList.h"
#include "planner/TaskTableModel.h"
#include "toolkit/DialogRunner.h"
#include "toolkit/MessageBox.h"
#include "util/CodePage.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace {

// Ranks are sums of the bytes' advances; a drawn text differs from its rank by kerning
// alone, so every node ranked this close to the widest is measured as drawn (in 64ths of a
// pixel, at most kMeasuredNodes of them).
constexpr int kRankSlack = 8 * 64;
constexpr int kMeasuredNodes = 8;

QStyleOptionViewItem NodeOption(const QTreeView &tree)
{
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.font = tree.font();
    option.fontMetrics = tree.fontMetrics();
    option.decorationSize = tree.iconSize();
    option.widget = &tree;
    return option;
}

} // namespace

TProjectTree::TProjectTree(TPlannerContext &context, TTaskList &taskList, QTreeView &tree)
    : m_context(context), m_taskList(taskList), tvwMain(tree),
      m_model(new TProjectTreeModel(*context.projects, this)),
      m_filter(new TProjectFilterModel(*m_model, this))
{
    tvwMain.setModel(m_filter);
    tvwMain.setIconSize(QSize(16, 16));
    tvwMain.setIndentation(19);
    tvwMain.setUniformRowHeights(true);
    tvwMain.setSelectionMode(QAbstractItemView::SingleSelection);
    tvwMain.setContextMenuPolicy(Qt::CustomContextMenu);
    // Long names scroll sideways instead of being cut short.
    tvwMain.header()->setStretchLastSection(false);
    tvwMain.header()->setSectionResizeMode(0, QHeaderView::Interactive);
    buildMenu();
    connect(tvwMain.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { tvwMainChange(m_filter->mapToSource(current)); });
    connect(&tvwMain, &QTreeView::customContextMenuRequested, this, &TProjectTree::showMenu);
    // Every regrouping, and every narrowing, shows every category open, as the tree always has.
    connect(m_filter, &QAbstractItemModel::modelReset, &tvwMain, &QTreeView::expandAll);
    followColumnWidth();
    m_model->setDueStatus(context.dueStatus);
    // However the shown project's tasks change, its node shows their status.
    const TTaskTableModel &tasks = taskList.model();
    connect(&tasks, &QAbstractItemModel::rowsInserted, this, &TProjectTree::currentTasksChanged);
    connect(&tasks, &QAbstractItemModel::rowsRemoved, this, &TProjectTree::currentTasksChanged);
    connect(&tasks, &QAbstractItemModel::dataChanged, this, &TProjectTree::currentTasksChanged);
    tvwMain.installEventFilter(this);
    tvwMain.viewport()->installEventFilter(this);
}

void TProjectTree::buildMenu()
{
    m_menu = new QMenu(&tvwMain);
    m_menu->setObjectName(QStringLiteral("mnuTree"));
    const auto add = [this](const char *name, const QString &caption, void (TProjectTree::*handler)()) {
        QAction *action = m_menu->addAction(caption, this, handler);
        action->setObjectName(QLatin1String(name));
    };
    add("NewCategory1", QStringLiteral("New Category"), &TProjectTree::NewCategory1Click);
    m_menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("AddProject1", QStringLiteral("New Project"), &TProjectTree::AddProject1Click);
    add("Rename1", QStringLiteral("Edit"), &TProjectTree::Rename1Click);
    add("Delete1", QStringLiteral("Delete"), &TProjectTree::Delete1Click);
}

// A right click selects the node under the pointer before the menu opens.
void TProjectTree::showMenu(const QPoint &position)
{
    const QModelIndex node = tvwMain.indexAt(position);
    if (node.isValid())
        tvwMain.setCurrentIndex(node);
    m_menu->popup(tvwMain.viewport()->mapToGlobal(position));
}

// The model regroups the book in one reset; the view then lays out only what it shows.
void TProjectTree::RebuildProjectTree(const QByteArray &selectName)
{
    changeTree([this] {
        updateByteAdvances(); // before the regrouping, whose walk ranks the names
        m_model->rebuild();
    });
    selectProjectNamed(selectName);
}

// A change of the tree, as the user sees it: the details cleared and nothing selected while
// the model announces it.
void TProjectTree::changeTree(const std::function<void()> &change)
{
    m_taskList.ClearProjectDetails();
    m_context.updating = true;
    tvwMain.selectionModel()->clear();
    change();
    m_context.updating = false;
}

// Selected as the user would, so that the change handler shows it. Of several nodes of that
// name the last in tree order is selected.
void TProjectTree::selectProjectNamed(const QByteArray &name)
{
    if (name.isEmpty())
        return;
    selectNode(m_model->lastProjectNamed(name));
}

// The node of the book's project at position (under its category's first node).
void TProjectTree::selectProject(int position)
{
    selectNode(m_model->projectNode(position));
}

// Selected as the user would; a node a find hides is shown first.
void TProjectTree::selectNode(const QModelIndex &node)
{
    const QModelIndex shown = m_filter->reveal(node);
    if (shown.isValid())
        tvwMain.setCurrentIndex(shown);
}

void TProjectTree::tvwMainChange(const QModelIndex &node)
{
    if (m_context.updating || !node.isValid())
        return;
    if (m_model->isProject(node)) {
        int index = -1;
        m_context.currentProject = m_context.projects->FindProjectByName(m_model->nameOf(node), index);
        if (m_context.currentProject)
            m_taskList.ShowProjectDetails();
        else
            m_taskList.ClearProjectDetails();
    } else {
        m_taskList.ClearProjectDetails();
    }
}

// The node the commands act on: the selected one. The tree's current node may be unselected
// (after start-up, after Tab into the tree, after Ctrl+click), and then nothing is selected.
QModelIndex TProjectTree::selectedNode() const
{
    const QModelIndexList selected = tvwMain.selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : m_filter->mapToSource(selected.first());
}

void TProjectTree::btn1Click()
{
    QByteArray defaultCategory;
    if (const QModelIndex node = selectedNode(); node.isValid())
        defaultCategory = m_model->nameOf(m_model->isProject(node) ? node.parent() : node);

    TfrmCreateProject dialog(m_context.projects->Categories.toList(), *m_context.msgMain,
                             m_context.dialogParent);
    dialog.SelectCategory(defaultCategory);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    auto project = std::make_unique<TProject>();
    project->Name = dialog.name();
    project->Category = dialog.category();
    project->StartDate = dialog.startDate();
    project->EndDate = dialog.endDate();
    if (dialog.useDefault())
        project->AddDefaultTasks();
    else
        project->ClearTasks();
    m_context.edit(MakeAddProject(*m_context.edits, std::move(project)));
}

void TProjectTree::NewCategory1Click()
{
    TfrmCategory dialog(*m_context.msgMain, m_context.dialogParent);
    dialog.setWindowTitle(QStringLiteral("Add new category"));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QByteArray name = dialog.name();
    if (m_context.projects->Categories.indexOf(name) >= 0)
        return;
    m_context.edit(MakeAddCategory(*m_context.edits, name));
}

void TProjectTree::Rename1Click()
{
    const QModelIndex node = selectedNode();
    if (!node.isValid())
        return;
    if (m_model->isProject(node))
        editProject(node);
    else
        editCategory(node);
}

void TProjectTree::editProject(const QModelIndex &node)
{
    int index = -1;
    TProject *project = m_context.projects->FindProjectByName(m_model->nameOf(node), index);
    if (!project)
        return;
    TfrmCreateProject dialog(m_context.projects->Categories.toList(), *m_context.msgMain,
                             m_context.dialogParent);
    dialog.setWindowTitle(QStringLiteral("Edit current project"));
    dialog.setName(project->Name);
    dialog.SelectCategory(project->Category);
    dialog.setStartDate(project->StartDate);
    dialog.setEndDate(project->EndDate);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    TProject edited;
    edited.Name = dialog.name();
    edited.Category = dialog.category();
    edited.StartDate = dialog.startDate();
    edited.EndDate = dialog.endDate();
    if (edited.Name == project->Name && edited.Category == project->Category &&
        edited.StartDate == project->StartDate && edited.EndDate == project->EndDate)
        return; // OK on what was there is no step to undo
    m_context.edit(MakeEditProject(*m_context.edits, index, edited));
}

// The clicked node's own entry is renamed, not the first entry of its name in another letter
// case (which would take that category's projects along).
void TProjectTree::editCategory(const QModelIndex &node)
{
    TStringList &categories = m_context.projects->Categories;
    const int index = categoryRow(node);
    if (index < 0)
        return;
    TfrmCategory dialog(*m_context.msgMain, m_context.dialogParent);
    dialog.setWindowTitle(QStringLiteral("Edit category"));
    dialog.setName(m_model->nameOf(node));
    if (RunModal(dialog) != QDialog::Accepted || dialog.name() == categories.at(index))
        return;
    m_context.edit(MakeRenameCategory(*m_context.edits, index, dialog.name()));
}

// The width a node needs in the column, its indentation included.
int TProjectTree::nodeWidth(const QModelIndex &node) const
{
    if (!node.isValid())
        return 0;
    const int depth = m_model->isProject(node) ? 1 : 0;
    const int indent = tvwMain.indentation() * (depth + (tvwMain.rootIsDecorated() ? 1 : 0));
    return indent + tvwMain.itemDelegateForIndex(node)->sizeHint(NodeOption(tvwMain), node).width();
}

// Each byte's advance in the tree's font, in 64ths of a pixel, made once per font: the model
// ranks the nodes by them, and no text need be converted to find the widest.
void TProjectTree::updateByteAdvances()
{
    const QFont font = tvwMain.font();
    if (m_hasByteAdvances && font == m_byteAdvancesFont)
        return;
    const QFontMetricsF metrics(font);
    std::array<int, 256> advances{};
    for (int c = 1; c < 256; ++c)
        advances[size_t(c)] = qRound(64 * metrics.horizontalAdvance(FromAnsi(QByteArray(1, char(c)))));
    m_model->setByteAdvances(advances);
    m_byteAdvancesFont = font;
    m_hasByteAdvances = true;
}

// The column as wide as its widest node, so that long names scroll sideways. Only the nodes
// ranked widest are measured exactly: asking the view to fit the column measures every node
// again after each change, which costs as much as the rebuild itself.
void TProjectTree::fitColumn()
{
    updateByteAdvances();
    int width = 0;
    m_widestNode = QModelIndex();
    for (const QModelIndex &node : m_model->widestNodes(kRankSlack, kMeasuredNodes)) {
        if (const int needed = nodeWidth(node); needed > width) {
            width = needed;
            m_widestNode = node;
        }
    }
    tvwMain.setColumnWidth(0, width);
}

// A node added or renamed: the column grows if the node needs more.
void TProjectTree::widenFor(const QModelIndex &node)
{
    const int width = nodeWidth(node);
    if (width > tvwMain.columnWidth(0)) {
        tvwMain.setColumnWidth(0, width);
        m_widestNode = node;
    }
}

// The column follows the model's changes, whoever makes them: it grows for a node that needs
// more, and is fitted again to the nodes that remain only when the widest node went or was
// renamed.
void TProjectTree::followColumnWidth()
{
    connect(m_model, &QAbstractItemModel::modelReset, this, &TProjectTree::fitColumn);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const QModelIndex node = m_model->index(row, 0, parent);
                    widenFor(node);
                    for (int child = 0; child < m_model->rowCount(node); ++child)
                        widenFor(m_model->index(child, 0, node));
                }
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!m_widestNode.isValid())
            fitColumn();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft) {
                if (topLeft == m_widestNode)
                    fitColumn();
                else
                    widenFor(topLeft);
            });
}

// Root nodes stand in the order of the category list, one for each entry: a root's row is its
// entry's position.
int TProjectTree::categoryRow(const QModelIndex &node) const
{
    const bool root = node.isValid() && !m_model->isProject(node);
    return root && node.row() < m_context.projects->Categories.count() ? node.row() : -1;
}

void TProjectTree::selectCategory(int row)
{
    const QModelIndex node = m_model->categoryNode(row);
    if (!node.isValid())
        return;
    selectNode(node);
    tvwMain.expand(tvwMain.currentIndex());
}

void TProjectTree::Delete1Click()
{
    const QModelIndex node = selectedNode();
    if (!node.isValid())
        return;
    if (m_model->isProject(node))
        deleteProject(node);
    else
        deleteCategory(node);
}

void TProjectTree::deleteProject(const QModelIndex &node)
{
    int index = -1;
    TProject *project = m_context.projects->FindProjectByName(m_model->nameOf(node), index);
    if (!project)
        return;
    if (!m_context.msgMain->question(QStringLiteral("Are you sure to delete current project?")))
        return;
    m_context.edit(MakeDeleteProject(*m_context.edits, index));
}

void TProjectTree::deleteCategory(const QModelIndex &node)
{
    if (!m_context.msgMain->question(QStringLiteral("Are you sure to delete current category?")))
        return;
    const QByteArray name = m_model->nameOf(node);
    const TProjects &book = *m_context.projects;
    for (int p = 0; p < book.count(); ++p) {
        if (book.object(p)->Category == name) {
            m_context.msgMain->show(
                QStringLiteral("You can't delete a category with asociated projects! Please "
                               "remove first the projects and try again."),
                QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel);
            return;
        }
    }
    // The clicked node's own entry goes, not the first entry of its name in another letter
    // case, whose projects would lose their node.
    const int index = categoryRow(node);
    if (index < 0)
        return;
    m_context.edit(MakeDeleteCategory(*m_context.edits, index));
}

void TProjectTree::currentTasksChanged()
{
    if (!m_context.currentProject)
        return;
    int position = -1;
    if (m_context.projects->FindProjectByName(m_context.currentProject->Name, position) ==
        m_context.currentProject)
        m_model->projectTasksChanged(position);
}

// A name the pane cuts off, on either side, shows whole as the node's tool tip; below it
// what the node's status says ("3 overdue tasks").
bool TProjectTree::showNodeTip(const QHelpEvent &event)
{
    const QModelIndex node = tvwMain.indexAt(event.pos());
    if (!node.isValid())
        return false;
    const QRect cell = tvwMain.visualRect(node);
    const int needed = tvwMain.itemDelegateForIndex(node)->sizeHint(NodeOption(tvwMain), node).width();
    const bool clipped = cell.left() < 0 || cell.left() + needed > tvwMain.viewport()->width();
    QStringList lines;
    if (clipped)
        lines << node.data(Qt::DisplayRole).toString();
    if (const QString status = node.data(Qt::ToolTipRole).toString(); !status.isEmpty())
        lines << status;
    if (lines.isEmpty())
        return false;
    QToolTip::showText(event.globalPos(), lines.join(QLatin1Char('\n')), tvwMain.viewport(), cell);
    return true;
}

// F2 edits the selected node, the Delete key deletes it (each with its dialog or question).
bool TProjectTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &tvwMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_F2) {
            if (key == Qt::Key_Delete)
                Delete1Click();
            else
                Rename1Click();
            return true;
        }
    }
    if (watched == tvwMain.viewport() && event->type() == QEvent::ToolTip) {
        if (!showNodeTip(*static_cast<QHelpEvent *>(event)))
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
