#pragma once

#include "planner/TaskSortModel.h"

#include <QObject>

class QMenu;
class QPoint;
class QLabel;
class QPushButton;
class QTableView;
class TElidedLabel;
class TGauge;
class TTaskTableModel;
struct TPlannerContext;

// The project header and the "Tasks" page: the current project's name, dates, progress and
// to-do list, and the handlers that add, edit, tick and remove tasks (each edit a command on
// the undo stack).
class TTaskList : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QTableView *lvwItems;
        TElidedLabel *lblProjName;
        TElidedLabel *lblStartDate;
        TElidedLabel *lblEndDate;
        TGauge *MainGauge;
        QLabel *lblOverdue; // "3 overdue" beside the gauge, hidden for none
        QPushButton *btnAdd;
        QPushButton *btnEdit;
        QPushButton *btnRemove;
    };

    TTaskList(TPlannerContext &context, const Widgets &widgets);

    // Fills header, list and gauge from the current project.
    void ShowProjectDetails();
    // Empties header, list and gauge.
    void ClearProjectDetails();

    // A check box ticked or unticked in the list: recorded in the task already by the model.
    void lvwItemsChange(int row);
    void btnAddClick();
    void btnEditClick();
    void btnRemoveClick();

    TTaskTableModel &model() const { return *m_model; }
    // The rows as the list shows them (sorted by a header click, marked by a find).
    TTaskSortModel &viewModel() const { return *m_viewModel; }
    QMenu &mnuTasks() const { return *m_menu; }

    // The task at position row of the current project selected, in sight; and the position of
    // the selected one, or -1. The list's order may differ from the tasks'.
    void selectRow(int row);
    int selectedRow() const;
    // Shows in bold the tasks that mark picks, and brings the first of them into sight; none
    // ends the marking.
    void markTasks(TTaskSortModel::TMark mark);
    // The gauge counts the current project's tasks again.
    void updateGauge();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpList();
    void buildMenu();
    void showMenu(const QPoint &position);
    void showOverdueCount();
    void showFirstMarked();
    int selectedRowOrSay(const QString &noTasks, const QString &noSelection);

    TPlannerContext &m_context;
    Widgets w;
    // Owned here, not by the list: the controller goes before the book, the list after it.
    TTaskTableModel *m_model = nullptr;
    TTaskSortModel *m_viewModel = nullptr; // between the list and the model
    QMenu *m_menu = nullptr;            // owned by the list
};
