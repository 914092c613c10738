/*
 * Turns a task's done flag and end date into its status on a given day, and counts a list's
 * overdue and due-today tasks by walking every task once with that same test.
 */
#include "planner/TaskStatus.h"

#include "model/Tasks.h"
#include "util/ShortDate.h"

TTaskStatus StatusOf(bool done, QByteArrayView endDate, const QDate &today)
{
    if (done)
        return TTaskStatus::Done;
    const std::optional<QDate> end = ParseShortDate(endDate);
    if (!end)
        return TTaskStatus::None;
    if (*end < today)
        return TTaskStatus::Overdue;
    // A later end date, such as tomorrow's, gives None, just as an unparsable one does.
    return *end == today ? TTaskStatus::DueToday : TTaskStatus::None;
}

// The done flag is read first: a done task's date is never parsed.
TDueCounts CountDue(const TTasks &tasks, const QDate &today)
{
    TDueCounts counts;
    for (int i = 0; i < tasks.count(); ++i) {
        if (tasks.done(i))
            continue;
        switch (StatusOf(false, tasks.endDate(i), today)) {
        case TTaskStatus::Overdue:
            ++counts.overdue;
            break;
        case TTaskStatus::DueToday:
            ++counts.dueToday;
            break;
        default:
            break;
        }
    }
    return counts;
}
