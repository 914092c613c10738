#include "commands/EditCommands.h"

#include "model/UProjects.h"
#include "util/CodePage.h"

namespace {

// An hour's action: a new entry at the end of the store, or the hour's first entry set anew.
// Undo takes the new entry out again, or gives the entry back its day, hour and action.
class TEditHourCommand : public QUndoCommand {
public:
    TEditHourCommand(TEditTarget &target, const THourPlace &place, const QByteArray &action)
        : m(target), m_place(place), m_key(PlannerKey(place.day, place.hour)),
          m_after(place.day, place.hour, action)
    {
        setText(QStringLiteral("Edit action at %1 on %2")
                    .arg(FromAnsi(place.hour), FromAnsi(place.day)));
        m_entry = target.hours.indexOf(m_key);
        m_created = m_entry < 0;
        if (m_created)
            m_entry = target.hours.count();
        else
            m_before = target.hours.at(m_entry);
    }

    void redo() override
    {
        if (m_created)
            m.hours.append(m_after);
        else
            m.hours.replace(m_entry, m_after);
        m.views.showHour(m_place.date, m_place.row);
    }

    void undo() override
    {
        if (m_created)
            m.hours.removeAt(m_entry);
        else
            m.hours.replace(m_entry, m_before);
        m.views.showHour(m_place.date, m_place.row);
    }

private:
    TEditTarget &m;
    const THourPlace m_place;
    const QByteArray m_key;
    const TToDoHour m_after;
    TToDoHour m_before;
    int m_entry = -1;
    bool m_created = false;
};

} // namespace

std::unique_ptr<QUndoCommand> MakeEditHour(TEditTarget &target, const THourPlace &place,
                                           const QByteArray &action)
{
    return std::make_unique<TEditHourCommand>(target, place, action);
}
