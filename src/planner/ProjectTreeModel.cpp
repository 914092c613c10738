/*
 * Presents the book's categories and projects as a two-level Qt item tree whose only per-node
 * state is, for each root row, an ascending list of book positions. group() fills those lists in
 * one walk over the book, and rebuild() wraps it in a model reset. The single-edit methods patch
 * the lists with row-level begin/end signals, falling back to a reset when a category name is
 * listed twice or a root before the last moves. A name rank per book position is kept beside the
 * lists for widestNodes; it goes stale when setByteAdvances changes the advances, until group or
 * rankAllProjects walks the book again. setDueStatus wires the status's changed signal to
 * statusChanged, which repaints every project row.
 */
#include "planner/ProjectTreeModel.h"

#include "model/UProjects.h"
#include "planner/DueStatus.h"
#include "planner/DueText.h"
#include "toolkit/MarkedIcon.h"
#include "util/CodePage.h"

#include <QApplication>
#include <QBrush>
#include <QHash>
#include <QStyle>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Each project is allocated on its own, among its tasks, so a walk over the book waits for
// memory at each project (its name and category, which may straddle two cache lines) and at
// its name's bytes. Asking for both some projects ahead lets those waits overlap; the second
// needs the project fetched already.
void PrefetchProject(const TProjects &book, int position)
{
    // The project itself is asked for 24 steps ahead, so that 12 steps later its Name pointer is
    // likely cached when its bytes are asked for.
    constexpr int kProjectAhead = 24;
    constexpr int kBytesAhead = 12;
    if (position + kProjectAhead < book.count()) {
        const TProject *ahead = book.object(position + kProjectAhead);
        __builtin_prefetch(&ahead->Name);
        // One byte before the end of the Category member, so that a member straddling two cache
        // lines has its second line fetched too.
        __builtin_prefetch(reinterpret_cast<const char *>(&ahead->Category + 1) - 1);
    }
    if (position + kBytesAhead < book.count())
        __builtin_prefetch(book.object(position + kBytesAhead)->Name.constData());
}

// The root row of each category text during one walk over the book. Projects loaded from the
// file share one copy of their category's bytes (see LoadProjects), so the walk meets a few
// byte blocks again and again: it remembers the root of each block it met by its address and
// compares texts only for a block it has not met. Equal address and length mean equal bytes
// while nothing changes, and nothing changes during the walk.
class TRootsByCategory {
public:
    // Each distinct text maps to its first row, so for the categories {"A","B","A"}, A maps to 0
    // and B to 1.
    explicit TRootsByCategory(const TStringList &categories)
    {
        m_firstRoot.reserve(categories.count());
        for (int c = 0; c < categories.count(); ++c)
            if (!m_firstRoot.contains(categories.at(c)))
                m_firstRoot.insert(categories.at(c), c);
    }
    int rootOf(const QByteArray &category)
    {
        const char *bytes = category.constData();
        // The slot comes from the address with its low four bits dropped, modulo 256. Two blocks
        // sharing a slot just evict each other, which costs one more hash lookup. A text in no
        // entry is remembered as -1 like any other.
        Seen &seen = m_seen[(quintptr(bytes) >> 4) % kSeen];
        if (seen.bytes != bytes || seen.size != category.size())
            seen = {bytes, category.size(), m_firstRoot.value(category, -1)};
        return seen.root;
    }
    int firstRoot(const QByteArray &category) const { return m_firstRoot.value(category, -1); }

private:
    struct Seen {
        const char *bytes = nullptr;
        qsizetype size = -1;
        int root = -1;
    };
    static constexpr size_t kSeen = 256;
    QHash<QByteArray, int> m_firstRoot;
    std::array<Seen, kSeen> m_seen{};
};

} // namespace

TProjectTreeModel::TProjectTreeModel(const TProjects &book, QObject *parent)
    : QAbstractItemModel(parent), m_book(book),
      m_categoryIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      m_projectIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
    // The lists are filled before any view is attached, so no reset signal is needed here.
    group();
}

void TProjectTreeModel::setDueStatus(const TDueStatus *status)
{
    // Drops only this model's connections to the old status before another replaces it.
    if (m_status)
        disconnect(m_status, nullptr, this, nullptr);
    m_status = status;
    if (m_status)
        connect(m_status, &TDueStatus::changed, this, &TProjectTreeModel::statusChanged);
    // Runs also when status becomes null, which clears the overdue icon and repaints every project
    // without status.
    statusChanged();
}

