// Undo and redo of every edit, as a person meets them: the edit made through the window's
// buttons, menus and keys, then undone and redone with the keys, the toolbar's buttons or
// the tree's menu, and checked in the window and in the files "Save Changes" writes.

#include "common/MainWindowFixture.h"
#include "common/TypingUser.h"
#include "planner/EntryDialogFixture.h"

#include "planner/ProjectTree.h"
#include "shell/UndoHistory.h"

#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolButton>

using namespace TypingUser;

namespace {

// Four categories, one per CRLF line, in the order the tree shows them.
const QByteArray kUndoCategories = "Ebooks\r\nCourses\r\nSoftware\r\nWeb\r\n";
// "Shop" holds an open task and a done one, "Tools" holds one task and "Blog" holds none.
// "Courses" has no project, so it is the one category that can be deleted.
const QByteArray kUndoProjects = "Header^Shop^Ebooks^1/1/2027^1/31/2027^\r\n"
                                 "^False^,^Write copy^,^Short lines^,^1/5/2027^,^1/9/2027^\r\n"
                                 "^True^,^Call Bob^,^^,^^,^^\r\n"
                                 "EndProject\r\n"
                                 "Header^Tools^Software^2/1/2027^2/28/2027^\r\n"
                                 "^False^,^Pick a host^,^^,^^,^^\r\n"
                                 "EndProject\r\n"
                                 "Header^Blog^Web^^^\r\n"
                                 "EndProject\r\n";
// One action, "Standup" at 9:00 AM, on the day OpenBook selects in the calendar.
const QByteArray kUndoHours = "1/5/2027^9:00 AM^Standup^\r\n";
// The tree as treeShape writes it: each category, followed by its projects in parentheses. It
// serves as the expected shape when no node carries a "*".
const QString kBook = QStringLiteral("Ebooks(Shop) Courses Software(Tools) Web(Blog)");

// One value for each edit that MakeEdit makes through the window.
enum class TEdit {
    AddCategory, RenameCategory, DeleteCategory, AddProject, EditProject, DeleteProject,
    AddTask, EditTask, RemoveTask, TickTask, UntickTask, AddHour, EditHour, ClearHour
};
// How the user undoes and redoes.
enum class TWay { CtrlZCtrlY, CtrlZCtrlShiftZ, Buttons, TreeMenu };

// The window's children, looked up by object name; in Pages, index 1 is the calendar page.
QTreeView *Tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }
QTableView *TaskView(TMainWindowFixture &f) { return f.child<QTableView>("lvwItems"); }
QTreeWidget *HourRows(TMainWindowFixture &f) { return f.child<QTreeWidget>("lvwToDo"); }
QCalendarWidget *Calendar(TMainWindowFixture &f) { return f.child<QCalendarWidget>("calPlanner"); }
QTabWidget *Pages(TMainWindowFixture &f) { return f.child<QTabWidget>("pgcMain"); }

