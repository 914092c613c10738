#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QIcon>
#include <QList>

#include <array>
#include <functional>
#include <vector>

class TProject;
class TDueStatus;
class TProjects;

// The book as a tree of two levels for the "Projects" view: the categories at the root, in
// the order of the category list, and under each the projects whose category equals its name
// exactly, in book order. Texts are converted only when a node is painted; the model holds
// nothing per node but the project's position in the book.
//
// With a due status, a project that holds overdue tasks is drawn in the skin's warning colour
// with a mark on its icon, and its tool tip says how many; the count is asked for only for
// the nodes the view paints.
class TProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { ColName, ColumnCount };

    TProjectTreeModel(const TProjects &book, QObject *parent = nullptr);

    // Where the projects' status and colours come from; none shows no status. Not owned.
    void setDueStatus(const TDueStatus *status);

    // Regroups the projects under their categories after the book changed: one reset.
    void rebuild();

    // Single edits of the book, announced row by row so that the view keeps its layout, its
    // expanded nodes and its selection. A project under a category listed more than once is
    // regrouped whole instead.
    // The book's last project is new.
    void projectAppended();
    // The book's project at position is new (put back where it was, by an undo); the
    // projects from there on moved one place on.
    void projectInserted(int position);
    // The project at position changed its name or came from oldCategory.
    void projectChanged(int position, const QByteArray &oldCategory);
    // removeFromBook takes the project at position out of the book, while its node goes.
    void removeProject(int position, const std::function<void()> &removeFromBook);
    // The category list's last entry is new.
    void categoryAppended();
    // The category list's entry row is new (put back where it was, by an undo).
    void categoryInserted(int row);
    // The category list's entry row was renamed from oldName, and its projects with it.
    void categoryRenamed(int row, const QByteArray &oldName);
    // removeFromBook takes the category list's entry row out, while its node goes.
    void removeCategory(int row, const std::function<void()> &removeFromBook);
    // The tasks of the project at position changed: its nodes may show another status.
    void projectTasksChanged(int position);

    bool isProject(const QModelIndex &node) const { return node.isValid() && node.internalId() != 0; }
    // The node's text as the book holds it (Windows-1252), valid until the book changes.
    const QByteArray &nameOf(const QModelIndex &node) const;
    QModelIndex categoryNode(int row) const { return index(row, ColName); }
    // The book's project of a project node; none for a category node.
    const TProject *projectOf(const QModelIndex &node) const;
    // The node of the book's project at position under the first root of its category, or an
    // invalid index.
    QModelIndex projectNode(int position) const;
    // The last project node in tree order whose text equals name exactly, or an invalid index.
    QModelIndex lastProjectNamed(const QByteArray &name) const;
    // The project's position in the book, or -1 for a category node.
    int projectPosition(const QModelIndex &node) const;

    // Ranks nodes by the width of their texts without converting any: advances holds each
    // Windows-1252 byte's advance in the view's font, in any fixed unit. Every project's rank
    // is kept from then on, by the rebuilds' walk over the book and by the single edits, so
    // that finding the widest nodes reads no project.
    void setByteAdvances(const std::array<int, 256> &advances);
    // The nodes whose texts rank within slack of the widest node's, at most count of them,
    // widest first.
    QList<QModelIndex> widestNodes(int slack, int count) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void group();
    // The root rows whose category is named name exactly.
    QList<int> rootsNamed(const QByteArray &name) const;
    // The book positions of the projects of category name, in book order: one walk.
    QList<int> positionsIn(const QByteArray &name) const;
    // Where position stands, or would stand, among its root's children.
    int childRow(int root, int position) const;
    void insertChild(int root, int position);
    void removeChild(int root, int position);
    void replaceChildren(int root, const QList<int> &children);
    int overdueCount(const QModelIndex &node) const; // 0 without a due status
    QVariant statusData(const QModelIndex &node, int role) const;
    // Every project may read differently: a new day or new colours.
    void statusChanged();
    int rankOf(QByteArrayView text) const;
    void rankProject(int position);
    void rankAllProjects() const;

    const TProjects &m_book;
    // Made once: a style icon made per node costs more than the node itself.
    QIcon m_categoryIcon; // image 0
    QIcon m_projectIcon;  // image 1
    QIcon m_overdueIcon;  // image 1 with the warning colour's mark, made anew with the colour
    const TDueStatus *m_status = nullptr;
    // Per root row, the book positions of its projects. A child's internal id is its root
    // row + 1, so 0 marks a root.
    QList<QList<int>> m_children;
    std::array<int, 256> m_byteAdvances{}; // all 0 until the view sets them: every rank 0
    // Per book position, the rank of the project's name (the sum of its bytes' advances);
    // stale after the advances changed, until the next walk over the book.
    mutable std::vector<int> m_nameRanks;
    mutable bool m_ranksStale = false;
};
