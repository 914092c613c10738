#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

#include <QList>

namespace {

// A category's new name, which its projects (those naming it exactly) take too. Undo gives
// the old name back to those projects only, not to others that had the new name already.
class TRenameCategoryCommand : public QUndoCommand {
public:
    TRenameCategoryCommand(TEditTarget &target, int row, const QByteArray &newName)
        : m(target), m_row(row), m_oldName(target.projects.Categories.at(row)), m_newName(newName)
    {
        setText(QStringLiteral("Rename category %1 to %2")
                    .arg(StepName(m_oldName), StepName(newName)));
        const TProjects &book = target.projects;
        for (int p = 0; p < book.count(); ++p)
            if (book.object(p)->Category == m_oldName)
                m_projects.append(p);
    }

    void redo() override { rename(m_oldName, m_newName); }
    void undo() override { rename(m_newName, m_oldName); }

private:
    void rename(const QByteArray &from, const QByteArray &to)
    {
        m.views.changeTree([&] {
            m.projects.Categories.replace(m_row, to);
            for (const int p : m_projects)
                m.projects.object(p)->Category = to;
            m.tree.categoryRenamed(m_row, from);
        });
        m.views.showCategory(m_row);
    }

    TEditTarget &m;
    const int m_row;
    const QByteArray m_oldName;
    const QByteArray m_newName;
    QList<int> m_projects; // book positions of the projects that moved with it
};

} // namespace

std::unique_ptr<QUndoCommand> MakeRenameCategory(TEditTarget &target, int row,
                                                 const QByteArray &newName)
{
    return std::make_unique<TRenameCategoryCommand>(target, row, newName);
}
