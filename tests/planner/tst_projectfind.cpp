/*
 * Drives the main window through TMainWindowFixture to check that finding text narrows the project
 * tree, keeps or restores the selection, marks matching tasks in bold, and ends on Escape, the
 * clear button, Show All or Ctrl+F. Each window test writes categories.dat and Projects.dat, opens
 * the window, types into edtFind through typeFind, and compares f.treeShape(). That string lists
 * categories with their projects in parentheses and puts an asterisk on the current node.
 * Narrowing after typing is checked with QTRY_ macros, which retry until the tree has caught up.
 * The last two tests call TSearchText and ProjectHolds directly, without a window.
 */
#include "common/MainWindowFixture.h"

#include "planner/ProjectFind.h"
#include "planner/ProjectTree.h"
#include "planner/SearchText.h"
#include "planner/TaskList.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QToolButton>

// The helpers are static and take the fixture, and each slot builds its own fixture, so no state
// passes from one test to the next.
class TestProjectFind : public QObject {
    Q_OBJECT

private:
    // Web: Shop (tasks "Write copy" with notes naming Émile, "Order logo"), Blog ("Draft post"
    // with notes "about SEO"); Print: Flyer ("Pick paper"); Video: Trailer (no tasks).
    static TfrmMain &openBook(TMainWindowFixture &f)
    {
        // Categories come in this order, so the tree's roots are Web, Print and Video at rows 0 to
        // 2.
        f.writeFile(QStringLiteral("categories.dat"), "Web\r\nPrint\r\nVideo\r\n");
        // Each project is a Header line with its name and category, then its task lines, then
        // EndProject. As the find rows show, a task line's second field is the description and the
        // third the notes.
        f.writeFile(QStringLiteral("Projects.dat"),
                    "Header^Shop^Web^^^\r\n"
                    "^False^,^Write copy^,^call \xC9mile first^,^^,^^\r\n"
                    "^False^,^Order logo^,^^,^^,^^\r\n"
                    "EndProject\r\n"
                    "Header^Blog^Web^^^\r\n"
                    "^False^,^Draft post^,^about SEO^,^^,^^\r\n"
                    "EndProject\r\n"
                    "Header^Flyer^Print^^^\r\n"
                    "^False^,^Pick paper^,^^,^^,^^\r\n"
                    "EndProject\r\n"
                    "Header^Trailer^Video^^^\r\n"
                    "EndProject\r\n");
        // open() reads both files and returns the window whose state every test then checks.
        return f.open();
    }
    static QTreeView *tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }
    static QLineEdit *field(TMainWindowFixture &f) { return f.child<QLineEdit>("edtFind"); }
    // The hint label shows only when a find leaves the tree empty.
    static QLabel *hint(TMainWindowFixture &f) { return f.child<QLabel>("lblFindHint"); }

    // Ctrl+F from the tree, then the text typed key by key, as a user finds.
    static void typeFind(TMainWindowFixture &f, const QString &text)
    {
        // Ctrl+F goes to the tree, so the shortcut must reach the find field from there. The
        // QVERIFY below returns from this helper and fails the test if focus did not move.
        tree(f)->setFocus();
        QTest::keyClick(tree(f), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field(f)->hasFocus());
        for (const QChar c : text) {
            // keyClick takes a char, so only ASCII goes this way.
            if (c.unicode() < 0x80) {
                QTest::keyClick(field(f), char(c.unicode()));
                continue;
            }
            // A key of a keyboard that has the letter (QTest types only ASCII).
            const Qt::Key key = c.unicode() <= 0xFF ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            // The QString(c) text is what the line edit inserts.
            QTest::sendKeyEvent(QTest::Click, field(f), key, QString(c), Qt::NoModifier);
        }
    }

    // root and child are rows of the view's model, so while narrowed they count only the nodes
    // still shown.
    static void selectProject(TMainWindowFixture &f, int root, int child)
    {
        const QAbstractItemModel &model = *tree(f)->model();
        tree(f)->setCurrentIndex(model.index(child, 0, model.index(root, 0)));
    }

    // The label reads "Project Name:  " followed by the name, or just that prefix when no project
    // is shown.
    static QString projectShown(TMainWindowFixture &f) { return f.child<QLabel>("lblProjName")->text(); }

