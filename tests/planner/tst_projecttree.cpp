/*
 * Checks the main window's project tree: how projects group under categories, the order of the
 * context menu's items, and what New, Edit and Delete do to the book and the tree. Each test
 * writes categories.dat and often Projects.dat and opens the window through TMainWindowFixture. It
 * then selects nodes by row, triggers menu actions by object name, or sends keys and clicks.
 * Dialogs are scripted in advance with nextDialog, and message boxes are recorded by the fixture
 * or answered from scripted answers. Results are read from f.treeShape(), the details pane's
 * labels, the book through frm.projects(), and the recorded messages.
 */
#include "common/MainWindowFixture.h"

#include "planner/ProjectTree.h"
#include "toolkit/Gauge.h"

#include <QAction>
#include <QCalendarWidget>
#include <QTableView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

// Every slot makes its own fixture, so no window or book state carries over between tests.
class TestProjectTree : public QObject {
    Q_OBJECT

private:
    static QTreeView *tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }
    // Root r, or its child c.
    static QModelIndex node(TMainWindowFixture &f, int root, int child = -1)
    {
        // Rows count as the view shows them: categories in file order, each holding its projects.
        const QModelIndex r = tree(f)->model()->index(root, 0);
        // A negative child stands for the category node itself.
        return child < 0 ? r : tree(f)->model()->index(child, 0, r);
    }

    static void selectNode(TMainWindowFixture &f, int root, int child = -1)
    {
        tree(f)->setCurrentIndex(node(f, root, child));
    }

    static void trigger(TMainWindowFixture &f, const char *action)
    {
        // Actions are found by object name, which differs from the caption: Rename1 is Edit and
        // AddProject1 is New Project.
        f.frm->projectTree().mnuTree().findChild<QAction *>(QLatin1String(action))->trigger();
    }

    static TfrmMain &openBook(TMainWindowFixture &f)
    {
        f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\n");
        // P4's category C is not in categories.dat, so P4 gets no node and the tree reads A(P1,P3)
        // B(P2).
        f.writeFile(QStringLiteral("Projects.dat"), "Header^P1^A^^^\r\nEndProject\r\n"
                                                    "Header^P2^B^^^\r\nEndProject\r\n"
                                                    "Header^P3^A^^^\r\nEndProject\r\n"
                                                    "Header^P4^C^^^\r\nEndProject\r\n");
        return f.open();
    }

    // This only scripts the dialog. The caller must then start New Project, through btn1 or the
    // menu.
    static void newProject(const QString &name, QString *preselected = nullptr)
    {
        // preselected is captured as a pointer, so the string must outlive the dialog. Both
        // callers that pass one keep it on their stack until after the click.
        TMainWindowFixture::nextDialog([name, preselected](QDialog &dialog) {
            if (preselected)
                *preselected = dialog.findChild<QComboBox *>(QStringLiteral("cbxCategories"))->currentText();
            TMainWindowFixture::setField(dialog, "edtName", name);
            return true;
        });
    }

private Q_SLOTS:
    void rebuild_groupsProjectsUnderTheirCategoriesExactly();
    void menu_hasItsItemsInOrder();
    void select_projectShowsItAndCategoryClearsDetails();
    void newProject_preselectsCategoryOfSelection_data();
    void newProject_preselectsCategoryOfSelection();
    void newProject_isSelectedAndShownEmpty();
    void newProject_pickedDate_isStoredAsTheShortDateWritesIt();
    void newProject_withoutCategories_getsNoNode();
    void newProject_sameNameAsExisting_showsTheFirst();
    void newCategory_addsOnceIgnoringCase();
    void editProject_renamesKeyAndKeepsTasks();
    void editCategory_movesExactlyItsProjects();
    void deleteProject_askedAndConfirmed();
    void deleteProject_cancel_changesNothing();
    void deleteCategory_withProjects_isRefusedAfterTheQuestion();
    void deleteCategory_empty_isRemoved();
    void categoryNamedLikeAnotherInOtherCase_editAndDeleteActOnTheClickedNode_data();
    void categoryNamedLikeAnotherInOtherCase_editAndDeleteActOnTheClickedNode();
    void noSelection_editAndDeleteDoNothing();
    void nothingSelected_commandsLeaveTheFocusedNodeAlone_data();
    void nothingSelected_commandsLeaveTheFocusedNodeAlone();
    void duplicateNames_resolveToTheFirst();
    void rightClick_selectsTheNode();
    void rebuild_columnFitsTheWidestName();
    void f2_editsTheClickedNode_data();
    void f2_editsTheClickedNode();
    void clippedName_showsWholeAsToolTip();
};

