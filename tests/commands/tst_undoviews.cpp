// Undo and redo where the planner's views meet: the tree narrowed by a find or by the due
// bar's "Show", the task list sorted and marked, the status colours and counts, the calendar's
// bold days, the find field's own keys, and the files "Save Changes" writes after it all.

#include "common/MainWindowFixture.h"
#include "common/TypingUser.h"

#include "planner/ProjectFind.h"
#include "planner/TaskTableModel.h"
#include "toolkit/StatusColours.h"
#include "util/Today.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolButton>

using namespace TypingUser;

namespace {

// "Today" is 12/13/2026: "Write copy" and "Pick a host" are overdue, "Call Bob" is done.
const QDate kViewsToday(2026, 12, 13);
const QByteArray kViewsCategories = "Ebooks\r\nSoftware\r\n";
const QByteArray kViewsProjects = "Header^Shop^Ebooks^12/1/2026^12/31/2026^\r\n"
                                  "^False^,^Write copy^,^Short lines^,^^,^12/1/2026^\r\n"
                                  "^True^,^Call Bob^,^^,^^,^^\r\n"
                                  "^False^,^Order paper^,^^,^^,^12/20/2026^\r\n"
                                  "EndProject\r\n"
                                  "Header^Tools^Software^^^\r\n"
                                  "^False^,^Pick a host^,^^,^^,^11/1/2026^\r\n"
                                  "EndProject\r\n";
const QByteArray kViewsHours = "1/5/2027^9:00 AM^Standup^\r\n";

} // namespace

