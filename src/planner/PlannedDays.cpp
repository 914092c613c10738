/*
 * Keeps the set of day texts that hold hours and bolds those days in the calendar's shown month.
 * The calendar's first Show event learns the set and marks the month; page turns mark again only
 * once it is learnt. dayLookedUp adds or drops one day and marks it when it lies in the shown
 * month. m_marked records which days carry the bold format, so the calendar is touched only on a
 * change.
 */
#include "planner/PlannedDays.h"

#include "model/UProjects.h"
#include "planner/PlannerText.h"
#include "util/ShortDate.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QTextCharFormat>

TPlannedDays::TPlannedDays(const THours &hours, QCalendarWidget &calendar)
    : QObject(&calendar), m_hours(hours), m_calendar(calendar)
{
    connect(&m_calendar, &QCalendarWidget::currentPageChanged, this, [this] {
        if (m_learnt)
            markShownMonth();
    });
    m_calendar.installEventFilter(this);
}

// Each entry's day text, as the store holds it.
void TPlannedDays::learn()
{
    m_days.clear();
    for (int i = 0; i < m_hours.count(); ++i) {
        const QByteArrayView text = m_hours.day(i);
        if (text.isEmpty())
            continue;
        // The transparent hash and equal_to<> let find take this view without building a
        // std::string; emplace copies the bytes into the set.
        const std::string_view day(text.data(), size_t(text.size()));
        if (m_days.find(day) == m_days.end())
            m_days.emplace(day);
    }
    m_learnt = true;
}

bool TPlannedDays::holdsHours(const QDate &day) const
{
    // The day is looked up by its short date text passed through AnsiOf.
    const QByteArray text = AnsiOf(ShortDateText(day));
    return m_days.find(std::string_view(text.constData(), size_t(text.size()))) != m_days.end();
}

void TPlannedDays::dayLookedUp(const QDate &day, bool planned)
{
    if (!m_learnt)
        return; // the first showing learns it with the rest
    const QByteArray text = AnsiOf(ShortDateText(day));
    const std::string_view key(text.constData(), size_t(text.size()));
    const auto known = m_days.find(key);
    if (planned && known == m_days.end())
        m_days.emplace(key);
    else if (!planned && known != m_days.end())
        m_days.erase(known);
    if (day.year() == m_calendar.yearShown() && day.month() == m_calendar.monthShown())
        mark(day, planned);
}

void TPlannedDays::markShownMonth()
{
    const QDate first(m_calendar.yearShown(), m_calendar.monthShown(), 1);
    // Walks a copy, because mark removes days from m_marked inside the loop.
    for (const QDate &day : QSet<QDate>(m_marked))
        if (day.year() != first.year() || day.month() != first.month())
            mark(day, false);
    // For February 2024, daysInMonth is 29 and d runs 0 to 28, the 1st to the 29th.
    for (int d = 0; d < first.daysInMonth(); ++d)
        mark(first.addDays(d), holdsHours(first.addDays(d)));
}

// Only a change is handed to the calendar, which repaints for each.
void TPlannedDays::mark(const QDate &day, bool bold)
{
    if (bold == m_marked.contains(day))
        return;
    // Left empty when not bold, so setting it clears the day's format.
    QTextCharFormat format;
    if (bold) {
        format.setFontWeight(QFont::Bold);
        m_marked.insert(day);
    } else {
        m_marked.remove(day);
    }
    m_calendar.setDateTextFormat(day, format);
}

bool TPlannedDays::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_calendar && event->type() == QEvent::Show && !m_learnt) {
        learn();
        markShownMonth();
    }
    return QObject::eventFilter(watched, event);
}