void TestProjectTree::rebuild_groupsProjectsUnderTheirCategoriesExactly()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "Web\r\nB\r\n");
    // P2's category "web" differs from "Web" only in case.
    f.writeFile(QStringLiteral("Projects.dat"), "Header^P1^Web^^^\r\nEndProject\r\n"
                                                "Header^P2^web^^^\r\nEndProject\r\n"
                                                "Header^P3^B^^^\r\nEndProject\r\n");
    TfrmMain &frm = f.open();
    // Grouping compares category names exactly, so P2 gets no node.
    QCOMPARE(f.treeShape(), QStringLiteral("Web(P1) B(P3)"));
    QVERIFY(tree(f)->isExpanded(node(f, 0)));
    QCOMPARE(frm.projects().count(), 3); // P2 has no node but stays in the book

    // Saving writes P2 back with its category unchanged.
    QVERIFY(frm.btnSaveClick());
    QVERIFY(f.readFile(QStringLiteral("Projects.dat")).contains("Header^P2^web^^^\r\n"));
}

void TestProjectTree::menu_hasItsItemsInOrder()
{
    TMainWindowFixture f;
    f.open();
    QStringList items;
    // Separators are recorded as "-".
    for (QAction *action : f.frm->projectTree().mnuTree().actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{QStringLiteral("New Category"), QStringLiteral("-"),
                                 QStringLiteral("New Project"), QStringLiteral("Edit"),
                                 QStringLiteral("Delete"), QStringLiteral("-"),
                                 QStringLiteral("Export Project..."),
                                 QStringLiteral("Export All..."), QStringLiteral("Print..."),
                                 QStringLiteral("-"), QStringLiteral("Undo"), QStringLiteral("Redo")}));
}

void TestProjectTree::select_projectShowsItAndCategoryClearsDetails()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    QCOMPARE(f.treeShape(), QStringLiteral("A(P1,P3) B(P2)"));
    // Row 1 under A is P3, the book's third project (index 2).
    selectNode(f, 0, 1);
    QCOMPARE(frm.context().currentProject, frm.projects().object(2));
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  P3"));
    // Selecting a category clears the details pane.
    selectNode(f, 1);
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  "));
    QCOMPARE(f.child<QLabel>("lblStartDate")->text(), QStringLiteral("Start Date: "));
    QCOMPARE(f.child<TGauge>("MainGauge")->text(), QStringLiteral("0/0 tasks  0%"));
}

void TestProjectTree::newProject_preselectsCategoryOfSelection_data()
{
    QTest::addColumn<int>("root");
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("category");
    QTest::newRow("project of B") << 1 << 0 << "B";
    QTest::newRow("category B") << 1 << -1 << "B";
    // With nothing selected, the first category, A, is offered.
    QTest::newRow("nothing selected") << -1 << -1 << "A";
}

void TestProjectTree::newProject_preselectsCategoryOfSelection()
{
    QFETCH(int, root);
    QFETCH(int, child);
    QFETCH(QString, category);
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    // A root of -1 keeps the selection as opening left it.
    if (root >= 0)
        selectNode(f, root, child);
    QString preselected;
    newProject(QStringLiteral("P5"), &preselected);
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(preselected, category);
    // The new project is appended as the fifth, index 4, with the category chosen in the dialog.
    QCOMPARE(frm.projects().object(4)->Category, category.toLatin1());
}

