/*
 * Builds an undoable step that appends a copy of a task to a project, keyed by its description.
 * When the task table shows that project, the change goes through the table model. Otherwise it
 * goes straight into the project's task list.
 */
#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/TaskTableModel.h"

namespace {

// A new task at the end of a project's list, keyed by its description.
class TAddTaskCommand : public QUndoCommand {
public:
    TAddTaskCommand(TEditTarget &target, TProject &project, const TTask &task)
        : QUndoCommand(QStringLiteral("Add task %1").arg(StepName(task.Description))), m(target),
          m_project(project), m_task(task)
    {
    }

    void redo() override
    {
        // The row is read before the append; with 7 tasks, the new one lands at row 7.
        const int row = m_project.Tasks.count();
        if (ShowsTasksOf(m, m_project))
            m.tasks.appendTask(m_task.Description, m_task);
        else
            m_project.Tasks.append(m_task.Description, m_task);
        m.views.showTask(m_project, row);
    }

    void undo() override
    {
        // Undo removes the last row, relying on later steps having been undone first.
        const int row = m_project.Tasks.count() - 1;
        if (ShowsTasksOf(m, m_project))
            m.tasks.removeTask(row);
        else
            m_project.Tasks.removeAt(row);
        m.views.showTask(m_project, -1);
    }

private:
    TEditTarget &m;
    TProject &m_project;
    const TTask m_task;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeAddTask(TEditTarget &target, TProject &project, const TTask &task)
{
    return std::make_unique<TAddTaskCommand>(target, project, task);
}
