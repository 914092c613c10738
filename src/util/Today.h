#pragma once

#include <QDate>

// The calendar date of today, taken from one place so that tests can fix it. The program asks
// for it when it shows what is due; a date it has seen is compared against this one each
// minute, so that what is shown follows when midnight passes.
QDate Today();
// Tests fix "today" with a date; an invalid date gives the clock's date again.
void SetToday(const QDate &date);