void TestProjectTree::newProject_isSelectedAndShownEmpty()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    selectNode(f, 1);
    newProject(QStringLiteral("P5"));
    // The menu's New Project behaves as the btn1 button does.
    trigger(f, "AddProject1");
    QCOMPARE(f.treeShape(), QStringLiteral("A(P1,P3) B(P2,P5*)"));
    QCOMPARE(frm.context().currentProject, frm.projects().object(4));
    // The book's key for a project is its name.
    QCOMPARE(frm.projects().key(4), QByteArray("P5"));
    QCOMPARE(frm.projects().object(4)->Tasks.count(), 0);
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  P5"));
    QCOMPARE(f.child<TGauge>("MainGauge")->text(), QStringLiteral("0/0 tasks  0%"));
    // Adding marks the book modified, which selecting alone does not.
    QVERIFY(frm.isModified());
}

// Picked from the drop-down: "1/20/2027", never " 1/20/2027".
void TestProjectTree::newProject_pickedDate_isStoredAsTheShortDateWritesIt()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    TMainWindowFixture::nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("P5"));
        auto *start = dialog.findChild<TDateEdit *>(QStringLiteral("edtStartDate"));
        // The date is picked through the calendar and Return, as a user would, rather than by
        // setting the text.
        start->showCalendar();
        start->calendar()->setSelectedDate(QDate(2027, 1, 20));
        QTest::keyClick(start->calendar()->findChild<QTableView *>(), Qt::Key_Return);
        return start->text() == QStringLiteral("1/20/2027");
    });
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(frm.projects().count(), 5);
    QCOMPARE(frm.projects().object(4)->StartDate, QByteArray("1/20/2027"));
    QVERIFY(frm.btnSaveClick());
    // The saved header carries the date right after the name and the category.
    QVERIFY(f.readFile(QStringLiteral("Projects.dat")).contains("Header^P5^A^1/20/2027^"));
}

void TestProjectTree::newProject_withoutCategories_getsNoNode()
{
    TMainWindowFixture f;
    // No files are written, so the book opens with no categories and no projects.
    TfrmMain &frm = f.open();
    newProject(QStringLiteral("Lonely"));
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(frm.projects().count(), 1);
    // The project keeps an empty category and stays in the book without a node, so nothing is
    // shown.
    QCOMPARE(frm.projects().object(0)->Category, QByteArray());
    QCOMPARE(tree(f)->model()->rowCount(), 0);
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  "));
}

void TestProjectTree::newProject_sameNameAsExisting_showsTheFirst()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    selectNode(f, 1);
    // A project named P1 already exists under A.
    newProject(QStringLiteral("P1"));
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(frm.projects().count(), 5);
    // Lookup by name finds the first P1 at index 0, not the new one at index 4, even though B was
    // selected.
    QCOMPARE(frm.context().currentProject, frm.projects().object(0));
}

void TestProjectTree::newCategory_addsOnceIgnoringCase()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    QString caption;
    f.nextDialog([&caption](QDialog &dialog) {
        caption = dialog.windowTitle();
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Mail"));
        return true;
    });
    trigger(f, "NewCategory1");
    QCOMPARE(caption, QStringLiteral("Add new category"));
    // Mail is appended after the existing categories and becomes the current node.
    QCOMPARE(f.treeShape(), QStringLiteral("A(P1,P3) B(P2) Mail*")); // the new category is selected

    f.nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("mail"));
        return true;
    });
    trigger(f, "NewCategory1");
    // "mail" equals "Mail" ignoring case, so the second add is dropped without any message.
    QCOMPARE(frm.projects().Categories.count(), 3);
    QVERIFY(f.messages().isEmpty());
}