private Q_SLOTS:
    void find_narrowsTheTreeToTheProjectsHoldingTheText_data();
    void find_narrowsTheTreeToTheProjectsHoldingTheText();
    void find_selectedProjectThatStillMatches_staysSelectedAndShown();
    void escape_showsEverythingAndTheProjectHiddenByTheFind();
    void clearButton_showsEverythingAgain();
    void find_marksTheMatchingTasksInBold();
    void editsWhileNarrowed_showTheNewAndTheEditedProject();
    void narrowTo_showsItsCaptionInTheFieldsPlace();
    void searchText_findsTheTextWhereverItStands();
    void projectHolds_looksInNamesDescriptionsAndNotesOnly_data();
    void projectHolds_looksInNamesDescriptionsAndNotesOnly();
};

void TestProjectFind::find_narrowsTheTreeToTheProjectsHoldingTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shape");
    // Each row pairs the typed text with the tree shape expected. Matching ignores case, so "blog"
    // finds Blog.
    QTest::newRow("a project's name") << "blog" << "Web(Blog)";
    QTest::newRow("a task's description, other case") << "ORDER L" << "Web(Shop)";
    QTest::newRow("a task's notes") << "seo" << "Web(Blog)";
    QTest::newRow("accented letter of the other case") << QStringLiteral("\u00E9mile") << "Web(Shop)";
    // Shop matches through "Order logo", Flyer through its name and "Pick paper", and Trailer,
    // which has no tasks, by its name alone. Blog drops out because neither its name nor its task
    // text holds "er".
    QTest::newRow("names and tasks of several categories") << "er" << "Web(Shop) Print(Flyer) Video(Trailer)";
    // An empty expected shape means the tree has no nodes left and the hint must show.
    QTest::newRow("nothing") << "zebra" << "";
    QTest::newRow("a character the files cannot hold") << QStringLiteral("\u4E00") << "";
}

void TestProjectFind::find_narrowsTheTreeToTheProjectsHoldingTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shape);
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    // The placeholder is checked before typing, while the field is still empty.
    QCOMPARE(field(f)->placeholderText(), QStringLiteral("Find projects and tasks"));
    typeFind(f, typed);
    QTRY_COMPARE(f.treeShape(), shape);
    // The hint is visible exactly when nothing matches.
    QCOMPARE(hint(f)->isVisible(), shape.isEmpty());
    if (shape.isEmpty())
        QCOMPARE(hint(f)->text(), QStringLiteral("No project or task matches"));
    // The first category of a non-empty result must be expanded so its matching projects are in
    // view.
    QVERIFY(tree(f)->isExpanded(tree(f)->model()->index(0, 0)) || shape.isEmpty());
    // A find only filters the view: the book stays unmodified and keeps all four projects.
    QVERIFY(!frm.isModified());
    QCOMPARE(frm.projects().count(), 4);
}

void TestProjectFind::find_selectedProjectThatStillMatches_staysSelectedAndShown()
{
    TMainWindowFixture f;
    openBook(f);
    // Row 0 under Web is Shop.
    selectProject(f, 0, 0);
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Shop"));
    typeFind(f, QStringLiteral("o"));
    // "o" keeps both Web projects, and Shop stays current (the asterisk) while the tree is rebuilt
    // around it.
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Shop*,Blog)"));
    QTest::keyClicks(field(f), QStringLiteral("rd"));
    // With "ord", only Shop's "Order logo" still holds the text.
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Shop*)"));
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Shop"));
    // Both of Shop's tasks are still listed, not only the matching one.
    QCOMPARE(f.taskRows().rowCount(), 2);
}

// A find that hides the project shown empties the task list; Escape brings both back.
void TestProjectFind::escape_showsEverythingAndTheProjectHiddenByTheFind()
{
    TMainWindowFixture f;
    openBook(f);
    selectProject(f, 0, 0);
    typeFind(f, QStringLiteral("paper"));
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Print(Flyer)"));
    // Hiding the shown project's node clears the details pane.
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  "));
    QCOMPARE(f.taskRows().rowCount(), 0);
    QTest::keyClick(field(f), Qt::Key_Escape);
    // Compared at once rather than with QTRY, so the whole tree must be back as soon as Escape is
    // handled.
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Shop*,Blog) Print(Flyer) Video(Trailer)"));
    QCOMPARE(field(f)->text(), QString());
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Shop"));
    QCOMPARE(f.taskRows().rowCount(), 2);
    QVERIFY(!hint(f)->isVisible());

    // A project chosen in the narrowed tree, then hidden by a longer text, is the one that
    // comes back.
    typeFind(f, QStringLiteral("p"));
    // "p" keeps Shop (its name and "Write copy"), Blog ("Draft post") and Flyer ("Pick paper"),
    // while Trailer drops out.
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Shop*,Blog) Print(Flyer)"));
    // Row 1 of the narrowed tree is Print, so this selects Flyer.
    selectProject(f, 1, 0);
    QTest::keyClicks(field(f), QStringLiteral("ost"));
    // "post" hides Flyer, the project just chosen.
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Blog)"));
    QTest::keyClick(field(f), Qt::Key_Escape);
    // Escape restores Flyer, the last project chosen, not Shop from before the find.
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Shop,Blog) Print(Flyer*) Video(Trailer)"));
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Flyer"));
}

