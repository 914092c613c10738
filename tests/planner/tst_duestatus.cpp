// What is late and what is due, as the user sees it in the real window on a fixed "today":
// the task rows' colours, the tree's mark and tool tip, the header's count, the calendar's
// bold days, the bar that says what is due, and how all of it follows edits and midnight.

#include "common/MainWindowFixture.h"
#include "common/SettingsFile.h"
#include "common/TypingUser.h"

#include "planner/DueBar.h"
#include "planner/TaskTableModel.h"
#include "online/NewsCheck.h"
#include "toolkit/MessageHint.h"
#include "toolkit/StatusColours.h"
#include "util/Today.h"

#include <QCalendarWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

using namespace TypingUser;

namespace {

const QDate kDueToday(2026, 12, 13);

QByteArray DueTaskLine(bool done, const QByteArray &description, const QByteArray &endDate)
{
    return (done ? "^True^,^" : "^False^,^") + description + "^,^^,^^,^" + endDate + "^\r\n";
}

QByteArray DueProject(const QByteArray &name, const QByteArray &category, const QByteArray &tasks)
{
    return "Header^" + name + "^" + category + "^12/1/2026^12/31/2026^\r\n" + tasks + "EndProject\r\n";
}

// "Shop": two overdue tasks (rows 0 and 6), one done, one due today, and end dates that say
// nothing (a free text, a date to come, a day no calendar has, none). "Blog": nothing late.
QByteArray ShopAndBlog()
{
    return DueProject("Shop", "Web",
                      DueTaskLine(false, "Late", "12/1/2026") + DueTaskLine(true, "Finished", "12/1/2026")
                          + DueTaskLine(false, "Someday", "next week") + DueTaskLine(false, "Today", "12/13/2026")
                          + DueTaskLine(false, "Future", "12/20/2026") + DueTaskLine(false, "Bad date", "2/30/2026")
                          + DueTaskLine(false, "Late too", "11/30/2026") + DueTaskLine(false, "Undated", ""))
         + DueProject("Blog", "Web", DueTaskLine(false, "Later", "1/5/2027"));
}

enum class TShown { Plain, Overdue, Done };

// The darkest pixel of rect: the colour a text's glyphs are drawn in, on a light background.
QColor DarkestIn(const QImage &image, const QRect &rect)
{
    QColor darkest = Qt::white;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

bool Near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestDueStatus : public QObject {
    Q_OBJECT

private:
    // The window on the book, "today" fixed, with the project at row project of category 0
    // selected (none for -1).
    static TfrmMain &openBook(TMainWindowFixture &f, const QByteArray &projects, int project = 0)
    {
        f.writeFile(QStringLiteral("categories.dat"), "Web\r\n");
        f.writeFile(QStringLiteral("Projects.dat"), projects);
        TfrmMain &frm = f.open();
        if (project >= 0)
            f.selectTreeNode(0, project);
        QApplication::processEvents();
        return frm;
    }
    static TStatusColours &colours(TMainWindowFixture &f) { return *f.frm->findChild<TStatusColours *>(); }
    static QTableView *list(TMainWindowFixture &f) { return f.child<QTableView>("lvwItems"); }
    static QTreeView *tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }
    static QLabel *overdueLabel(TMainWindowFixture &f) { return f.child<QLabel>("lblOverdue"); }
    static QColor rowColour(TMainWindowFixture &f, int row, int column)
    {
        const QVariant brush = f.taskRows().index(row, column).data(Qt::ForegroundRole);
        return brush.isValid() ? brush.value<QBrush>().color() : QColor();
    }
    static QString treeTip(TMainWindowFixture &f, int project)
    {
        return f.treeNode(0, project).data(Qt::ToolTipRole).toString();
    }
    // What the header says, or "" while the count is hidden.
    static QString headerCount(TMainWindowFixture &f)
    {
        return overdueLabel(f)->isVisible() ? overdueLabel(f)->text() : QString();
    }
    static QColor expected(TMainWindowFixture &f, TShown shown)
    {
        switch (shown) {
        case TShown::Overdue:
            return colours(f).overdueColour();
        case TShown::Done:
            return colours(f).doneColour();
        default:
            return QColor();
        }
    }
    // Where the check box of row's "Done" cell is drawn.
    static QPoint checkBoxAt(TMainWindowFixture &f, int row)
    {
        QTableView *view = list(f);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = view->visualRect(f.taskRows().index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
    }
    // Tabs from the description to the end date of the open task dialog, types date, Enter.
    static void typeEndDate(const QString &date)
    {
        Press(Qt::Key_Tab); // notes
        Press(Qt::Key_Tab); // start date
        Press(Qt::Key_Tab); // end date, selected: typing replaces it
        Type(date);
        Press(Qt::Key_Return);
    }

private Q_SLOTS:
    void init() { SetToday(kDueToday); }
    void cleanup() { SetToday(QDate()); }

    void taskRows_showTheirStatus_data();
    void taskRows_showTheirStatus();
    void taskRows_arePaintedInTheirColours();
    void statusColours_readOnTheViewsBackground();
    void tree_marksProjectsWithOverdueTasks();
    void tree_toolTipSaysHowManyBelowAClippedName();
    void header_countsTheShownProjectsOverdueTasks();
    void counts_followAddEditTickAndRemove();
    void midnight_theColoursFollowTheNewDay();
    void calendar_daysWithPlannedHoursAreBold();
    void dueBar_saysWhatIsDue_data();
    void dueBar_saysWhatIsDue();
    void dueBar_waitsForTheMainPageBehindAWelcomePage();
    void dueBar_showNarrowsTheTreeAndCloseHidesIt();
    void dueBar_showAfterEdits_saysWhatIsDueNow();
    void dueBar_followsEditsUndoAndRedo_untilClosed();
    void dueBar_followsMidnight_aNewDayRemindsAgain();
    void dueBar_showNarrowing_followsMidnight();
    void dueBar_closedFromTheKeyboard_focusGoesToTheList();
    void dueBar_takesNoFocusAndLeavesTheNewsAlert();
};

void TestDueStatus::taskRows_showTheirStatus_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<TShown>("shown");

    QTest::newRow("ended before today, not done") << 0 << "12/1/2026" << TShown::Overdue;
    QTest::newRow("done, though ended before today") << 1 << "12/1/2026" << TShown::Done;
    QTest::newRow("free text") << 2 << "next week" << TShown::Plain;
    QTest::newRow("ends today") << 3 << "12/13/2026" << TShown::Plain;
    QTest::newRow("ends later") << 4 << "12/20/2026" << TShown::Plain;
    QTest::newRow("a day no calendar has") << 5 << "2/30/2026" << TShown::Plain;
    QTest::newRow("ended the month before") << 6 << "11/30/2026" << TShown::Overdue;
    QTest::newRow("no date") << 7 << "" << TShown::Plain;
}

// Every text of the row carries the row's colour; the dates show as they are stored.
void TestDueStatus::taskRows_showTheirStatus()
{
    QFETCH(int, row);
    QFETCH(QString, endDate);
    QFETCH(TShown, shown);
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    QCOMPARE(f.taskRows().index(row, TTaskTableModel::ColEndDate).data().toString(), endDate);
    for (int column = TTaskTableModel::ColDescription; column < TTaskTableModel::ColumnCount; ++column)
        QCOMPARE(rowColour(f, row, column), expected(f, shown));
}

void TestDueStatus::taskRows_arePaintedInTheirColours()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    list(f)->clearSelection();
    QTest::mouseMove(f.child<QWidget>("btnSave")); // no row under the pointer
    const QImage shot = list(f)->viewport()->grab().toImage();
    const auto textColour = [&](int row) {
        return DarkestIn(shot, list(f)->visualRect(f.taskRows().index(row, TTaskTableModel::ColDescription)));
    };
    QVERIFY2(Near(textColour(0), colours(f).overdueColour()), qPrintable(textColour(0).name()));
    QVERIFY2(Near(textColour(1), colours(f).doneColour()), qPrintable(textColour(1).name()));
    const QColor plain = textColour(2);
    QVERIFY2(!Near(plain, colours(f).overdueColour()) && !Near(plain, colours(f).doneColour()),
             qPrintable(plain.name()));
}

