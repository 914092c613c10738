#include "planner/DueReminder.h"

#include "model/UProjects.h"
#include "planner/DueBar.h"
#include "planner/DueStatus.h"

#include <QEvent>
#include <QTimer>

TDueReminder::TDueReminder(QWidget &mainPage, TDueBar &bar, const TDueStatus &status,
                           const TProjects &book, NarrowTo narrowTo)
    : m_mainPage(mainPage), m_bar(bar), m_status(status), m_book(book),
      m_narrowTo(std::move(narrowTo)), m_recountSoon(new QTimer(&bar))
{
    // The timer lives with the bar it updates, in the window.
    m_recountSoon->setObjectName(QStringLiteral("tmrRecountDue"));
    m_recountSoon->setSingleShot(true);
    m_recountSoon->setInterval(kRecountDelayMs);
    connect(m_recountSoon, &QTimer::timeout, this, &TDueReminder::recountNow);
    m_bar.setShowAction([this] { narrow(); });
    connect(&m_bar, &TDueBar::closed, this, [this] { m_following = false; });
    connect(&m_status, &TDueStatus::changed, this, &TDueReminder::recount);
    m_mainPage.installEventFilter(this);
}

// The page counts as shown once it has painted (the window shows each page while it opens,
// whichever it then stays on); the walk comes after that paint, so start-up does not wait for
// it.
bool TDueReminder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_mainPage && event->type() == QEvent::Paint && !m_reminded)
        QTimer::singleShot(0, this, &TDueReminder::remindIfShown);
    return QObject::eventFilter(watched, event);
}

void TDueReminder::remindIfShown()
{
    if (m_reminded || !m_mainPage.isVisible())
        return;
    m_reminded = true;
    m_mainPage.removeEventFilter(this);
    m_day = m_status.today();
    showCounts();
    m_following = m_bar.isVisible();
}

void TDueReminder::recount()
{
    if (m_reminded)
        m_recountSoon->start();
}

void TDueReminder::recountNow()
{
    if (m_status.today() != m_day) {
        m_day = m_status.today();
        m_following = true;
    }
    if (m_following)
        showCounts();
}

void TDueReminder::showCounts()
{
    const TDueCounts due = m_status.bookCounts(m_book);
    m_bar.showCounts(due.overdue, due.dueToday);
}

// The bar first says what is due now: edits since it appeared may have changed that, and when
// nothing is due any longer it goes.
void TDueReminder::narrow()
{
    const TDueCounts due = m_status.bookCounts(m_book);
    m_bar.showCounts(due.overdue, due.dueToday);
    if (!m_narrowTo || (due.overdue == 0 && due.dueToday == 0))
        return;
    const TDueStatus &status = m_status;
    m_narrowTo(QStringLiteral("Overdue or due today"), [&status](const TProject &project) {
        const TDueCounts due = status.countsOf(project.Tasks);
        return due.overdue > 0 || due.dueToday > 0;
    });
}
