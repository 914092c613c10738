#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/TaskTableModel.h"

namespace {

// A task's "Done" check box. The list's check box has set the flag already when the command
// is made, so its first redo finds it set and changes nothing.
class TTickTaskCommand : public QUndoCommand {
public:
    TTickTaskCommand(TEditTarget &target, TProject &project, int row, bool done)
        : m(target), m_project(project), m_row(row), m_done(done)
    {
        const QString name = StepName(project.Tasks.description(row).toByteArray());
        setText(done ? QStringLiteral("Mark task %1 done").arg(name)
                     : QStringLiteral("Mark task %1 not done").arg(name));
    }

    void redo() override { apply(m_done); }
    void undo() override { apply(!m_done); }

private:
    void apply(bool done)
    {
        if (ShowsTasksOf(m, m_project))
            m.tasks.setDone(m_row, done);
        else
            m_project.Tasks.setDone(m_row, done);
        m.views.showTask(m_project, m_row);
    }

    TEditTarget &m;
    TProject &m_project;
    const int m_row;
    const bool m_done;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeTickTask(TEditTarget &target, TProject &project, int row,
                                           bool done)
{
    return std::make_unique<TTickTaskCommand>(target, project, row, done);
}