// What the window shows of the book: the page, and there the tree and the selected task, or
// the calendar's day and the selected hour with its action.
QString Shown(TMainWindowFixture &f)
{
    if (Pages(f)->currentIndex() == 1) {
        // An hour row's column 0 holds its time and column 1 its action; a current item that is
        // not selected counts as none and shows "-".
        const QTreeWidgetItem *hour = HourRows(f)->currentItem();
        return QStringLiteral("Calendar %1 %2: %3")
            .arg(Calendar(f)->selectedDate().toString(QStringLiteral("M/d/yyyy")),
                 hour && hour->isSelected() ? hour->text(0) : QStringLiteral("-"),
                 hour && hour->isSelected() ? hour->text(1) : QString());
    }
    QString task = QStringLiteral("-");
    const QModelIndexList selected = TaskView(f)->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        const QModelIndex row = selected.first();
        task = row.siblingAtColumn(1).data().toString();
        // Column 0 carries the done check box; column 1 carries the description.
        if (row.siblingAtColumn(0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            task += QStringLiteral(" [done]");
    }
    // For example: "Tasks Ebooks(Shop) Courses Software(Tools) Web(Blog) | Write copy".
    return QStringLiteral("Tasks %1 | %2").arg(f.treeShape(), task);
}

QByteArray SavedFiles(TMainWindowFixture &f)
{
    // The click runs the save. The three files are then joined with "|" so that a single compare
    // covers them all.
    QTest::mouseClick(f.child<QPushButton>("btnSave"), Qt::LeftButton);
    return f.readFile(QStringLiteral("categories.dat")) + "|" + f.readFile(QStringLiteral("Projects.dat")) +
           "|" + f.readFile(QStringLiteral("Hours.dat"));
}

// A closed dialog gives the activation back to the window, as a window manager does; the
// offscreen platform leaves that to the test.
void BackToTheWindow(TMainWindowFixture &f)
{
    QApplication::setActiveWindow(f.frm.get());
    // The undo shortcuts only fire in the active window, so every step that presses keys first
    // waits for it here.
    QVERIFY(QTest::qWaitForWindowActive(f.frm.get()));
}

TfrmMain &OpenBook(TMainWindowFixture &f)
{
    f.writeFile(QStringLiteral("categories.dat"), kUndoCategories);
    f.writeFile(QStringLiteral("Projects.dat"), kUndoProjects);
    f.writeFile(QStringLiteral("Hours.dat"), kUndoHours);
    TfrmMain &frm = f.open();
    // The day of the one hour action, so that the calendar page shows "Standup" at its 9:00 AM
    // row.
    Calendar(f)->setSelectedDate(QDate(2027, 1, 5));
    return frm;
}

void FocusTreeNode(TMainWindowFixture &f, int root, int project = -1)
{
    // Focus is set as a click would set it, so that F2 and Delete go to the tree.
    Tree(f)->setFocus(Qt::MouseFocusReason);
    f.selectTreeNode(root, project);
}

// A right click on the node, then a click on the menu's item.
void ChooseFromTreeMenu(TMainWindowFixture &f, const QModelIndex &node, const char *item)
{
    QTreeView *tree = Tree(f);
    const QPoint at = tree->visualRect(node).center();
    // The same event a right click would produce, with its global position mapped from the
    // viewport, sent directly.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QMenu &menu = f.frm->projectTree().mnuTree();
    // The menu opens from the event's handler; the click has to wait until it is visible.
    QVERIFY(QTest::qWaitFor([&menu] { return menu.isVisible(); }));
    // Found by object name, such as "Undo1" and "Redo1" as setUpMenu names them.
    QAction *action = menu.findChild<QAction *>(QLatin1String(item));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
}

void FocusTask(TMainWindowFixture &f, int row)
{
    QTableView *view = TaskView(f);
    view->setFocus(Qt::MouseFocusReason);
    // A click on the description's centre selects the row without touching column 0's check box.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 1)).center());
}

QPoint CheckBoxOf(TMainWindowFixture &f, int row)
{
    QTableView *view = TaskView(f);
    // Asks the view's style where it draws the check box in column 0, so that the click toggles it
    // rather than only selecting the row.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = view->visualRect(view->model()->index(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

void FocusHour(TMainWindowFixture &f, int row)
{
    Pages(f)->setCurrentIndex(1);
    HourRows(f)->setFocus(Qt::MouseFocusReason);
    // The hour rows are top-level items; going by the expectations, row 8 is 9:00 AM and row 9 is
    // 10:00 AM.
    HourRows(f)->setCurrentItem(HourRows(f)->topLevelItem(row));
}

// The next dialog gets keys typed into it; whatever stays open afterwards fails the test.
struct TDialogKeys {
    // The script has to be registered before the action that opens the dialog, because the dialog
    // is modal. The destructor clears it, so a dialog that never opened cannot take keys meant for
    // a later one.
    explicit TDialogKeys(std::function<void(QDialog &)> keys) { NextDialog(&opened, std::move(keys)); }
    ~TDialogKeys() { SetDialogScript({}); }
    TOpened opened;
};

void AcceptTask(QDialog &) { Press(Qt::Key_Return); }

// Makes the edit the way a user does it.
void MakeEdit(TMainWindowFixture &f, TEdit edit)
{
    TfrmMain &frm = *f.frm;
    BackToTheWindow(f);
    // Held until the end of the function, so the dialog's state can still be checked after the
    // edit.
    std::unique_ptr<TDialogKeys> dialog;
    const auto keys = [&dialog](std::function<void(QDialog &)> typed) {
        dialog = std::make_unique<TDialogKeys>(std::move(typed));
    };
    switch (edit) {
    case TEdit::AddCategory:
        keys([](QDialog &) { Type(QStringLiteral("Games")); Press(Qt::Key_Tab); Press(Qt::Key_Return); });
        // Node 3 is "Web"; the new category is added at the end of the tree.
        ChooseFromTreeMenu(f, f.treeNode(3), "NewCategory1");
        break;
    case TEdit::RenameCategory:
        keys([](QDialog &) { Type(QStringLiteral("Apps")); Press(Qt::Key_Tab); Press(Qt::Key_Return); });
        FocusTreeNode(f, 2);
        Press(Qt::Key_F2);
        break;
    case TEdit::DeleteCategory:
        // Scripted before the key, because the confirmation is modal.
        frm.msgMain().scriptAnswers({QMessageBox::Ok});
        // Root 1 is "Courses", which holds no project, so the delete goes through.
        FocusTreeNode(f, 1);
        Press(Qt::Key_Delete);
        break;
    case TEdit::AddProject:
        keys([](QDialog &) { Type(QStringLiteral("Dog Training")); Press(Qt::Key_Return); });
        // Root 2 is "Software", where the new project lands after "Tools".
        f.selectTreeNode(2);
        QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
        break;
    case TEdit::EditProject:
        keys([](QDialog &) {
            Type(QStringLiteral("Web Shop"));
            Press(Qt::Key_Tab);
            // From "Ebooks", Down picks the next category in the list.
            Press(Qt::Key_Down); // "Courses"
            Press(Qt::Key_Return);
        });
        // Project 0 under root 0 is "Shop".
        FocusTreeNode(f, 0, 0);
        Press(Qt::Key_F2);
        break;
    case TEdit::DeleteProject:
        frm.msgMain().scriptAnswers({QMessageBox::Ok});
        // Project 0 under root 2 is "Tools".
        FocusTreeNode(f, 2, 0);
        Press(Qt::Key_Delete);
        break;
    case TEdit::AddTask:
        keys([](QDialog &dialog) { Type(QStringLiteral("Send mail")); AcceptTask(dialog); });
        f.selectTreeNode(0, 0);
        QTest::mouseClick(f.child<QPushButton>("btnAdd"), Qt::LeftButton);
        break;
    case TEdit::EditTask:
        keys([](QDialog &dialog) { Type(QStringLiteral("Write the copy")); AcceptTask(dialog); });
        f.selectTreeNode(0, 0);
        FocusTask(f, 0);
        Press(Qt::Key_F2);
        break;
    case TEdit::RemoveTask:
        frm.msgMain().scriptAnswers({QMessageBox::Ok});
        f.selectTreeNode(0, 0);
        FocusTask(f, 0);
        Press(Qt::Key_Delete);
        break;
    case TEdit::TickTask:
    case TEdit::UntickTask:
        f.selectTreeNode(0, 0);
        QTest::mouseClick(TaskView(f)->viewport(), Qt::LeftButton, {},
                          CheckBoxOf(f, edit == TEdit::TickTask ? 0 : 1));
        break;
    case TEdit::AddHour:
        keys([](QDialog &) { Type(QStringLiteral("Call Ann")); Press(Qt::Key_Return); });
        // Row 9, 10:00 AM, holds no action; Return opens its dialog.
        FocusHour(f, 9);
        Press(Qt::Key_Return);
        break;
    case TEdit::EditHour:
        keys([](QDialog &) { Type(QStringLiteral("Standup at ten")); Press(Qt::Key_Return); });
        FocusHour(f, 8);
        Press(Qt::Key_F2);
        break;
    case TEdit::ClearHour:
        // No answer is scripted: clearing an hour asks for no confirmation.
        FocusHour(f, 8);
        Press(Qt::Key_Delete);
        break;
    }
    // The dialog must have closed after its keys; one that stays open fails the test.
    if (dialog)
        QVERIFY(!dialog->opened.stillOpen);
}

// The user looks elsewhere before undoing: another node, another day, the other page.
void LookElsewhere(TMainWindowFixture &f)
{
    BackToTheWindow(f);
    // Another day, the last root node and the other page: the expectations then show that undo and
    // redo bring the view back to where the step happened.
    Calendar(f)->setSelectedDate(QDate(2027, 2, 1));
    FocusTreeNode(f, Tree(f)->model()->rowCount() - 1);
    Pages(f)->setCurrentIndex(Pages(f)->currentIndex() == 1 ? 0 : 1);
}

void UndoOrRedo(TMainWindowFixture &f, TWay way, bool undo)
{
    switch (way) {
    case TWay::CtrlZCtrlY:
    case TWay::CtrlZCtrlShiftZ:
        // Undo is always Ctrl+Z; the way only chooses which of the two redo keys is used.
        if (undo)
            Press(Qt::Key_Z, Qt::ControlModifier);
        else if (way == TWay::CtrlZCtrlY)
            Press(Qt::Key_Y, Qt::ControlModifier);
        else
            Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case TWay::Buttons:
        QTest::mouseClick(f.child<QToolButton>(undo ? "btnUndo" : "btnRedo"), Qt::LeftButton);
        break;
    case TWay::TreeMenu:
        // The menu is opened on node 0, whatever node the step touched.
        ChooseFromTreeMenu(f, f.treeNode(0), undo ? "Undo1" : "Redo1");
        break;
    }
}

} // namespace

// Lets QTest's data columns and QFETCH carry the two enums.
Q_DECLARE_METATYPE(TEdit)
Q_DECLARE_METATYPE(TWay)

class TestUndoRedo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachEdit_undoneAndRedone_inTheWindowAndTheFiles_data();
    void eachEdit_undoneAndRedone_inTheWindowAndTheFiles();
    void modifiedMarker_followsTheHistoryToTheSavedState();
    void toolTips_nameTheStep_andButtonsFollowWhatCanBeDone();
    void refusedEdits_putNothingOnTheStack_data();
    void refusedEdits_putNothingOnTheStack();
    void keysInAnOpenDialog_leaveTheHistoryAlone();
    void undoneTaskEdit_inAProjectNotShown_showsItsProject();
    void treeColumn_fitsTheWidestNameThroughEditsAndUndo();
    void undoKeysDuringASave_areNotTaken();
    void aStepTakenWhileSaving_leavesTheWindowModified();
};

