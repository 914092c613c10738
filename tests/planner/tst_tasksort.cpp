/*
 * Exercises sorting in the main window's task list through real mouse and key input. Header clicks
 * cycle through ascending, descending and then the stored order. Edits, removals, ticks and
 * additions made while the list is sorted must reach the task shown in that row, not the task at
 * the same stored position. Every test calls openShop, which writes a categories file and a
 * projects file into the fixture, opens the window and selects the first project. The helpers read
 * rows from the fixture's task model, which is in view order, and tasks from the window's project
 * book, which is in stored order, so the two orders can be compared.
 */
#include "common/MainWindowFixture.h"

#include "planner/ProjectTree.h"
#include "planner/TaskList.h"
#include "toolkit/Gauge.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>

class TestTaskSort : public QObject {
    Q_OBJECT

private:
    // Category Web with "Shop" and its five tasks (done, description, notes, start, end), and
    // "Blog" with two.
    static QByteArray shopFile()
    {
        // Fields per task line are done, description, notes, start and end. The values are chosen
        // so that every column mixes real dates, free text ("next week", "soon") and empty fields.
        // The "\xE9" "clair" split is needed because a hex escape consumes every following hex
        // digit, so "\xE9clair" would swallow the 'c'.
        return "Header^Shop^Web^^^\r\n"
               "^True^,^banana^,^^,^9/1/2008^,^^\r\n"
               "^False^,^Apple^,^x^,^2/1/2009^,^soon^\r\n"
               "^True^,^cherry^,^b^,^^,^1/15/2008^\r\n"
               "^False^,^\xE9" "clair^,^a^,^10/5/2008^,^11/2/2008^\r\n"
               "^False^,^date^,^^,^next week^,^3/3/2008^\r\n"
               "EndProject\r\n"
               "Header^Blog^Web^^^\r\n"
               "^False^,^Write^,^^,^^,^^\r\n"
               "^False^,^Edit^,^^,^^,^^\r\n"
               "EndProject\r\n";
    }
    static TfrmMain &openShop(TMainWindowFixture &f)
    {
        // Both files must exist before open() so that the window finds them, and selectTreeNode(0,
        // 0) then picks "Shop" as the first project under the only category.
        f.writeFile(QStringLiteral("categories.dat"), "Web\r\n");
        f.writeFile(QStringLiteral("Projects.dat"), shopFile());
        TfrmMain &frm = f.open();
        f.selectTreeNode(0, 0);
        return frm;
    }
    static QTableView *list(TMainWindowFixture &f) { return f.child<QTableView>("lvwItems"); }
    static QHeaderView *header(TMainWindowFixture &f) { return list(f)->horizontalHeader(); }
    static void clickHeader(TMainWindowFixture &f, int column)
    {
        QHeaderView *h = header(f);
        // sectionViewportPosition already accounts for horizontal scrolling. For example, a
        // section at x=100 that is 80 wide is clicked at x=140, half the header's height down.
        const QPoint centre(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centre);
    }
    // The descriptions of the rows, top to bottom.
    static QStringList shown(TMainWindowFixture &f)
    {
        QStringList texts;
        // Rows come from the model the view shows, so after a sort this returns the sorted order.
        // Column 1 is the description.
        const QAbstractItemModel &rows = f.taskRows();
        for (int row = 0; row < rows.rowCount(); ++row)
            texts << rows.index(row, 1).data().toString();
        return texts;
    }
    static QString selectedText(TMainWindowFixture &f)
    {
        const QModelIndexList selected = list(f)->selectionModel()->selectedRows(1);
        // Yields an empty string unless exactly one row is selected, so a lost or doubled
        // selection fails the comparison.
        return selected.size() == 1 ? selected.first().data().toString() : QString();
    }
    static void clickRow(TMainWindowFixture &f, int row)
    {
        // The index comes from the view's model, so `row` is a displayed row, not a stored
        // position.
        QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {},
                          list(f)->visualRect(f.taskRows().index(row, 1)).center());
    }
    static QString description(TfrmMain &frm, int task)
    {
        // Indexes the book directly, so `task` is the stored position whatever the view's sort.
        return FromAnsi(frm.projects().object(0)->Tasks.description(task));
    }
    static const QStringList &stored()
    {
        // Built once on first use, and in the same order as shopFile().
        static const QStringList tasks = {"banana", "Apple", "cherry", QStringLiteral("\u00E9clair"), "date"};
        return tasks;
    }

private Q_SLOTS:
    void headerClicks_sortAscendingDescendingThenStored_data();
    void headerClicks_sortAscendingDescendingThenStored();
    void edit_afterSort_editsTheTaskSeenWhichStaysSelected_data();
    void edit_afterSort_editsTheTaskSeenWhichStaysSelected();
    void remove_afterSort_removesTheTaskSeen();
    void tick_afterSort_ticksTheTaskSeen();
    void add_afterSort_isPlacedAndSelected_andSaveKeepsTheStoredOrder();
    void otherProject_keepsTheSort();
};

