/*
 * Stores the day planner's entries in one byte block. Each entry is three LEB128 lengths followed
 * by the day, a dash, the hour and the action, so its key "day-hour" is one contiguous run. A list
 * of offsets gives the entries' order. A replace writes a new copy at the end and counts the old
 * bytes as garbage, which compaction later gives back. A case-insensitive first-key index is built
 * at the first look-up, then kept in step by insert and remove, or dropped to be built again.
 */
#include "model/HourEntries.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Bytes no entry uses are left alone under this many: rewriting a small block for them would
// cost more than it gives back.
constexpr qsizetype kMinHourGarbage = 4096;

char *PutHourBytes(char *out, QByteArrayView bytes)
{
    if (!bytes.isEmpty()) // an empty view may have no data at all
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
    return out + bytes.size();
}

} // namespace

TToDoHour::TToDoHour(QByteArray day, QByteArray hour, QByteArray action)
    : Day(std::move(day)), Hour(std::move(hour)), Action(std::move(action))
{
}

// For example, day "Mon" and hour "9" give "Mon-9", the same bytes put stores after the lengths.
QByteArray PlannerKey(QByteArrayView day, QByteArrayView hour)
{
    QByteArray key;
    key.reserve(day.size() + 1 + hour.size());
    return key.append(day).append('-').append(hour);
}

TToDoHour THourEntries::at(int i) const
{
    const Entry f = entry(i);
    return TToDoHour(f.day.toByteArray(), f.hour.toByteArray(), f.action.toByteArray());
}

quint32 THourEntries::put(QByteArrayView day, QByteArrayView hour, QByteArrayView action)
{
    const qsizetype offset = m_block.size();
    // Offsets are kept as quint32, so a new entry must start within that range.
    if (offset > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::length_error("the day planner's entries take more than 4 GiB");
    // For example, a day of 8 bytes, an hour of 5 and an action of 200 take 1+1+2 length bytes
    // plus 8+1+5+200, 218 bytes in all.
    const qsizetype size = FieldLength::Size(day.size()) + FieldLength::Size(hour.size())
                         + FieldLength::Size(action.size()) + day.size() + 1 + hour.size()
                         + action.size();
    m_block.resize(offset + size);
    char *out = m_block.data() + offset;
    out = FieldLength::Put(out, day.size());
    out = FieldLength::Put(out, hour.size());
    out = FieldLength::Put(out, action.size());
    out = PutHourBytes(out, day);
    *out++ = '-';
    out = PutHourBytes(out, hour);
    PutHourBytes(out, action);
    return quint32(offset);
}

void THourEntries::append(QByteArrayView day, QByteArrayView hour, QByteArrayView action)
{
    insertPut(count(), day, hour, action);
}

void THourEntries::insert(int i, const TToDoHour &entry)
{
    Q_ASSERT(i >= 0 && i <= count());
    insertPut(i, entry.Day, entry.Hour, entry.Action);
}

// If the offset list cannot grow, the block is cut back so the bytes just written do not linger
// uncounted. If the index cannot follow the insert, it is dropped rather than left wrong.
void THourEntries::insertPut(int i, QByteArrayView day, QByteArrayView hour, QByteArrayView action)
{
    const qsizetype oldSize = m_block.size();
    const quint32 offset = put(day, hour, action);
    try {
        m_offsets.insert(i, offset);
    } catch (...) {
        m_block.resize(oldSize);
        throw;
    }
    if (m_index.isBuilt()) {
        try {
            m_index.inserted(i, key(i), [this](int p) { return key(p); });
        } catch (...) {
            m_index.drop(); // the next look-up builds it again
            throw;
        }
    }
}

void THourEntries::replace(int i, const TToDoHour &replacement)
{
    // The index keeps the entry's place only while its key stays the same, letter case aside.
    if (m_index.isBuilt()
        && !SameTextIgnoringCase(key(i), PlannerKey(replacement.Day, replacement.Hour)))
        m_index.drop();
    // The old size is read before the offset moves to the new copy. The old bytes stay in the
    // block as garbage.
    const qsizetype oldSize = entry(i).size;
    const quint32 offset = put(replacement.Day, replacement.Hour, replacement.Action);
    m_offsets[i] = offset;
    m_garbage += oldSize;
    compactIfWasteful();
}

void THourEntries::removeAt(int i)
{
    if (m_index.isBuilt())
        m_index.removing(i, key(i), count(), [this](int p) { return key(p); });
    // The size is read before the offset is removed, while the entry is still reachable.
    m_garbage += entry(i).size;
    m_offsets.remove(i);
    // When the list becomes empty, clear frees the block and drops the index instead of
    // compacting.
    if (m_offsets.isEmpty())
        clear();
    else
        compactIfWasteful();
}

void THourEntries::clear()
{
    m_block = QByteArray();
    m_offsets = QList<quint32>();
    m_garbage = 0;
    m_index.drop();
}

void THourEntries::squeeze()
{
    m_block.squeeze();
    m_offsets.squeeze();
}

qsizetype THourEntries::storageBytes() const
{
    return m_block.capacity() + m_offsets.capacity() * qsizetype(sizeof(quint32));
}

// The entries again in list order, without the garbage: saving then reads the block front to
// back. Positions do not change, so the index stays as it is.
void THourEntries::compactIfWasteful()
{
    // Compaction runs only when garbage is over half the block and at least 4096 bytes. For
    // example, 6000 bytes of garbage in a 10000-byte block is compacted, but 3000 in 5000 is left
    // alone.
    if (2 * m_garbage <= m_block.size() || m_garbage < kMinHourGarbage)
        return;
    QByteArray block(m_block.size() - m_garbage, Qt::Uninitialized);
    char *out = block.data();
    for (quint32 &offset : m_offsets) {
        const char *entry = m_block.constData() + offset;
        const qsizetype size = Decode(entry).size;
        std::memcpy(out, entry, size_t(size));
        // Offsets are rewritten in place, in list order, to the entry's new place.
        offset = quint32(out - block.constData());
        out += size;
    }
    Q_ASSERT(out == block.constData() + block.size());
    m_block.swap(block);
    m_garbage = 0;
}

int THourEntries::indexOf(QByteArrayView key) const
{
    const auto keyAt = [this](int p) { return this->key(p); };
    if (!m_index.isBuilt())
        m_index.build(count(), keyAt);
    return m_index.find(key, keyAt);
}

QList<int> THourEntries::indexesOf(const QList<QByteArray> &keys) const
{
    // Without an index, one scan answers every key and no index is built. With an index, each key
    // costs one hash look-up.
    if (!m_index.isBuilt())
        return FirstPositionsByScan(count(), keys,
                                    [this](int i) { return key(i); });
    QList<int> found;
    found.reserve(keys.size());
    for (const QByteArray &wanted : keys)
        found << indexOf(wanted);
    return found;
}