class TestUndoViews : public QObject {
    Q_OBJECT

private:
    static TfrmMain &openViews(TMainWindowFixture &f)
    {
        f.writeFile(QStringLiteral("categories.dat"), kViewsCategories);
        f.writeFile(QStringLiteral("Projects.dat"), kViewsProjects);
        f.writeFile(QStringLiteral("Hours.dat"), kViewsHours);
        return f.open();
    }
    static QTreeView *tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }
    static QTableView *list(TMainWindowFixture &f) { return f.child<QTableView>("lvwItems"); }
    static QLineEdit *findField(TMainWindowFixture &f) { return f.child<QLineEdit>("edtFind"); }
    static QCalendarWidget *calendar(TMainWindowFixture &f) { return f.child<QCalendarWidget>("calPlanner"); }
    static QTabWidget *pages(TMainWindowFixture &f) { return f.child<QTabWidget>("pgcMain"); }

    static void backToTheWindow(TMainWindowFixture &f)
    {
        QApplication::setActiveWindow(f.frm.get());
        QVERIFY(QTest::qWaitForWindowActive(f.frm.get()));
    }

    // Ctrl+F, the text typed, Enter (which finds without waiting for the pause).
    static void find(const QString &text)
    {
        Press(Qt::Key_F, Qt::ControlModifier);
        Type(text);
        Press(Qt::Key_Return);
    }

    // The list's rows as shown, "Write copy!*": '!' overdue, '~' done, 'b' bold, '*' selected.
    static QString rows(TMainWindowFixture &f)
    {
        QTableView *view = list(f);
        const QAbstractItemModel &model = *view->model();
        const TColoursProbe colours(f);
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex cell = model.index(r, TTaskTableModel::ColDescription);
            QString row = cell.data().toString();
            const QVariant brush = cell.data(Qt::ForegroundRole);
            if (brush.isValid())
                row += brush.value<QBrush>().color() == colours.overdue ? QStringLiteral("!") : QStringLiteral("~");
            if (cell.data(Qt::FontRole).value<QFont>().bold())
                row += QLatin1Char('b');
            if (view->selectionModel()->isRowSelected(r))
                row += QLatin1Char('*');
            shown << row;
        }
        return shown.join(QLatin1Char(','));
    }
    struct TColoursProbe {
        explicit TColoursProbe(TMainWindowFixture &f)
            : overdue(f.frm->findChild<TStatusColours *>()->overdueColour())
        {
        }
        QColor overdue;
    };

    // The header's "N overdue", or "" while hidden; and a project node's tool tip.
    static QString headerCount(TMainWindowFixture &f)
    {
        auto *label = f.child<QLabel>("lblOverdue");
        return label->isVisible() ? label->text() : QString();
    }
    static QString projectTip(TMainWindowFixture &f, const QString &name)
    {
        const QAbstractItemModel &model = *tree(f)->model();
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.rowCount(model.index(r, 0)); ++c)
                if (const QModelIndex node = model.index(c, 0, model.index(r, 0)); node.data().toString() == name)
                    return node.data(Qt::ToolTipRole).toString();
        return QStringLiteral("(not shown)");
    }

    static QByteArray savedFiles(TMainWindowFixture &f)
    {
        QTest::mouseClick(f.child<QPushButton>("btnSave"), Qt::LeftButton);
        return f.readFile(QStringLiteral("categories.dat")) + "|" + f.readFile(QStringLiteral("Projects.dat")) + "|"
               + f.readFile(QStringLiteral("Hours.dat"));
    }

    // A click on the list's header over column, as the user sorts.
    static void clickHeader(TMainWindowFixture &f, int column)
    {
        QHeaderView *header = list(f)->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static void clickRow(TMainWindowFixture &f, int row)
    {
        QTableView *view = list(f);
        view->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, TTaskTableModel::ColDescription)).center());
    }
    static void clickNode(TMainWindowFixture &f, const QModelIndex &node)
    {
        tree(f)->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(tree(f)->viewport(), Qt::LeftButton, {}, tree(f)->visualRect(node).center());
    }
    static void clickUndo(TMainWindowFixture &f) { QTest::mouseClick(f.child<QToolButton>("btnUndo"), Qt::LeftButton); }
    static void clickRedo(TMainWindowFixture &f) { QTest::mouseClick(f.child<QToolButton>("btnRedo"), Qt::LeftButton); }

    // F2 on the selected task, its description typed over.
    static void editSelectedTask(TMainWindowFixture &f, const QString &description)
    {
        TOpened opened;
        NextDialog(&opened, [description](QDialog &) {
            Type(description);
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_F2);
        QVERIFY(!opened.stillOpen);
        backToTheWindow(f);
    }

private Q_SLOTS:
    void init() { SetToday(kViewsToday); }
    void cleanup() { SetToday(QDate()); }

    void undoDeleteOfTheFoundProject_bringsItBackFoundAndMarked();
    void undoAndRedo_ofAProjectTheFindHides_showTheirProject();
    void undoTaskEdit_inASortedList_selectsTheTaskAndKeepsTheSort();
    void undoWhileTheDueBarNarrows_showsTheChangedProject();
    void statusAndCounts_followUndoAndRedo_data();
    void statusAndCounts_followUndoAndRedo();
    void boldDays_followUndoOfHoursInAnotherMonth();
    void undoKeys_inTheFindField_undoItsText();
    void escapeAndTab_throughTheFindAndTheUndoButtons();
    void findAndSort_leaveTheWindowUnmodified_andTheFilesWhole();
    void sortedFoundOverdueRow_isPaintedBoldInItsColour_andUndoOfATickKeepsItSo();
    void tab_passesTheNewControlsInTheOrderTheyStand_data();
    void tab_passesTheNewControlsInTheOrderTheyStand();
};

// Found by a task's text, deleted, brought back: the project is shown in the narrowed tree
// again, selected, its matching task in bold, and "Save Changes" writes the files as before.
void TestUndoViews::undoDeleteOfTheFoundProject_bringsItBackFoundAndMarked()
{
    TMainWindowFixture f;
    TfrmMain &frm = openViews(f);
    const QByteArray before = savedFiles(f);
    find(QStringLiteral("COPY"));
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop)"));
    clickNode(f, f.treeNode(0, 0));
    QCOMPARE(rows(f), QStringLiteral("Write copy!b,Call Bob~,Order paper"));

    frm.msgMain().scriptAnswers({QMessageBox::Ok});
    Press(Qt::Key_Delete);
    QCOMPARE(f.treeShape(), QString());
    QVERIFY(f.child<QLabel>("lblFindHint")->isVisible());
    QCOMPARE(f.taskRows().rowCount(), 0);

    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop*)"));
    QVERIFY(!f.child<QLabel>("lblFindHint")->isVisible());
    QCOMPARE(rows(f), QStringLiteral("Write copy!b,Call Bob~,Order paper"));
    QCOMPARE(headerCount(f), QStringLiteral("1 overdue"));
    QCOMPARE(findField(f)->text(), QStringLiteral("COPY"));
    QCOMPARE(savedFiles(f), before);
    QVERIFY(!frm.isWindowModified());

    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.treeShape(), QString());
    QCOMPARE(f.taskRows().rowCount(), 0);
    QVERIFY(frm.isWindowModified());
}

