#pragma once

#include "planner/SearchText.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QTimer;
class QWidget;
class TProject;
class TProjectTree;
class TTaskList;
struct TPlannerContext;

// Find (Ctrl+F): the field at the top of the "Projects" group narrows the tree to the projects
// whose name, or one of whose tasks' description or notes, holds the typed text, ignoring
// letter case as the book's names are compared, each under its category; the task list then
// shows in bold the tasks that hold it. Escape or the field's clear button shows everything
// again. Other code narrows the tree to projects of its choosing with narrowTo, its caption
// shown in the field's place. Finding never changes the book.
//
// Narrowing waits for a short pause in the typing, and a text that holds the last one is
// looked for only in the projects that held that (as long as the book has not changed since).
class TProjectFind : public QObject {
    Q_OBJECT

public:
    TProjectFind(TPlannerContext &context, TProjectTree &tree, TTaskList &taskList, QLineEdit &edtFind);
    ~TProjectFind() override;

    // Narrows the tree to the projects keep accepts, saying why with caption.
    void narrowTo(const QString &caption, std::function<bool(const TProject &)> keep);
    // narrowTo's test may answer differently now (a new day for what is due): the tree is
    // narrowed by it again, the selection kept where it is still shown.
    void retest();
    // Ends any narrowing: the whole tree, the field empty.
    void showAll();
    // Narrows for the field's text at once, without waiting for the pause.
    void findNow();
    bool isNarrowed() const;

    // The pause after a key before the tree is narrowed.
    static constexpr int kTypingPauseMs = 150;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNarrowedBar();
    void buildHint();
    void followBookChanges();
    void textChanged(const QString &text);
    void startFind();
    QList<const TProject *> projectsHolding(const TSearchText &text);
    void narrow(std::function<bool(const TProject &)> keep);
    void updateHint();
    void clearField();
    bool fieldUndoKey(QEvent *event);

    TPlannerContext &m_context;
    TProjectTree &m_tree;
    TTaskList &m_taskList;
    QLineEdit &edtFind;
    QTimer *m_pause = nullptr;
    QWidget *m_narrowedBar = nullptr; // narrowTo's caption and its button, in the field's place
    QLabel *m_narrowedCaption = nullptr;
    QLabel *m_hint = nullptr; // in the empty tree
    // The last text looked for and the projects that held it, while the book is unchanged.
    TSearchText m_lastText;
    QList<const TProject *> m_lastHolders;
    bool m_holdersKnown = false;
    bool m_clearingField = false;
    QSet<const TProject *> m_shown;
    std::function<bool(const TProject &)> m_narrowedTo; // narrowTo's test, while it lasts
    // The node last selected when the tree was narrowed (of the tree's model), selected
    // again when everything is shown if the narrowing has left nothing selected.
    QPersistentModelIndex m_selectedBefore;
};