// The skin's colours read at 4.5:1 or more on what the views paint behind their rows.
void TestDueStatus::statusColours_readOnTheViewsBackground()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list(f)),
                                    static_cast<QAbstractItemView *>(tree(f))}) {
        const QImage shot = view->viewport()->grab().toImage();
        const QColor background = shot.pixelColor(shot.width() - 3, shot.height() - 3); // below every row
        for (const QColor &colour : {colours(f).overdueColour(), colours(f).doneColour()}) {
            const double ratio = ContrastRatio(colour, background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                  .arg(colour.name(), background.name()).arg(ratio)));
        }
    }
}

void TestDueStatus::tree_marksProjectsWithOverdueTasks()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog(), -1);
    const QModelIndex shop = f.treeNode(0, 0);
    const QModelIndex blog = f.treeNode(0, 1);
    QCOMPARE(shop.data(Qt::ForegroundRole).value<QBrush>().color(), colours(f).overdueColour());
    QVERIFY(!blog.data(Qt::ForegroundRole).isValid());
    QCOMPARE(treeTip(f, 0), QStringLiteral("2 overdue tasks"));
    QCOMPARE(treeTip(f, 1), QString());
    // The mark on the icon: Shop's differs from the plain project icon Blog keeps.
    const QImage marked = shop.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    const QImage plain = blog.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    QVERIFY(marked != plain);
    // Painted: the name's glyphs in the warning colour, right of the icon.
    const QImage shot = tree(f)->viewport()->grab().toImage();
    QRect name = tree(f)->visualRect(shop);
    name.setLeft(name.left() + tree(f)->iconSize().width() + 6);
    QVERIFY2(Near(DarkestIn(shot, name), colours(f).overdueColour()), qPrintable(DarkestIn(shot, name).name()));
}

