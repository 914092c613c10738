#pragma once

#include <QtGlobal>

// The length of a field in a byte block, as unsigned LEB128: seven bits a byte, low bits
// first, the high bit set on every byte but the last. A length under 128 takes one byte.
namespace FieldLength {

inline qsizetype Size(qsizetype length)
{
    qsizetype bytes = 1;
    for (quint64 rest = quint64(length) >> 7; rest != 0; rest >>= 7)
        ++bytes;
    return bytes;
}

// Writes length at out; returns the end.
inline char *Put(char *out, qsizetype length)
{
    quint64 rest = quint64(length);
    while (rest >= 0x80) {
        *out++ = char((rest & 0x7F) | 0x80);
        rest >>= 7;
    }
    *out++ = char(rest);
    return out;
}

// Reads a length at in, which moves past it. Inline: saving a book reads every field's length,
// and nearly every one is a single byte.
inline qsizetype Take(const unsigned char *&in)
{
    unsigned char byte = *in++;
    if (byte < 0x80) [[likely]]
        return byte;
    quint64 length = byte & 0x7F;
    for (int shift = 7;; shift += 7) {
        byte = *in++;
        length |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            return qsizetype(length);
    }
}

} // namespace FieldLength
