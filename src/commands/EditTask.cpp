#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/TaskTableModel.h"

namespace {

// A task's fields; its key stays the description it was added with. The command holds this
// one task before and after, never the project's list.
class TEditTaskCommand : public QUndoCommand {
public:
    TEditTaskCommand(TEditTarget &target, TProject &project, int row, const TTask &edited)
        : m(target), m_project(project), m_row(row), m_before(project.Tasks.at(row)),
          m_after(edited)
    {
        setText(QStringLiteral("Edit task %1").arg(StepName(m_before.Description)));
    }

    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    void apply(const TTask &task)
    {
        if (ShowsTasksOf(m, m_project))
            m.tasks.replaceTask(m_row, task);
        else
            m_project.Tasks.replace(m_row, task);
        m.views.showTask(m_project, m_row);
    }

    TEditTarget &m;
    TProject &m_project;
    const int m_row;
    const TTask m_before;
    const TTask m_after;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeEditTask(TEditTarget &target, TProject &project, int row,
                                           const TTask &edited)
{
    return std::make_unique<TEditTaskCommand>(target, project, row, edited);
}