// The tool tip says how many; a name the pane cuts off still shows whole above it.
void TestDueStatus::tree_toolTipSaysHowManyBelowAClippedName()
{
    TMainWindowFixture f;
    const QByteArray longName = QByteArray("Launch ").repeated(20).trimmed();
    openBook(f, DueProject("Short", "Web", DueTaskLine(false, "Late", "12/1/2026"))
                    + DueProject(longName, "Web", DueTaskLine(false, "Late", "12/1/2026")
                                                      + DueTaskLine(false, "Later", "12/2/2026")),
             -1);
    QTreeView *t = tree(f);
    const auto hover = [t](const QModelIndex &at) {
        const QPoint point(t->visualRect(at).left() + 30, t->visualRect(at).center().y());
        QHelpEvent help(QEvent::ToolTip, point, t->viewport()->mapToGlobal(point));
        QApplication::sendEvent(t->viewport(), &help);
    };
    hover(f.treeNode(0, 0));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("1 overdue task"));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    hover(f.treeNode(0, 1));
    QTRY_COMPARE(QToolTip::text(), QString::fromLatin1(longName) + QStringLiteral("\n2 overdue tasks"));
    QToolTip::hideText();
}

void TestDueStatus::header_countsTheShownProjectsOverdueTasks()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    QCOMPARE(headerCount(f), QStringLiteral("2 overdue"));
    f.selectTreeNode(0, 1); // Blog: nothing late
    QCOMPARE(headerCount(f), QString());
    f.selectTreeNode(0, 0);
    QCOMPARE(headerCount(f), QStringLiteral("2 overdue"));
    f.selectTreeNode(0); // the category: no project shown
    QCOMPARE(headerCount(f), QString());
}

