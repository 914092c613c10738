/*
 * A function-local static date, invalid until SetToday is called, overrides the clock's date.
 */
#include "util/Today.h"

namespace {

QDate &InjectedToday()
{
    static QDate today;
    return today;
}

} // namespace

QDate Today()
{
    return InjectedToday().isValid() ? InjectedToday() : QDate::currentDate();
}

void SetToday(const QDate &date)
{
    InjectedToday() = date;
}
