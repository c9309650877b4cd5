// Case mapping touches the ASCII letters only: every other byte, UTF-8
// sequences among them, passes through unchanged.
#include "win/kernel.h"

#include <cstring>

namespace {

// Written out because tolower() follows the locale and is undefined for negative char values.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Maps in place and returns the same pointer. In the one-character form the result is the pointer
// value: 0x61 comes back from upper as 0x41, and the BYTE cast keeps bytes above 0x7F from being
// sign-extended.
template <char (*Map)(char)>
LPSTR map_text(LPSTR text)
{
    if (!text)
        return text;
    // A pointer whose high word is zero carries one character, not a string.
    if (IS_INTRESOURCE(text))
        return (LPSTR)(ULONG_PTR)(BYTE)Map(char((ULONG_PTR)text & 0xFF));
    for (char* p = text; *p; ++p)
        *p = Map(*p);
    return text;
}

// Goes by `length` alone: a NUL byte does not stop it.
template <char (*Map)(char)>
DWORD map_buffer(LPSTR text, DWORD length)
{
    if (!text)
        return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = Map(text[i]);
    return length;
}

} // namespace

QAPI LPSTR CharLowerA(LPSTR text)
{
    return map_text<lower>(text);
}

QAPI LPSTR CharUpperA(LPSTR text)
{
    return map_text<upper>(text);
}

QAPI DWORD CharUpperBuffA(LPSTR text, DWORD length)
{
    return map_buffer<upper>(text, length);
}

QAPI DWORD CharLowerBuffA(LPSTR text, DWORD length)
{
    return map_buffer<lower>(text, length);
}

// Null sorts before any string and equals null. The unsigned casts put bytes above 0x7F after
// ASCII even where char is signed.
QAPI int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    for (;; ++a, ++b) {
        int ca = (unsigned char)lower(*a);
        int cb = (unsigned char)lower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

QAPI int lstrcmpA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    int result = std::strcmp(a, b);
    // strcmp() promises only a sign, so the result is narrowed to -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QAPI int lstrlenA(LPCSTR text)
{
    return text ? int(std::strlen(text)) : 0;
}

// `size` counts the terminator: "hello" with size 4 gives "hel". A null source gives an empty
// string.
QAPI LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int size)
{
    if (!dest || size <= 0)
        return dest;
    int i = 0;
    if (src)
        for (; i < size - 1 && src[i]; ++i)
            dest[i] = src[i];
    dest[i] = 0;
    return dest;
}
