#pragma once
// A node key, "<type>serial", written into the caller's buffer without a
// string of its own: the tree store, the list control and the table's grids
// write one for every row they fill.

#include <cstdint>

// Room for any node key.
constexpr int kNodeKeyTextRoom = 24;

// Writes the decimal digits of `n` at `out`; the place after them.
inline char16_t* WriteDigits(char16_t* out, uint64_t n)
{
    char16_t reversed[20];
    int k = 0;
    do {
        reversed[k++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (k > 0)
        *out++ = reversed[--k];
    return out;
}

// Writes "<type>serial" at `out` (kNodeKeyTextRoom characters at most); the
// place after it.
inline char16_t* WriteNodeKey(char16_t* out, uint32_t type, uint32_t serial)
{
    *out++ = u'<';
    out = WriteDigits(out, type);
    *out++ = u'>';
    return WriteDigits(out, serial);
}
