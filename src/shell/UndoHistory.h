#pragma once

#include <QObject>
#include <QUndoStack>

class QMenu;
class QToolButton;
class QWidget;

// The window's one undo stack, and the ways to it: the toolbar's two buttons (their tool tips
// name the step, e.g. Undo Delete task "Write copy"), Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, and
// "Undo" and "Redo" at the end of the project tree's popup menu. The keys belong to the main
// window: while a modal dialog is open they go to the dialog, so nothing can be undone under
// it. It also knows whether the window holds unsaved changes: undoing back to the saved state
// makes the window unmodified again.
class TUndoHistory : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QWidget *window;
        QToolButton *btnUndo;
        QToolButton *btnRedo;
        QMenu *mnuTree;
    };

    explicit TUndoHistory(const Controls &controls);
    ~TUndoHistory() override;

    QUndoStack &stack() { return m_stack; }

    bool isModified() const { return m_outsideChange || !m_stack.isClean(); }
    // A change made outside the stack (true), or all saved (false): what the stack now holds
    // is what the files hold.
    void setModified(bool modified);

    // Where the changes stood when a save began.
    struct TSavePoint {
        quint64 stackChanges;
        quint64 outsideChanges;
    };
    TSavePoint savePoint() const { return {m_stackChanges, m_outsideChanges}; }
    // The save begun at point wrote everything; what changed while it ran stays unsaved.
    void saved(const TSavePoint &point);

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    void setUpButtons(QToolButton &btnUndo, QToolButton &btnRedo);
    void setUpKeys(QWidget &window);
    void setUpMenu(QMenu &mnuTree);
    void tellModified();

    QUndoStack m_stack;
    bool m_outsideChange = false;
    quint64 m_stackChanges = 0;   // steps done, undone and redone in this run
    quint64 m_outsideChanges = 0; // changes made outside the stack in this run
    bool m_toldModified = false;
};
