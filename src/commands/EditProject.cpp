/*
 * Undoable edit of a project's name, category and dates. The command snapshots those four fields
 * twice, once from the book when it is made and once from the dialog's copy. Redo and undo each
 * write one snapshot back through apply, so the first redo is the edit itself and the tasks are
 * never touched.
 */
#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/ProjectTreeModel.h"

namespace {

// What the project dialog edits; the tasks stay as they are.
struct TProjectFields {
    explicit TProjectFields(const TProject &project)
        : name(project.Name), category(project.Category), startDate(project.StartDate),
          endDate(project.EndDate)
    {
    }
    QByteArray name;
    QByteArray category;
    QByteArray startDate;
    QByteArray endDate;
};

// A project's name, category and dates; the book's key follows its name.
class TEditProjectCommand : public QUndoCommand {
public:
    TEditProjectCommand(TEditTarget &target, int position, const TProject &edited)
        : m(target), m_position(position), m_before(*target.projects.object(position)),
          m_after(edited)
    {
        setText(QStringLiteral("Edit project %1").arg(StepName(m_before.name)));
    }

    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    // The project is looked up by position on each call. The stack's order keeps that position on
    // the same project.
    void apply(const TProjectFields &fields)
    {
        TProject &project = *m.projects.object(m_position);
        m.views.changeTree([&] {
            // The category is read before the fields change because the tree's model is told the
            // category the project had.
            const QByteArray oldCategory = project.Category;
            project.Name = fields.name;
            project.Category = fields.category;
            project.StartDate = fields.startDate;
            project.EndDate = fields.endDate;
            // The book's key is reset to the name on every apply, undo included, so it follows the
            // name both ways.
            m.projects.setKey(m_position, project.Name);
            m.tree.projectChanged(m_position, oldCategory);
        });
        // Selection happens after changeTree returns, because the change runs with nothing
        // selected in the tree.
        m.views.showProjectNamed(project.Name);
    }

    TEditTarget &m;
    const int m_position;
    const TProjectFields m_before;
    const TProjectFields m_after;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeEditProject(TEditTarget &target, int position,
                                              const TProject &edited)
{
    return std::make_unique<TEditProjectCommand>(target, position, edited);
}
