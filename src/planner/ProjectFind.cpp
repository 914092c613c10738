#include "planner/ProjectFind.h"

#include "model/UProjects.h"
#include "planner/PlannerContext.h"
#include "planner/ProjectFilterModel.h"
#include "planner/ProjectTree.h"
#include "planner/ProjectTreeModel.h"
#include "planner/TaskList.h"
#include "planner/TaskTableModel.h"
#include "toolkit/EnterKey.h"
#include "util/CodePage.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QPushButton>
#include <QTreeView>

namespace {

// The window's undo keys (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y redo): -1 for undo, 1 for redo, 0
// for any other key.
int FindFieldStepOf(const QKeyEvent &key)
{
    const QKeyCombination pressed = key.keyCombination();
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z))
        return -1;
    if (pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
        || pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return 1;
    return 0;
}

} // namespace

TProjectFind::TProjectFind(TPlannerContext &context, TProjectTree &tree, TTaskList &taskList, QLineEdit &field)
    : m_context(context), m_tree(tree), m_taskList(taskList), edtFind(field)
{
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kTypingPauseMs);
    connect(m_pause, &QTimer::timeout, this, &TProjectFind::findNow);
    connect(&edtFind, &QLineEdit::textChanged, this, &TProjectFind::textChanged);
    connect(&edtFind, &QLineEdit::returnPressed, this, &TProjectFind::findNow);
    connect(new QShortcut(QKeySequence::Find, edtFind.window()), &QShortcut::activated, this,
            &TProjectFind::startFind);
    edtFind.installEventFilter(this);
    m_tree.view().installEventFilter(this);
    buildNarrowedBar();
    buildHint();
    followBookChanges();
}

TProjectFind::~TProjectFind() = default;

// narrowTo's caption with a button that shows all again, in the field's place while it lasts.
void TProjectFind::buildNarrowedBar()
{
    auto *bar = new QFrame(edtFind.parentWidget());
    bar->setObjectName(QStringLiteral("panNarrowed"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_narrowedCaption = new QLabel(bar);
    m_narrowedCaption->setObjectName(QStringLiteral("lblNarrowed"));
    m_narrowedCaption->setWordWrap(true);
    row->addWidget(m_narrowedCaption, 1);
    auto *showAllButton = new QPushButton(bar);
    showAllButton->setObjectName(QStringLiteral("btnShowAll"));
    showAllButton->setText(QStringLiteral("Show all"));
    showAllButton->setToolTip(QStringLiteral("Show all projects (Esc)"));
    connect(showAllButton, &QPushButton::clicked, this, &TProjectFind::showAll);
    row->addWidget(showAllButton);
    ClickButtonsOnEnter(*bar);
    if (auto *group = qobject_cast<QBoxLayout *>(edtFind.parentWidget()->layout()))
        group->insertWidget(group->indexOf(&edtFind), bar);
    // Made after the window's other controls, the button would come last in the Tab order:
    // it takes the field's place there too.
    QWidget::setTabOrder(&edtFind, showAllButton);
    bar->hide();
    m_narrowedBar = bar;
}

// A line at the top of the empty tree, so that an empty tree reads as "nothing found".
void TProjectFind::buildHint()
{
    QWidget *viewport = m_tree.view().viewport();
    m_hint = new QLabel(viewport);
    m_hint->setObjectName(QStringLiteral("lblFindHint"));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(viewport);
    layout->addWidget(m_hint);
    layout->addStretch(1);
    m_hint->hide();
    const TProjectFilterModel &filter = m_tree.filter();
    connect(&filter, &QAbstractItemModel::modelReset, this, &TProjectFind::updateHint);
    connect(&filter, &QAbstractItemModel::rowsInserted, this, &TProjectFind::updateHint);
    connect(&filter, &QAbstractItemModel::rowsRemoved, this, &TProjectFind::updateHint);
}

// What was found is known only while the book stays as it was: any edit of a project or of
// the tasks shown makes the next find look through the whole book.
void TProjectFind::followBookChanges()
{
    const auto forget = [this] { m_holdersKnown = false; };
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(&m_tree.model()),
                                      static_cast<QAbstractItemModel *>(&m_taskList.model())}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
    }
    connect(&m_tree.model(), &QAbstractItemModel::modelReset, this, forget);
}

bool TProjectFind::isNarrowed() const
{
    return m_tree.filter().isNarrowed();
}

// Emptied by the find itself, not by the user: nothing more to do. (Blocking the field's
// signals instead would leave its clear button showing.)
void TProjectFind::clearField()
{
    m_clearingField = true;
    edtFind.clear();
    m_clearingField = false;
}

void TProjectFind::textChanged(const QString &text)
{
    if (m_clearingField)
        return;
    if (text.isEmpty())
        showAll();
    else
        m_pause->start();
}

// Ctrl+F: into the field, its text selected, whatever narrowed the tree before.
void TProjectFind::startFind()
{
    if (m_narrowedBar->isVisible())
        showAll();
    edtFind.setFocus(Qt::ShortcutFocusReason);
    edtFind.selectAll();
}

