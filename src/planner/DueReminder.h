#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TDueBar;
class TDueStatus;
class TProject;
class TProjects;

// Says what is due: when the main page first shows, and the book holds tasks
// that are overdue or due today (and not done), the bar over the task list says how many.
// Counting walks the book once, after the page has first painted, and keeps each project's
// counts for the views. "Show" brings the bar's numbers up to date and hands the projects that
// hold such tasks to narrowTo.
//
// Once up, the bar keeps saying what is due now: after every edit, undo and redo (recount)
// and when midnight passes; it goes when nothing is due and comes back when an undo makes
// something due again, until the user closes it. A new day is a new reminder, closed or not.
class TDueReminder : public QObject {
    Q_OBJECT

public:
    using Keep = std::function<bool(const TProject &)>;
    // Narrows the project tree to the projects keep accepts, under caption.
    using NarrowTo = std::function<void(const QString &caption, const Keep &keep)>;

    // mainPage: the page that holds the tree and the task list.
    TDueReminder(QWidget &mainPage, TDueBar &bar, const TDueStatus &status, const TProjects &book,
                 NarrowTo narrowTo);

    // The book has changed: the bar, while it follows, says what is due now, a moment later.
    // Counting walks every project, so a burst of steps (Ctrl+Z held down) is counted once,
    // and never before the window has painted the step.
    void recount();
    static constexpr int kRecountDelayMs = 100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remindIfShown();
    void narrow();
    void showCounts();
    void recountNow();

    QWidget &m_mainPage;
    TDueBar &m_bar;
    const TDueStatus &m_status;
    const TProjects &m_book;
    NarrowTo m_narrowTo;
    QTimer *m_recountSoon;
    bool m_reminded = false;
    bool m_following = false; // the bar was up this day, and the user has not closed it
    QDate m_day;              // the day of the last reminder
};
