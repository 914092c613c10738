/*
 * Owns the window's one QUndoStack and connects each way of reaching it (two tool buttons, two
 * window shortcuts, two tree menu items) straight to undo and redo. Whether the window is modified
 * comes from two sources: the stack's clean state, and a flag for changes made outside the stack.
 * Two counters grow with every index change and every outside change. A caller takes a savePoint
 * before a save and hands it to saved afterwards, which marks a state saved only if neither
 * counter moved in between. tellModified combines both sources into modifiedChanged and emits it
 * only when the combined answer flips.
 */
#include "shell/UndoHistory.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

namespace {

// "Undo" alone when there is nothing to undo, else "Undo" and the step.
QString StepTip(const QString &verb, bool can, const QString &step)
{
    // With can false the step text is ignored, so an empty stack's button reads just "Undo";
    // otherwise "Undo" and "Delete task" give "Undo Delete task".
    return can ? verb + QLatin1Char(' ') + step : verb;
}

// A hooked arrow pointing left (undo) or, mirrored, right (redo), drawn once per button; the
// button greys it out while it is disabled.
QIcon StepArrow(bool redo)
{
    constexpr int kSize = 48;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (redo)
        painter.setTransform(QTransform(-1, 0, 0, 1, kSize, 0));
    const QColor blue(0x2a, 0x6d, 0xb5);
    QPainterPath tail(QPointF(18, 19));
    tail.cubicTo(QPointF(33, 19), QPointF(41, 25), QPointF(41, 32));
    tail.cubicTo(QPointF(41, 37), QPointF(38, 40), QPointF(33, 41));
    painter.setPen(QPen(blue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tail);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // The head's tip is at the left edge and its base is the vertical line x = 20 from y 8 to 30,
    // where the tail begins.
    painter.drawPolygon(QPolygonF{QPointF(6, 19), QPointF(20, 8), QPointF(20, 30)});
    return QIcon(pixmap);
}

} // namespace

TUndoHistory::TUndoHistory(const Controls &controls)
{
    m_stack.setObjectName(QStringLiteral("undoStack"));
    setUpButtons(*controls.btnUndo, *controls.btnRedo);
    setUpKeys(*controls.window);
    setUpMenu(*controls.mnuTree);
    // The counter only grows: an undo followed by a redo adds two, so a save point taken before
    // either of them no longer matches, even though the index is back where it was.
    connect(&m_stack, &QUndoStack::indexChanged, this, [this] {
        ++m_stackChanges;
        tellModified();
    });
    connect(&m_stack, &QUndoStack::cleanChanged, this, &TUndoHistory::tellModified);
}

// Clearing the steps as the stack goes tells nobody: the window goes with it.
TUndoHistory::~TUndoHistory()
{
    // m_stack is a member and is destroyed only after this body runs, so the block has to be set
    // here to cover its teardown.
    m_stack.blockSignals(true);
}

void TUndoHistory::setUpButtons(QToolButton &btnUndo, QToolButton &btnRedo)
{
    btnUndo.setIcon(StepArrow(false));
    btnRedo.setIcon(StepArrow(true));
    using TCan = bool (QUndoStack::*)() const;
    using TStep = QString (QUndoStack::*)() const;
    const auto follow = [this](QToolButton &button, const QString &verb, TCan can, TStep step) {
        // The lambda holds the button by reference; the button is also the context of both
        // connections, so they end when it is destroyed.
        const auto update = [this, &button, verb, can, step] {
            const bool possible = (m_stack.*can)();
            button.setEnabled(possible);
            button.setToolTip(StepTip(verb, possible, (m_stack.*step)()));
        };
        connect(&m_stack, &QUndoStack::indexChanged, &button, update);
        connect(&m_stack, &QUndoStack::cleanChanged, &button, update);
        // Runs once now, so on an empty stack both buttons start disabled with the bare verb as
        // their tip.
        update();
    };
    follow(btnUndo, QStringLiteral("Undo"), &QUndoStack::canUndo, &QUndoStack::undoText);
    follow(btnRedo, QStringLiteral("Redo"), &QUndoStack::canRedo, &QUndoStack::redoText);
    connect(&btnUndo, &QToolButton::clicked, &m_stack, &QUndoStack::undo);
    connect(&btnRedo, &QToolButton::clicked, &m_stack, &QUndoStack::redo);
}

void TUndoHistory::setUpKeys(QWidget &window)
{
    // Parented to the window, the shortcut fires only while that window is active, which keeps it
    // from acting under a modal dialog.
    auto *undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &window);
    undoKey->setObjectName(QStringLiteral("undoKey"));
    connect(undoKey, &QShortcut::activated, &m_stack, &QUndoStack::undo);
    // One shortcut object carries both redo sequences, so both go through a single activated
    // connection.
    auto *redoKeys = new QShortcut(&window);
    redoKeys->setObjectName(QStringLiteral("redoKeys"));
    redoKeys->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoKeys, &QShortcut::activated, &m_stack, &QUndoStack::redo);
}

void TUndoHistory::setUpMenu(QMenu &mnuTree)
{
    mnuTree.addSeparator()->setObjectName(QStringLiteral("N3"));
    QAction *undo = mnuTree.addAction(QStringLiteral("Undo"), &m_stack, &QUndoStack::undo);
    undo->setObjectName(QStringLiteral("Undo1"));
    QAction *redo = mnuTree.addAction(QStringLiteral("Redo"), &m_stack, &QUndoStack::redo);
    redo->setObjectName(QStringLiteral("Redo1"));
    // The can*Changed signals fire only when the answer changes, so the items need a starting
    // state; disabled matches the empty stack.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
}

void TUndoHistory::setModified(bool modified)
{
    m_outsideChange = modified;
    // Every call with true counts, even when the flag is already set, so a save point taken before
    // the call no longer matches.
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
    // For example, a save point at 5 stack changes, with one push during the save, leaves 6 here:
    // resetClean then makes no index clean, so even undoing back to the saved index still reads as
    // modified.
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
    // m_toldModified starts false, which matches a fresh, clean stack with no outside change, so
    // nothing is emitted until the first real change.
    if (modified == m_toldModified)
        return;
    m_toldModified = modified;
    Q_EMIT modifiedChanged(modified);
}
