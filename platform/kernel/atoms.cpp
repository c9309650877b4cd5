// Integer atoms (1 to 0xBFFF, written "#123" or passed as MAKEINTATOM) are
// their own value and never enter the table.
#include "kernel/atom_table.h"
#include "win/kernel.h"

#include <cstdio>
#include <cstring>

namespace {

// The result of parsing a name. The text is a view into the caller's string and is valid only as
// long as that string.
struct AtomName {
    enum class Kind { Integer, Text, Invalid } kind;
    ATOM integer = 0;
    std::string_view text;
};

// Accepts 1 to 0xBFFF. Zero means failure elsewhere, and numbers from first_atom up belong to the
// table.
AtomName::Kind integer_kind(unsigned long value)
{
    return (value == 0 || value >= AtomTable::first_atom) ? AtomName::Kind::Invalid
                                                          : AtomName::Kind::Integer;
}

AtomName parse(LPCSTR name)
{
    if (!name)
        return { AtomName::Kind::Invalid, 0, {} };
    // This test must come before the pointer is read as text, because a small value is a number
    // and not an address.
    if (IS_INTRESOURCE(name)) {
        ATOM value = LOWORD(name);
        return { integer_kind(value), value, {} };
    }
    std::string_view text(name);
    // Only "#" followed by nothing but digits is a number; "#" alone and "#12a" are ordinary text
    // names.
    if (text.size() > 1 && text[0] == '#'
        && text.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        unsigned long value = 0;
        for (char digit : text.substr(1)) {
            value = value * 10 + unsigned(digit - '0');
            // Stopping here keeps a long row of digits from overflowing. "#99999" reaches 99999,
            // which is above 0xBFFF, and is therefore invalid.
            if (value >= AtomTable::first_atom)
                break;
        }
        return { integer_kind(value), ATOM(value), {} };
    }
    if (text.empty() || text.size() > AtomTable::longest_name)
        return { AtomName::Kind::Invalid, 0, {} };
    return { AtomName::Kind::Text, 0, text };
}

// An integer name is its own atom and a malformed one fails here; a text
// name goes to the table, whose zero is reported as `failure`.
template <class LookUp>
ATOM by_name(LPCSTR name, LookUp look_up, DWORD failure)
{
    AtomName parsed = parse(name);
    switch (parsed.kind) {
    case AtomName::Kind::Integer:
        return parsed.integer;
    case AtomName::Kind::Invalid:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    case AtomName::Kind::Text:
        break;
    }
    // Only text names get this far, so the table is never asked about integer atoms.
    ATOM atom = look_up(parsed.text);
    if (!atom)
        SetLastError(failure);
    return atom;
}

} // namespace

QAPI ATOM GlobalAddAtomA(LPCSTR name)
{
    return by_name(name, [](std::string_view text) { return AtomTable::global().add(text); },
                   ERROR_NOT_ENOUGH_MEMORY);
}

QAPI ATOM GlobalFindAtomA(LPCSTR name)
{
    return by_name(name, [](std::string_view text) { return AtomTable::global().find(text); },
                   ERROR_FILE_NOT_FOUND);
}

QAPI UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<std::string> name;
    // Integer atoms have no entry, so their name is built from the number: 123 gives "#123". Atom
    // 0 takes the other branch, where the table finds nothing and the call fails.
    if (atom != 0 && atom < AtomTable::first_atom)
        name = "#" + std::to_string(atom);
    else
        name = AtomTable::global().name_of(atom);
    if (!name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // One byte is kept for the zero. A buffer of 4 bytes receives "#12" from "#123", and the
    // result is 3.
    size_t length = std::min(name->size(), size_t(size - 1));
    std::memcpy(buffer, name->data(), length);
    buffer[length] = '\0';
    return UINT(length);
}

QAPI ATOM GlobalDeleteAtom(ATOM atom)
{
    // Integer atoms are not counted, so deleting one succeeds without doing anything.
    if (atom < AtomTable::first_atom)
        return 0;
    // The return value is reversed from the table's: the atom itself means failure and 0 means
    // success.
    if (!AtomTable::global().remove(atom)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return atom;
    }
    return 0;
}
