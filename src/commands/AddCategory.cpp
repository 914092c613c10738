/*
 * Builds an undoable step that appends a category name at the end of the book's category list.
 * Redo appends the name inside a tree change, then shows the new last row. Undo drops the last
 * entry through the tree.
 */
#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

namespace {

// A new category, at the end of the list.
class TAddCategoryCommand : public QUndoCommand {
public:
    TAddCategoryCommand(TEditTarget &target, const QByteArray &name)
        : QUndoCommand(QStringLiteral("Add category %1").arg(StepName(name))), m(target),
          m_name(name)
    {
    }

    void redo() override
    {
        TStringList &categories = m.projects.Categories;
        m.views.changeTree([&] {
            categories.append(m_name);
            m.tree.categoryAppended();
        });
        m.views.showCategory(categories.count() - 1);
    }

    void undo() override
    {
        TStringList &categories = m.projects.Categories;
        // Undo takes the last row as this category, relying on later steps having been undone
        // first.
        const int row = categories.count() - 1;
        m.views.changeTree([&] { m.tree.removeCategory(row, [&] { categories.removeAt(row); }); });
    }

private:
    TEditTarget &m;
    const QByteArray m_name;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeAddCategory(TEditTarget &target, const QByteArray &name)
{
    return std::make_unique<TAddCategoryCommand>(target, name);
}