void TestProjectTree::editProject_renamesKeyAndKeepsTasks()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\n");
    // categories.dat is written twice, and only the second content, A, B and a, is read by open.
    f.writeFile(QStringLiteral("Projects.dat"), "Header^P1^a^1/2/2008^^\r\n^False^,^T^,^^,^^,^^\r\nEndProject\r\n");
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\na\r\n");
    TfrmMain &frm = f.open();
    // Root 2 is category a, the exact match for P1's category.
    selectNode(f, 2, 0);
    QString caption, shownName, shownCategory, shownStart;
    f.nextDialog([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        shownName = dialog.findChild<QLineEdit *>(QStringLiteral("edtName"))->text();
        shownCategory = dialog.findChild<QComboBox *>(QStringLiteral("cbxCategories"))->currentText();
        shownStart = TMainWindowFixture::field(dialog, "edtStartDate");
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Renamed"));
        dialog.findChild<QComboBox *>(QStringLiteral("cbxCategories"))->setCurrentIndex(1);
        return true;
    });
    trigger(f, "Rename1");
    QCOMPARE(caption, QStringLiteral("Edit current project"));
    QCOMPARE(shownName, QStringLiteral("P1"));
    QCOMPARE(shownCategory, QStringLiteral("A")); // first entry equal ignoring case
    QCOMPARE(shownStart, QStringLiteral("1/2/2008"));
    const TProject &project = *frm.projects().object(0);
    QCOMPARE(project.Name, QByteArray("Renamed"));
    QCOMPARE(frm.projects().key(0), QByteArray("Renamed"));
    QCOMPARE(project.Category, QByteArray("B"));
    QCOMPARE(project.Tasks.count(), 1);
    // Renamed moved to B, list index 1, so both A and a are left empty.
    QCOMPARE(f.treeShape(), QStringLiteral("A B(Renamed*) a"));
}

void TestProjectTree::editCategory_movesExactlyItsProjects()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\n");
    // P2's category "a" differs from "A" only in case.
    f.writeFile(QStringLiteral("Projects.dat"), "Header^P1^A^^^\r\nEndProject\r\n"
                                                "Header^P2^a^^^\r\nEndProject\r\n"
                                                "Header^P3^A^^^\r\nEndProject\r\n");
    TfrmMain &frm = f.open();
    selectNode(f, 0);
    QString caption, shownName;
    f.nextDialog([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        shownName = dialog.findChild<QLineEdit *>(QStringLiteral("edtName"))->text();
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Alpha"));
        return true;
    });
    trigger(f, "Rename1");
    QCOMPARE(caption, QStringLiteral("Edit category"));
    QCOMPARE(shownName, QStringLiteral("A"));
    QCOMPARE(frm.projects().Categories.toList(), (QList<QByteArray>{"Alpha", "B"}));
    QCOMPARE(frm.projects().object(0)->Category, QByteArray("Alpha"));
    // Only exact matches of the old name move, so P2 keeps "a" and still has no node.
    QCOMPARE(frm.projects().object(1)->Category, QByteArray("a"));
    QCOMPARE(frm.projects().object(2)->Category, QByteArray("Alpha"));
    QCOMPARE(f.treeShape(), QStringLiteral("Alpha*(P1,P3) B")); // the edited category is selected
}

void TestProjectTree::deleteProject_askedAndConfirmed()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    selectNode(f, 0, 0);
    // The Delete key starts the same command as the menu's Delete.
    QTest::keyClick(tree(f), Qt::Key_Delete);
    QCOMPARE(f.messages(), QList<QString>{QStringLiteral("Are you sure to delete current project?")});
    // The log records the buttons offered. With no answer scripted, the deletion goes ahead.
    QCOMPARE(frm.msgMain().log().first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(frm.projects().count(), 3);
    // Deleting the shown project leaves no project current.
    QCOMPARE(frm.context().currentProject, nullptr);
    QCOMPARE(f.treeShape(), QStringLiteral("A(P3) B(P2)"));
    QCOMPARE(f.child<QLabel>("lblProjName")->text(), QStringLiteral("Project Name:  "));
}

