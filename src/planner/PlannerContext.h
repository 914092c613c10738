#pragma once

#include <QUndoCommand>
#include <QUndoStack>

#include <memory>

class QWidget;
class TDueStatus;
class TMessageBox;
class TProject;
class TProjects;
class THours;
struct TEditTarget;

// The main window's state that the planner's controllers share: the book and the store it
// owns, the current project, the updating flag, where messages and dialogs go, and where
// edits go.
struct TPlannerContext {
    TProjects *projects = nullptr;
    THours *hours = nullptr;
    // A reference into the book, not owned; none until a project is selected.
    TProject *currentProject = nullptr;
    // While set, the change handlers of the project tree and the task list do nothing.
    bool updating = false;
    TMessageBox *msgMain = nullptr;
    QWidget *dialogParent = nullptr;
    // What the edit commands change, and the window's one undo stack.
    TEditTarget *edits = nullptr;
    QUndoStack *undoStack = nullptr;

    // Carries out an edit as a step of the undo history.
    void edit(std::unique_ptr<QUndoCommand> command) const { undoStack->push(command.release()); }
    // Today's date and what is due on it, for the views that show the tasks' status.
    TDueStatus *dueStatus = nullptr;
};
