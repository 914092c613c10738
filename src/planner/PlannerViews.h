#pragma once

#include "commands/EditCommands.h"

class QTabWidget;
class QWidget;
class TDayPlanner;
class TProjectTree;
class TTaskList;
struct TPlannerContext;

// The planner's side of the edit commands: what they change, and the controllers that show
// the user the changed item (the project in the tree, the task in the list, the day and hour
// on the calendar).
class TPlannerViews : public TEditViews {
public:
    struct Pages {
        QTabWidget *pgcMain;
        QWidget *tsTasks;
        QWidget *tsCalendar;
    };

    TPlannerViews(TPlannerContext &context, TProjectTree &tree, TTaskList &taskList,
                  TDayPlanner &dayPlanner, const Pages &pages);

    TEditTarget &target() { return m_target; }

    void changeTree(const std::function<void()> &change) override;
    void showProjectNamed(const QByteArray &name) override;
    void showCategory(int row) override;
    void showTask(const TProject &project, int row) override;
    void showHour(const QDate &day, int hourRow) override;

private:
    TPlannerContext &m_context;
    TProjectTree &m_tree;
    TTaskList &m_taskList;
    TDayPlanner &m_dayPlanner;
    Pages m_pages;
    TEditTarget m_target;
};