void TestProjectTree::deleteProject_cancel_changesNothing()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    selectNode(f, 0, 0);
    // Cancel is queued as the answer to the next message box.
    frm.msgMain().scriptAnswers({QMessageBox::Cancel});
    trigger(f, "Delete1");
    QCOMPARE(frm.projects().count(), 4);
    // After Cancel, the book stays unmodified.
    QVERIFY(!frm.isModified());
}

void TestProjectTree::deleteCategory_withProjects_isRefusedAfterTheQuestion()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    selectNode(f, 1);
    trigger(f, "Delete1");
    // The confirmation comes first, then the refusal, because B still holds P2.
    QCOMPARE(f.messages(),
             (QList<QString>{QStringLiteral("Are you sure to delete current category?"),
                             QStringLiteral("You can't delete a category with asociated projects! "
                                            "Please remove first the projects and try again.")}));
    QCOMPARE(frm.projects().Categories.count(), 2);
    QCOMPARE(f.treeShape(), QStringLiteral("A(P1,P3) B*(P2)"));
    // The updating flag must be false again after the refusal.
    QVERIFY(!frm.context().updating);
    QVERIFY(!frm.isModified());
}

void TestProjectTree::deleteCategory_empty_isRemoved()
{
    TMainWindowFixture f;
    // No Projects.dat is written, so both categories are empty.
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nEmpty\r\n");
    TfrmMain &frm = f.open();
    selectNode(f, 1);
    trigger(f, "Delete1");
    QCOMPARE(frm.projects().Categories.toList(), QList<QByteArray>{"A"});
    QCOMPARE(f.treeShape(), QStringLiteral("A"));
    QVERIFY(frm.isModified());
}

void TestProjectTree::categoryNamedLikeAnotherInOtherCase_editAndDeleteActOnTheClickedNode_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QList<QByteArray>>("categories");
    QTest::addColumn<QString>("shape");
    QTest::newRow("Edit") << QByteArray("Rename1") << QList<QByteArray>{"web", "Sites", "B"}
                          << QStringLiteral("web(P1) Sites* B(P2)");
    QTest::newRow("Delete") << QByteArray("Delete1") << QList<QByteArray>{"web", "B"}
                            << QStringLiteral("web(P1) B(P2)");
}

// "web" holds P1; "Web" (no projects) is the clicked node: only its own entry changes, and P1
// keeps its node.
void TestProjectTree::categoryNamedLikeAnotherInOtherCase_editAndDeleteActOnTheClickedNode()
{
    QFETCH(QByteArray, item);
    QFETCH(QList<QByteArray>, categories);
    QFETCH(QString, shape);
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "web\r\nWeb\r\nB\r\n");
    f.writeFile(QStringLiteral("Projects.dat"), "Header^P1^web^^^\r\nEndProject\r\n"
                                                "Header^P2^B^^^\r\nEndProject\r\n");
    TfrmMain &frm = f.open({QMessageBox::Ok});
    QCOMPARE(f.treeShape(), QStringLiteral("web(P1) Web B(P2)"));
    // Row 1 is "Web", the node with no projects.
    selectNode(f, 1);
    f.nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Sites"));
        return true;
    });
    trigger(f, item.constData());
    // Only the clicked entry "Web" is renamed or removed; "web" stays first in the list.
    QCOMPARE(frm.projects().Categories.toList(), categories);
    QCOMPARE(frm.projects().object(0)->Category, QByteArray("web"));
    QCOMPARE(f.treeShape(), shape);
}

void TestProjectTree::noSelection_editAndDeleteDoNothing()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    bool shown = false;
    // shown turns true if any dialog opens.
    f.nextDialog([&shown](QDialog &) { return shown = true; });
    trigger(f, "Rename1");
    QTest::keyClick(tree(f), Qt::Key_Delete);
    QVERIFY(!shown);
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(frm.projects().count(), 4);
    // The unused dialog script is cleared so it is not left pending for later code.
    SetDialogScript({});
}

