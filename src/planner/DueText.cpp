/*
 * Words what is due, singular or plural by count: fixed patterns for the tool tip and the header,
 * and three sentence shapes chosen by which counts are above zero.
 */
#include "planner/DueText.h"

QString OverdueTasksText(int overdue)
{
    return overdue == 1 ? QStringLiteral("1 overdue task") : QStringLiteral("%1 overdue tasks").arg(overdue);
}

QString OverdueCountText(int overdue)
{
    return QStringLiteral("%1 overdue").arg(overdue);
}

QString DueSentence(int overdue, int dueToday)
{
    const auto is = [](int n) { return n == 1 ? QStringLiteral("is") : QStringLiteral("are"); };
    const auto tasks = [](int n) { return n == 1 ? QStringLiteral("task") : QStringLiteral("tasks"); };
    if (overdue > 0 && dueToday > 0)
        return QStringLiteral("%1 %2 %3 overdue and %4 %5 due today")
            .arg(overdue).arg(tasks(overdue), is(overdue)).arg(dueToday).arg(is(dueToday));
    if (overdue > 0)
        return QStringLiteral("%1 %2 %3 overdue").arg(overdue).arg(tasks(overdue), is(overdue));
    if (dueToday > 0)
        return QStringLiteral("%1 %2 %3 due today").arg(dueToday).arg(tasks(dueToday), is(dueToday));
    // Both counts at zero or below give an empty string, which TDueBar takes as "hide".
    return {};
}
