#include "shell/UndoHistory.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace {

// "Undo" alone when there is nothing to undo, else "Undo" and the step.
QString StepTip(const QString &verb, bool can, const QString &step)
{
    return can ? verb + QLatin1Char(' ') + step : verb;
}

} // namespace

TUndoHistory::TUndoHistory(const Controls &controls)
{
    m_stack.setObjectName(QStringLiteral("undoStack"));
    setUpButtons(*controls.btnUndo, *controls.btnRedo);
    setUpKeys(*controls.window);
    setUpMenu(*controls.mnuTree);
    connect(&m_stack, &QUndoStack::indexChanged, this, [this] {
        ++m_stackChanges;
        tellModified();
    });
    connect(&m_stack, &QUndoStack::cleanChanged, this, &TUndoHistory::tellModified);
}

// Clearing the steps as the stack goes tells nobody: the window goes with it.
TUndoHistory::~TUndoHistory()
{
    m_stack.blockSignals(true);
}

void TUndoHistory::setUpButtons(QToolButton &btnUndo, QToolButton &btnRedo)
{
    const QStyle &style = *btnUndo.style();
    btnUndo.setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style.standardIcon(QStyle::SP_ArrowBack)));
    btnRedo.setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), style.standardIcon(QStyle::SP_ArrowForward)));
    const auto follow = [this](QToolButton &button, const QString &verb,
                               bool (QUndoStack::*can)() const, QString (QUndoStack::*step)() const) {
        const auto update = [this, &button, verb, can, step] {
            const bool possible = (m_stack.*can)();
            button.setEnabled(possible);
            button.setToolTip(StepTip(verb, possible, (m_stack.*step)()));
        };
        connect(&m_stack, &QUndoStack::indexChanged, &button, update);
        connect(&m_stack, &QUndoStack::cleanChanged, &button, update);
        update();
    };
    follow(btnUndo, QStringLiteral("Undo"), &QUndoStack::canUndo, &QUndoStack::undoText);
    follow(btnRedo, QStringLiteral("Redo"), &QUndoStack::canRedo, &QUndoStack::redoText);
    connect(&btnUndo, &QToolButton::clicked, &m_stack, &QUndoStack::undo);
    connect(&btnRedo, &QToolButton::clicked, &m_stack, &QUndoStack::redo);
}

void TUndoHistory::setUpKeys(QWidget &window)
{
    auto *undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &window);
    undoKey->setObjectName(QStringLiteral("undoKey"));
    connect(undoKey, &QShortcut::activated, &m_stack, &QUndoStack::undo);
    auto *redoKeys = new QShortcut(&window);
    redoKeys->setObjectName(QStringLiteral("redoKeys"));
    redoKeys->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoKeys, &QShortcut::activated, &m_stack, &QUndoStack::redo);
}

void TUndoHistory::setUpMenu(QMenu &mnuTree)
{
    mnuTree.addSeparator()->setObjectName(QStringLiteral("N3"));
    QAction *undo = mnuTree.addAction(QStringLiteral("Undo"), &m_stack, &QUndoStack::undo);
    undo->setObjectName(QStringLiteral("Undo1"));
    QAction *redo = mnuTree.addAction(QStringLiteral("Redo"), &m_stack, &QUndoStack::redo);
    redo->setObjectName(QStringLiteral("Redo1"));
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
}

void TUndoHistory::setModified(bool modified)
{
    m_outsideChange = modified;
    if (modified)
        ++m_outsideChanges;
    else
        m_stack.setClean();
    tellModified();
}

// A step taken while the save ran leaves no state of the stack on disk that it could mark:
// none is then the saved one, and the window stays modified until the next save.
void TUndoHistory::saved(const TSavePoint &point)
{
    if (m_stackChanges == point.stackChanges)
        m_stack.setClean();
    else
        m_stack.resetClean();
    if (m_outsideChanges == point.outsideChanges)
        m_outsideChange = false;
    tellModified();
}

void TUndoHistory::tellModified()
{
    const bool modified = isModified();
    if (modified == m_toldModified)
        return;
    m_toldModified = modified;
    Q_EMIT modifiedChanged(modified);
}