void TProjectTreeModel::statusChanged()
{
    // The null icon used without a status is never shown, since overdueCount is then 0 for every
    // node.
    m_overdueIcon = m_status ? WithCornerMark(m_projectIcon, m_status->overdueColour()) : QIcon();
    for (int c = 0; c < int(m_children.size()); ++c) {
        const int children = int(m_children.at(c).size());
        if (children > 0) {
            const QModelIndex root = categoryNode(c);
            // One signal per non-empty root covers all its project rows; category nodes show no
            // status and are left out.
            emit dataChanged(index(0, ColName, root), index(children - 1, ColName, root),
                             {Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole});
        }
    }
}

void TProjectTreeModel::projectTasksChanged(int position)
{
    if (position < 0 || position >= m_book.count())
        return;
    for (const int root : rootsNamed(m_book.object(position)->Category)) {
        const int row = childRow(root, position);
        // Every root of that name holds the same list, and childRow only yields the place where
        // position would stand, so equality confirms it is listed.
        if (row < int(m_children.at(root).size()) && m_children.at(root).at(row) == position) {
            const QModelIndex node = index(row, ColName, categoryNode(root));
            emit dataChanged(node, node, {Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole});
        }
    }
}

void TProjectTreeModel::rebuild()
{
    beginResetModel();
    group();
    endResetModel();
}

inline int TProjectTreeModel::rankOf(QByteArrayView text) const
{
    int rank = 0;
    // The cast keeps bytes from 128 upward at indexes 128 to 255. For example, "ab" with advances
    // 7 and 8 ranks 15.
    for (const char c : text)
        rank += m_byteAdvances[static_cast<unsigned char>(c)];
    return rank;
}

// One walk over the book, so that the order is the book's within each category, into lists
// reserved at their final sizes; the same walk ranks the names. A category listed twice gets
// the same projects under both of its nodes.
void TProjectTreeModel::group()
{
    const int categories = m_book.Categories.count();
    TRootsByCategory roots(m_book.Categories);
    const int projects = m_book.count();
    // A project whose category matches no entry keeps -1 and appears under no node.
    std::vector<int> rootOf(size_t(projects), -1);
    std::vector<int> sizes(size_t(categories), 0);
    m_nameRanks.resize(size_t(projects));
    for (int p = 0; p < projects; ++p) {
        PrefetchProject(m_book, p);
        const TProject &project = *m_book.object(p);
        m_nameRanks[size_t(p)] = rankOf(project.Name);
        const int root = roots.rootOf(project.Category);
        if (root >= 0) {
            rootOf[size_t(p)] = root;
            ++sizes[size_t(root)];
        }
    }
    // Every rank was just made from the current advances in the walk above.
    m_ranksStale = false;
    m_children = QList<QList<int>>(categories);
    for (int c = 0; c < categories; ++c)
        m_children[c].reserve(sizes[size_t(c)]);
    // A second pass in book order leaves each list ascending, which childRow's binary search
    // relies on.
    for (int p = 0; p < projects; ++p)
        if (rootOf[size_t(p)] >= 0)
            m_children[rootOf[size_t(p)]].append(p);
    // rootOf gave projects only to the first row of a repeated name; later rows copy that list.
    // With {"A","B","A"}, row 2 copies row 0.
    for (int c = 0; c < categories; ++c) {
        const int first = roots.firstRoot(m_book.Categories.at(c));
        if (first != c)
            m_children[c] = m_children.at(first);
    }
}

void TProjectTreeModel::rankProject(int position)
{
    // Stale ranks are all remade by the next walk, so one fresh entry among them would be wasted.
    if (m_ranksStale)
        return;
    // The book may have grown since the ranks were last sized.
    m_nameRanks.resize(size_t(m_book.count()));
    m_nameRanks[size_t(position)] = rankOf(m_book.object(position)->Name);
}

void TProjectTreeModel::rankAllProjects() const
{
    // Called from the const widestNodes, hence the mutable members it writes.
    m_nameRanks.resize(size_t(m_book.count()));
    for (int p = 0; p < m_book.count(); ++p) {
        PrefetchProject(m_book, p);
        m_nameRanks[size_t(p)] = rankOf(m_book.object(p)->Name);
    }
    m_ranksStale = false;
}

// The ranks are made again by the next rebuild's walk, or by the next question for them.
void TProjectTreeModel::setByteAdvances(const std::array<int, 256> &advances)
{
    // Equal advances leave the kept ranks valid, so they are not marked stale.
    if (advances == m_byteAdvances)
        return;
    m_byteAdvances = advances;
    m_ranksStale = true;
}

