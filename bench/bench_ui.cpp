// The planner window with the large book (10,000 projects in 100 categories, 1,000,000 tasks,
// one project with 100,000 of them), each operation beside its floor, measured in the same run:
//
//   project tree rebuild      against a bare QTreeView over a trivial model of the same nodes
//                             (texts converted beforehand, the same two icons), reset and
//                             expanded
//   move a project to another against the same floor: the tree is not rebuilt after an edit,
//   category, from the edit   its model announces the one node that moved; timed from the
//   dialog's OK until painted edit dialog's OK (the dialog itself left out) to the repaint
//   select the large project  against a bare QTableView of the same size and row height over
//   until its list is painted a trivial model of as many rows (texts converted beforehand),
//                             reset from none to all
//   leave it                  against resetting that trivial model to no rows
//   both again until settled  the window thread's processor time until the events the click
//                             left behind are done (delayed layouts, the paints they ask for)
//   both again without the status colours (the models given no due status), for what the
//   colours add
//   what is due in the book,  against a walk over the same tasks reading each one's done flag
//   counted the first time    and end date bytes
//   (the due bar's one walk)
//   the month calendar's      against a walk over the same keys finding each one's "-"
//   planned days, learnt when
//   it first shows (1,000,000
//   hours)
//   memory added by selecting it, resident, after the views have been used once (floor 0)
//   the window's longest stall from leaving it until half a second later, and during a
//   "Save Changes" that follows (no floor)
//
// Every operation starts from a window that has painted what came before, as a click would
// (the tree scrolled to the node clicked), and ends with a synchronous repaint of the view, so that work a view defers to its next
// paint is counted on both sides; the program's repaint also paints what else the operation
// changed in its window (the header, the gauge, the tree's selection). Best of the rounds
// (default 5).
//
//   bench_ui [rounds]

#include "bench_support.h"
#include "stall_meter.h"

#include "planner/ProjectFilterModel.h"
#include "planner/DueStatus.h"
#include "planner/PlannedDays.h"
#include "planner/ProjectTree.h"
#include "planner/ProjectTreeModel.h"
#include "planner/TaskList.h"
#include "planner/TaskTableModel.h"
#include "shell/FMain.h"
#include "toolkit/DialogRunner.h"
#include "toolkit/MessageBox.h"
#include "util/CodePage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

// Processor time of the calling thread, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// BestMs in the calling thread's processor time, which waiting for a core does not add to.
double BestCpuMs(int rounds, const std::function<void()> &prepare, const std::function<void()> &run)
{
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        const double start = ThreadCpuMs();
        run();
        const double ms = ThreadCpuMs() - start;
        if (round == 0 || ms < best)
            best = ms;
    }
    return best;
}

QString Text(QByteArrayView bytes)
{
    return FromAnsi(QByteArray(bytes.data(), bytes.size()));
}

// The floor of the tree: the same nodes, their texts ready, the same two icons.
class TTrivialTree : public QAbstractItemModel {
public:
    TTrivialTree(const TProjects &book, QIcon categoryIcon, QIcon projectIcon)
        : m_categoryIcon(std::move(categoryIcon)), m_projectIcon(std::move(projectIcon))
    {
        QHash<QByteArray, QStringList> children;
        for (int p = 0; p < book.count(); ++p)
            children[book.object(p)->Category].append(FromAnsi(book.object(p)->Name));
        for (int c = 0; c < book.Categories.count(); ++c) {
            m_roots.append(FromAnsi(book.Categories.at(c)));
            m_children.append(children.value(book.Categories.at(c)));
        }
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : 0);
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        return child.internalId() == 0 ? QModelIndex() : createIndex(int(child.internalId()) - 1, 0, quintptr(0));
    }
    int rowCount(const QModelIndex &parent) const override
    {
        if (!parent.isValid())
            return int(m_roots.size());
        return parent.internalId() == 0 ? int(m_children.at(parent.row()).size()) : 0;
    }
    int columnCount(const QModelIndex &) const override { return 1; }
    // Leaves say so, or the view would keep every node as an expanded one.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.internalId() == 0 ? flags : flags | Qt::ItemNeverHasChildren;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const bool root = index.internalId() == 0;
        if (role == Qt::DecorationRole)
            return root ? m_categoryIcon : m_projectIcon;
        if (role != Qt::DisplayRole)
            return {};
        return root ? m_roots.at(index.row()) : m_children.at(int(index.internalId()) - 1).at(index.row());
    }

private:
    QIcon m_categoryIcon, m_projectIcon;
    QStringList m_roots;
    QList<QStringList> m_children;
};