void TestProjectTree::nothingSelected_commandsLeaveTheFocusedNodeAlone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("after start-up") << "start-up";
    QTest::newRow("after Tab into the tree") << "tab";
    QTest::newRow("after Ctrl+click deselects a project") << "ctrl-click project";
    QTest::newRow("after Ctrl+click deselects a category") << "ctrl-click category";
}

// The focused node may be unselected; then the tree has no node to act on.
void TestProjectTree::nothingSelected_commandsLeaveTheFocusedNodeAlone()
{
    QFETCH(QString, how);
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    QTreeView *t = tree(f);
    if (how == QLatin1String("tab")) {
        f.child<QPushButton>("btnSave")->setFocus(Qt::TabFocusReason);
        // Focus comes into the tree by Tab, which gives it a current node without selecting one.
        t->setFocus(Qt::TabFocusReason);
    } else if (how.startsWith(QLatin1String("ctrl-click"))) {
        const QModelIndex clicked = how.endsWith(QLatin1String("project")) ? node(f, 1, 0) : node(f, 1);
        const QPoint at = t->visualRect(clicked).center();
        // A plain click selects the node, and a Ctrl+click on it deselects it while it stays
        // current.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(t->selectionModel()->isSelected(clicked));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(t->currentIndex(), clicked);
    }
    // Every path must end with nothing selected.
    QVERIFY(!t->selectionModel()->hasSelection());

    bool shown = false;
    f.nextDialog([&shown](QDialog &) { return shown = true; });
    trigger(f, "Rename1");
    trigger(f, "Delete1");
    // The Delete key is tried as well as the menu's Delete.
    QTest::keyClick(t, Qt::Key_Delete);
    QVERIFY(!shown);
    QCOMPARE(f.messages(), QList<QString>());
    QCOMPARE(frm.projects().count(), 4);
    QCOMPARE(frm.projects().Categories.count(), 2);

    // New Project takes no category from the focused node: the first one is offered.
    QString preselected;
    newProject(QStringLiteral("P5"), &preselected);
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(preselected, QStringLiteral("A"));
}

void TestProjectTree::duplicateNames_resolveToTheFirst()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\n");
    f.writeFile(QStringLiteral("Projects.dat"), "Header^Twin^A^1/1/2001^^\r\nEndProject\r\n"
                                                "Header^Twin^B^2/2/2002^^\r\nEndProject\r\n");
    TfrmMain &frm = f.open();
    // Both projects are named Twin and each shows under its own category.
    QCOMPARE(f.treeShape(), QStringLiteral("A(Twin) B(Twin)"));
    // Selecting B's Twin resolves by name to the first Twin, which is A's.
    selectNode(f, 1, 0);
    QCOMPARE(frm.context().currentProject, frm.projects().object(0));
    // The start date shown is that of A's Twin.
    QCOMPARE(f.child<QLabel>("lblStartDate")->text(), QStringLiteral("Start Date:  1/1/2001"));
    trigger(f, "Delete1");
    QCOMPARE(frm.projects().count(), 1);
    // Delete also acts on the first Twin, leaving only B's.
    QCOMPARE(frm.projects().object(0)->Category, QByteArray("B"));
}

void TestProjectTree::rightClick_selectsTheNode()
{
    TMainWindowFixture f;
    openBook(f);
    const QModelIndex clicked = node(f, 1, 0);
    const QPoint at = tree(f)->visualRect(clicked).center();
    QMenu &menu = f.frm->projectTree().mnuTree();
    // Emitting the context-menu signal at the node's centre must make that node current before the
    // menu shows.
    emit tree(f)->customContextMenuRequested(at);
    QCOMPARE(tree(f)->currentIndex(), clicked);
    // The menu appears asynchronously, hence QTRY, and it is hidden afterwards so the test does
    // not end with it open.
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
}