// Two walks over the kept ranks, none over the book: the widest rank, then the nodes near it.
QList<QModelIndex> TProjectTreeModel::widestNodes(int slack, int count) const
{
    if (m_ranksStale)
        rankAllProjects();
    const auto forEachRank = [this](auto visit) {
        for (int c = 0; c < int(m_children.size()); ++c) {
            // Category texts are few and not kept, so each is ranked afresh on every pass.
            visit(rankOf(m_book.Categories.at(c)), c, -1);
            const QList<int> &children = m_children.at(c);
            for (int r = 0; r < int(children.size()); ++r)
                if (const size_t position = size_t(children.at(r)); position < m_nameRanks.size())
                    visit(m_nameRanks[position], c, r);
        }
    };
    int widest = 0;
    forEachRank([&](int rank, int, int) { widest = qMax(widest, rank); });
    struct Ranked {
        int rank;
        int root;
        int row; // -1 for the root itself
    };
    std::vector<Ranked> near;
    forEachRank([&](int rank, int root, int row) {
        // With the widest rank at 120 and slack 10, ranks 110 to 120 are kept.
        if (rank >= widest - slack)
            near.push_back({rank, root, row});
    });
    // At most count entries are sorted to the front, widest first; ties come out in no set order.
    const auto kept = near.begin() + qMin<qsizetype>(count, qsizetype(near.size()));
    std::partial_sort(near.begin(), kept, near.end(),
                      [](const Ranked &a, const Ranked &b) { return a.rank > b.rank; });
    QList<QModelIndex> nodes;
    for (auto node = near.begin(); node != kept; ++node)
        nodes.append(node->row < 0 ? categoryNode(node->root) : index(node->row, ColName, categoryNode(node->root)));
    return nodes;
}

QList<int> TProjectTreeModel::rootsNamed(const QByteArray &name) const
{
    QList<int> roots;
    for (int c = 0; c < int(m_children.size()); ++c)
        if (m_book.Categories.at(c) == name)
            roots.append(c);
    return roots;
}

QList<int> TProjectTreeModel::positionsIn(const QByteArray &name) const
{
    QList<int> positions;
    for (int p = 0; p < m_book.count(); ++p)
        if (m_book.object(p)->Category == name)
            positions.append(p);
    return positions;
}

int TProjectTreeModel::childRow(int root, int position) const
{
    const QList<int> &children = m_children.at(root);
    // The lower bound in the ascending list is the child's row when it is listed, or the row where
    // it would be inserted, possibly the list's size.
    return int(std::lower_bound(children.cbegin(), children.cend(), position) - children.cbegin());
}

void TProjectTreeModel::insertChild(int root, int position)
{
    // Inserting at the lower bound keeps the list ascending.
    const int row = childRow(root, position);
    beginInsertRows(categoryNode(root), row, row);
    m_children[root].insert(row, position);
    endInsertRows();
}

void TProjectTreeModel::removeChild(int root, int position)
{
    const int row = childRow(root, position);
    // A position that is not listed under root emits nothing.
    if (row >= int(m_children.at(root).size()) || m_children.at(root).at(row) != position)
        return;
    beginRemoveRows(categoryNode(root), row, row);
    m_children[root].removeAt(row);
    endRemoveRows();
}

void TProjectTreeModel::replaceChildren(int root, const QList<int> &children)
{
    // An unchanged list emits nothing, so the expansion and selection of its rows survive.
    if (m_children.at(root) == children)
        return;
    const QModelIndex parent = categoryNode(root);
    // The old rows all go, then the new ones all come, in two signals, rather than matching rows
    // up one by one.
    if (const int old = int(m_children.at(root).size()); old > 0) {
        beginRemoveRows(parent, 0, old - 1);
        m_children[root].clear();
        endRemoveRows();
    }
    if (!children.isEmpty()) {
        beginInsertRows(parent, 0, int(children.size()) - 1);
        m_children[root] = children;
        endInsertRows();
    }
}

QModelIndex TProjectTreeModel::projectNode(int position) const
{
    if (position < 0 || position >= m_book.count())
        return {};
    // The first root that lists the position wins. Repeated names hold equal lists, so in practice
    // this is the first root of the name.
    for (const int root : rootsNamed(m_book.object(position)->Category)) {
        const int row = childRow(root, position);
        if (row < int(m_children.at(root).size()) && m_children.at(root).at(row) == position)
            return index(row, ColName, categoryNode(root));
    }
    return {};
}

void TProjectTreeModel::projectAppended()
{
    projectInserted(m_book.count() - 1);
}

