#include "toolkit/MonthCalendar.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

} // namespace

void SetUpMonthCalendar(QCalendarWidget &calendar)
{
    calendar.setFirstDayOfWeek(Qt::Sunday);
    calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar.setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar.setGridVisible(false);
    calendar.setFixedSize(kWidth, kHeight);
    // The day rows share the height under the navigation bar. The rows' header would keep
    // each as tall as its own default (taken from the font), and the sixth week, cut off at
    // the bottom, would show only in part.
    if (auto *days = calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")))
        days->verticalHeader()->setMinimumSectionSize(1);
}
