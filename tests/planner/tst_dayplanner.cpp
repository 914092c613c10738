/*
 * Drives the day planner tab of the main window through TMainWindowFixture. Hours.dat is written
 * before the window opens, the calendar picks a day, rows of the hour list are selected and
 * buttons clicked. The next dialog is answered by a handler registered in advance. Results are
 * checked in three places: the stored hours of the form, the text of the list rows and the message
 * log. Row r of the 24-row hour list stands for hour r + 1 counted from 1 AM, with noon at row 11
 * and 1:00 PM at row 12.
 */
#include "common/MainWindowFixture.h"

#include "planner/DayPlanner.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

class TestDayPlanner : public QObject {
    Q_OBJECT

private:
    static QTreeWidget *rows(TMainWindowFixture &f) { return f.child<QTreeWidget>("lvwToDo"); }
    static QCalendarWidget *calendar(TMainWindowFixture &f) { return f.child<QCalendarWidget>("calPlanner"); }
    // Column 1 holds the action of the selected day; column 0 holds the hour caption.
    static QString action(TMainWindowFixture &f, int row) { return rows(f)->topLevelItem(row)->text(1); }
    static void selectRow(TMainWindowFixture &f, int row)
    {
        rows(f)->setCurrentItem(rows(f)->topLevelItem(row));
    }
    static TfrmMain &openOn(TMainWindowFixture &f, const QDate &day)
    {
        TfrmMain &frm = f.open();
        // Index 1 is the planner tab. The day is set after the tab is shown, so the rows reflect
        // that day.
        f.child<QTabWidget>("pgcMain")->setCurrentIndex(1);
        calendar(f)->setSelectedDate(day);
        return frm;
    }
    static void typeAction(const QString &text, QStringList *labels = nullptr)
    {
        // The handler runs on the next dialog the window opens. It reads the labels and the
        // current action before overwriting it, so the fourth label is the old text.
        TMainWindowFixture::nextDialog([text, labels](QDialog &dialog) {
            if (labels)
                *labels << dialog.windowTitle()
                        << dialog.findChild<QLabel *>(QStringLiteral("lblDay"))->text()
                        << dialog.findChild<QLabel *>(QStringLiteral("lblHour"))->text()
                        << dialog.findChild<QLineEdit *>(QStringLiteral("edtName"))->text();
            TMainWindowFixture::setField(dialog, "edtName", text);
            // A null text declines the dialog, which is how the cancel test stores nothing. An
            // empty but non-null text would be accepted.
            return !text.isNull();
        });
    }

private Q_SLOTS:
    void rows_haveTheirCaptionsInOrder();
    void edit_noonActionIsStoredAndShownForThatDay();
    void edit_existingHourReplacesItsEntry();
    void edit_cancelStoresNothing();
    void edit_untouchedActionKeepsItsLineBreaks();
    void clear_removesOnlyThatHour();
    void refusals_data();
    void refusals();
    void clear_emptyHourSaysNothing();
    void calendar_dayClickAndMonthButtonsShowTheNewDay();
    void calendar_pointerSwitchesRefreshTimerOn();
    void calendar_showsSixWeeksWhole();
    void keys_ignoreLetterCaseAndFirstEntryWins();
    void startUp_showsTheDayWithoutIndexingTheStore();
};

void TestDayPlanner::rows_haveTheirCaptionsInOrder()
{
    TMainWindowFixture f;
    f.open();
    QStringList captions;
    for (int r = 0; r < rows(f)->topLevelItemCount(); ++r)
        captions << rows(f)->topLevelItem(r)->text(0);
    QStringList expected;
    for (int n = 1; n <= 11; ++n)
        expected << QStringLiteral("%1:00 AM").arg(n);
    // Noon is captioned with M, not PM, and sits between 11 AM and 1 PM.
    expected << QStringLiteral("12:00 M");
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("%1:00 PM").arg(n);
    QCOMPARE(captions, expected);
}

void TestDayPlanner::edit_noonActionIsStoredAndShownForThatDay()
{
    TMainWindowFixture f;
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    selectRow(f, 11);
    QStringList labels;
    // The spaces at both ends must survive into the stored entry and the row unchanged.
    typeAction(QStringLiteral(" Lunch "), &labels);
    QTest::mouseClick(f.child<QPushButton>("btnEditHour"), Qt::LeftButton);
    QCOMPARE(labels, (QStringList{QStringLiteral("Edit action"), QStringLiteral("Day: 12/13/2007"),
                                  QStringLiteral("Hour: 12:00 M"), QString()}));
    QCOMPARE(frm.hours().count(), 1);
    const TToDoHour entry = frm.hours().at(0);
    QCOMPARE(entry.Day, QByteArray("12/13/2007"));
    QCOMPARE(entry.Hour, QByteArray("12:00 M"));
    QCOMPARE(entry.Action, QByteArray(" Lunch "));
    // The key joins day and hour with a dash; this is what later look-ups match against.
    QCOMPARE(frm.hours().key(0).toByteArray(), QByteArray("12/13/2007-12:00 M"));
    QCOMPARE(action(f, 11), QStringLiteral(" Lunch "));
    QVERIFY(frm.isModified());

    // Switching days empties the noon row, and switching back shows the entry again. This confirms
    // the entry is tied to its day, not to the row.
    calendar(f)->setSelectedDate(QDate(2007, 12, 14));
    QCOMPARE(action(f, 11), QString());
    calendar(f)->setSelectedDate(QDate(2007, 12, 13));
    QCOMPARE(action(f, 11), QStringLiteral(" Lunch "));
}