void TestProjectFind::clearButton_showsEverythingAgain()
{
    TMainWindowFixture f;
    openBook(f);
    typeFind(f, QStringLiteral("zebra"));
    QTRY_VERIFY(hint(f)->isVisible());
    QCOMPARE(f.treeShape(), QString());
    // The clear button is taken to be the field's first QToolButton child.
    auto *clear = field(f)->findChild<QToolButton *>();
    QVERIFY(clear && clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Shop,Blog) Print(Flyer) Video(Trailer)"));
    QVERIFY(!hint(f)->isVisible());
}

void TestProjectFind::find_marksTheMatchingTasksInBold()
{
    TMainWindowFixture f;
    openBook(f);
    typeFind(f, QStringLiteral("LOGO"));
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Shop)"));
    selectProject(f, 0, 0);
    const QAbstractItemModel &rows = f.taskRows();
    QCOMPARE(rows.rowCount(), 2);
    // Column 1 holds the task description. "Write copy" in row 0 lacks "logo", while "Order logo"
    // in row 1 holds it.
    QVERIFY(!rows.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(rows.index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    QTest::keyClick(field(f), Qt::Key_Escape);
    // The same model is read after Escape, and the bold mark ends with the find.
    QVERIFY(!rows.index(1, 1).data(Qt::FontRole).value<QFont>().bold());
}

// While narrowed, a new project and an edited one that do not hold the text stay in sight.
void TestProjectFind::editsWhileNarrowed_showTheNewAndTheEditedProject()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    typeFind(f, QStringLiteral("shop"));
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Shop)"));
    selectProject(f, 0, 0);
    f.nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Store"));
        return true;
    });
    // Rename1 is the tree menu's Edit item.
    frm.projectTree().mnuTree().findChild<QAction *>(QStringLiteral("Rename1"))->trigger();
    // Store no longer holds "shop", yet it stays in the narrowed tree.
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Store*)"));
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Store"));

    f.nextDialog([](QDialog &dialog) {
        TMainWindowFixture::setField(dialog, "edtName", QStringLiteral("Podcast"));
        // Index 2 of the category list is Video.
        dialog.findChild<QComboBox *>(QStringLiteral("cbxCategories"))->setCurrentIndex(2);
        return true;
    });
    // btn1 starts New Project, which uses the dialog scripted above.
    QTest::mouseClick(f.child<QPushButton>("btn1"), Qt::LeftButton);
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Store) Video(Podcast*)"));
    QCOMPARE(projectShown(f), QStringLiteral("Project Name:  Podcast"));
    QTest::keyClick(field(f), Qt::Key_Escape);
    // Podcast comes after Trailer under Video, in the order the projects were added.
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Store,Blog) Print(Flyer) Video(Trailer,Podcast*)"));
}

void TestProjectFind::narrowTo_showsItsCaptionInTheFieldsPlace()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f);
    // narrowTo takes a caption and a predicate on projects. Here only Flyer's name starts with F.
    frm.projectFind().narrowTo(QStringLiteral("Due this week"),
                               [](const TProject &project) { return project.Name.startsWith('F'); });
    QCOMPARE(f.treeShape(), QStringLiteral("Print(Flyer)"));
    QVERIFY(f.child<QLabel>("lblNarrowed")->isVisible());
    QCOMPARE(f.child<QLabel>("lblNarrowed")->text(), QStringLiteral("Due this week"));
    // The caption label takes the find field's place while narrowed.
    QVERIFY(!field(f)->isVisible());
    QTest::mouseClick(f.child<QPushButton>("btnShowAll"), Qt::LeftButton);
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Shop,Blog) Print(Flyer) Video(Trailer)"));
    QVERIFY(field(f)->isVisible());
    QVERIFY(!f.child<QLabel>("lblNarrowed")->isVisible());

    // A predicate that refuses every project empties the tree and shows the hint, as a typed find
    // does.
    frm.projectFind().narrowTo(QStringLiteral("Nothing due"), [](const TProject &) { return false; });
    QVERIFY(hint(f)->isVisible());
    tree(f)->setFocus();
    // Escape in the tree, not only in the field, ends a narrowing.
    QTest::keyClick(tree(f), Qt::Key_Escape);
    QCOMPARE(f.treeShape(), QStringLiteral("Web(Shop,Blog) Print(Flyer) Video(Trailer)"));

    // Ctrl+F ends it too, for a find of the user's own.
    frm.projectFind().narrowTo(QStringLiteral("Due this week"), [](const TProject &) { return false; });
    // The Ctrl+F in typeFind ends the narrowing before the text is typed.
    typeFind(f, QStringLiteral("blog"));
    QVERIFY(!f.child<QLabel>("lblNarrowed")->isVisible());
    QTRY_COMPARE(f.treeShape(), QStringLiteral("Web(Blog)"));
}

