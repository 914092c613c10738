#pragma once

#include <QAbstractProxyModel>
#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>

class TProject;
class TProjectTreeModel;

// The project tree as its view shows it: the whole book, or narrowed to the projects that a
// test keeps, each under its category (a category without such projects is left out).
//
// Showing all, it stands for the tree model node for node: nothing is held per node and every
// change passes through row by row. Narrowed, it holds the rows it shows, and any change of
// the tree lays them out again in one reset (scattered rows coming and going one by one would
// cost the view far more). A node revealed while narrowed (an edited or a new project or
// category that the user must see) stays shown until the next narrowing.
class TProjectFilterModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    using TKeep = std::function<bool(const TProject &)>;

    explicit TProjectFilterModel(TProjectTreeModel &tree, QObject *parent = nullptr);

    // Each is one reset of the view.
    void narrow(TKeep keep);
    void showAll();
    bool isNarrowed() const { return bool(m_keep); }
    // The node of the tree model shown, revealing it first while narrowed; its index here.
    QModelIndex reveal(const QModelIndex &treeNode);

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;

private:
    // A category shown while narrowed: its row in the tree model, and the rows of its
    // projects shown, in the tree's order.
    struct TShownRoot {
        int treeRow;
        QList<int> children;
    };

    void followTree();
    void layOut();
    bool keeps(const QModelIndex &projectNode) const;
    void endResetAfterLayOut();
    void changesComing(const std::function<void()> &passThrough);
    void changesDone(const std::function<void()> &passThrough);
    void forgetRemoved(const QModelIndex &parent, int first, int last);
    void passDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    TProjectTreeModel &m_tree;
    TKeep m_keep;
    QSet<const TProject *> m_revealedProjects;
    QSet<QByteArray> m_revealedCategories;
    QList<TShownRoot> m_roots;
    QList<int> m_shownRowOf; // per root row of the tree model: its row here, or -1
};
