/*
 * Proxy over the project tree's two levels, category roots and their project children. While not
 * narrowed it mirrors the tree row for row and passes each insert and remove straight through.
 * narrow stores a keep function, and layOut then lists for each root the children kept, by keep or
 * by reveal; a root with none is dropped unless it was revealed. After that, every tree change
 * becomes a reset followed by a new layOut. Each index carries its root's shown row + 1 as
 * internal id, so parent and mapToSource find the root without stored pointers.
 */
#include "planner/ProjectFilterModel.h"

#include "planner/ProjectTreeModel.h"

#include <algorithm>

TProjectFilterModel::TProjectFilterModel(TProjectTreeModel &tree, QObject *parent)
    : QAbstractProxyModel(parent), m_tree(tree)
{
    QAbstractProxyModel::setSourceModel(&tree);
    followTree();
}

// Showing all, each change of the tree is passed on as it comes; narrowed, a change is one
// reset, laid out anew once the tree has changed.
void TProjectFilterModel::followTree()
{
    using M = QAbstractItemModel;
    connect(&m_tree, &M::rowsAboutToBeInserted, this, [this](const QModelIndex &parent, int first, int last) {
        // changesComing runs the lambda at once, so capturing parent, first and last by reference
        // is sound.
        changesComing([&] { beginInsertRows(mapFromSource(parent), first, last); });
    });
    connect(&m_tree, &M::rowsInserted, this, [this] { changesDone([this] { endInsertRows(); }); });
    connect(&m_tree, &M::rowsAboutToBeRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        // Runs before the rows go, while the tree can still name their projects, and in both
        // modes.
        forgetRemoved(parent, first, last);
        changesComing([&] { beginRemoveRows(mapFromSource(parent), first, last); });
    });
    connect(&m_tree, &M::rowsRemoved, this, [this] { changesDone([this] { endRemoveRows(); }); });
    connect(&m_tree, &M::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_tree, &M::modelReset, this, &TProjectFilterModel::endResetAfterLayOut);
    // The tree model announces no moves or layout changes; should it ever, a reset is right.
    connect(&m_tree, &M::rowsAboutToBeMoved, this, [this] { beginResetModel(); });
    connect(&m_tree, &M::rowsMoved, this, [this] { endResetAfterLayOut(); });
    connect(&m_tree, &M::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(&m_tree, &M::layoutChanged, this, [this] { endResetAfterLayOut(); });
    connect(&m_tree, &M::dataChanged, this, &TProjectFilterModel::passDataChanged);
}

void TProjectFilterModel::changesComing(const std::function<void()> &passThrough)
{
    // Narrowed, shown rows do not match tree rows one for one, so the change becomes a reset that
    // changesDone finishes.
    if (isNarrowed())
        beginResetModel();
    else
        passThrough();
}

void TProjectFilterModel::changesDone(const std::function<void()> &passThrough)
{
    if (isNarrowed())
        endResetAfterLayOut();
    else
        passThrough();
}

void TProjectFilterModel::endResetAfterLayOut()
{
    // The layout has to be rebuilt before endResetModel, since views ask rowCount as soon as the
    // reset ends.
    if (isNarrowed())
        layOut();
    endResetModel();
}

// A removed project's address may be taken by a new one, which must not inherit its reveal.
void TProjectFilterModel::forgetRemoved(const QModelIndex &parent, int first, int last)
{
    // Only project rows under a category can be in m_revealedProjects; a root row holds no
    // project.
    if (!parent.isValid())
        return;
    for (int row = first; row <= last; ++row)
        m_revealedProjects.remove(m_tree.projectOf(m_tree.index(row, 0, parent)));
}

void TProjectFilterModel::narrow(TKeep keep)
{
    beginResetModel();
    m_keep = std::move(keep);
    // A new narrowing starts with nothing revealed.
    m_revealedProjects.clear();
    m_revealedCategories.clear();
    layOut();
    endResetModel();
}

void TProjectFilterModel::showAll()
{
    beginResetModel();
    m_keep = {};
    m_revealedProjects.clear();
    m_revealedCategories.clear();
    // Once not narrowed, rowCount and both mappings go straight to the tree, so the layout tables
    // are emptied.
    m_roots.clear();
    m_shownRowOf.clear();
    endResetModel();
}

QModelIndex TProjectFilterModel::reveal(const QModelIndex &treeNode)
{
    if (!isNarrowed() || !treeNode.isValid())
        return mapFromSource(treeNode);
    // Already shown: it is returned with no reset.
    if (const QModelIndex shown = mapFromSource(treeNode); shown.isValid())
        return shown;
    // A node without a project is a category, so it is remembered by name.
    if (const TProject *project = m_tree.projectOf(treeNode))
        m_revealedProjects.insert(project);
    else
        m_revealedCategories.insert(m_tree.nameOf(treeNode));
    // The empty reset lays everything out again with the revealed node in, and the index returned
    // maps into that new layout.
    beginResetModel();
    endResetAfterLayOut();
    return mapFromSource(treeNode);
}