void TestUndoRedo::eachEdit_undoneAndRedone_inTheWindowAndTheFiles_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<TWay>("way");
    QTest::addColumn<QString>("step");       // the undo button's tool tip after the edit
    QTest::addColumn<QString>("afterEdit");  // what the window shows, also after the redo
    QTest::addColumn<QString>("afterUndo");

    // The prefix of every row that leaves the "Shop" project shown, with its task selected after
    // the "|".
    const QString shop = QStringLiteral("Tasks Ebooks(Shop*) Courses Software(Tools) Web(Blog) | ");
    QTest::newRow("add category") << TEdit::AddCategory << TWay::TreeMenu
        << QStringLiteral("Undo Add category \"Games\"")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Software(Tools) Web(Blog) Games* | -")
        << QStringLiteral("Tasks %1 | -").arg(kBook);
    QTest::newRow("rename category") << TEdit::RenameCategory << TWay::CtrlZCtrlY
        << QStringLiteral("Undo Rename category \"Software\" to \"Apps\"")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Apps*(Tools) Web(Blog) | -")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Software*(Tools) Web(Blog) | -");
    // Undo puts "Courses" back between "Ebooks" and "Software", not at the end.
    QTest::newRow("delete category, restored in its place") << TEdit::DeleteCategory << TWay::Buttons
        << QStringLiteral("Undo Delete category \"Courses\"")
        << QStringLiteral("Tasks Ebooks(Shop) Software(Tools) Web(Blog) | -")
        << QStringLiteral("Tasks Ebooks(Shop) Courses* Software(Tools) Web(Blog) | -");
    QTest::newRow("add project") << TEdit::AddProject << TWay::CtrlZCtrlShiftZ
        << QStringLiteral("Undo Add project \"Dog Training\"")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Software(Tools,Dog Training*) Web(Blog) | -")
        << QStringLiteral("Tasks %1 | -").arg(kBook);
    // Undo returns the renamed project to "Ebooks" under its old name.
    QTest::newRow("edit project, moved to another category") << TEdit::EditProject << TWay::TreeMenu
        << QStringLiteral("Undo Edit project \"Shop\"")
        << QStringLiteral("Tasks Ebooks Courses(Web Shop*) Software(Tools) Web(Blog) | -")
        << shop + QStringLiteral("-");
    QTest::newRow("delete project, restored with its tasks") << TEdit::DeleteProject << TWay::CtrlZCtrlY
        << QStringLiteral("Undo Delete project \"Tools\"")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Software Web(Blog) | -")
        << QStringLiteral("Tasks Ebooks(Shop) Courses Software(Tools*) Web(Blog) | -");
    QTest::newRow("add task") << TEdit::AddTask << TWay::Buttons
        << QStringLiteral("Undo Add task \"Send mail\"") << shop + QStringLiteral("Send mail")
        << shop + QStringLiteral("-");
    QTest::newRow("edit task") << TEdit::EditTask << TWay::CtrlZCtrlShiftZ
        << QStringLiteral("Undo Edit task \"Write copy\"") << shop + QStringLiteral("Write the copy")
        << shop + QStringLiteral("Write copy");
    // With "Write copy" gone, the done task becomes row 0 and is the one selected.
    QTest::newRow("remove task, back in its row") << TEdit::RemoveTask << TWay::CtrlZCtrlY
        << QStringLiteral("Undo Delete task \"Write copy\"") << shop + QStringLiteral("Call Bob [done]")
        << shop + QStringLiteral("Write copy");
    QTest::newRow("tick done") << TEdit::TickTask << TWay::Buttons
        << QStringLiteral("Undo Mark task \"Write copy\" done")
        << shop + QStringLiteral("Write copy [done]") << shop + QStringLiteral("Write copy");
    QTest::newRow("untick done") << TEdit::UntickTask << TWay::CtrlZCtrlY
        << QStringLiteral("Undo Mark task \"Call Bob\" not done") << shop + QStringLiteral("Call Bob")
        << shop + QStringLiteral("Call Bob [done]");
    // A new action and a changed one give the same step text; only a clear is named differently.
    QTest::newRow("new hour action") << TEdit::AddHour << TWay::CtrlZCtrlShiftZ
        << QStringLiteral("Undo Edit action at 10:00 AM on 1/5/2027")
        << QStringLiteral("Calendar 1/5/2027 10:00 AM: Call Ann")
        << QStringLiteral("Calendar 1/5/2027 10:00 AM: ");
    QTest::newRow("changed hour action") << TEdit::EditHour << TWay::Buttons
        << QStringLiteral("Undo Edit action at 9:00 AM on 1/5/2027")
        << QStringLiteral("Calendar 1/5/2027 9:00 AM: Standup at ten")
        << QStringLiteral("Calendar 1/5/2027 9:00 AM: Standup");
    QTest::newRow("cleared hour") << TEdit::ClearHour << TWay::CtrlZCtrlY
        << QStringLiteral("Undo Clear action at 9:00 AM on 1/5/2027")
        << QStringLiteral("Calendar 1/5/2027 9:00 AM: ")
        << QStringLiteral("Calendar 1/5/2027 9:00 AM: Standup");
}

