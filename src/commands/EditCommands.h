#pragma once

// Every edit of the project book and the day planner is a command on the main window's one
// undo stack (QUndoStack). The commands live in this folder, one file per kind of edit.
//
// The rule: the planner's handlers (src/planner) check the user's input and make a command;
// only commands change the book and the store. A command tells the tree's and the task
// list's models what changed, row by row, so the views stay in step without a rebuild, and
// then asks the window to show the changed item. Its first redo is the edit itself; undo and
// redo after it run the same code. A refused or cancelled edit makes no command.
//
// A command refers to projects, tasks and hours by their positions at the time of the edit:
// the stack undoes and redoes in order, so the book is then always as the command left it.

#include <QByteArray>
#include <QDate>
#include <QUndoCommand>

#include <functional>
#include <memory>

class TProject;
class TProjects;
class THours;
class TProjectTreeModel;
class TTask;
class TTaskTableModel;
class TToDoHour;

// What the user sees around an edit; the planner's controllers answer it.
class TEditViews {
public:
    virtual ~TEditViews() = default;
    // Runs change, which changes the book and tells the tree's model, with the task list let
    // go of its project and nothing selected in the tree.
    virtual void changeTree(const std::function<void()> &change) = 0;
    // Selects the last project node named name, as a new or edited project is shown.
    virtual void showProjectNamed(const QByteArray &name) = 0;
    // Selects the category's node, opened.
    virtual void showCategory(int row) = 0;
    // Shows the project on the "Tasks" page, the task at row selected (-1: the selection
    // stays), and its progress counted again.
    virtual void showTask(const TProject &project, int row) = 0;
    // Shows the day on the "Calendar" page, the hour row selected, the actions read again.
    virtual void showHour(const QDate &day, int hourRow) = 0;
};

// What commands change, and the views they tell.
struct TEditTarget {
    TProjects &projects;
    THours &hours;
    TProjectTreeModel &tree;
    TTaskTableModel &tasks;
    TEditViews &views;
    // The project the window shows, which a removed project must stop being.
    TProject *&currentProject;
};

// Whether the task list shows the project's tasks: its edits then go through the list's
// model, which tells the view row by row; a project not shown is edited directly.
bool ShowsTasksOf(const TEditTarget &target, const TProject &project);

// The name of an edited item in a step's text: quoted, on one line, long names cut short.
QString StepName(const QByteArray &ansi);

// The commands, each made by its handler and carried out by the stack's push.
std::unique_ptr<QUndoCommand> MakeAddCategory(TEditTarget &target, const QByteArray &name);
std::unique_ptr<QUndoCommand> MakeRenameCategory(TEditTarget &target, int row,
                                                 const QByteArray &newName);
std::unique_ptr<QUndoCommand> MakeDeleteCategory(TEditTarget &target, int row);

std::unique_ptr<QUndoCommand> MakeAddProject(TEditTarget &target,
                                             std::unique_ptr<TProject> project);
// The project at position gets the fields of edited (name, category, dates; not its tasks).
std::unique_ptr<QUndoCommand> MakeEditProject(TEditTarget &target, int position,
                                              const TProject &edited);
std::unique_ptr<QUndoCommand> MakeDeleteProject(TEditTarget &target, int position);

std::unique_ptr<QUndoCommand> MakeAddTask(TEditTarget &target, TProject &project,
                                          const TTask &task);
std::unique_ptr<QUndoCommand> MakeEditTask(TEditTarget &target, TProject &project, int row,
                                           const TTask &edited);
std::unique_ptr<QUndoCommand> MakeRemoveTask(TEditTarget &target, TProject &project, int row);
// The check box of the task at row, which the list has already changed to done.
std::unique_ptr<QUndoCommand> MakeTickTask(TEditTarget &target, TProject &project, int row,
                                           bool done);

// Where an hour's action is: the calendar's day (and its short date text, the key's first
// part) and the hour row (with its caption, the key's second part).
struct THourPlace {
    QDate date;
    QByteArray day;
    int row = -1;
    QByteArray hour;
};
std::unique_ptr<QUndoCommand> MakeEditHour(TEditTarget &target, const THourPlace &place,
                                           const QByteArray &action);
// The hour must have an entry.
std::unique_ptr<QUndoCommand> MakeClearHour(TEditTarget &target, const THourPlace &place);