void TestTaskSort::headerClicks_sortAscendingDescendingThenStored_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    const QString eclair = QStringLiteral("\u00E9clair");
    // Ties keep the stored order in both directions: Apple, éclair and date stay in that order
    // whether they come first or last.
    QTest::newRow("Done: not done first") << 0 << QStringList{"Apple", eclair, "date", "banana", "cherry"}
                                          << QStringList{"banana", "cherry", "Apple", eclair, "date"};
    QTest::newRow("Task Description: letters ignoring case and accents")
        << 1 << QStringList{"Apple", "banana", "cherry", "date", eclair}
        << QStringList{eclair, "date", "cherry", "banana", "Apple"};
    // Notes are "", "x", "b", "a" and "" for the stored tasks. The three filled ones sort a, b, x
    // or x, b, a, and the two empty ones stay last in stored order.
    QTest::newRow("Task Notes: empty ones last either way")
        << 2 << QStringList{eclair, "cherry", "Apple", "banana", "date"}
        << QStringList{"Apple", "cherry", eclair, "banana", "date"};
    // Starts are 9/1/2008, 2/1/2009, empty, 10/5/2008 and "next week". Ascending gives banana,
    // éclair, Apple. Descending reverses only those three, and the text and the empty field still
    // follow.
    QTest::newRow("Start Date: dates as dates, then text, then empty")
        << 3 << QStringList{"banana", eclair, "Apple", "date", "cherry"}
        << QStringList{"Apple", eclair, "banana", "date", "cherry"};
    // Ends include 1/15/2008, 3/3/2008 and 11/2/2008. As text "11/2/2008" would sort before
    // "3/3/2008", so cherry, date, éclair proves the values are compared as dates.
    QTest::newRow("End Date: dates as dates, then text, then empty")
        << 4 << QStringList{"cherry", "date", eclair, "Apple", "banana"}
        << QStringList{eclair, "date", "cherry", "Apple", "banana"};
}

void TestTaskSort::headerClicks_sortAscendingDescendingThenStored()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    TMainWindowFixture f;
    TfrmMain &frm = openShop(f);
    // Checked first so that the first click is proven to be the one that sorts.
    QCOMPARE(shown(f), stored());
    clickHeader(f, column);
    QCOMPARE(shown(f), ascending);
    QCOMPARE(header(f)->sortIndicatorSection(), column);
    QCOMPARE(header(f)->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader(f, column);
    QCOMPARE(shown(f), descending);
    QCOMPARE(header(f)->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(f, column);
    QCOMPARE(shown(f), stored());
    // The third click drops the sort altogether, which the header shows as section -1.
    QCOMPARE(header(f)->sortIndicatorSection(), -1);
    // The book keeps its order throughout.
    for (int task = 0; task < stored().size(); ++task)
        QCOMPARE(description(frm, task), stored().at(task));
    // Sorting only reorders the view, so it must not mark the book as needing a save.
    QVERIFY(!frm.isModified());
}

void TestTaskSort::edit_afterSort_editsTheTaskSeenWhichStaysSelected_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"Enter", "F2", "double click", "right-click menu", "button"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The first row, "Apple", is the second task: each way of editing offers it and changes it.
void TestTaskSort::edit_afterSort_editsTheTaskSeenWhichStaysSelected()
{
    QFETCH(QString, way);
    TMainWindowFixture f;
    TfrmMain &frm = openShop(f);
    clickHeader(f, 1);
    clickRow(f, 0);
    QString offered;
    // The handler is registered before the action that opens the dialog. It records the name the
    // dialog offers and replaces it with "zucchini".
    f.nextDialog([&offered](QDialog &dialog) {
        offered = TMainWindowFixture::field(dialog, "edtName");
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("zucchini"));
        return true;
    });
    // Taken before any input, while row 0 is still "Apple" in the description sort.
    const QPoint at = list(f)->visualRect(f.taskRows().index(0, 1)).center();
    if (way == QLatin1String("Enter")) {
        QTest::keyClick(list(f), Qt::Key_Return);
    } else if (way == QLatin1String("F2")) {
        QTest::keyClick(list(f), Qt::Key_F2);
    } else if (way == QLatin1String("double click")) {
        QTest::mouseDClick(list(f)->viewport(), Qt::LeftButton, {}, at);
    } else if (way == QLatin1String("right-click menu")) {
        QMenu &menu = frm.taskList().mnuTasks();
        // A context menu event is sent directly rather than a right click, and QTRY_VERIFY waits
        // until the menu is actually shown. The menu's second action is the one this test relies
        // on to edit.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, list(f)->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list(f)->viewport(), &request);
        QTRY_VERIFY(menu.isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().at(1)).center());
    } else {
        QTest::mouseClick(f.child<QPushButton>("btnEdit"), Qt::LeftButton);
    }
    QCOMPARE(offered, QStringLiteral("Apple"));
    // The stored task keeps its position 1 and is only renamed.
    QCOMPARE(description(frm, 1), QStringLiteral("zucchini"));
    // The sort stays active after the edit, so "zucchini" moves to the end and the selection
    // follows it there.
    QCOMPARE(shown(f), (QStringList{"banana", "cherry", "date", QStringLiteral("\u00E9clair"), "zucchini"}));
    QCOMPARE(selectedText(f), QStringLiteral("zucchini"));
}