void TestUndoRedo::eachEdit_undoneAndRedone_inTheWindowAndTheFiles()
{
    QFETCH(TEdit, edit);
    QFETCH(TWay, way);
    QFETCH(QString, step);
    QFETCH(QString, afterEdit);
    QFETCH(QString, afterUndo);
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    // The first save leaves the window unmodified and serves as the byte-for-byte baseline.
    const QByteArray before = SavedFiles(f);

    MakeEdit(f, edit);
    QCOMPARE(f.child<QToolButton>("btnUndo")->toolTip(), step);
    QCOMPARE(Shown(f), afterEdit);
    const QByteArray edited = SavedFiles(f);
    // The edit must reach the files.
    QVERIFY(edited != before);

    LookElsewhere(f);
    UndoOrRedo(f, way, true);
    QCOMPARE(Shown(f), afterUndo);
    // The edit was saved, so undoing moves away from the saved state. The files saved next must
    // equal the baseline exactly.
    QVERIFY(frm.isModified());
    QCOMPARE(SavedFiles(f), before);

    LookElsewhere(f);
    UndoOrRedo(f, way, false);
    QCOMPARE(Shown(f), afterEdit);
    // Redo and a save give back exactly the bytes the edit first produced.
    QCOMPARE(SavedFiles(f), edited);
}

