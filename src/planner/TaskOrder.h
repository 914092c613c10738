#pragma once

#include <QByteArrayView>
#include <Qt>

#include <vector>

class TTasks;

// The orders of the task list's columns, as a click on a column's header asks for them.
//
// Texts go as a reader looks them up: letters ignoring case and accents ("é" beside "e",
// before "f"), then the accents and the case decide, digits and signs before letters, a line
// break as a blank. In the date columns the calendar dates of the short date format come
// first, in calendar order, any other text after them as text. Empty cells come last in either
// direction; rows that are alike keep their stored order.
namespace TaskOrder {

// <0, 0 or >0 as a comes before, with or after b, in ascending order.
int CompareTexts(QByteArrayView a, QByteArrayView b);

// The rows of tasks (their positions) in the order of column, ascending or descending.
std::vector<int> Sorted(const TTasks &tasks, int column, Qt::SortOrder order);

// True when row a of tasks comes before row b in that order (a total order: alike rows go by
// position). For placing one row among rows already in order.
bool Before(const TTasks &tasks, int column, Qt::SortOrder order, int a, int b);

} // namespace TaskOrder