// A step on a project that the find leaves out brings it into sight, both ways; the find
// stays as typed and the other projects stay hidden.
void TestUndoViews::undoAndRedo_ofAProjectTheFindHides_showTheirProject()
{
    TMainWindowFixture f;
    openViews(f);
    f.selectTreeNode(0, 0);
    clickRow(f, 0);
    editSelectedTask(f, QStringLiteral("Write the copy"));
    find(QStringLiteral("tools"));
    QCOMPARE(f.treeShape(), QStringLiteral("Software(Tools)"));
    QCOMPARE(f.taskRows().rowCount(), 0);

    clickUndo(f);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop*) Software(Tools)"));
    QCOMPARE(rows(f), QStringLiteral("Write copy!*,Call Bob~,Order paper"));
    QCOMPARE(findField(f)->text(), QStringLiteral("tools"));

    // A new find hides it again; redo brings it back with the edited task selected.
    find(QStringLiteral("host"));
    QCOMPARE(f.treeShape(), QStringLiteral("Software(Tools)"));
    clickRedo(f);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop*) Software(Tools)"));
    QCOMPARE(rows(f), QStringLiteral("Write the copy!*,Call Bob~,Order paper"));

    // Escape in the field shows every project, the one shown still selected.
    findField(f)->setFocus(Qt::MouseFocusReason);
    Press(Qt::Key_Escape);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop*) Software(Tools)"));
    QCOMPARE(findField(f)->text(), QString());
}

// Sorted by description, descending: an edit moves its task where the order puts it, and its
// undo selects the same task where it stands then; the sort is kept throughout.
void TestUndoViews::undoTaskEdit_inASortedList_selectsTheTaskAndKeepsTheSort()
{
    TMainWindowFixture f;
    openViews(f);
    f.selectTreeNode(0, 0);
    clickHeader(f, TTaskTableModel::ColDescription);
    clickHeader(f, TTaskTableModel::ColDescription);
    QCOMPARE(rows(f), QStringLiteral("Write copy!,Order paper,Call Bob~"));
    clickRow(f, 0);
    editSelectedTask(f, QStringLiteral("Ask Ann"));
    QCOMPARE(rows(f), QStringLiteral("Order paper,Call Bob~,Ask Ann!*"));

    f.selectTreeNode(1, 0); // another project, then back by undo
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(f), QStringLiteral("Write copy!*,Order paper,Call Bob~"));
    QHeaderView *header = list(f)->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), int(TTaskTableModel::ColDescription));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rows(f), QStringLiteral("Order paper,Call Bob~,Ask Ann!*"));

    // Removed and brought back: in its sorted place, selected.
    clickRow(f, 1);
    f.frm->msgMain().scriptAnswers({QMessageBox::Ok});
    Press(Qt::Key_Delete);
    QCOMPARE(rows(f).remove(QLatin1Char('*')), QStringLiteral("Order paper,Ask Ann!"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(f), QStringLiteral("Order paper,Call Bob~*,Ask Ann!"));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// "Show" of the due bar narrows to the projects with tasks due; undoing a step on another
// project brings that one into sight, and undoing a tick that made a project due shows it.
void TestUndoViews::undoWhileTheDueBarNarrows_showsTheChangedProject()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), kViewsCategories);
    f.writeFile(QStringLiteral("Projects.dat"), kViewsProjects + "Header^Calm^Software^^^\r\n"
                                                "^False^,^Later^,^^,^^,^1/5/2027^\r\nEndProject\r\n");
    TfrmMain &frm = f.open();
    f.selectTreeNode(1, 1); // "Calm"
    clickRow(f, 0);
    editSelectedTask(f, QStringLiteral("Much later"));
    QTRY_VERIFY(f.child<QWidget>("barDue")->isVisible());
    QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop) Software(Tools)"));

    clickUndo(f);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop) Software(Tools,Calm*)"));
    QCOMPARE(rows(f), QStringLiteral("Later*"));
    QCOMPARE(f.child<QLabel>("lblNarrowed")->text(), QStringLiteral("Overdue or due today"));

    // Escape in the tree shows all again.
    tree(f)->setFocus(Qt::MouseFocusReason);
    Press(Qt::Key_Escape);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop) Software(Tools,Calm*)"));
    QVERIFY(findField(f)->isVisible());
    QVERIFY(!frm.isWindowModified()); // undone back to the saved state
}

