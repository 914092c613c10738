#pragma once

#include "planner/TaskStatus.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QObject>

class QTimer;
class QWidget;
class TProjects;
class TStatusColours;
class TTasks;

// What is due, for the views that show it: today's date, each task's status and each
// project's counts, and the skin's colours for them. A project's counts are worked out once
// and kept with the list's revision and the day, so any change of its tasks, whoever makes
// it, is noticed at the next question, and a view that asks for a painted node pays a hash
// probe. A timer compares the day with Today() each minute; changed() then tells the views
// that every status may read differently, as it does when the skin brings new colours.
class TDueStatus : public QObject {
    Q_OBJECT

public:
    // window: the skin's colours live in a hidden child of it.
    explicit TDueStatus(QWidget &window);

    QDate today() const { return m_today; }
    TTaskStatus statusOf(bool done, QByteArrayView endDate) const { return StatusOf(done, endDate, m_today); }
    TDueCounts countsOf(const TTasks &tasks) const;
    // Every project's counts added up: one walk over the book, which keeps them for later.
    TDueCounts bookCounts(const TProjects &book) const;

    QColor overdueColour() const;
    QColor doneColour() const;

    // Compares the day with Today(): a new day is changed().
    void checkDay();

Q_SIGNALS:
    void changed();

private:
    struct TKept {
        quint64 revision = 0;
        QDate day;
        TDueCounts counts;
    };

    TStatusColours *m_colours; // owned by the window
    QTimer *m_dayTimer;
    QDate m_today;
    mutable QHash<const TTasks *, TKept> m_kept;
};
