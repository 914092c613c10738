#pragma once

#include <QByteArray>
#include <QFont>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QHelpEvent;
class QMenu;
class QPoint;
class QTreeView;
class TProjectFilterModel;
class TProjectTreeModel;
class TTaskList;
struct TPlannerContext;

// The "Projects" tree: categories at the root, their projects below; its popup menu and the
// toolbar's "New Project" create, edit and delete categories and projects, each edit a command
// on the undo stack.
class TProjectTree : public QObject {
    Q_OBJECT

public:
    TProjectTree(TPlannerContext &context, TTaskList &taskList, QTreeView &tvwMain);

    // Rebuilds the whole tree and selects the project named selectName, if any.
    void RebuildProjectTree(const QByteArray &selectName);
    // The selection moved to node (a node of model()).
    void tvwMainChange(const QModelIndex &node);

    // Runs change, which changes the book and tells the model, with the details cleared and
    // nothing selected.
    void changeTree(const std::function<void()> &change);
    // Selection as the user makes it, so that the change handler shows what is selected.
    void selectProjectNamed(const QByteArray &name); // the last node of that name
    void selectProject(int position);                 // the node of the book's project
    void selectCategory(int row);                     // the category's node, opened
    // Selects a node of model() as the user would, showing it first if a find hides it.
    void selectNode(const QModelIndex &node);
    // The selected node as a node of model(), or an invalid index when none is selected.
    QModelIndex selectedNode() const;

    void btn1Click();
    void AddProject1Click() { btn1Click(); }
    void NewCategory1Click();
    void Rename1Click();
    void Delete1Click();

    QMenu &mnuTree() const { return *m_menu; }
    // The book as a tree, and what the view shows of it (all, or narrowed by a find).
    TProjectTreeModel &model() const { return *m_model; }
    TProjectFilterModel &filter() const { return *m_filter; }
    QTreeView &view() const { return tvwMain; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int categoryRow(const QModelIndex &node) const; // the category list's entry of a root node
    int nodeWidth(const QModelIndex &node) const;
    void updateByteAdvances();
    void fitColumn();
    void widenFor(const QModelIndex &node);
    void followColumnWidth();
    void buildMenu();
    void showMenu(const QPoint &position);
    bool showNodeTip(const QHelpEvent &event);
    void currentTasksChanged();
    void editProject(const QModelIndex &node);
    void editCategory(const QModelIndex &node);
    void deleteProject(const QModelIndex &node);
    void deleteCategory(const QModelIndex &node);

    TPlannerContext &m_context;
    TTaskList &m_taskList;
    QTreeView &tvwMain;
    // Owned here, not by the tree: the controller goes before the book, the tree after it.
    TProjectTreeModel *m_model = nullptr;
    TProjectFilterModel *m_filter = nullptr; // between the view and the model
    QMenu *m_menu = nullptr;
    // The font the model's byte advances were made for.
    QFont m_byteAdvancesFont;
    bool m_hasByteAdvances = false;
    QPersistentModelIndex m_widestNode; // the node the column was last fitted or widened to
};