bool TProjectFilterModel::keeps(const QModelIndex &projectNode) const
{
    const TProject *project = m_tree.projectOf(projectNode);
    // A node with no project is never kept; a revealed project is kept whatever keep says.
    return project && (m_revealedProjects.contains(project) || m_keep(*project));
}

void TProjectFilterModel::layOut()
{
    const int roots = m_tree.rowCount();
    m_roots.clear();
    // m_shownRowOf maps each tree root to its shown row, or -1: with three roots of which root 1
    // is dropped, it is {0, -1, 1} and m_roots has two entries.
    m_shownRowOf.fill(-1, roots);
    for (int r = 0; r < roots; ++r) {
        const QModelIndex root = m_tree.categoryNode(r);
        QList<int> children;
        const int count = m_tree.rowCount(root);
        for (int c = 0; c < count; ++c)
            if (keeps(m_tree.index(c, 0, root)))
                children.append(c);
        if (children.isEmpty() && !m_revealedCategories.contains(m_tree.nameOf(root)))
            continue;
        m_shownRowOf[r] = int(m_roots.size());
        m_roots.append({r, children});
    }
}

void TProjectFilterModel::passDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                          const QList<int> &roles)
{
    const QModelIndex parent = topLeft.parent();
    // A change under a hidden category is not passed on.
    if (parent.isValid() && !mapFromSource(parent).isValid())
        return;
    int first = -1, last = -1;
    // Kept rows may be scattered, so the signal spans the smallest to the largest shown row: if
    // tree rows 2 to 5 change and the kept children are {0, 2, 4, 5}, the rows shown are 1 to 3.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex shown = mapFromSource(m_tree.index(row, topLeft.column(), parent));
        if (!shown.isValid())
            continue;
        first = first < 0 ? shown.row() : std::min(first, shown.row());
        last = std::max(last, shown.row());
    }
    if (first < 0)
        return;
    const QModelIndex shownParent = mapFromSource(parent);
    emit dataChanged(index(first, topLeft.column(), shownParent), index(last, bottomRight.column(), shownParent),
                     roles);
}

// A project node's internal id is its root's row here + 1; a root's is 0 (as in the tree model).
QModelIndex TProjectFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    // Anything out of range gives an invalid index rather than a dangling one.
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return {};
    // The third project under shown root 1 is row 2 with id 2.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : quintptr(0));
}

QModelIndex TProjectFilterModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Id 2 gives root row 1; a root's own id is 0.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int TProjectFilterModel::rowCount(const QModelIndex &parent) const
{
    if (!isNarrowed())
        return m_tree.rowCount(mapToSource(parent));
    if (!parent.isValid())
        return int(m_roots.size());
    // Project nodes have no children, and neither has a root past the end of m_roots.
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= int(m_roots.size()))
        return 0;
    return int(m_roots.at(parent.row()).children.size());
}

int TProjectFilterModel::columnCount(const QModelIndex &parent) const
{
    return m_tree.columnCount(mapToSource(parent));
}

bool TProjectFilterModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex TProjectFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    const int row = proxyIndex.row();
    const int column = proxyIndex.column();
    const bool isRoot = proxyIndex.internalId() == 0;
    const int rootRow = isRoot ? row : int(proxyIndex.internalId()) - 1;
    if (!isNarrowed()) {
        // Not narrowed, rows are the tree's own.
        return isRoot ? m_tree.index(row, column) : m_tree.index(row, column, m_tree.categoryNode(rootRow));
    }
    if (rootRow >= int(m_roots.size()))
        return {};
    const TShownRoot &root = m_roots.at(rootRow);
    if (isRoot)
        return m_tree.index(root.treeRow, column);
    if (row >= int(root.children.size()))
        return {};
    return m_tree.index(root.children.at(row), column, m_tree.categoryNode(root.treeRow));
}

QModelIndex TProjectFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // An index of any other model maps to nothing.
    if (!sourceIndex.isValid() || sourceIndex.model() != &m_tree)
        return {};
    const QModelIndex treeParent = sourceIndex.parent();
    if (!isNarrowed())
        return createIndex(sourceIndex.row(), sourceIndex.column(),
                           treeParent.isValid() ? quintptr(treeParent.row()) + 1 : quintptr(0));
    // The category row: the node's own row for a root, its parent's row for a project.
    const int treeRoot = treeParent.isValid() ? treeParent.row() : sourceIndex.row();
    if (treeRoot >= int(m_shownRowOf.size()) || m_shownRowOf.at(treeRoot) < 0)
        return {};
    const int shownRoot = m_shownRowOf.at(treeRoot);
    if (!treeParent.isValid())
        return createIndex(shownRoot, sourceIndex.column(), quintptr(0));
    const QList<int> &children = m_roots.at(shownRoot).children;
    // With kept children {0, 2, 5}, tree row 5 is found at position 2, so it shows as row 2; tree
    // row 3 lands on 5, which does not match, so that row is hidden.
    const auto found = std::lower_bound(children.cbegin(), children.cend(), sourceIndex.row());
    if (found == children.cend() || *found != sourceIndex.row())
        return {};
    return createIndex(int(found - children.cbegin()), sourceIndex.column(), quintptr(shownRoot) + 1);
}