// The floor of the task list: as many rows as the project, their texts ready.
class TTrivialTable : public QAbstractTableModel {
public:
    explicit TTrivialTable(const TTasks &tasks)
    {
        m_rows.reserve(tasks.count());
        for (int i = 0; i < tasks.count(); ++i)
            m_rows.append({tasks.done(i), {Text(tasks.description(i)), Text(tasks.notes(i)),
                                           Text(tasks.startDate(i)), Text(tasks.endDate(i))}});
    }
    void show(bool rows)
    {
        beginResetModel();
        m_shown = rows ? int(m_rows.size()) : 0;
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return m_shown; }
    int columnCount(const QModelIndex &) const override { return 5; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = m_rows.at(index.row());
        if (role == Qt::CheckStateRole && index.column() == 0)
            return row.done ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole && index.column() > 0)
            return row.texts.at(index.column() - 1);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | (index.column() == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    }

private:
    struct Row {
        bool done;
        std::array<QString, 4> texts;
    };
    QList<Row> m_rows;
    int m_shown = 0;
};

// The window's longest stall from doing what until ms milliseconds later.
qint64 StallAfter(TStallMeter &meter, const std::function<void()> &what, int ms)
{
    meter.start();
    what();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    meter.stop();
    return meter.longestGapMs();
}

// The project at position moved to the next category and back, round by round, through the
// tree's "Edit" with the dialog answered at once: the best time from its OK until the tree is
// painted.
double MoveProjectMs(TfrmMain &frm, QTreeView &tree, int position, int rounds)
{
    const TProjects &book = frm.projects();
    const QByteArray name = book.object(position)->Name;
    const int home = book.Categories.indexOf(book.object(position)->Category);
    QElapsedTimer okAt;
    int target = home;
    const TDialogScriptGuard answer([&](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cbxCategories"))->setCurrentIndex(target);
        okAt.start();
        return int(QDialog::Accepted);
    });
    double best = 0;
    for (int round = 0; round < 2 * rounds; ++round) {
        target = round % 2 == 0 ? (home + 1) % book.Categories.count() : home;
        frm.projectTree().selectNode(frm.projectTree().model().lastProjectNamed(name));
        QApplication::processEvents();
        frm.projectTree().Rename1Click();
        tree.viewport()->repaint();
        const double ms = double(okAt.nsecsElapsed()) / 1e6;
        int moved = -1;
        if (!book.FindProjectByName(name, moved) || book.object(moved)->Category != book.Categories.at(target)) {
            std::fprintf(stderr, "the project did not move\n");
            std::exit(1);
        }
        if (round == 0 || ms < best)
            best = ms;
    }
    return best;
}

// run's best time with setStatus(true) and with setStatus(false), the two taken in turn, each
// first every other round.
void ReportWithAndWithout(const char *what, int rounds, const std::function<void(bool)> &setStatus,
                          const std::function<void()> &prepare, const std::function<void()> &run)
{
    double best[2] = {0, 0};
    for (int round = 0; round < 2 * rounds; ++round)
        for (const bool first : {true, false}) {
            const bool on = first == (round % 2 == 0); // each goes first every other round
            setStatus(on);
            const double ms = BestMs(1, prepare, run);
            if (round == 0 || ms < best[on ? 0 : 1])
                best[on ? 0 : 1] = ms;
        }
    setStatus(true);
    std::printf("%-38s %9.1f ms   off %9.1f ms     %5.2fx\n", what, best[0], best[1], best[0] / best[1]);
    std::fflush(stdout);
}

// The due bar's walk over the book, each round with counts not yet kept, beside the floor.
void ReportDueWalk(const TProjects &book, QWidget &window, int rounds)
{
    TDueCounts due;
    const double walk = BestMs(rounds, [] {}, [&] {
        TDueStatus status(window);
        due = status.bookCounts(book);
    });
    qint64 bytes = 0;
    const double floor = BestMs(rounds, [] {}, [&] {
        for (int p = 0; p < book.count(); ++p) {
            const TTasks &tasks = book.object(p)->Tasks;
            for (int t = 0; t < tasks.count(); ++t)
                bytes += tasks.done(t) + tasks.endDate(t).size();
        }
    });
    ReportBesideFloor("what is due, the first walk", walk, floor);
    std::printf("%-38s %d overdue, %d due today (%lld)\n", "", due.overdue, due.dueToday,
                static_cast<long long>(bytes % 2));
}