void TestUndoViews::statusAndCounts_followUndoAndRedo_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("afterEdit"); // rows | header count | Shop's tool tip
    QTest::newRow("tick the overdue task") << QStringLiteral("tick")
                                           << QStringLiteral("Write copy~,Call Bob~,Order paper||");
    QTest::newRow("untick a done task") << QStringLiteral("untick")
                                        << QStringLiteral("Write copy!,Call Bob,Order paper|1 overdue|1 overdue task");
    QTest::newRow("edit an end date into the past") << QStringLiteral("edit")
        << QStringLiteral("Write copy!,Call Bob~,Order paper!*|2 overdue|2 overdue tasks");
    QTest::newRow("remove the overdue task") << QStringLiteral("remove")
                                             << QStringLiteral("Call Bob~,Order paper||");
}

// Each step and its undo and redo show in the rows' colours, the header's count and the
// tree's tool tip, also when the step is undone while another project is shown.
void TestUndoViews::statusAndCounts_followUndoAndRedo()
{
    QFETCH(QString, edit);
    QFETCH(QString, afterEdit);
    TMainWindowFixture f;
    openViews(f);
    f.selectTreeNode(0, 0);
    const auto shown = [&f] {
        QString text = rows(f) + QLatin1Char('|') + headerCount(f) + QLatin1Char('|') + projectTip(f, QStringLiteral("Shop"));
        return text.remove(QLatin1Char('*'));
    };
    const QString before = shown();
    QCOMPARE(before, QStringLiteral("Write copy!,Call Bob~,Order paper|1 overdue|1 overdue task"));
    QTableView *view = list(f);
    const auto clickCheckBox = [&f, view](int row) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = view->visualRect(f.taskRows().index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center());
    };
    if (edit == QLatin1String("tick")) {
        clickCheckBox(0);
    } else if (edit == QLatin1String("untick")) {
        clickCheckBox(1);
    } else if (edit == QLatin1String("edit")) {
        clickRow(f, 2);
        TOpened opened;
        NextDialog(&opened, [](QDialog &) {
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab); // the end date, selected
            Type(QStringLiteral("12/2/2026"));
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_F2);
        QVERIFY(!opened.stillOpen);
        backToTheWindow(f);
    } else {
        clickRow(f, 0);
        f.frm->msgMain().scriptAnswers({QMessageBox::Ok});
        Press(Qt::Key_Delete);
    }
    afterEdit.remove(QLatin1Char('*'));
    QCOMPARE(shown(), afterEdit);

    clickNode(f, f.treeNode(1, 0)); // "Tools" shown while undoing
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), before);
    clickNode(f, f.treeNode(1, 0));
    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shown(), afterEdit);
}

// The calendar marks the days of the shown month that hold hours: an undo or a redo on a day
// of another month goes to that day, marks it as it now is, and leaves the month left behind.
void TestUndoViews::boldDays_followUndoOfHoursInAnotherMonth()
{
    TMainWindowFixture f;
    openViews(f);
    pages(f)->setCurrentIndex(1);
    QCalendarWidget *cal = calendar(f);
    const auto bold = [cal](const QDate &day) { return cal->dateTextFormat(day).fontWeight() == QFont::Bold; };
    cal->setSelectedDate(QDate(2027, 1, 5));
    QVERIFY(bold(QDate(2027, 1, 5)));
    auto *hours = f.child<QTreeWidget>("lvwToDo");
    hours->setFocus(Qt::MouseFocusReason);
    hours->setCurrentItem(hours->topLevelItem(8)); // 9:00 AM
    Press(Qt::Key_Delete);
    QVERIFY(!bold(QDate(2027, 1, 5)));

    // February shown, on the "Tasks" page: the undo goes back to January 5, bold again.
    cal->setSelectedDate(QDate(2027, 2, 10));
    pages(f)->setCurrentIndex(0);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages(f)->currentIndex(), 1);
    QCOMPARE(cal->selectedDate(), QDate(2027, 1, 5));
    QVERIFY(bold(QDate(2027, 1, 5)));
    QCOMPARE(hours->currentItem()->text(1), QStringLiteral("Standup"));

    cal->setSelectedDate(QDate(2027, 3, 1));
    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cal->selectedDate(), QDate(2027, 1, 5));
    QVERIFY(!bold(QDate(2027, 1, 5)));
    cal->setSelectedDate(QDate(2027, 3, 1));
    Press(Qt::Key_Z, Qt::ControlModifier);
    cal->setSelectedDate(QDate(2027, 3, 1));
    cal->setSelectedDate(QDate(2027, 1, 20)); // turning back to January
    QVERIFY(bold(QDate(2027, 1, 5)));
}

