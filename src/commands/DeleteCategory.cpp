#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

namespace {

// A category taken out of the list; undo puts it back in its place, and the projects that
// name it are under its node again.
class TDeleteCategoryCommand : public QUndoCommand {
public:
    TDeleteCategoryCommand(TEditTarget &target, int row)
        : m(target), m_row(row), m_name(target.projects.Categories.at(row))
    {
        setText(QStringLiteral("Delete category %1").arg(StepName(m_name)));
    }

    void redo() override
    {
        TStringList &categories = m.projects.Categories;
        m.views.changeTree(
            [&] { m.tree.removeCategory(m_row, [&] { categories.removeAt(m_row); }); });
    }

    void undo() override
    {
        m.views.changeTree([&] {
            m.projects.Categories.insert(m_row, m_name);
            m.tree.categoryInserted(m_row);
        });
        m.views.showCategory(m_row);
    }

private:
    TEditTarget &m;
    const int m_row;
    const QByteArray m_name;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeDeleteCategory(TEditTarget &target, int row)
{
    return std::make_unique<TDeleteCategoryCommand>(target, row);
}