// Unsaved changes are the steps between the saved state and the shown one, either way.
void TestUndoRedo::modifiedMarker_followsTheHistoryToTheSavedState()
{
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    // Both the window's own answer and the title's modified marker have to agree.
    const auto modified = [&frm] { return frm.isModified() && frm.isWindowModified(); };
    const auto unmodified = [&frm] { return !frm.isModified() && !frm.isWindowModified(); };
    QVERIFY(unmodified());
    MakeEdit(f, TEdit::TickTask);
    QVERIFY(modified());
    // Undo returns to the state the book was opened in, which counts as saved.
    Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(unmodified());
    Press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(modified());
    // The save moves the saved state to after the tick.
    SavedFiles(f);
    QVERIFY(unmodified());
    // Undoing now moves away from the new saved state.
    Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(modified());
    Press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(unmodified());

    // Closing asks only while the shown state is not the saved one.
    Press(Qt::Key_Z, Qt::ControlModifier);
    // Cancel on the close prompt keeps the window open.
    frm.msgMain().scriptAnswers({QMessageBox::Cancel});
    QVERIFY(!frm.close());
    QCOMPARE(f.messages(), QList<QString>{QStringLiteral("Save changes before closing?")});
    Press(Qt::Key_Y, Qt::ControlModifier);
    // Redo returns to the saved state, so closing asks nothing and the message count stays at one.
    QVERIFY(frm.close());
    QCOMPARE(f.messages().size(), 1);
}

