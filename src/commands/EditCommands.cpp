/*
 * Helpers the edit commands share: a test for whether the task list shows a given project, and the
 * quoted one-line name used in an undo step's text.
 */
#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "planner/TaskTableModel.h"
#include "util/CodePage.h"

bool ShowsTasksOf(const TEditTarget &target, const TProject &project)
{
    return target.tasks.tasks() == &project.Tasks;
}

QString StepName(const QByteArray &ansi)
{
    constexpr qsizetype kLongest = 40;
    QString name = FromAnsi(ansi);
    for (QChar &c : name)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    // For example, a 50-character name keeps its first 37 characters plus "...", 40 in all.
    if (name.size() > kLongest)
        name = name.left(kLongest - 3) + QStringLiteral("...");
    return QLatin1Char('"') + name + QLatin1Char('"');
}