void TProjectTreeModel::projectInserted(int position)
{
    // The book already holds the new project at position, so its rank goes in at the same place,
    // shifting later ranks on by one.
    if (!m_ranksStale && size_t(position) <= m_nameRanks.size())
        m_nameRanks.insert(m_nameRanks.begin() + position, rankOf(m_book.object(position)->Name));
    // For an insert at 3, listed positions 3 and 4 become 4 and 5 before 3 is inserted. An append
    // moves nothing.
    if (position < m_book.count() - 1)
        for (QList<int> &children : m_children)
            for (int &child : children)
                if (child >= position)
                    ++child;
    const QList<int> roots = rootsNamed(m_book.object(position)->Category);
    // A repeated name would need an insert under each root, so one reset is used instead. No root
    // at all means the project gets no node.
    if (roots.size() > 1)
        rebuild();
    else if (roots.size() == 1)
        insertChild(roots.first(), position);
}

void TProjectTreeModel::projectChanged(int position, const QByteArray &oldCategory)
{
    // The name may have changed, so its rank is remade first.
    rankProject(position);
    const QByteArray &category = m_book.object(position)->Category;
    if (category == oldCategory) {
        for (const int root : rootsNamed(category)) {
            // Same category: only the text changed, so each of its nodes is repainted in place.
            const QModelIndex node = index(childRow(root, position), ColName, categoryNode(root));
            emit dataChanged(node, node);
        }
        return;
    }
    const QList<int> from = rootsNamed(oldCategory);
    const QList<int> to = rootsNamed(category);
    if (from.size() > 1 || to.size() > 1) {
        rebuild();
        return;
    }
    // A category listed nowhere has no node to leave or enter.
    if (!from.isEmpty())
        removeChild(from.first(), position);
    if (!to.isEmpty())
        insertChild(to.first(), position);
}

void TProjectTreeModel::removeProject(int position, const std::function<void()> &removeFromBook)
{
    // The project's category must be read before removeFromBook runs.
    const QList<int> roots = rootsNamed(m_book.object(position)->Category);
    if (roots.size() > 1) {
        beginResetModel();
        removeFromBook();
        group();
        endResetModel();
        return;
    }
    const int root = roots.isEmpty() ? -1 : roots.first();
    const int row = root < 0 ? -1 : childRow(root, position);
    const bool shown = root >= 0 && row < int(m_children.at(root).size()) && m_children.at(root).at(row) == position;
    // Qt requires beginRemoveRows while the row still maps to the project, so the book change
    // happens between begin and end.
    if (shown)
        beginRemoveRows(categoryNode(root), row, row);
    removeFromBook();
    // Ranks follow book positions, so the removed project's rank goes and the later ones move up
    // one.
    if (!m_ranksStale && size_t(position) < m_nameRanks.size())
        m_nameRanks.erase(m_nameRanks.begin() + position);
    if (shown)
        m_children[root].removeAt(row);
    // The projects after it moved up one place in the book.
    for (QList<int> &children : m_children)
        for (int &child : children)
            if (child > position)
                --child;
    // Ends only after the lists match the shortened book, so views see a consistent model.
    if (shown)
        endRemoveRows();
}

void TProjectTreeModel::categoryAppended()
{
    const int row = int(m_children.size());
    beginInsertRows({}, row, row);
    // Projects already naming the new entry, such as ones that had no node before, are collected
    // in book order.
    m_children.append(positionsIn(m_book.Categories.at(row)));
    endInsertRows();
}

// Roots after row would move under their projects' persistent indexes, as in removeCategory.
void TProjectTreeModel::categoryInserted(int row)
{
    // Only an append leaves the rows of existing roots, and so the indexes of their projects,
    // unchanged.
    if (row == int(m_children.size()))
        categoryAppended();
    else
        rebuild();
}

// The projects went with the entry's new name: every root of either name gets its projects anew.
void TProjectTreeModel::categoryRenamed(int row, const QByteArray &oldName)
{
    const QByteArray &newName = m_book.Categories.at(row);
    const QModelIndex renamed = categoryNode(row);
    emit dataChanged(renamed, renamed);
    const QList<int> underNew = positionsIn(newName);
    // Renaming to the same text reuses the first walk instead of making a second.
    const QList<int> underOld = newName == oldName ? underNew : positionsIn(oldName);
    for (int c = 0; c < int(m_children.size()); ++c) {
        if (m_book.Categories.at(c) == newName)
            replaceChildren(c, underNew);
        else if (m_book.Categories.at(c) == oldName)
            replaceChildren(c, underOld);
    }
}