// In the find field Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z are the field's, as in any text field:
// they take back what was typed there and never undo or redo a step of the book; the
// toolbar's buttons still do. (On X11, where Ctrl+Y is not a text field's own key, only the
// find makes it so: run this under an X display to see that case.)
void TestUndoViews::undoKeys_inTheFindField_undoItsText()
{
    TMainWindowFixture f;
    TfrmMain &frm = openViews(f);
    f.selectTreeNode(0, 0);
    clickRow(f, 0);
    editSelectedTask(f, QStringLiteral("Write the copy"));
    clickUndo(f); // a step to redo, and none to undo
    QUndoStack &stack = frm.undoHistory().stack();
    QCOMPARE(stack.index(), 0);

    find(QStringLiteral("host"));
    QCOMPARE(f.treeShape(), QStringLiteral("Software(Tools)"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(findField(f)->text(), QString());
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop*) Software(Tools)"));
    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(findField(f)->text(), QStringLiteral("host"));
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Software(Tools)"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(findField(f)->text(), QStringLiteral("host"));
    QCOMPARE(stack.index(), 0);
    QCOMPARE(frm.projects().object(0)->Tasks.at(0).Description, QByteArray("Write copy"));

    clickRedo(f);
    QCOMPARE(stack.index(), 1);
    QCOMPARE(frm.projects().object(0)->Tasks.at(0).Description, QByteArray("Write the copy"));
    QVERIFY(frm.isWindowModified());
}

// Escape in the find field shows all again from a find; Tab goes from the field to the tree,
// and Shift+Tab from the field back to the toolbar's undo buttons when they can be pressed.
void TestUndoViews::escapeAndTab_throughTheFindAndTheUndoButtons()
{
    TMainWindowFixture f;
    openViews(f);
    find(QStringLiteral("shop"));
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop)"));
    Press(Qt::Key_Escape);
    QCOMPARE(f.treeShape(), QStringLiteral("Ebooks(Shop) Software(Tools)"));
    QCOMPARE(QApplication::focusWidget(), findField(f));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tree(f));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), findField(f));
}

// Finding and sorting are views: the window stays unmodified, and after undoing an edit made
// while sorted and found the files come back byte for byte.
void TestUndoViews::findAndSort_leaveTheWindowUnmodified_andTheFilesWhole()
{
    TMainWindowFixture f;
    TfrmMain &frm = openViews(f);
    const QByteArray before = savedFiles(f);
    f.selectTreeNode(0, 0);
    clickHeader(f, TTaskTableModel::ColEndDate);
    find(QStringLiteral("paper"));
    QVERIFY(!frm.isWindowModified());
    QCOMPARE(rows(f), QStringLiteral("Write copy!,Order paperb,Call Bob~"));
    clickRow(f, 1);
    editSelectedTask(f, QStringLiteral("Order ink"));
    QVERIFY(frm.isWindowModified());
    QCOMPARE(frm.windowTitle().endsWith(QLatin1String("[*]")), true);
    clickUndo(f);
    QVERIFY(!frm.isWindowModified());
    QCOMPARE(savedFiles(f), before);
    QCOMPARE(rows(f), QStringLiteral("Write copy!,Order paperb*,Call Bob~"));
}