// The calendar's first showing learns which days hold hours, each round in a new calendar.
void ReportPlannedDays(const THours &hours, int rounds)
{
    const double learn = BestMs(rounds, [] {}, [&] {
        QCalendarWidget calendar;
        TPlannedDays days(hours, calendar);
        calendar.show();
    });
    qint64 dashes = 0;
    const double floor = BestMs(rounds, [] {}, [&] {
        for (int i = 0; i < hours.count(); ++i)
            dashes += hours.key(i).lastIndexOf('-');
    });
    ReportBesideFloor("calendar's planned days, first showing", learn, floor);
    QCalendarWidget calendar;
    TPlannedDays days(hours, calendar);
    calendar.show();
    const double turn = BestMs(rounds, [] {}, [&] { calendar.showNextMonth(); });
    std::printf("%-38s %9.3f ms   (%lld)\n", "turning the calendar's page", turn,
                static_cast<long long>(dashes % 2));
}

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
    std::printf("book: %d categories, %d projects, %lld tasks (one project with %d), %d hours\n\n",
                shape.categories, shape.projects, static_cast<long long>(shape.tasks),
                shape.bigProjectTasks, shape.hours);

    TfrmMain frm(appDir);
    frm.msgMain().setScripted(true);
    frm.show();
    QApplication::processEvents();
    auto *tvwMain = frm.findChild<QTreeView *>(QStringLiteral("tvwMain"));
    auto *lvwItems = frm.findChild<QTableView *>(QStringLiteral("lvwItems"));
    const TProjects &book = frm.projects();
    const TProject &big = *book.object(shape.bigProject);

    // The floors live in a window of their own, shown at the sizes the main window gives.
    QWidget floorWindow;
    floorWindow.resize(frm.size());
    TTrivialTree floorNodes(book, QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    auto *floorTree = new QTreeView(&floorWindow);
    floorTree->setGeometry(tvwMain->geometry());
    floorTree->setHeaderHidden(true);
    floorTree->setUniformRowHeights(true);
    floorTree->setModel(&floorNodes);
    TTrivialTable floorRows(big.Tasks);
    auto *floorList = new QTableView(&floorWindow);
    floorList->setGeometry(QRect(tvwMain->width() + 10, 0, lvwItems->width(), lvwItems->height()));
    floorList->verticalHeader()->hide();
    floorList->verticalHeader()->setDefaultSectionSize(lvwItems->verticalHeader()->defaultSectionSize());
    floorList->setModel(&floorRows);
    floorWindow.show();
    QApplication::processEvents();

    const double rebuild = BestMs(rounds, [] { QApplication::processEvents(); }, [&] {
        frm.projectTree().RebuildProjectTree(QByteArray());
        tvwMain->viewport()->repaint();
    });
    const double rebuildFloor = BestMs(rounds, [] { QApplication::processEvents(); }, [&] {
        floorNodes.reset();
        floorTree->expandAll();
        floorTree->viewport()->repaint();
    });
    ReportBesideFloor("project tree rebuild", rebuild, rebuildFloor);
    // The same with and without any status, round by round in turn so that the machine's load
    // meets both alike: what the colours, the marks and the count add.
    TDueStatus *const dueStatus = frm.context().dueStatus;
    const auto setStatus = [&frm, dueStatus](bool on) {
        frm.context().dueStatus = on ? dueStatus : nullptr; // the header's count
        frm.projectTree().model().setDueStatus(frm.context().dueStatus);
        frm.taskList().model().setDueStatus(frm.context().dueStatus);
        QApplication::processEvents();
    };
    ReportWithAndWithout("  rebuild, status colours on and off", rounds, setStatus, [] { QApplication::processEvents(); }, [&] {
        frm.projectTree().RebuildProjectTree(QByteArray());
        tvwMain->viewport()->repaint();
    });
    // One of the ordinary projects, beside the large one in the book.
    ReportBesideFloor("move a project, from the dialog's OK",
                      MoveProjectMs(frm, *tvwMain, shape.bigProject + 1, rounds), rebuildFloor);

    // The node as the tree view shows it (the find's filter stands between them).
    const QModelIndex bigNode =
        frm.projectTree().filter().mapFromSource(frm.projectTree().model().lastProjectNamed(big.Name));
    const QModelIndex categoryNode = bigNode.parent();
    const auto selectBig = [&] {
        tvwMain->setCurrentIndex(bigNode);
        lvwItems->viewport()->repaint();
    };
    const auto leaveBig = [&] {
        tvwMain->setCurrentIndex(categoryNode);
        lvwItems->viewport()->repaint();
    };
    // The user's click comes to a window that has painted what came before.
    const auto settled = [](const std::function<void()> &what) {
        return [what] {
            what();
            QApplication::processEvents();
        };
    };
    // The first showing also makes what the list keeps for any large project, beside the
    // same for the floor.
    const auto addedKb = [](const std::function<void()> &what) {
        ResetPeak();
        const long before = CurrentRssKb();
        what();
        return CurrentRssKb() - before;
    };
    const long firstAdded = addedKb(selectBig);
    const long firstAddedFloor = addedKb([&] {
        floorRows.show(true);
        floorList->viewport()->repaint();
    });
    floorRows.show(false);
    // A click lands on a node in view: the tree is scrolled to it first, as the user would
    // (the category is some fifty rows above its project, out of view).
    const auto inView = [&](const QModelIndex &node, const std::function<void()> &what) {
        return [&, node, what] {
            what();
            tvwMain->scrollTo(node);
            QApplication::processEvents();
        };
    };
    const double select = BestMs(rounds, inView(bigNode, leaveBig), selectBig);
    const double selectFloor = BestMs(
        rounds, settled([&] { floorRows.show(false); }),
        [&] {
            floorRows.show(true);
            floorList->viewport()->repaint();
        });
    ReportBesideFloor("select the 100,000-task project", select, selectFloor);

    const double leave = BestMs(rounds, inView(categoryNode, selectBig), leaveBig);
    const double leaveFloor = BestMs(
        rounds, settled([&] { floorRows.show(true); }),
        [&] {
            floorRows.show(false);
            floorList->viewport()->repaint();
        });
    ReportBesideFloor("leave it (select its category)", leave, leaveFloor);

    // The window thread's processor time from the click until the window has settled: what
    // the view and the rest of the window do after the timed repaint (a delayed layout of the
    // list, the paints it asks for) counted too, on both sides.
    const auto settledCpu = [&](const std::function<void()> &prepare, const std::function<void()> &what) {
        return BestCpuMs(rounds, prepare, [&] {
            what();
            for (int turn = 0; turn < 20; ++turn) // and what each turn's events post
                QApplication::processEvents();
        });
    };
    ReportBesideFloor("select it, until settled (processor)", settledCpu(inView(bigNode, leaveBig), selectBig),
                      settledCpu(settled([&] { floorRows.show(false); }), [&] {
                          floorRows.show(true);
                          floorList->viewport()->repaint();
                      }));
    ReportBesideFloor("leave it, until settled (processor)", settledCpu(inView(categoryNode, selectBig), leaveBig),
                      settledCpu(settled([&] { floorRows.show(true); }), [&] {
                          floorRows.show(false);
                          floorList->viewport()->repaint();
                      }));
    ReportWithAndWithout("  select it, status colours on and off", rounds, setStatus, settled(leaveBig), selectBig);
    ReportDueWalk(book, floorWindow, rounds);
    ReportPlannedDays(frm.hours(), rounds);

    // Resident memory added by showing the project, once the views have been used.
    long added = 0;
    for (int round = 0; round < rounds; ++round) {
        leaveBig();
        ResetPeak();
        const long before = CurrentRssKb();
        selectBig();
        const long kb = CurrentRssKb() - before;
        if (round == 0 || kb < added)
            added = kb;
    }
    std::printf("%-38s %9ld KiB   the first time %ld KiB (floor's first time %ld KiB)\n",
                "memory added by selecting it", added, firstAdded, firstAddedFloor);

    TStallMeter meter(frm);
    qint64 leaveStall = 0;
    qint64 saveStall = 0;
    double leaveBusy = 0;
    double saveBusy = 0;
    for (int round = 0; round < rounds; ++round) {
        selectBig();
        QApplication::processEvents();
        leaveStall = qMax(leaveStall, StallAfter(meter, [&] { tvwMain->setCurrentIndex(categoryNode); }, 500));
        leaveBusy = qMax(leaveBusy, meter.longestBusyMs());
        selectBig();
        tvwMain->setCurrentIndex(categoryNode);
        frm.setModified(true);
        meter.start();
        const bool saved = frm.btnSaveClick();
        meter.stop();
        if (!saved || !frm.msgMain().log().isEmpty()) {
            std::fprintf(stderr, "the save failed\n");
            return 1;
        }
        saveStall = qMax(saveStall, meter.longestGapMs());
        saveBusy = qMax(saveBusy, meter.longestBusyMs());
    }
    // Worst of the rounds; beside it the most processor time the window's thread used between
    // two turns of its event loop, which waiting for a core on a busy machine does not add to.
    std::printf("%-38s %9lld ms   its thread busy at most %.1f ms\n", "longest stall after leaving it",
                static_cast<long long>(leaveStall), leaveBusy);
    std::printf("%-38s %9lld ms   its thread busy at most %.1f ms\n", "longest stall during a save after it",
                static_cast<long long>(saveStall), saveBusy);
    std::fflush(stdout);
    _exit(0); // skip tearing down a million objects
}