void TProjectFind::findNow()
{
    m_pause->stop();
    const QString typed = edtFind.text();
    if (typed.isEmpty()) {
        showAll();
        return;
    }
    // A character that Windows-1252 has not is in no text of the book.
    QByteArray bytes;
    const bool inBook = ToAnsi(typed, &bytes);
    const TSearchText text(bytes);
    const QList<const TProject *> holders = inBook ? projectsHolding(text) : QList<const TProject *>();
    m_shown = QSet<const TProject *>(holders.cbegin(), holders.cend());
    m_hint->setText(QStringLiteral("No project or task matches"));
    narrow([this](const TProject &project) { return m_shown.contains(&project); });
    if (inBook)
        m_taskList.markTasks([text](const TTasks &tasks, int row) { return TaskHolds(tasks, row, text); });
    else
        m_taskList.markTasks({});
}

QList<const TProject *> TProjectFind::projectsHolding(const TSearchText &text)
{
    QList<const TProject *> holders;
    if (m_holdersKnown && text.implies(m_lastText)) {
        for (const TProject *project : std::as_const(m_lastHolders))
            if (ProjectHolds(*project, text))
                holders.append(project);
    } else {
        const TProjects &book = *m_context.projects;
        for (int p = 0; p < book.count(); ++p)
            if (ProjectHolds(*book.object(p), text))
                holders.append(book.object(p));
    }
    m_lastText = text;
    m_lastHolders = holders;
    m_holdersKnown = true;
    return holders;
}

void TProjectFind::narrowTo(const QString &caption, std::function<bool(const TProject &)> keep)
{
    m_pause->stop();
    clearField();
    m_taskList.markTasks({});
    m_hint->setText(QStringLiteral("No project matches"));
    m_narrowedTo = std::move(keep);
    narrow(m_narrowedTo);
    m_narrowedCaption->setText(caption);
    edtFind.hide();
    m_narrowedBar->show();
}

void TProjectFind::retest()
{
    if (m_narrowedBar->isVisible() && m_narrowedTo)
        narrow(m_narrowedTo);
}

// The selected node stays selected if it is still shown, without showing its project anew;
// a project that is no longer shown is no longer shown in the task list either.
void TProjectFind::narrow(std::function<bool(const TProject &)> keep)
{
    TProjectFilterModel &filter = m_tree.filter();
    const QModelIndex selected = m_tree.selectedNode();
    if (selected.isValid() || !filter.isNarrowed())
        m_selectedBefore = selected;
    const bool showingProject = m_taskList.model().tasks() != nullptr;
    m_context.updating = true;
    filter.narrow(std::move(keep));
    const QModelIndex shown = filter.mapFromSource(selected);
    if (shown.isValid()) {
        m_tree.view().setCurrentIndex(shown);
        m_tree.view().scrollTo(shown);
    }
    m_context.updating = false;
    if (!shown.isValid() && showingProject)
        m_taskList.ClearProjectDetails();
}

// The selection stays; when narrowing took it away, the node selected before comes back.
void TProjectFind::showAll()
{
    m_pause->stop();
    clearField();
    m_narrowedBar->hide();
    edtFind.show();
    m_taskList.markTasks({});
    m_shown.clear();
    m_narrowedTo = {};
    TProjectFilterModel &filter = m_tree.filter();
    if (!filter.isNarrowed())
        return;
    const QModelIndex selected = m_tree.selectedNode();
    m_context.updating = true;
    filter.showAll();
    if (selected.isValid())
        m_tree.view().setCurrentIndex(filter.mapFromSource(selected));
    m_context.updating = false;
    if (!selected.isValid() && m_selectedBefore.isValid())
        m_tree.selectNode(m_selectedBefore);
    m_selectedBefore = QPersistentModelIndex();
    m_tree.view().scrollTo(m_tree.view().currentIndex());
}

void TProjectFind::updateHint()
{
    const TProjectFilterModel &filter = m_tree.filter();
    m_hint->setVisible(filter.isNarrowed() && filter.rowCount() == 0);
}

// In the field the window's undo keys are the field's, as in any text field: they take back
// what was typed there, never a step of the book. The field would keep only the keys the
// platform counts as its own (Ctrl+Y is not one on X11) and hand the rest to the window.
bool TProjectFind::fieldUndoKey(QEvent *event)
{
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    if (!overriding && event->type() != QEvent::KeyPress)
        return false;
    const int step = FindFieldStepOf(*static_cast<QKeyEvent *>(event));
    if (step == 0)
        return false;
    if (overriding)
        event->accept();
    else if (step < 0)
        edtFind.undo();
    else
        edtFind.redo();
    return true;
}

// Escape in the field, or in the tree while it is narrowed, shows everything again.
bool TProjectFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &edtFind && fieldUndoKey(event))
        return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (watched == &edtFind || isNarrowed())) {
        showAll();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