// The header, the tree and the rows follow each edit made through the window.
void TestDueStatus::counts_followAddEditTickAndRemove()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    const auto shows = [&f](int overdue) {
        QCOMPARE(headerCount(f), overdue ? QStringLiteral("%1 overdue").arg(overdue) : QString());
        const QString tip = overdue == 1 ? QStringLiteral("1 overdue task") : QStringLiteral("%1 overdue tasks").arg(overdue);
        QCOMPARE(treeTip(f, 0), overdue ? tip : QString());
    };
    TOpened opened;
    NextDialog(&opened, [](QDialog &) {
        Type(QStringLiteral("Late three"));
        typeEndDate(QStringLiteral("12/2/2026"));
    });
    QTest::mouseClick(f.child<QPushButton>("btnAdd"), Qt::LeftButton);
    QVERIFY(!opened.stillOpen);
    shows(3);
    QCOMPARE(rowColour(f, 8, TTaskTableModel::ColDescription), colours(f).overdueColour());

    // The tree is told, so that it paints the node again.
    QSignalSpy treeChanges(tree(f)->model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, checkBoxAt(f, 0)); // "Late" done
    shows(2);
    QVERIFY(std::any_of(treeChanges.cbegin(), treeChanges.cend(), [&f](const QList<QVariant> &change) {
        return change.at(0).toModelIndex() == f.treeNode(0, 0);
    }));
    QCOMPARE(rowColour(f, 0, TTaskTableModel::ColDescription), colours(f).doneColour());

    list(f)->setCurrentIndex(f.taskRows().index(6, 0)); // "Late too" moved on
    NextDialog(&opened, [](QDialog &) { typeEndDate(QStringLiteral("12/31/2026")); });
    QTest::keyClick(list(f), Qt::Key_F2);
    QVERIFY(!opened.stillOpen);
    shows(1);
    QVERIFY(!f.taskRows().index(6, TTaskTableModel::ColDescription).data(Qt::ForegroundRole).isValid());

    list(f)->setCurrentIndex(f.taskRows().index(8, 0));
    QTest::keyClick(list(f), Qt::Key_Delete); // the question answered OK
    shows(0);
    QVERIFY(!f.treeNode(0, 0).data(Qt::ForegroundRole).isValid());
}

// The day is checked each minute: after midnight what ended "today" is overdue, within the
// timer's next tick (shortened here).
void TestDueStatus::midnight_theColoursFollowTheNewDay()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    auto *dayTimer = f.frm->findChild<QTimer *>(QStringLiteral("tmrDay"));
    QVERIFY(dayTimer && dayTimer->isActive());
    QVERIFY(dayTimer->interval() <= 60 * 1000);
    QVERIFY(!f.taskRows().index(3, TTaskTableModel::ColDescription).data(Qt::ForegroundRole).isValid());
    dayTimer->setInterval(10);

    SetToday(kDueToday.addDays(1));
    QTRY_COMPARE(rowColour(f, 3, TTaskTableModel::ColDescription), colours(f).overdueColour());
    QCOMPARE(headerCount(f), QStringLiteral("3 overdue"));
    QCOMPARE(treeTip(f, 0), QStringLiteral("3 overdue tasks"));

    SetToday(QDate(2027, 1, 6)); // "Later" in Blog too
    QTRY_COMPARE(treeTip(f, 1), QStringLiteral("1 overdue task"));
    QCOMPARE(rowColour(f, 4, TTaskTableModel::ColDescription), colours(f).overdueColour());
}