// A project node knows its root by the root's row, so removing any root but the last would
// move the projects of the roots after it under their persistent indexes: that is one reset.
void TProjectTreeModel::removeCategory(int row, const std::function<void()> &removeFromBook)
{
    // Only the last root can go row by row. Any other removal renumbers later roots and so the
    // internal ids of their children.
    if (row != int(m_children.size()) - 1) {
        beginResetModel();
        removeFromBook();
        group();
        endResetModel();
        return;
    }
    beginRemoveRows({}, row, row);
    removeFromBook();
    m_children.removeLast();
    endRemoveRows();
}

int TProjectTreeModel::projectPosition(const QModelIndex &node) const
{
    if (!isProject(node))
        return -1;
    // The internal id is the root row plus one, so a category node (id 0) never gets this far.
    const int root = int(node.internalId()) - 1;
    // A persistent or kept index may outlive the lists it was made from; out-of-range rows give
    // -1.
    if (root >= int(m_children.size()) || node.row() >= int(m_children.at(root).size()))
        return -1;
    return m_children.at(root).at(node.row());
}

const TProject *TProjectTreeModel::projectOf(const QModelIndex &node) const
{
    const int position = projectPosition(node);
    return position >= 0 && position < m_book.count() ? m_book.object(position) : nullptr;
}

const QByteArray &TProjectTreeModel::nameOf(const QModelIndex &node) const
{
    // Returning a static empty array keeps the reference valid for invalid nodes.
    static const QByteArray none;
    if (!node.isValid())
        return none;
    // Bounds are checked: the book may have changed and the rebuild not come yet.
    if (!isProject(node))
        return node.row() < m_book.Categories.count() ? m_book.Categories.at(node.row()) : none;
    const int position = projectPosition(node);
    return position >= 0 && position < m_book.count() ? m_book.object(position)->Name : none;
}

QModelIndex TProjectTreeModel::lastProjectNamed(const QByteArray &name) const
{
    // Walks roots and rows backwards so that the first match is the last in tree order; for a
    // repeated category name, its later root wins.
    for (int c = int(m_children.size()) - 1; c >= 0; --c) {
        const QList<int> &children = m_children.at(c);
        for (int p = int(children.size()) - 1; p >= 0; --p)
            if (m_book.object(children.at(p))->Name == name)
                return index(p, ColName, categoryNode(c));
    }
    return {};
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only the single column exists, and a negative row gives an invalid index.
    if (column != ColName || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_children.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Project nodes have no children, and rows past the root's list are invalid.
    if (isProject(parent) || row >= int(m_children.at(parent.row()).size()))
        return {};
    // The child's id records its root row plus one, which lets parent() rebuild the root's index
    // with no lookup.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex &child) const
{
    if (!isProject(child))
        return {};
    // The root row is the child's id minus one; roots carry id 0.
    return createIndex(int(child.internalId()) - 1, ColName, quintptr(0));
}

int TProjectTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_children.size());
    // Project nodes and other columns have no rows.
    if (isProject(parent) || parent.column() != ColName)
        return 0;
    return int(m_children.at(parent.row()).size());
}

int TProjectTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant TProjectTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Bytes are converted from the book's code page at each paint; the model stores no
        // converted text.
        return FromAnsi(nameOf(index));
    case Qt::DecorationRole:
        if (!isProject(index))
            return m_categoryIcon;
        // The overdue count is asked for on each paint of a project node's icon.
        return overdueCount(index) > 0 ? m_overdueIcon : m_projectIcon;
    case Qt::ForegroundRole:
    case Qt::ToolTipRole:
        return statusData(index, role);
    default:
        return {};
    }
}

int TProjectTreeModel::overdueCount(const QModelIndex &node) const
{
    const int position = projectPosition(node);
    // Category nodes yield position -1 and so always count 0, as does every node without a status.
    if (!m_status || position < 0 || position >= m_book.count())
        return 0;
    return m_status->countsOf(m_book.object(position)->Tasks).overdue;
}

QVariant TProjectTreeModel::statusData(const QModelIndex &node, int role) const
{
    const int overdue = overdueCount(node);
    // An empty variant lets the view use its default colour and show no tip.
    if (overdue == 0)
        return {};
    // m_status is set here, since a count above 0 needs a status.
    if (role == Qt::ForegroundRole)
        return QBrush(m_status->overdueColour());
    return OverdueTasksText(overdue);
}

Qt::ItemFlags TProjectTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Project nodes are marked childless so the view draws no expander for them.
    return isProject(index) ? flags | Qt::ItemNeverHasChildren : flags;
}
