#pragma once

#include "model/FieldLength.h"

#include <QByteArrayView>

// One task as it lies in its list's byte block: a flags byte, the lengths of the fields, then
// the fields' bytes, one after the other.
//   flags    bit 0: done; bit 1: the key is held on its own (otherwise it is the description)
//   lengths  unsigned LEB128 (one byte for a field under 128 bytes): the key's first when it
//            is held on its own, then description, notes, start date, end date
//   bytes    the key (when held on its own), description, notes, start date, end date
// A task whose key is its description, with fields under 128 bytes each, costs five bytes
// beyond its fields.
struct TTaskEntry {
    bool done = false;
    QByteArrayView key;
    QByteArrayView description;
    QByteArrayView notes;
    QByteArrayView startDate;
    QByteArrayView endDate;
};

namespace TaskEntry {

constexpr unsigned char kDone = 1;
constexpr unsigned char kOwnKey = 2;

// The bytes an entry of these fields takes (the key is held on its own when it differs from
// the description).
qsizetype EncodedSize(const TTaskEntry &fields);
// Writes the entry at out, which has room for EncodedSize bytes; returns its end.
char *Encode(char *out, const TTaskEntry &fields);

// The fields of the entry at entry, viewing its bytes; *size, when given, gets its length.
inline TTaskEntry Decode(const char *entry, qsizetype *size = nullptr)
{
    const auto *in = reinterpret_cast<const unsigned char *>(entry);
    const unsigned char flags = *in++;
    const bool ownKey = flags & kOwnKey;
    const qsizetype keyLength = ownKey ? FieldLength::Take(in) : 0;
    const qsizetype descriptionLength = FieldLength::Take(in);
    const qsizetype notesLength = FieldLength::Take(in);
    const qsizetype startLength = FieldLength::Take(in);
    const qsizetype endLength = FieldLength::Take(in);
    const char *p = reinterpret_cast<const char *>(in);
    TTaskEntry fields;
    fields.done = flags & kDone;
    if (ownKey) {
        fields.key = QByteArrayView(p, keyLength);
        p += keyLength;
    }
    fields.description = QByteArrayView(p, descriptionLength);
    p += descriptionLength;
    fields.notes = QByteArrayView(p, notesLength);
    p += notesLength;
    fields.startDate = QByteArrayView(p, startLength);
    p += startLength;
    fields.endDate = QByteArrayView(p, endLength);
    p += endLength;
    if (!ownKey)
        fields.key = fields.description;
    if (size)
        *size = p - entry;
    return fields;
}

} // namespace TaskEntry
