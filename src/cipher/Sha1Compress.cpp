/*
 * Runs one SHA-1 compression step. It mixes a 64-byte block into the five-word state, which the
 * caller carries from one block to the next. Padding and the message length are left to the
 * caller.
 */
#include "cipher/Sha1Compress.h"

namespace {

uint32_t RotateLeft(uint32_t value, int bits)
{
    // Bits must lie in 1..31, because a shift of 32 is undefined for a 32-bit value; the calls
    // here use 1, 5 and 30.
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

void Sha1Compress(uint32_t state[5], const unsigned char block[64])
{
    uint32_t w[80];
    // Words are read big-endian, so block[0] becomes the top byte of w[0].
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16
            | uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = t;
    }
    // The result of the rounds is added back onto the incoming state.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}
