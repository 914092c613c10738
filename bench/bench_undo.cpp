// Undo and redo in the planner window with the large book (10,000 projects, 1,000,000 tasks,
// one project with 100,000 of them), each step beside its floor, measured in the same run:
//
//   undo or redo one task's edit    against one row's change in a bare QTableView of as many
//   in the 100,000-task project,    rows (texts converted beforehand), repainted
//   until the list is painted
//   undo deleting that project      against resetting that bare table from none to all its
//   (it comes back, selected and    rows, repainted: what showing the project costs at least
//   shown), until painted
//   redo the delete, until painted  against resetting the bare table to no rows
//   memory the delete's undo step holds, beside what a copy of the project's tasks would take
//
// Every step starts from a window that has painted what came before and ends with a
// synchronous repaint of the task list. Best of the rounds (default 5).
//
//   bench_undo [rounds]

#include "bench_support.h"

#include "planner/ProjectTree.h"
#include "planner/ProjectTreeModel.h"
#include "shell/FMain.h"
#include "shell/UndoHistory.h"
#include "toolkit/DialogRunner.h"
#include "toolkit/MessageBox.h"
#include "util/CodePage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <array>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

double BestOf(int rounds, const std::function<void()> &prepare, const std::function<void()> &run)
{
    return BestMs(rounds, [&] { prepare(); QApplication::processEvents(); }, run);
}

// The floor's list: as many rows as the project, their texts ready.
class TBareRows : public QAbstractTableModel {
public:
    explicit TBareRows(const TTasks &tasks)
    {
        m_texts.reserve(tasks.count());
        for (int i = 0; i < tasks.count(); ++i) {
            const QByteArrayView d = tasks.description(i);
            m_texts.append(FromAnsi(QByteArray(d.data(), d.size())));
        }
    }
    void show(bool rows)
    {
        beginResetModel();
        m_shown = rows ? int(m_texts.size()) : 0;
        endResetModel();
    }
    void change(int row, const QString &text)
    {
        m_texts[row] = text;
        Q_EMIT dataChanged(index(row, 0), index(row, 4));
    }
    int rowCount(const QModelIndex &) const override { return m_shown; }
    int columnCount(const QModelIndex &) const override { return 5; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::CheckStateRole && index.column() == 0)
            return Qt::Unchecked;
        if (role == Qt::DisplayRole && index.column() == 1)
            return m_texts.at(index.row());
        return {};
    }

private:
    QStringList m_texts;
    int m_shown = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    const QString appDir = dir.path() + QLatin1Char('/');
    const TLargeBook shape;
    WriteLargeBook(appDir, shape);
    std::printf("book: %d projects, %lld tasks (one project with %d)\n\n", shape.projects,
                static_cast<long long>(shape.tasks), shape.bigProjectTasks);

    TfrmMain frm(appDir);
    frm.msgMain().setScripted(true);
    frm.show();
    QApplication::processEvents();
    auto *tvwMain = frm.findChild<QTreeView *>(QStringLiteral("tvwMain"));
    auto *lvwItems = frm.findChild<QTableView *>(QStringLiteral("lvwItems"));
    QUndoStack &stack = frm.undoHistory().stack();
    TProject &big = *frm.projects().object(shape.bigProject);
    // A step of the history until the list is painted, and going back to before it.
    const auto undo = [&stack, lvwItems] {
        stack.undo();
        lvwItems->viewport()->repaint();
    };
    const auto redo = [&stack, lvwItems] {
        stack.redo();
        lvwItems->viewport()->repaint();
    };
    // Before each round: the history at step k, whatever the round before left.
    const auto at = [&stack](int k) { return [&stack, k] { stack.setIndex(k); }; };

    QWidget floorWindow;
    floorWindow.resize(frm.size());
    TBareRows floorRows(big.Tasks);
    auto *floorList = new QTableView(&floorWindow);
    floorList->setGeometry(QRect(0, 0, lvwItems->width(), lvwItems->height()));
    floorList->verticalHeader()->hide();
    floorList->verticalHeader()->setDefaultSectionSize(
        lvwItems->verticalHeader()->defaultSectionSize());
    floorList->setModel(&floorRows);
    floorWindow.show();
    floorRows.show(true);
    QApplication::processEvents();

    // One task of the large project edited through its dialog, then undone and redone.
    tvwMain->setCurrentIndex(frm.projectTree().model().lastProjectNamed(big.Name));
    lvwItems->setCurrentIndex(lvwItems->model()->index(50000, 1));
    {
        const TDialogScriptGuard answer([](QDialog &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("edtName"));
            name->setText(QStringLiteral("Edited"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return dialog.result();
        });
        frm.findChild<QPushButton *>(QStringLiteral("btnEdit"))->click();
    }
    if (stack.count() != 1) {
        std::fprintf(stderr, "the task was not edited\n");
        return 1;
    }
    const double undoEdit = BestOf(rounds, at(1), undo);
    const double redoEdit = BestOf(rounds, at(0), redo);
    int flip = 0;
    const double editFloor = BestOf(rounds, [] {}, [&] {
        floorRows.change(50000, (++flip % 2) ? QStringLiteral("Edited") : QStringLiteral("Task"));
        floorList->viewport()->repaint();
    });
    ReportBesideFloor("undo a task's edit (100,000 tasks)", undoEdit, editFloor);
    ReportBesideFloor("redo it", redoEdit, editFloor);

    // The large project deleted, then brought back and deleted again.
    frm.msgMain().scriptAnswers({QMessageBox::Ok});
    tvwMain->setCurrentIndex(frm.projectTree().model().lastProjectNamed(big.Name));
    QApplication::processEvents();
    ResetPeak();
    const long beforeDelete = CurrentRssKb();
    const qsizetype taskBytes = big.Tasks.storageBytes();
    frm.projectTree().Delete1Click();
    const long heldKb = CurrentRssKb() - beforeDelete;
    if (stack.count() != 2 || frm.projects().count() != shape.projects - 1) {
        std::fprintf(stderr, "the project was not deleted\n");
        return 1;
    }
    const double undoDelete = BestOf(rounds, at(2), undo);
    if (frm.projects().count() != shape.projects || frm.projects().object(shape.bigProject) != &big) {
        std::fprintf(stderr, "the project did not come back in its place\n");
        return 1;
    }
    const double showFloor = BestOf(rounds, [&] { floorRows.show(false); }, [&] {
        floorRows.show(true);
        floorList->viewport()->repaint();
    });
    const double redoDelete = BestOf(rounds, at(1), redo);
    const double hideFloor = BestOf(rounds, [&] { floorRows.show(true); }, [&] {
        floorRows.show(false);
        floorList->viewport()->repaint();
    });
    ReportBesideFloor("undo deleting it, until shown", undoDelete, showFloor);
    ReportBesideFloor("redo the delete", redoDelete, hideFloor);
    std::printf("%-40s %9ld KiB   a copy of its tasks: %lld KiB\n",
                "memory the delete's step holds", heldKb, static_cast<long long>(taskBytes / 1024));
    std::fflush(stdout);
    _exit(0); // skip tearing down a million objects
}
