#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/TaskTableModel.h"

namespace {

// A task taken out of its project's list; undo puts it back at its row, with its key.
class TRemoveTaskCommand : public QUndoCommand {
public:
    TRemoveTaskCommand(TEditTarget &target, TProject &project, int row)
        : m(target), m_project(project), m_row(row), m_key(project.Tasks.key(row).toByteArray()),
          m_task(project.Tasks.at(row))
    {
        setText(QStringLiteral("Delete task %1").arg(StepName(m_task.Description)));
    }

    void redo() override
    {
        if (ShowsTasksOf(m, m_project))
            m.tasks.removeTask(m_row);
        else
            m_project.Tasks.removeAt(m_row);
        // The task that took its place is selected, or the one before it, if any.
        m.views.showTask(m_project, qMin(m_row, m_project.Tasks.count() - 1));
    }

    void undo() override
    {
        if (ShowsTasksOf(m, m_project))
            m.tasks.insertTask(m_row, m_key, m_task);
        else
            m_project.Tasks.insert(m_row, m_key, m_task);
        m.views.showTask(m_project, m_row);
    }

private:
    TEditTarget &m;
    TProject &m_project;
    const int m_row;
    const QByteArray m_key;
    const TTask m_task;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeRemoveTask(TEditTarget &target, TProject &project, int row)
{
    return std::make_unique<TRemoveTaskCommand>(target, project, row);
}