void TestDayPlanner::edit_existingHourReplacesItsEntry()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("Hours.dat"), "12/13/2007^9:00 AM^Old^\r\n");
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    selectRow(f, 8);
    // The row is scrolled into view before the double-click, so its rectangle lies inside the
    // viewport.
    rows(f)->scrollToItem(rows(f)->topLevelItem(8));
    QStringList labels;
    typeAction(QStringLiteral("New"), &labels);
    // A double-click on the row opens the same edit dialog as the edit button.
    QTest::mouseDClick(rows(f)->viewport(), Qt::LeftButton, {},
                       rows(f)->visualItemRect(rows(f)->topLevelItem(8)).center());
    QCOMPARE(labels.value(3), QStringLiteral("Old"));
    // Still one entry: editing an hour that already has one replaces it instead of adding another.
    QCOMPARE(frm.hours().count(), 1);
    QCOMPARE(frm.hours().at(0).Action, QByteArray("New"));
    QCOMPARE(action(f, 8), QStringLiteral("New"));
}

void TestDayPlanner::edit_cancelStoresNothing()
{
    TMainWindowFixture f;
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    selectRow(f, 0);
    typeAction(QString());
    QTest::mouseClick(f.child<QPushButton>("btnEditHour"), Qt::LeftButton);
    QCOMPARE(frm.hours().count(), 0);
    QVERIFY(!frm.isModified());
}

void TestDayPlanner::edit_untouchedActionKeepsItsLineBreaks()
{
    TMainWindowFixture f;
    // The escaped line break loads as "\r\n". The row and the dialog show each break byte as a
    // space, giving "a  b".
    f.writeFile(QStringLiteral("Hours.dat"), "12/13/2007^1:00 AM^a\xA5\xA5\xA7\xA7" "b^\r\n");
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    QCOMPARE(action(f, 0), QStringLiteral("a  b"));
    selectRow(f, 0);
    QStringList labels;
    TMainWindowFixture::nextDialog([&labels](QDialog &dialog) {
        labels << dialog.findChild<QLineEdit *>(QStringLiteral("edtName"))->text();
        return true;
    });
    QTest::mouseClick(f.child<QPushButton>("btnEditHour"), Qt::LeftButton);
    QCOMPARE(labels, QStringList{QStringLiteral("a  b")});
    // The dialog is confirmed untouched, so the stored action keeps "\r\n" rather than the two
    // displayed spaces.
    QCOMPARE(frm.hours().at(0).Action, QByteArray("a\r\nb"));
}

void TestDayPlanner::clear_removesOnlyThatHour()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("Hours.dat"), "12/13/2007^1:00 AM^One^\r\n12/13/2007^2:00 AM^Two^\r\n");
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    selectRow(f, 0);
    QTest::mouseClick(f.child<QPushButton>("btnClearHour"), Qt::LeftButton);
    // Clearing an hour that has an action asks nothing; it removes the entry straight away.
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(frm.hours().count(), 1);
    QCOMPARE(frm.hours().at(0).Action, QByteArray("Two"));
    QCOMPARE(action(f, 0), QString());
    QCOMPARE(action(f, 1), QStringLiteral("Two"));
    QVERIFY(frm.isModified());
}

void TestDayPlanner::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << "btnEditHour" << "Please select a hour to edit!";
    QTest::newRow("clear") << "btnClearHour" << "Please select an action to delete!";
}