void TestDueStatus::calendar_daysWithPlannedHoursAreBold()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("Hours.dat"), "12/5/2026^9:00 AM^Call Ann^\r\n"
                                             "12/20/2026^1:00 PM^Meet Bob^\r\n"
                                             "1/3/2027^10:00 AM^Plan^\r\n");
    TfrmMain &frm = f.open();
    QTest::keyClick(&frm, Qt::Key_Tab, Qt::ControlModifier); // the "Calendar" page
    QCOMPARE(f.child<QTabWidget>("pgcMain")->currentIndex(), 1);
    auto *calendar = f.child<QCalendarWidget>("calPlanner");
    const auto bold = [calendar](int year, int month, int day) {
        return calendar->dateTextFormat(QDate(year, month, day)).fontWeight() == QFont::Bold;
    };
    calendar->setSelectedDate(QDate(2026, 12, 1));
    QVERIFY(bold(2026, 12, 5));
    QVERIFY(bold(2026, 12, 20));
    QVERIFY(!bold(2026, 12, 6));
    QVERIFY(!bold(2026, 12, 1));

    calendar->showNextMonth(); // January: its own days, December's no longer
    QVERIFY(bold(2027, 1, 3));
    QVERIFY(!bold(2026, 12, 5));

    // An action planned and cleared through the hour list marks and unmarks its day.
    calendar->setSelectedDate(QDate(2027, 1, 9));
    auto *hours = f.child<QTreeWidget>("lvwToDo");
    hours->setFocus(Qt::TabFocusReason);
    hours->setCurrentItem(hours->topLevelItem(8));
    TOpened opened;
    NextDialog(&opened, [](QDialog &) {
        Type(QStringLiteral("Write"));
        Press(Qt::Key_Return);
    });
    QTest::keyClick(hours, Qt::Key_F2);
    QVERIFY(!opened.stillOpen);
    QVERIFY(bold(2027, 1, 9));
    QTest::keyClick(hours, Qt::Key_Delete);
    QVERIFY(!bold(2027, 1, 9));
    QVERIFY(bold(2027, 1, 3));
}

void TestDueStatus::dueBar_saysWhatIsDue_data()
{
    QTest::addColumn<QByteArray>("projects");
    QTest::addColumn<QString>("sentence"); // "" for no bar

    const auto tasks = [](int overdue, int dueToday) {
        QByteArray lines;
        for (int i = 0; i < overdue; ++i)
            lines += DueTaskLine(false, "Late " + QByteArray::number(i), "12/1/2026");
        for (int i = 0; i < dueToday; ++i)
            lines += DueTaskLine(false, "Now " + QByteArray::number(i), "12/13/2026");
        return lines;
    };
    QTest::newRow("both") << DueProject("Shop", "Web", tasks(2, 3))
                          << "2 tasks are overdue and 3 are due today";
    QTest::newRow("one of each") << DueProject("Shop", "Web", tasks(1, 1))
                                 << "1 task is overdue and 1 is due today";
    QTest::newRow("overdue only") << DueProject("Shop", "Web", tasks(2, 0)) << "2 tasks are overdue";
    QTest::newRow("one overdue") << DueProject("Shop", "Web", tasks(1, 0)) << "1 task is overdue";
    QTest::newRow("due today only") << DueProject("Shop", "Web", tasks(0, 3)) << "3 tasks are due today";
    QTest::newRow("one due today") << DueProject("Shop", "Web", tasks(0, 1)) << "1 task is due today";
    QTest::newRow("over several projects")
        << DueProject("Shop", "Web", tasks(1, 0)) + DueProject("Blog", "Web", tasks(1, 2))
        << "2 tasks are overdue and 2 are due today";
    QTest::newRow("done, undated, free text and later tasks: no bar")
        << DueProject("Shop", "Web", DueTaskLine(true, "Done late", "12/1/2026") + DueTaskLine(true, "Done now", "12/13/2026")
                                         + DueTaskLine(false, "Undated", "") + DueTaskLine(false, "Vague", "soon")
                                         + DueTaskLine(false, "Later", "12/14/2026"))
        << "";
}

void TestDueStatus::dueBar_saysWhatIsDue()
{
    QFETCH(QByteArray, projects);
    QFETCH(QString, sentence);
    TMainWindowFixture f;
    openBook(f, projects, -1);
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_COMPARE(bar->isVisible(), !sentence.isEmpty());
    if (!sentence.isEmpty())
        QCOMPARE(bar->text(), sentence);
    QVERIFY(f.messages().isEmpty());
}