void TestTaskSort::remove_afterSort_removesTheTaskSeen()
{
    TMainWindowFixture f;
    TfrmMain &frm = openShop(f);
    clickHeader(f, 1);
    // Two clicks sort descending: éclair, date, cherry, banana, Apple, so row 1 is "date", which
    // is stored last. A stored-row mix-up would have removed Apple instead.
    clickHeader(f, 1);
    clickRow(f, 1);
    QCOMPARE(selectedText(f), QStringLiteral("date"));
    QTest::mouseClick(f.child<QPushButton>("btnRemove"), Qt::LeftButton);
    const TTasks &tasks = frm.projects().object(0)->Tasks;
    QCOMPARE(tasks.count(), 4);
    // With date gone from stored position 4, éclair is still at position 3, so nothing else
    // shifted.
    QCOMPARE(description(frm, 3), QStringLiteral("\u00E9clair"));
    QCOMPARE(shown(f), (QStringList{QStringLiteral("\u00E9clair"), "cherry", "banana", "Apple"}));
}

void TestTaskSort::tick_afterSort_ticksTheTaskSeen()
{
    TMainWindowFixture f;
    TfrmMain &frm = openShop(f);
    clickHeader(f, 1);
    // Row 0 is "Apple", the second task.
    f.taskRows().setData(f.taskRows().index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(frm.projects().object(0)->Tasks.done(1));
    // banana and cherry were already done. Adding Apple gives 3 of 5, which is 60%.
    QCOMPARE(f.child<TGauge>("MainGauge")->text(), QStringLiteral("3/5 tasks  60%"));
    QCOMPARE(f.taskRows().index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// A task added while sorted shows at its place, selected; the saved file has it last.
void TestTaskSort::add_afterSort_isPlacedAndSelected_andSaveKeepsTheStoredOrder()
{
    TMainWindowFixture f;
    TfrmMain &frm = openShop(f);
    // Sorted by start date: banana (9/1/2008), éclair (10/5/2008), Apple (2/1/2009), then the text
    // and the empty field. A task starting 1/1/2009 belongs between éclair and Apple.
    clickHeader(f, 3);
    f.nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("aardvark"));
        TMainWindowFixture::setField(dialog, "edtStartDate", QStringLiteral("1/1/2009"));
        TMainWindowFixture::setField(dialog, "edtEndDate", QStringLiteral("1/2/2009"));
        return true;
    });
    QTest::mouseClick(f.child<QPushButton>("btnAdd"), Qt::LeftButton);
    QCOMPARE(shown(f), (QStringList{"banana", QStringLiteral("\u00E9clair"), "aardvark", "Apple", "date", "cherry"}));
    QCOMPARE(selectedText(f), QStringLiteral("aardvark"));
    QVERIFY(frm.btnSaveClick());
    QByteArray expected = shopFile();
    // indexOf finds the first "EndProject", the end of Shop. The new task line, with empty notes,
    // is expected there, last in stored order despite its sorted place.
    expected.insert(expected.indexOf("EndProject"), "^False^,^aardvark^,^^,^1/1/2009^,^1/2/2009^\r\n");
    QCOMPARE(f.readFile(QStringLiteral("Projects.dat")), expected);
}

void TestTaskSort::otherProject_keepsTheSort()
{
    TMainWindowFixture f;
    openShop(f);
    clickHeader(f, 1);
    // The second project, "Blog", is shown with the same description sort, so "Edit" comes before
    // "Write".
    f.selectTreeNode(0, 1);
    QCOMPARE(shown(f), (QStringList{"Edit", "Write"}));
    QCOMPARE(header(f)->sortIndicatorSection(), 1);
    f.selectTreeNode(0, 0);
    // Back on Shop, the sort is still applied.
    QCOMPARE(shown(f).first(), QStringLiteral("Apple"));
}

QTEST_MAIN(TestTaskSort)
#include "tst_tasksort.moc"
