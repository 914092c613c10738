/*
 * Keeps today's date and the due counts of each task list. A minute timer runs checkDay, which on
 * a new date drops every kept count and emits changed(). countsOf counts a list again only when
 * its revision or the day differs from what was kept with it. bookCounts adds those counts over
 * every project, and the skin's colour changes are passed on as changed().
 */
#include "planner/DueStatus.h"

#include "model/UProjects.h"
#include "toolkit/StatusColours.h"
#include "util/Today.h"

#include <QTimer>

namespace {

constexpr int kDayCheckMs = 60 * 1000;

} // namespace

TDueStatus::TDueStatus(QWidget &window)
    : QObject(&window), m_colours(new TStatusColours(&window)), m_dayTimer(new QTimer(this)),
      m_today(Today())
{
    m_dayTimer->setObjectName(QStringLiteral("tmrDay"));
    m_dayTimer->setInterval(kDayCheckMs);
    connect(m_dayTimer, &QTimer::timeout, this, &TDueStatus::checkDay);
    m_dayTimer->start();
    connect(m_colours, &TStatusColours::changed, this, &TDueStatus::changed);
}

void TDueStatus::checkDay()
{
    const QDate today = Today();
    if (today == m_today)
        return;
    m_today = today;
    m_kept.clear(); // every count was for the day before
    Q_EMIT changed();
}

TDueCounts TDueStatus::countsOf(const TTasks &tasks) const
{
    // operator[] adds an empty entry on a list's first question; its null day differs from a valid
    // m_today, so that first call always counts.
    TKept &kept = m_kept[&tasks];
    if (kept.revision != tasks.revision() || kept.day != m_today) {
        kept.counts = CountDue(tasks, m_today);
        kept.revision = tasks.revision();
        kept.day = m_today;
    }
    return kept.counts;
}

TDueCounts TDueStatus::bookCounts(const TProjects &book) const
{
    TDueCounts total;
    for (int p = 0; p < book.count(); ++p)
        total += countsOf(book.object(p)->Tasks);
    return total;
}

QColor TDueStatus::overdueColour() const
{
    return m_colours->overdueColour();
}

QColor TDueStatus::doneColour() const
{
    return m_colours->doneColour();
}
