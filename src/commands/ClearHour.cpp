#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "util/CodePage.h"

namespace {

// An hour's entry taken out of the store (the hour's first, found ignoring case); undo puts
// the same entry back at its place.
class TClearHourCommand : public QUndoCommand {
public:
    TClearHourCommand(TEditTarget &target, const THourPlace &place)
        : m(target), m_place(place),
          m_entry(target.hours.indexOf(PlannerKey(place.day, place.hour)))
    {
        setText(QStringLiteral("Clear action at %1 on %2")
                    .arg(FromAnsi(place.hour), FromAnsi(place.day)));
    }

    void redo() override
    {
        m_removed = m.hours.at(m_entry);
        m.hours.removeAt(m_entry);
        m.views.showHour(m_place.date, m_place.row);
    }

    void undo() override
    {
        m.hours.insert(m_entry, m_removed);
        m.views.showHour(m_place.date, m_place.row);
    }

private:
    TEditTarget &m;
    const THourPlace m_place;
    const int m_entry;
    TToDoHour m_removed; // while it is not in the store
};

} // namespace

std::unique_ptr<QUndoCommand> MakeClearHour(TEditTarget &target, const THourPlace &place)
{
    return std::make_unique<TClearHourCommand>(target, place);
}