// A brand's welcome page comes first: the bar is there when its button leads to the main page.
void TestDueStatus::dueBar_waitsForTheMainPageBehindAWelcomePage()
{
    TMainWindowFixture f;
    WriteSettingsFile(f.dir.path(), "<%%ApplicationName%%>P<%%/ApplicationName%%>\r\n"
                                    "<%%Welcome1%%><p>Hello</p><%%/Welcome1%%>\r\n");
    openBook(f, ShopAndBlog(), -1);
    auto *bar = f.child<TDueBar>("barDue");
    QTest::qWait(50);
    QVERIFY(!f.child<QWidget>("stsMain")->isVisible());
    QVERIFY(bar->isHidden()); // not even waiting to show with its page
    QTest::mouseClick(f.child<QPushButton>("btnThanks"), Qt::LeftButton);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("2 tasks are overdue and 1 is due today"));
}

void TestDueStatus::dueBar_showNarrowsTheTreeAndCloseHidesIt()
{
    TMainWindowFixture f;
    openBook(f, DueProject("Calm", "Web", DueTaskLine(false, "Later", "1/5/2027")) + ShopAndBlog(), -1);
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("2 tasks are overdue and 1 is due today"));
    tree(f)->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    // Only "Shop" holds tasks due; "Calm" and "Blog" are left out until "Show all".
    QCOMPARE(tree(f)->model()->rowCount(), 1);
    QCOMPARE(tree(f)->model()->rowCount(f.treeNode(0)), 1);
    QCOMPARE(f.treeNode(0, 0).data().toString(), QStringLiteral("Shop"));
    QCOMPARE(f.child<QLabel>("lblNarrowed")->text(), QStringLiteral("Overdue or due today"));
    QCOMPARE(QApplication::focusWidget(), tree(f));
    QVERIFY(f.messages().isEmpty());

    QTest::mouseClick(f.child<QToolButton>("btnDueClose"), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), tree(f));
    QTest::mouseClick(f.child<QPushButton>("btnShowAll"), Qt::LeftButton);
    QCOMPARE(tree(f)->model()->rowCount(f.treeNode(0)), 3);
}

// From the keyboard: Tab reaches the bar's buttons, and closing it hands the focus on to the
// task list below rather than losing it.
void TestDueStatus::dueBar_closedFromTheKeyboard_focusGoesToTheList()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog(), -1);
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    tree(f)->setFocus(Qt::TabFocusReason);
    for (int tabs = 0; tabs < 3 && QApplication::focusWidget() != f.child<QWidget>("btnDueShow"); ++tabs)
        Press(Qt::Key_Tab); // past the pages' tabs
    QCOMPARE(QApplication::focusWidget(), f.child<QWidget>("btnDueShow"));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.child<QWidget>("btnDueClose"));
    Press(Qt::Key_Space);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), list(f));
}

// What was due when the bar appeared may be done by the time "Show" is pressed.
void TestDueStatus::dueBar_showAfterEdits_saysWhatIsDueNow()
{
    TMainWindowFixture f;
    openBook(f, DueProject("Shop", "Web", DueTaskLine(false, "Late", "12/1/2026") + DueTaskLine(false, "Now", "12/13/2026")));
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("1 task is overdue and 1 is due today"));
    QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, checkBoxAt(f, 0));
    QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    QCOMPARE(bar->text(), QStringLiteral("1 task is due today"));
    QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, checkBoxAt(f, 1));
    QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
}

// The bar says what is due now, without "Show": a tick, its undo and redo change its text; it
// goes when nothing is due and comes back when an undo makes something due again. Once the
// user has closed it, edits leave it closed.
void TestDueStatus::dueBar_followsEditsUndoAndRedo_untilClosed()
{
    TMainWindowFixture f;
    openBook(f, DueProject("Shop", "Web", DueTaskLine(false, "Late", "12/1/2026") + DueTaskLine(false, "Now", "12/13/2026")));
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("1 task is overdue and 1 is due today"));
    QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, checkBoxAt(f, 0));
    QTRY_COMPARE(bar->text(), QStringLiteral("1 task is due today"));
    QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, checkBoxAt(f, 1));
    QTRY_VERIFY(!bar->isVisible());
    Press(Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("1 task is due today"));
    // Steps in a row are counted once, after the last.
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Y, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bar->text(), QStringLiteral("1 task is due today"));
    QTRY_COMPARE(bar->text(), QStringLiteral("1 task is overdue and 1 is due today"));
    Press(Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE(bar->text(), QStringLiteral("1 task is due today"));

    QTest::mouseClick(f.child<QToolButton>("btnDueClose"), Qt::LeftButton);
    Press(Qt::Key_Z, Qt::ControlModifier);
    auto *recount = f.frm->findChild<QTimer *>(QStringLiteral("tmrRecountDue"));
    QTRY_VERIFY(!recount->isActive());
    QVERIFY(!bar->isVisible());
    QCOMPARE(headerCount(f), QStringLiteral("1 overdue"));
}

