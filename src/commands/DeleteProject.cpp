#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

namespace {

// A project with its tasks taken out of the book; the command keeps it whole (nothing is
// copied) and undo puts it back at its place in the book and the tree.
class TDeleteProjectCommand : public QUndoCommand {
public:
    TDeleteProjectCommand(TEditTarget &target, int position)
        : m(target), m_position(position), m_key(target.projects.key(position))
    {
        const QByteArray &name = target.projects.object(position)->Name;
        setText(QStringLiteral("Delete project %1").arg(StepName(name)));
    }

    void redo() override
    {
        // The task list lets go of the project's tasks before they go.
        if (m.currentProject == m.projects.object(m_position))
            m.currentProject = nullptr;
        m.views.changeTree([&] {
            m.tree.removeProject(m_position, [&] { m_project = m.projects.takeAt(m_position); });
        });
    }

    void undo() override
    {
        const QByteArray name = m_project->Name;
        m.views.changeTree([&] {
            m.projects.insert(m_position, m_key, std::move(m_project));
            m.tree.projectInserted(m_position);
        });
        m.views.showProjectNamed(name);
    }

private:
    TEditTarget &m;
    const int m_position;
    const QByteArray m_key;
    std::unique_ptr<TProject> m_project; // while it is not in the book
};

} // namespace

std::unique_ptr<QUndoCommand> MakeDeleteProject(TEditTarget &target, int position)
{
    return std::make_unique<TDeleteProjectCommand>(target, position);
}
