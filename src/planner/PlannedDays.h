#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QObject>
#include <QSet>

#include <string>
#include <string_view>
#include <unordered_set>

class QCalendarWidget;
class THours;

// Marks in bold the days of the month calendar's shown month that hold planned hours.
//
// Which days hold hours is learnt in one pass over the store's keys (day, "-", hour) when the
// calendar first shows, so that start-up never pays for it; turning the page then costs a
// look-up per day. The day planner reports each day whose hours it has looked up again
// (after every edit, clear and refresh), which keeps what was learnt up to date.
class TPlannedDays : public QObject {
    Q_OBJECT

public:
    TPlannedDays(const THours &hours, QCalendarWidget &calendar);

    // The hours of day were looked up: it holds some, or none.
    void dayLookedUp(const QDate &day, bool planned);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TTextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void learn();
    bool holdsHours(const QDate &day) const;
    void markShownMonth();
    void mark(const QDate &day, bool bold);

    const THours &m_hours;
    QCalendarWidget &m_calendar;
    bool m_learnt = false;
    // The day texts of the stored keys.
    std::unordered_set<std::string, TTextHash, std::equal_to<>> m_days;
    QSet<QDate> m_marked;
};