void TestUndoRedo::toolTips_nameTheStep_andButtonsFollowWhatCanBeDone()
{
    TMainWindowFixture f;
    OpenBook(f);
    auto *undo = f.child<QToolButton>("btnUndo");
    auto *redo = f.child<QToolButton>("btnRedo");
    QMenu &menu = f.frm->projectTree().mnuTree();
    auto *undoItem = menu.findChild<QAction *>(QStringLiteral("Undo1"));
    auto *redoItem = menu.findChild<QAction *>(QStringLiteral("Redo1"));
    // Right of the toolbar, before the news button; at the end of the tree's menu.
    QVERIFY(undo->x() < redo->x());
    QVERIFY(redo->x() < f.child<QToolButton>("btnNews")->x());
    // The last two actions of the tree's menu, in that order.
    QCOMPARE(menu.actions().mid(menu.actions().size() - 2), (QList<QAction *>{undoItem, redoItem}));
    QCOMPARE(undoItem->text(), QStringLiteral("Undo"));
    QCOMPARE(redoItem->text(), QStringLiteral("Redo"));
    // A disabled button shows as "off", an enabled one by its tip; the menu items show only as on
    // or off.
    const auto state = [&] {
        return QStringList{undo->isEnabled() ? undo->toolTip() : QStringLiteral("off"),
                           redo->isEnabled() ? redo->toolTip() : QStringLiteral("off"),
                           undoItem->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                           redoItem->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")};
    };
    QCOMPARE(state(), (QStringList{"off", "off", "off", "off"}));
    // A disabled undo button still carries the bare verb as its tip.
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo"));

    MakeEdit(f, TEdit::RemoveTask);
    QCOMPARE(state(), (QStringList{"Undo Delete task \"Write copy\"", "off", "on", "off"}));
    // After the delete, row 0 holds the done task, so TickTask's click on row 0 unticks it.
    MakeEdit(f, TEdit::TickTask); // "Call Bob" is row 0 now, and done
    QCOMPARE(state(), (QStringList{"Undo Mark task \"Call Bob\" not done", "off", "on", "off"}));
    // The undone step moves over to the redo button's tip.
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(state(), (QStringList{"Undo Delete task \"Write copy\"",
                                   "Redo Mark task \"Call Bob\" not done", "on", "on"}));
    QTest::mouseClick(undo, Qt::LeftButton);
    // Stack fully undone: only redo remains, naming the delete.
    QCOMPARE(state(), (QStringList{"off", "Redo Delete task \"Write copy\"", "off", "on"}));
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo Delete task \"Write copy\""));
    // A new step drops the steps that were undone.
    MakeEdit(f, TEdit::ClearHour);
    QCOMPARE(state(), (QStringList{"Undo Clear action at 9:00 AM on 1/5/2027", "off", "on", "off"}));
}

void TestUndoRedo::refusedEdits_putNothingOnTheStack_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("typed"); // into the dialog's first field, before Enter
    // Three spaces stand for a name made only of blanks.
    const QString blank = QStringLiteral("   ");
    QTest::newRow("blank category name") << QStringLiteral("category") << blank;
    QTest::newRow("blank project name") << QStringLiteral("project") << blank;
    QTest::newRow("\"^\" in a project name") << QStringLiteral("project") << QStringLiteral("A^B");
    QTest::newRow("blank task description") << QStringLiteral("task") << blank;
    // Omega has no Windows-1252 byte.
    QTest::newRow("a letter Windows-1252 cannot hold") << QStringLiteral("task")
                                                       << QStringLiteral("Call \u03A9mega");
    QTest::newRow("blank action") << QStringLiteral("hour") << blank;
    // The rows with a null typed text raise no message that is checked; only typed texts expect a
    // single refusal.
    QTest::newRow("category already there") << QStringLiteral("same category") << QString();
    QTest::newRow("category with projects") << QStringLiteral("category with projects") << QString();
    QTest::newRow("delete answered Cancel") << QStringLiteral("cancel delete") << QString();
    QTest::newRow("edit task, OK on what was there") << QStringLiteral("unchanged task") << QString();
    QTest::newRow("rename category, OK on what was there") << QStringLiteral("unchanged category") << QString();
    QTest::newRow("clear an empty hour") << QStringLiteral("empty hour") << QString();
}