// Long names scroll sideways: the column is as wide as the widest node, whichever it is.
void TestProjectTree::rebuild_columnFitsTheWidestName()
{
    TMainWindowFixture f;
    QByteArray projects;
    for (int p = 0; p < 40; ++p)
        projects += "Header^" + QByteArray(p == 17 ? "WWWWWWWWWWWWWWWWWWWWWWWWWWWW" : "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii")
                    + QByteArray::number(p) + "^B^^^\r\nEndProject\r\n";
    f.writeFile(QStringLiteral("categories.dat"), "A\r\nB\r\n");
    f.writeFile(QStringLiteral("Projects.dat"), projects);
    f.open();
    QTreeView *t = tree(f);
    // Pending events are processed so the layout and column width have settled.
    QApplication::processEvents();
    // The cast reaches sizeHintForColumn, which is public in QAbstractItemView but protected in
    // QTreeView.
    const int needed = static_cast<QAbstractItemView *>(t)->sizeHintForColumn(0);
    QVERIFY2(t->columnWidth(0) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(t->columnWidth(0)).arg(needed)));
    // The column may exceed what it needs by at most 8 pixels.
    QVERIFY(t->columnWidth(0) <= needed + 8);
    // The long names are wider than the viewport, so the view must scroll sideways.
    QVERIFY(t->horizontalScrollBar()->maximum() > 0);
}

void TestProjectTree::f2_editsTheClickedNode_data()
{
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shape");
    QTest::newRow("project") << 0 << "Edit current project" << "A(P1,P3) B(Renamed*)";
    QTest::newRow("category") << -1 << "Edit category" << "A(P1,P3) Renamed*(P2)";
}

void TestProjectTree::f2_editsTheClickedNode()
{
    QFETCH(int, child);
    QFETCH(QString, caption);
    QFETCH(QString, shape);
    TMainWindowFixture f;
    openBook(f);
    // A real mouse click both selects the node and gives the tree focus, which F2 needs.
    QTest::mouseClick(tree(f)->viewport(), Qt::LeftButton, {}, tree(f)->visualRect(node(f, 1, child)).center());
    QVERIFY(tree(f)->hasFocus());
    QString shown;
    f.nextDialog([&shown](QDialog &dialog) {
        shown = dialog.windowTitle();
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Renamed"));
        return true;
    });
    // F2 opens the Edit dialog for a project or for a category, depending on the clicked node.
    QTest::keyClick(tree(f), Qt::Key_F2);
    QCOMPARE(shown, caption);
    QCOMPARE(f.treeShape(), shape);
}

// A name the pane cuts off shows whole as a tool tip; one that fits shows none.
void TestProjectTree::clippedName_showsWholeAsToolTip()
{
    TMainWindowFixture f;
    // Twenty copies of "Launch " with the final space trimmed off.
    const QByteArray longName = QByteArray("Launch ").repeated(20).trimmed();
    f.writeFile(QStringLiteral("categories.dat"), "A\r\n");
    f.writeFile(QStringLiteral("Projects.dat"), "Header^Short^A^^^\r\nEndProject\r\nHeader^" + longName +
                                                    "^A^^^\r\nEndProject\r\n");
    f.open();
    QTreeView *t = tree(f);
    QApplication::processEvents();
    const auto hover = [t](const QModelIndex &at) {
        // The point is 30 pixels into the item, where its text is drawn, rather than at its
        // centre, which for a long name can lie outside the viewport.
        const QPoint centre = QPoint(t->visualRect(at).left() + 30, t->visualRect(at).center().y());
        // A ToolTip help event at that point is what the viewport gets when the pointer rests
        // there.
        QHelpEvent help(QEvent::ToolTip, centre, t->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(t->viewport(), &help);
    };
    // The long name's rectangle reaches past the viewport's right edge, so it is clipped.
    QVERIFY(t->visualRect(node(f, 0, 1)).right() > t->viewport()->width());
    hover(node(f, 0, 1));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromLatin1(longName));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    hover(node(f, 0, 0));
    // A fixed wait is used here, since QTRY cannot wait for something not to happen.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestProjectTree)
#include "tst_projecttree.moc"