void TestDayPlanner::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    TMainWindowFixture f;
    TfrmMain &frm = f.open();
    // No row is selected after open(), so each button refuses with an information box that offers
    // only Ok.
    QTest::mouseClick(frm.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(f.messages(), QList<QString>{message});
    QCOMPARE(frm.msgMain().log().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(frm.msgMain().log().first().kind, QMessageBox::Information);
}

void TestDayPlanner::clear_emptyHourSaysNothing()
{
    TMainWindowFixture f;
    TfrmMain &frm = f.open();
    selectRow(f, 5);
    QTest::mouseClick(f.child<QPushButton>("btnClearHour"), Qt::LeftButton);
    QVERIFY(f.messages().isEmpty());
    // Row 5 (6:00 AM) has no action. Clearing it neither shows a message nor marks the form
    // modified.
    QVERIFY(!frm.isModified());
}

void TestDayPlanner::calendar_dayClickAndMonthButtonsShowTheNewDay()
{
    TMainWindowFixture f;
    f.writeFile(QStringLiteral("Hours.dat"), "12/14/2007^1:00 AM^Fourteenth^\r\n"
                                             "1/14/2008^1:00 AM^Next month^\r\n");
    openOn(f, QDate(2007, 12, 13));
    QCOMPARE(action(f, 0), QString());
    calendar(f)->setSelectedDate(QDate(2007, 12, 14));
    QCOMPARE(action(f, 0), QStringLiteral("Fourteenth"));
    // The next-month button keeps the day number, going from 12/13 to 12/14 and then to 1/14/2008,
    // and the rows follow the new day.
    calendar(f)->showNextMonth();
    QCOMPARE(calendar(f)->selectedDate(), QDate(2008, 1, 14));
    QCOMPARE(action(f, 0), QStringLiteral("Next month"));
}

void TestDayPlanner::calendar_pointerSwitchesRefreshTimerOn()
{
    TMainWindowFixture f;
    TfrmMain &frm = f.open();
    // The timer ticks once a second. It is off until the pointer enters the calendar, and leaving
    // does not stop it.
    QTimer &timer = frm.dayPlanner().timer1();
    QCOMPARE(timer.interval(), 1000);
    QVERIFY(!timer.isActive());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(calendar(f), &enter);
    QVERIFY(timer.isActive());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(calendar(f), &leave);
    QVERIFY(timer.isActive());
}

void TestDayPlanner::keys_ignoreLetterCaseAndFirstEntryWins()
{
    TMainWindowFixture f;
    // Both lines key the same hour once letter case is ignored. Row 12 (1:00 PM) shows the first.
    f.writeFile(QStringLiteral("Hours.dat"), "12/13/2007^1:00 pm^First^\r\n"
                                             "12/13/2007^1:00 PM^Second^\r\n");
    TfrmMain &frm = openOn(f, QDate(2007, 12, 13));
    QCOMPARE(action(f, 12), QStringLiteral("First"));
    selectRow(f, 12);
    typeAction(QStringLiteral("Changed"));
    QTest::mouseClick(f.child<QPushButton>("btnEditHour"), Qt::LeftButton);
    // The edit replaces only the first entry and rewrites its hour in the row's caption form "1:00
    // PM". The second entry stays as it was.
    QCOMPARE(frm.hours().count(), 2);
    QCOMPARE(frm.hours().at(0).Action, QByteArray("Changed"));
    QCOMPARE(frm.hours().at(0).Hour, QByteArray("1:00 PM"));
    QCOMPARE(frm.hours().at(1).Action, QByteArray("Second"));
}

// A large store is shown at start-up without building its key index; the first edit does.
void TestDayPlanner::startUp_showsTheDayWithoutIndexingTheStore()
{
    TMainWindowFixture f;
    const QByteArray today = ShortDateText(QDate::currentDate()).toLatin1();
    // Today's two lines differ only in the case of "am". The 1 AM row stays empty because the old
    // entry is on another day.
    f.writeFile(QStringLiteral("Hours.dat"), "1/1/2001^1:00 AM^old^\r\n" + today + "^2:00 am^Call^\r\n"
                                                 + today + "^2:00 AM^second^\r\n");
    TfrmMain &frm = f.open();
    QCOMPARE(action(f, 1), QStringLiteral("Call"));
    QCOMPARE(action(f, 0), QString());
    // Showing today's rows did not need the key index; only the edit below builds it.
    QVERIFY(!frm.hours().isIndexed());
    selectRow(f, 1);
    typeAction(QStringLiteral("Call Bob"));
    QTest::mouseClick(f.child<QPushButton>("btnEditHour"), Qt::LeftButton);
    QVERIFY(frm.hours().isIndexed());
    QCOMPARE(action(f, 1), QStringLiteral("Call Bob"));
    // Three entries remain: the edit replaced the first of today's two 2 AM entries instead of
    // adding one.
    QCOMPARE(frm.hours().count(), 3);
}

// The calendar shows six weeks, the last as whole as every other, in its fixed 200 x 150
// pixels: on the month it opens with (today's) and on one that spans six weeks of its own.
void TestDayPlanner::calendar_showsSixWeeksWhole()
{
    TMainWindowFixture f;
    f.open();
    f.child<QTabWidget>("pgcMain")->setCurrentIndex(1);
    auto *calendar = f.child<QCalendarWidget>("calPlanner");
    auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    for (const QDate &shown : {QDate::currentDate(), QDate(2027, 1, 31)}) {
        calendar->setSelectedDate(shown);
        // Seven rows: one of weekday names and six of weeks. Row 6 is the last week.
        QCOMPARE(days->model()->rowCount(), 7); // the weekday names and six weeks
        const int lastWeekBottom = days->rowViewportPosition(6) + days->rowHeight(6);
        // The last week's bottom edge must fall inside the visible area, and its height must hold
        // at least one line of text, so it is neither cut off nor squeezed.
        QVERIFY2(lastWeekBottom <= days->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(lastWeekBottom).arg(days->viewport()->height())));
        QVERIFY(days->rowHeight(6) >= days->fontMetrics().height());
    }
}

QTEST_MAIN(TestDayPlanner)
#include "tst_dayplanner.moc"
