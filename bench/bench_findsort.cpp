// Find and sorting in the planner window with the large book (10,000 projects in 100
// categories, 1,000,000 tasks, one project with 100,000 of them), each beside its floor,
// measured in the same run:
//
//   sort the 100,000-task project by a column     against std::stable_sort of the same keys,
//   (a header click: ascending, descending, back  taken out beforehand (the texts as byte
//   to the stored order), until the list is       strings, the dates as day numbers, the done
//   painted again                                  flags), each with its row
//   narrow the tree for a typed text, key by key  against a plain case-insensitive scan of the
//   (each key narrowed at once, as after the       same texts in one pass (the projects' names,
//   typing pause), until the tree is painted       the tasks' descriptions and notes, folded
//                                                  byte by byte, each project until its first
//                                                  match), for the whole text at once
//
// Best of the rounds (default 5).
//
//   bench_findsort [rounds]

#include "bench_support.h"

#include "model/Tasks.h"
#include "planner/ProjectFilterModel.h"
#include "planner/ProjectFind.h"
#include "planner/ProjectTree.h"
#include "planner/ProjectTreeModel.h"
#include "planner/TaskList.h"
#include "shell/FMain.h"
#include "toolkit/MessageBox.h"
#include "util/CodePage.h"
#include "util/ShortDate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double Ms(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The floor of a sort: the column's keys with their rows, sorted by std::stable_sort.
struct TFloorKey {
    std::string text;
    qint64 number = 0;
    int row = 0;
};

std::vector<TFloorKey> FloorKeys(const TTasks &tasks, int column)
{
    std::vector<TFloorKey> keys(static_cast<size_t>(tasks.count()));
    for (int row = 0; row < tasks.count(); ++row) {
        TFloorKey &key = keys[size_t(row)];
        key.row = row;
        const TTaskEntry task = tasks.entry(row);
        switch (column) {
        case 0:
            key.number = task.done;
            break;
        case 1:
            key.text.assign(task.description.data(), size_t(task.description.size()));
            break;
        case 2:
            key.text.assign(task.notes.data(), size_t(task.notes.size()));
            break;
        default: {
            const QByteArrayView date = column == 3 ? task.startDate : task.endDate;
            const auto day = ParseShortDate(date);
            key.number = day ? day->toJulianDay() : std::numeric_limits<qint64>::max();
            break;
        }
        }
    }
    return keys;
}

double FloorSortMs(const TTasks &tasks, int column, int rounds)
{
    const std::vector<TFloorKey> keys = FloorKeys(tasks, column);
    std::vector<TFloorKey> sorted;
    return BestMs(rounds, [&] { sorted = keys; }, [&] {
        std::stable_sort(sorted.begin(), sorted.end(), [](const TFloorKey &a, const TFloorKey &b) {
            return a.number != b.number ? a.number < b.number : a.text < b.text;
        });
    });
}

// The floor of a find: each text folded byte by byte and compared at every place.
bool PlainHolds(QByteArrayView bytes, const QByteArray &folded)
{
    const auto &fold = FoldTable();
    const auto it = std::search(bytes.begin(), bytes.end(), folded.begin(), folded.end(), [&](char a, char b) {
        return fold[static_cast<unsigned char>(a)] == static_cast<unsigned char>(b);
    });
    return it != bytes.end() || folded.isEmpty();
}