// One painted row carries all three: its place in the sort, the find's bold and the overdue
// colour. Ticking it (sorted by "Done", it moves among the done tasks) and undoing the tick
// paint it so again, in its place, selected.
void TestUndoViews::sortedFoundOverdueRow_isPaintedBoldInItsColour_andUndoOfATickKeepsItSo()
{
    TMainWindowFixture f;
    openViews(f);
    f.selectTreeNode(0, 0);
    clickHeader(f, TTaskTableModel::ColDone);
    find(QStringLiteral("copy"));
    QCOMPARE(rows(f), QStringLiteral("Write copy!b,Order paper,Call Bob~"));
    QTableView *view = list(f);
    const QColor overdue = f.frm->findChild<TStatusColours *>()->overdueColour();
    // The cell's pixels drawn in the overdue colour: the text's, more of them in bold.
    const auto overdueInk = [&](int row) {
        view->clearSelection();
        QTest::mouseMove(f.child<QWidget>("btnSave")); // no row under the pointer
        const QImage shot = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(view->model()->index(row, TTaskTableModel::ColDescription));
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                ink += qAbs(c.red() - overdue.red()) < 40 && qAbs(c.green() - overdue.green()) < 40
                       && qAbs(c.blue() - overdue.blue()) < 40;
            }
        return ink;
    };
    const int boldInk = overdueInk(0);
    QVERIFY(boldInk > 0);

    clickRow(f, 0);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = view->visualRect(view->model()->index(0, TTaskTableModel::ColDone));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center());
    QCOMPARE(rows(f), QStringLiteral("Order paper,Write copy~b*,Call Bob~")); // ties keep the stored order
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(f), QStringLiteral("Write copy!b*,Order paper,Call Bob~"));
    QCOMPARE(overdueInk(0), boldInk);

    findField(f)->setFocus(Qt::MouseFocusReason);
    Press(Qt::Key_Escape); // the find ends: the same row, no longer bold
    QCOMPARE(rows(f).remove(QLatin1Char('*')), QStringLiteral("Write copy!,Order paper,Call Bob~"));
    const int plainInk = overdueInk(0);
    QVERIFY2(plainInk > 0 && plainInk < boldInk, qPrintable(QStringLiteral("%1 %2").arg(plainInk).arg(boldInk)));
}

void TestUndoViews::tab_passesTheNewControlsInTheOrderTheyStand_data()
{
    QTest::addColumn<bool>("narrowed");
    QTest::addColumn<QStringList>("order"); // the controls of interest, in the order Tab reaches them
    QTest::newRow("finding") << false
        << QStringList{"btnAbout", "btnUndo", "btnRedo", "btnNews", "edtFind", "tvwMain", "btnDueShow", "btnDueClose", "lvwItems"};
    QTest::newRow("narrowed by the due bar") << true
        << QStringList{"btnAbout", "btnUndo", "btnRedo", "btnNews", "btnShowAll", "tvwMain", "btnDueShow", "btnDueClose", "lvwItems"};
}

// Tab goes through the toolbar's undo buttons, the find field (or "Show all" in its place),
// the tree, the due bar and the list in the order they stand on screen, and Shift+Tab back.
void TestUndoViews::tab_passesTheNewControlsInTheOrderTheyStand()
{
    QFETCH(bool, narrowed);
    QFETCH(QStringList, order);
    TMainWindowFixture f;
    openViews(f);
    f.selectTreeNode(0, 0);
    clickRow(f, 2);
    editSelectedTask(f, QStringLiteral("Order ink"));
    editSelectedTask(f, QStringLiteral("Order toner"));
    Press(Qt::Key_Z, Qt::ControlModifier); // both buttons can be pressed
    QTRY_VERIFY(f.child<QWidget>("barDue")->isVisible());
    if (narrowed)
        QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    for (const bool backwards : {false, true}) {
        QWidget *first = f.child<QWidget>("btn1");
        first->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int step = 0; step < 60; ++step) {
            Press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            if (QApplication::focusWidget() == first)
                break;
            const QString name = QApplication::focusWidget()->objectName();
            if (order.contains(name))
                visited << name;
        }
        QStringList expected = order;
        if (backwards)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(visited.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    }
}

QTEST_MAIN(TestUndoViews)
#include "tst_undoviews.moc"
