#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TDueBar;
class TDueStatus;
class TProject;
class TProjects;

// Says once per session what is due: when the main page first shows, and the book holds tasks
// that are overdue or due today (and not done), the bar over the task list says how many.
// Counting walks the book once, after the page has first painted, and keeps each project's
// counts for the views. "Show" brings the bar's numbers up to date and hands the projects that
// hold such tasks to narrowTo.
class TDueReminder : public QObject {
    Q_OBJECT

public:
    using Keep = std::function<bool(const TProject &)>;
    // Narrows the project tree to the projects keep accepts, under caption.
    using NarrowTo = std::function<void(const QString &caption, const Keep &keep)>;

    // mainPage: the page that holds the tree and the task list.
    TDueReminder(QWidget &mainPage, TDueBar &bar, const TDueStatus &status, const TProjects &book,
                 NarrowTo narrowTo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remindIfShown();
    void narrow();

    QWidget &m_mainPage;
    TDueBar &m_bar;
    const TDueStatus &m_status;
    const TProjects &m_book;
    NarrowTo m_narrowTo;
    bool m_reminded = false;
};
