/*
 * Reads a decimal number by trimming blanks at both ends, taking a sign if allowed, then adding
 * digits against a limit.
 */
#include "user/dialog_number.h"

#include <climits>

namespace user::dialog {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<unsigned> parse_dialog_number(std::string_view text, bool is_signed)
{
    size_t at = 0;
    size_t end = text.size();
    while (at < end && blank(text[at]))
        ++at;
    while (end > at && blank(text[end - 1]))
        --end;
    bool negative = false;
    if (is_signed && at < end && text[at] == '-') {
        negative = true;
        ++at;
    }
    if (at == end)
        return std::nullopt;
    // The negative limit is one larger, so "-2147483648" fits. Checking after each digit keeps the
    // 64-bit value from overflowing, however long the text.
    unsigned long long limit = is_signed ? (negative ? 1ULL + INT_MAX : unsigned(INT_MAX)) : UINT_MAX;
    unsigned long long value = 0;
    for (; at < end; ++at) {
        char c = text[at];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + unsigned(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // "-5" gives 4294967291, which is -5 as an int.
    return negative ? unsigned(0ULL - value) : unsigned(value);
}

} // namespace user::dialog
