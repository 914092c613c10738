#include "planner/PlannerViews.h"

#include "model/UProjects.h"
#include "planner/DayPlanner.h"
#include "planner/PlannerContext.h"
#include "planner/ProjectTree.h"
#include "planner/TaskList.h"
#include "planner/TaskTableModel.h"

#include <QTabWidget>

TPlannerViews::TPlannerViews(TPlannerContext &context, TProjectTree &tree, TTaskList &taskList,
                             TDayPlanner &dayPlanner, const Pages &pages)
    : m_context(context), m_tree(tree), m_taskList(taskList), m_dayPlanner(dayPlanner),
      m_pages(pages),
      m_target{*context.projects, *context.hours, tree.model(), taskList.model(), *this,
               context.currentProject}
{
}

// The tree's changes show with the details of the project they select.
void TPlannerViews::changeTree(const std::function<void()> &change)
{
    m_pages.pgcMain->setCurrentWidget(m_pages.tsTasks);
    m_tree.changeTree(change);
}

void TPlannerViews::showProjectNamed(const QByteArray &name)
{
    m_tree.selectProjectNamed(name);
}

void TPlannerViews::showCategory(int row)
{
    m_tree.selectCategory(row);
}

// The project is shown already after its own edits; after an undo elsewhere its node is
// selected, which shows it. A project whose node shows another one of its name (the tree
// ties nodes by name) leaves the list as it is.
void TPlannerViews::showTask(const TProject &project, int row)
{
    m_pages.pgcMain->setCurrentWidget(m_pages.tsTasks);
    if (!ShowsTasksOf(m_target, project)) {
        const TProjects &book = *m_context.projects;
        for (int p = 0; p < book.count(); ++p) {
            if (book.object(p) == &project) {
                m_tree.selectProject(p);
                break;
            }
        }
    }
    if (!ShowsTasksOf(m_target, project))
        return;
    m_taskList.updateGauge();
    if (row >= 0)
        m_taskList.selectRow(row);
}

void TPlannerViews::showHour(const QDate &day, int hourRow)
{
    m_pages.pgcMain->setCurrentWidget(m_pages.tsCalendar);
    m_dayPlanner.showHour(day, hourRow);
}
