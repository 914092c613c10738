#pragma once

#include <QByteArrayView>
#include <QDate>

class TTasks;

// What a task's end date and done flag say about it on a given day. An end date that is not a
// calendar date in the short date format ("", "next week", "2/30/2027") says nothing.
enum class TTaskStatus {
    None,     // not done, and not due by today (or no date to tell)
    DueToday, // not done, ends today
    Overdue,  // not done, ended before today
    Done,
};

TTaskStatus StatusOf(bool done, QByteArrayView endDate, const QDate &today);

// A list's tasks that are overdue, and those due today, on a given day.
struct TDueCounts {
    int overdue = 0;
    int dueToday = 0;

    TDueCounts &operator+=(const TDueCounts &other)
    {
        overdue += other.overdue;
        dueToday += other.dueToday;
        return *this;
    }
};

// One walk over the tasks.
TDueCounts CountDue(const TTasks &tasks, const QDate &today);
