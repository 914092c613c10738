#pragma once

#include <QString>

// The words that say what is due, with the number's singular or plural.

// The project tree's tool tip: "1 overdue task", "3 overdue tasks".
QString OverdueTasksText(int overdue);
// The project header, beside the gauge: "3 overdue".
QString OverdueCountText(int overdue);
// The bar over the task list: "2 tasks are overdue and 3 are due today", "1 task is overdue",
// "1 task is due today"; only the part that is not zero when one is; empty for none.
QString DueSentence(int overdue, int dueToday);