// Every place of the text in texts of every length around the sixteen bytes looked at at once,
// in either case, against a plain comparison.
void TestProjectFind::searchText_findsTheTextWhereverItStands()
{
    // The texts are one byte, three bytes that include non-ASCII ones, and nineteen bytes, which
    // is longer than the sixteen looked at at once.
    for (const QByteArray &text : {QByteArray("x"), QByteArray("\xE9t\xC9"), QByteArray("abcdefghijklmnopqrs")}) {
        const TSearchText wanted(text);
        for (int length = 0; length <= 48; ++length) {
            // at of -1 is the no-match case. Other values place the text at every offset that
            // fits, so for lengths up to 48 every alignment against 16-byte blocks is tried.
            for (int at = -1; at + text.size() <= length; ++at) {
                QByteArray bytes(length, '-');
                if (at >= 0)
                    bytes.replace(at, text.size(), FoldCase(text) == text ? text.toUpper() : text);
                QVERIFY2(wanted.isIn(bytes) == (at >= 0),
                         qPrintable(QStringLiteral("%1 at %2 of %3").arg(QString::fromLatin1(text)).arg(at).arg(length)));
                // One letter short of the text is no match.
                if (at >= 0 && text.size() > 1) {
                    // The padding holds no byte of the text, so overwriting the last byte removes
                    // the only occurrence.
                    bytes[at + text.size() - 1] = '-';
                    QVERIFY(!wanted.isIn(bytes));
                }
            }
        }
    }
}

void TestProjectFind::projectHolds_looksInNamesDescriptionsAndNotesOnly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("edited"); // the first task edited, its entry out of the list's order
    QTest::addColumn<bool>("holds");
    for (const bool edited : {false, true}) {
        const QByteArray how = edited ? " (after an edit)" : "";
        // The tasks are x, then forty times ab with notes cd, then ef with notes gh. "RAFT"
        // matches the name Draft ignoring case.
        QTest::newRow((QByteArray("the name") + how).constData()) << QByteArray("RAFT") << edited << true;
        QTest::newRow((QByteArray("a description") + how).constData()) << QByteArray("ab") << edited << true;
        QTest::newRow((QByteArray("notes of the last task") + how).constData()) << QByteArray("GH") << edited << true;
        // "bc" would only be found across the ab description and the cd notes, so the fields must
        // be searched apart, not joined.
        QTest::newRow((QByteArray("across description and notes") + how).constData()) << QByteArray("bc") << edited << false;
        // The dates 11/2/2008 and 10/1/2008 both contain "1/2", but dates are not searched.
        QTest::newRow((QByteArray("in a date") + how).constData()) << QByteArray("1/2") << edited << false;
        QTest::newRow((QByteArray("nowhere") + how).constData()) << QByteArray("q") << edited << false;
    }
}

void TestProjectFind::projectHolds_looksInNamesDescriptionsAndNotesOnly()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, edited);
    QFETCH(bool, holds);
    TProject project;
    project.Name = "Draft";
    // Only the first task carries 11/2/2008, in its fourth field.
    project.Tasks.append("x", TTask(false, "x", "", "11/2/2008", ""));
    for (int t = 0; t < 40; ++t)
        project.Tasks.append("ab", TTask(false, "ab", "cd", "", "10/1/2008"));
    project.Tasks.append("ef", TTask(true, "ef", "gh", "", ""));
    if (edited)
        project.Tasks.replace(0, TTask(false, "xy", "", "11/2/2008", ""));
    QCOMPARE(project.Tasks.entriesInOrder(), !edited);
    QCOMPARE(ProjectHolds(project, TSearchText(text)), holds);
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestProjectFind)
#include "tst_projectfind.moc"
