#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

namespace {

// A new project at the end of the book. While undone, the command keeps it.
class TAddProjectCommand : public QUndoCommand {
public:
    TAddProjectCommand(TEditTarget &target, std::unique_ptr<TProject> project)
        : QUndoCommand(QStringLiteral("Add project %1").arg(StepName(project->Name))), m(target),
          m_project(std::move(project))
    {
    }

    void redo() override
    {
        TProject *project = m_project.get();
        m.views.changeTree([&] {
            m.projects.append(project->Name, std::move(m_project));
            m.tree.projectAppended();
        });
        // It stays the current project even where it has no node to show it.
        m.currentProject = project;
        m.views.showProjectNamed(project->Name);
    }

    void undo() override
    {
        const int position = m.projects.count() - 1;
        if (m.currentProject == m.projects.object(position))
            m.currentProject = nullptr;
        m.views.changeTree([&] {
            m.tree.removeProject(position, [&] { m_project = m.projects.takeAt(position); });
        });
    }

private:
    TEditTarget &m;
    std::unique_ptr<TProject> m_project; // while it is not in the book
};

} // namespace

std::unique_ptr<QUndoCommand> MakeAddProject(TEditTarget &target, std::unique_ptr<TProject> project)
{
    return std::make_unique<TAddProjectCommand>(target, std::move(project));
}
