/*
 * Lays out a task in the TTaskEntry byte format. EncodedSize gives the bytes needed, and Encode
 * must then be given a buffer of that size.
 */
#include "model/TaskEntry.h"

#include <cstring>

namespace {

char *PutBytes(char *out, QByteArrayView bytes)
{
    if (!bytes.isEmpty()) // an empty view may have no data at all
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
    return out + bytes.size();
}

bool OwnKey(const TTaskEntry &fields)
{
    // The comparison is by bytes, so a key equal in content to the description is not stored
    // separately.
    return fields.key != fields.description;
}

} // namespace

namespace TaskEntry {

qsizetype EncodedSize(const TTaskEntry &fields)
{
    // The 1 is the flags byte. With one-byte lengths, description "Buy" and empty other fields
    // give 1+(1+3)+1+1+1 = 8.
    qsizetype size = 1;
    for (const QByteArrayView field :
         {fields.description, fields.notes, fields.startDate, fields.endDate})
        size += FieldLength::Size(field.size()) + field.size();
    if (OwnKey(fields))
        size += FieldLength::Size(fields.key.size()) + fields.key.size();
    return size;
}

char *Encode(char *out, const TTaskEntry &fields)
{
    const bool ownKey = OwnKey(fields);
    *out++ = char((fields.done ? kDone : 0) | (ownKey ? kOwnKey : 0));
    if (ownKey)
        out = FieldLength::Put(out, fields.key.size());
    for (const QByteArrayView field :
         {fields.description, fields.notes, fields.startDate, fields.endDate})
        out = FieldLength::Put(out, field.size());
    // The key's bytes come before the description's, in the order Decode reads them.
    if (ownKey)
        out = PutBytes(out, fields.key);
    for (const QByteArrayView field :
         {fields.description, fields.notes, fields.startDate, fields.endDate})
        out = PutBytes(out, field);
    return out;
}

} // namespace TaskEntry