void TestUndoRedo::refusedEdits_putNothingOnTheStack()
{
    QFETCH(QString, what);
    QFETCH(QString, typed);
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    const QByteArray before = SavedFiles(f);
    // The text is refused with a message; the dialog stays open until Escape.
    const auto blankThenEscape = [typed](QDialog &dialog) {
        // Typed into whatever field has the focus, which is the dialog's first.
        TypeText(Focus(), typed); // key by key, letters beyond ASCII included
        Press(Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // The dialog refused the text and stayed open, so Escape is what closes it.
        Press(Qt::Key_Escape);
    };
    std::unique_ptr<TDialogKeys> dialog;
    if (what == QLatin1String("category")) {
        dialog = std::make_unique<TDialogKeys>(blankThenEscape);
        ChooseFromTreeMenu(f, f.treeNode(0), "NewCategory1");
    } else if (what == QLatin1String("project")) {
        dialog = std::make_unique<TDialogKeys>(blankThenEscape);
        QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    } else if (what == QLatin1String("task")) {
        dialog = std::make_unique<TDialogKeys>(blankThenEscape);
        f.selectTreeNode(0, 0);
        QTest::mouseClick(f.child<QPushButton>("btnAdd"), Qt::LeftButton);
    } else if (what == QLatin1String("hour")) {
        dialog = std::make_unique<TDialogKeys>(blankThenEscape);
        FocusHour(f, 3);
        Press(Qt::Key_Return);
    } else if (what == QLatin1String("same category")) {
        // "web" differs from the existing "Web" only in letter case.
        dialog = std::make_unique<TDialogKeys>([](QDialog &) { Type(QStringLiteral("web")); Press(Qt::Key_Tab); Press(Qt::Key_Return); });
        ChooseFromTreeMenu(f, f.treeNode(0), "NewCategory1");
    } else if (what == QLatin1String("category with projects")) {
        // Root 0, "Ebooks", holds "Shop"; two Ok answers are scripted for the messages this delete
        // shows.
        frm.msgMain().scriptAnswers({QMessageBox::Ok, QMessageBox::Ok});
        FocusTreeNode(f, 0);
        Press(Qt::Key_Delete);
    } else if (what == QLatin1String("cancel delete")) {
        // Cancel on the confirmation for "Tools".
        frm.msgMain().scriptAnswers({QMessageBox::Cancel});
        FocusTreeNode(f, 2, 0);
        Press(Qt::Key_Delete);
    } else if (what == QLatin1String("unchanged task")) {
        dialog = std::make_unique<TDialogKeys>(AcceptTask);
        f.selectTreeNode(0, 0);
        FocusTask(f, 0);
        Press(Qt::Key_F2);
    } else if (what == QLatin1String("unchanged category")) {
        // Tab and Return without typing keep the old name.
        dialog = std::make_unique<TDialogKeys>([](QDialog &) { Press(Qt::Key_Tab); Press(Qt::Key_Return); });
        FocusTreeNode(f, 1);
        Press(Qt::Key_F2);
    } else {
        // Row 3 holds no action, so there is nothing to clear.
        FocusHour(f, 3);
        Press(Qt::Key_Delete);
    }
    if (dialog)
        QVERIFY(!dialog->opened.stillOpen);
    // A refused text shows exactly one message.
    if (!typed.isNull())
        QCOMPARE(f.messages().size(), 1); // the refusal
    // Nothing was pushed: the stack is empty and undo stays disabled.
    QCOMPARE(frm.undoHistory().stack().count(), 0);
    QVERIFY(!f.child<QToolButton>("btnUndo")->isEnabled());
    QVERIFY(!frm.isModified());
    QCOMPARE(SavedFiles(f), before);
}

// Dialogs are modal: while one is open the window's undo keys reach its fields and buttons,
// never the window, so nothing changes under the dialog and what was typed stays.
void TestUndoRedo::keysInAnOpenDialog_leaveTheHistoryAlone()
{
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    MakeEdit(f, TEdit::EditTask);
    MakeEdit(f, TEdit::RemoveTask);
    // After the edit and the delete, one Ctrl+Z leaves index 1 of 2: the edit can be undone and
    // the delete can be redone.
    Press(Qt::Key_Z, Qt::ControlModifier); // one step to redo, one to undo
    BackToTheWindow(f);
    const QString shown = Shown(f);
    QString typed;
    TDialogKeys dialog([&typed](QDialog &d) {
        Type(QStringLiteral("Draft"));
        Press(Qt::Key_Tab); // the notes
        Type(QStringLiteral("Keep this"));
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        // With the focus on Ok, the undo keys reach no text field, so neither field's own undo can
        // take back what was typed.
        Press(Qt::Key_Tab); // Ok
        // Each of the three keys is pressed twice, which would move the history if any reached the
        // window.
        for (int i = 0; i < 2; ++i) {
            Press(Qt::Key_Z, Qt::ControlModifier);
            Press(Qt::Key_Y, Qt::ControlModifier);
            Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        typed = d.findChild<QLineEdit *>(QStringLiteral("edtName"))->text() + QLatin1Char('|') +
                d.findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))->toPlainText();
        Press(Qt::Key_Escape);
    });
    QTest::mouseClick(f.child<QPushButton>("btnAdd"), Qt::LeftButton);
    QVERIFY(!dialog.opened.stillOpen);
    QCOMPARE(typed, QStringLiteral("Draft|Keep this"));
    // The history did not move: the edit is still done and the delete still undone, leaving two
    // tasks.
    QCOMPARE(frm.undoHistory().stack().index(), 1);
    QCOMPARE(frm.undoHistory().stack().count(), 2);
    QCOMPARE(frm.projects().object(0)->Tasks.at(0).Description, QByteArray("Write the copy"));
    QCOMPARE(frm.projects().object(0)->Tasks.count(), 2);
    QCOMPARE(Shown(f), shown);
}