int FloorFind(const TProjects &book, const QByteArray &text)
{
    const QByteArray folded = FoldCase(text);
    int found = 0;
    for (int p = 0; p < book.count(); ++p) {
        const TProject &project = *book.object(p);
        bool holds = PlainHolds(project.Name, folded);
        for (int t = 0; !holds && t < project.Tasks.count(); ++t)
            holds = PlainHolds(project.Tasks.description(t), folded) || PlainHolds(project.Tasks.notes(t), folded);
        found += holds;
    }
    return found;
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
    std::printf("book: %d categories, %d projects, %lld tasks (one project with %d)\n\n", shape.categories,
                shape.projects, static_cast<long long>(shape.tasks), shape.bigProjectTasks);

    TfrmMain frm(appDir);
    frm.msgMain().setScripted(true);
    frm.show();
    QApplication::processEvents();
    auto *tvwMain = frm.findChild<QTreeView *>(QStringLiteral("tvwMain"));
    auto *lvwItems = frm.findChild<QTableView *>(QStringLiteral("lvwItems"));
    auto *edtFind = frm.findChild<QLineEdit *>(QStringLiteral("edtFind"));
    const TProjects &book = frm.projects();
    const TProject &big = *book.object(shape.bigProject);

    // Sorting: the large project shown, each column clicked ascending, descending, and back.
    frm.projectTree().selectNode(frm.projectTree().model().lastProjectNamed(big.Name));
    QApplication::processEvents();
    QHeaderView &header = *lvwItems->horizontalHeader();
    const auto sortBy = [&](int column, Qt::SortOrder order) {
        header.setSortIndicator(column, order);
        lvwItems->viewport()->repaint();
    };
    static const char *const columns[] = {"Done", "Task Description", "Task Notes", "Start Date", "End Date"};
    std::printf("%-18s %12s %12s %12s %14s %8s\n", "sort by", "ascending", "descending", "stored order",
                "floor (stable)", "ratio");
    for (int column = 0; column < 5; ++column) {
        const auto settled = [](const std::function<void()> &what) {
            return [what] {
                what();
                QApplication::processEvents();
            };
        };
        const double ascending = BestMs(rounds, settled([&] { sortBy(-1, Qt::AscendingOrder); }),
                                        [&] { sortBy(column, Qt::AscendingOrder); });
        const double descending = BestMs(rounds, settled([&] { sortBy(column, Qt::AscendingOrder); }),
                                         [&] { sortBy(column, Qt::DescendingOrder); });
        const double stored = BestMs(rounds, settled([&] { sortBy(column, Qt::DescendingOrder); }),
                                     [&] { sortBy(-1, Qt::AscendingOrder); });
        const double floor = FloorSortMs(big.Tasks, column, rounds);
        std::printf("%-18s %9.1f ms %9.1f ms %9.1f ms %11.1f ms %7.2fx\n", columns[column], ascending, descending,
                    stored, floor, std::max(ascending, descending) / floor);
        std::fflush(stdout);
    }
    sortBy(-1, Qt::AscendingOrder);

    // Find: each text typed key by key into the field after Escape, each key narrowed at once.
    std::printf("\n%-16s %8s %14s %14s %14s %8s\n", "typed", "projects", "slowest key", "first key",
                "floor (1 scan)", "ratio");
    TProjectFind &find = frm.projectFind();
    for (const char *typed : {"z", "landing page", "Project 9999", "mailing xyz", "zebra"}) {
        double slowest = 0, first = 0;
        for (int round = 0; round < rounds; ++round) {
            // A find for a text unlike it first, so that the first key looks through the book
            // (a text that holds the last one is looked for only where that was found).
            edtFind->setText(QStringLiteral("#"));
            find.findNow();
            find.showAll();
            QApplication::processEvents();
            edtFind->setFocus();
            double roundSlowest = 0;
            for (const char *key = typed; *key; ++key) {
                const double ms = Ms([&] {
                    QTest::keyClick(edtFind, *key);
                    find.findNow();
                    tvwMain->viewport()->repaint();
                });
                roundSlowest = std::max(roundSlowest, ms);
                if (key == typed && (round == 0 || ms < first))
                    first = ms;
                QApplication::processEvents();
            }
            if (round == 0 || roundSlowest < slowest)
                slowest = roundSlowest;
        }
        int found = 0;
        const double floor = BestMs(rounds, [] {}, [&] { found = FloorFind(book, typed); });
        std::printf("%-16s %8d %11.1f ms %11.1f ms %11.1f ms %7.2fx\n", typed, found, slowest, first, floor,
                    slowest / floor);
        std::fflush(stdout);
    }
    _exit(0); // skip tearing down a million objects
}