// Left running past midnight, what was due today is overdue: the bar says so within the
// day timer's tick (shortened here). A new day reminds again even after the bar was closed.
void TestDueStatus::dueBar_followsMidnight_aNewDayRemindsAgain()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog());
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("2 tasks are overdue and 1 is due today"));
    f.frm->findChild<QTimer *>(QStringLiteral("tmrDay"))->setInterval(10);
    SetToday(kDueToday.addDays(1));
    QTRY_COMPARE(bar->text(), QStringLiteral("3 tasks are overdue"));
    QVERIFY(bar->isVisible());

    QTest::mouseClick(f.child<QToolButton>("btnDueClose"), Qt::LeftButton);
    SetToday(QDate(2027, 1, 5)); // "Later" in Blog is due
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("4 tasks are overdue and 1 is due today"));
    QVERIFY(!bar->isAncestorOf(QApplication::focusWidget()));
}

// The tree narrowed by "Show" holds the projects with tasks due on the day it is shown: past
// midnight, a project whose task falls due comes in, the selected one stays selected.
void TestDueStatus::dueBar_showNarrowing_followsMidnight()
{
    TMainWindowFixture f;
    openBook(f, ShopAndBlog(), -1);
    QTRY_VERIFY(f.child<TDueBar>("barDue")->isVisible());
    QTest::mouseClick(f.child<QPushButton>("btnDueShow"), Qt::LeftButton);
    QCOMPARE(tree(f)->model()->rowCount(f.treeNode(0)), 1);
    f.selectTreeNode(0, 0); // "Shop"
    f.frm->findChild<QTimer *>(QStringLiteral("tmrDay"))->setInterval(10);
    SetToday(QDate(2027, 1, 5)); // "Later" in Blog is due
    QTRY_COMPARE(tree(f)->model()->rowCount(f.treeNode(0)), 2);
    QCOMPARE(f.treeNode(0, 1).data().toString(), QStringLiteral("Blog"));
    QVERIFY(tree(f)->selectionModel()->isSelected(f.treeNode(0, 0)));
    QCOMPARE(f.taskRows().rowCount(), 8);
    QCOMPARE(f.child<QLabel>("lblNarrowed")->text(), QStringLiteral("Overdue or due today"));
}

// The bar is part of the page: it appears without taking the focus or the window's activation,
// so the news alert, which closes when either goes, stays up.
void TestDueStatus::dueBar_takesNoFocusAndLeavesTheNewsAlert()
{
    TMainWindowFixture f;
    TfrmMain &frm = openBook(f, ShopAndBlog(), -1);
    auto *bar = f.child<TDueBar>("barDue");
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(!bar->isAncestorOf(QApplication::focusWidget()));
    bar->hide();
    QWidget *focus = QApplication::focusWidget();
    frm.newsCheck().ShowAlertHint(QStringLiteral("You've Got A Message!"));
    QTRY_VERIFY(frm.newsCheck().hintAlert().isVisible());
    bar->showCounts(2, 3);
    QApplication::processEvents();
    QVERIFY(bar->isVisible());
    QVERIFY(frm.newsCheck().hintAlert().isVisible());
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(QApplication::activeWindow(), &frm);
    frm.newsCheck().hintAlert().close();
}

QTEST_MAIN(TestDueStatus)
#include "tst_duestatus.moc"