// Undoing a task's edit while another project is shown brings its project back to the list.
void TestUndoRedo::undoneTaskEdit_inAProjectNotShown_showsItsProject()
{
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    MakeEdit(f, TEdit::EditTask);
    BackToTheWindow(f);
    // Root 2, project 0 is "Tools", whose list shows its one task.
    f.selectTreeNode(2, 0); // "Tools"
    QCOMPARE(f.taskRows().rowCount(), 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    // The undo switches back to "Shop" and selects the restored task.
    QCOMPARE(Shown(f), QStringLiteral("Tasks Ebooks(Shop*) Courses Software(Tools) Web(Blog) | Write copy"));
    // The label shows the undo's project, with its two spaces after the colon.
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  Shop"));
    QCOMPARE(frm.projects().object(0)->Tasks.at(0).Description, QByteArray("Write copy"));
    QCOMPARE(frm.projects().object(0)->Tasks.at(0).Notes, QByteArray("Short lines"));
}

// Long names scroll sideways: the column stays as wide as the widest node, whichever edit,
// undo or redo took it away or brought it back.
void TestUndoRedo::treeColumn_fitsTheWidestNameThroughEditsAndUndo()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "A\r\n");
    // One short name and one long one under "A", so the long name sets the column's width.
    f.writeFile(QStringLiteral("Projects.dat"), "Header^Short^A^^^\r\nEndProject\r\n"
                                                "Header^WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW^A^^^\r\nEndProject\r\n");
    TfrmMain &frm = f.open();
    QTreeView *tree = Tree(f);
    const auto fits = [tree] {
        // The cast reaches the public base declaration; the call still dispatches to QTreeView's
        // override.
        const int needed = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(0);
        // The column fits when it is no narrower than its content and at most 8 pixels wider.
        return tree->columnWidth(0) >= needed && tree->columnWidth(0) <= needed + 8;
    };
    QVERIFY(fits());
    const int wide = tree->columnWidth(0);

    TDialogKeys rename([](QDialog &) { Type(QStringLiteral("Tiny")); Press(Qt::Key_Return); });
    // Project 1 under root 0 is the long name; renaming it "Tiny" must narrow the column.
    FocusTreeNode(f, 0, 1);
    Press(Qt::Key_F2);
    QVERIFY(!rename.opened.stillOpen);
    BackToTheWindow(f);
    QVERIFY(fits());
    QVERIFY(tree->columnWidth(0) < wide);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fits());
    // Undo gives back exactly the width measured at the start.
    QCOMPARE(tree->columnWidth(0), wide);

    frm.msgMain().scriptAnswers({QMessageBox::Ok});
    FocusTreeNode(f, 0, 1);
    // Deleting the long project narrows the column too, and undo and redo must follow it both
    // ways.
    Press(Qt::Key_Delete);
    QVERIFY(fits());
    QVERIFY(tree->columnWidth(0) < wide);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tree->columnWidth(0), wide);
    Press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(fits());
    QVERIFY(tree->columnWidth(0) < wide);
}

// The save writes on a worker thread what the window shows; an undo meanwhile would change
// the book under it. Keys and clicks that come in while it runs are not taken.
void TestUndoRedo::undoKeysDuringASave_areNotTaken()
{
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    MakeEdit(f, TEdit::RemoveTask);
    BackToTheWindow(f);
    bool pressed = false;
    // The zero-delay timer fires only once an event loop runs, which here is while the save
    // started by SavedFiles is running. The key and the click therefore arrive during the save.
    QTimer::singleShot(0, &frm, [&] {
        Press(Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(f.child<QToolButton>("btnUndo"), Qt::LeftButton);
        pressed = true;
    });
    const QByteArray saved = SavedFiles(f);
    // Shows that the key and the click really arrived before the save ended.
    QVERIFY(pressed);
    // Neither the key nor the click undid anything: the index is unchanged, and the saved files
    // lack the deleted task.
    QCOMPARE(frm.undoHistory().stack().index(), 1);
    QVERIFY(!frm.isModified());
    QVERIFY(!saved.contains("Write copy"));
    QCOMPARE(frm.projects().object(0)->Tasks.count(), 1);
}

// What the save wrote is the state when it began; a step that came in meanwhile (here from a
// timer, touching nothing) is not on disk, and no state of the history is then known saved.
void TestUndoRedo::aStepTakenWhileSaving_leavesTheWindowModified()
{
    TMainWindowFixture f;
    TfrmMain &frm = OpenBook(f);
    QUndoStack &stack = frm.undoHistory().stack();
    MakeEdit(f, TEdit::TickTask);
    // Pushed while the save runs; the command has a text and changes nothing.
    QTimer::singleShot(0, &frm, [&stack] { stack.push(new QUndoCommand(QStringLiteral("Nothing"))); });
    QVERIFY(frm.btnSaveClick());
    // The tick and the empty command.
    QCOMPARE(stack.count(), 2);
    // The stack moved during the save, so no index is marked clean.
    QVERIFY(frm.isModified());
    stack.undo();
    // Undoing back to what was written still reads as modified, because the history holds no saved
    // state.
    QVERIFY(frm.isModified());
    QVERIFY(frm.btnSaveClick());
    // A save with nothing happening during it marks the current state saved.
    QVERIFY(!frm.isModified());
    stack.redo();
    QVERIFY(frm.isModified());
}

// Makes the QApplication the window and its widgets need, and runs every slot above.
QTEST_MAIN(TestUndoRedo)
#include "tst_undoredo.moc"
