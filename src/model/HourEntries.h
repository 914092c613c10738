#pragma once

#include "model/FieldLength.h"
#include "model/FirstKeyIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// One planned hour, as an owning copy.
class TToDoHour {
public:
    TToDoHour() = default;
    TToDoHour(QByteArray day, QByteArray hour, QByteArray action);

    QByteArray Day;    // the day's short-date text
    QByteArray Hour;   // the hour row's label, e.g. "9:00 AM"
    QByteArray Action; // may hold CR and LF
};

// day + "-" + hour.
QByteArray PlannerKey(QByteArrayView day, QByteArrayView hour);

// The day planner's planned hours in insertion order, each keyed by PlannerKey of its day and
// hour; look-ups ignore letter case and answer the first match; the same key may repeat.
//
// The entries lie in one byte block, found through a list of offsets in list order: the
// lengths of day, hour and action (one byte each under 128 bytes), then the day, "-", the
// hour and the action. The key is thus the entry's own bytes, and an hour costs its bytes
// plus about eight, with no allocation of its own. An edit writes the entry anew at the end
// of the block; when the bytes no entry uses come to outweigh the rest, the block is
// rewritten without them. The look-up index is built by the first single look-up and kept up
// to date from then on.
class THourEntries {
public:
    int count() const { return int(m_offsets.size()); }
    bool isEmpty() const { return m_offsets.isEmpty(); }
    // Views into the store's own bytes: valid until it next changes.
    struct Entry {
        QByteArrayView key; // day, "-", hour
        QByteArrayView day;
        QByteArrayView hour;
        QByteArrayView action;
        qsizetype size; // of the whole entry in the block
    };
    Entry entry(int i) const { return Decode(m_block.constData() + m_offsets[i]); }
    QByteArrayView day(int i) const { return entry(i).day; }
    QByteArrayView hour(int i) const { return entry(i).hour; }
    QByteArrayView action(int i) const { return entry(i).action; }
    QByteArrayView key(int i) const { return entry(i).key; }
    TToDoHour at(int i) const; // an owning copy of entry i

    // From views, which must not point into this store.
    void append(QByteArrayView day, QByteArrayView hour, QByteArrayView action);
    void append(const TToDoHour &entry) { insert(count(), entry); }
    void insert(int i, const TToDoHour &entry); // before position i (count() appends)
    void replace(int i, const TToDoHour &replacement);
    void removeAt(int i);
    void clear();
    void reserve(int n) { m_offsets.reserve(n); }
    // Gives back the room kept for entries still to come.
    void squeeze();

    // Position of the first entry whose key equals key ignoring case, or -1.
    int indexOf(QByteArrayView key) const;
    // indexOf for each of a few keys at once. Until a single look-up has built the index,
    // this reads the keys once instead of building it: a store that is loaded, shown a little
    // of and saved never pays for the index.
    QList<int> indexesOf(const QList<QByteArray> &keys) const;
    bool isIndexed() const { return m_index.isBuilt(); }

    // The bytes the entries take (block and offsets, room for more included).
    qsizetype storageBytes() const;

private:
    static Entry Decode(const char *entry);
    quint32 put(QByteArrayView day, QByteArrayView hour, QByteArrayView action);
    void insertPut(int i, QByteArrayView day, QByteArrayView hour, QByteArrayView action);
    void compactIfWasteful();

    QByteArray m_block;       // the entries, edited ones in the order of their edits
    QList<quint32> m_offsets; // where each entry begins, in list order
    qsizetype m_garbage = 0;  // bytes of the block that no entry uses
    mutable TFirstKeyIndex m_index;
};

inline THourEntries::Entry THourEntries::Decode(const char *entry)
{
    const auto *in = reinterpret_cast<const unsigned char *>(entry);
    const qsizetype dayLength = FieldLength::Take(in);
    const qsizetype hourLength = FieldLength::Take(in);
    const qsizetype actionLength = FieldLength::Take(in);
    const char *p = reinterpret_cast<const char *>(in);
    const qsizetype keyLength = dayLength + 1 + hourLength;
    return {QByteArrayView(p, keyLength), QByteArrayView(p, dayLength),
            QByteArrayView(p + dayLength + 1, hourLength), QByteArrayView(p + keyLength, actionLength),
            (p - entry) + keyLength + actionLength};
}
