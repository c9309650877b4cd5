/*
 * Parses decimal and hexadecimal text and unescapes captions. Both parsers gather digits in an
 * unsigned 32-bit value, where overflow is defined, and leave the output unwritten when they
 * return false.
 */
#include "shell/text_parse.h"

bool ParseInt(const char* text, LONG* value)
{
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    // Overflow wraps in 32 bits, as the stored files have always been read.
    uint32_t result = 0;
    // A blank or carriage return ends the number: "12 abc" gives 12, while "12a" fails.
    for (; *p && *p != ' ' && *p != '\r'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        result = result * 10u + uint32_t(*p - '0');
    }
    *value = LONG(negative ? 0u - result : result);
    return true;
}

bool ParseHex(const char* text, LONG* value)
{
    uint32_t result = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        CharUpperBuffA(&c, 1);
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            return false;
        // Eight digits fill all 32 bits, so "FFFFFFFF" comes out as -1.
        result = result * 16u + digit;
    }
    *value = LONG(result);
    return true;
}

void UnescapeCaption(char* destination, const char* source)
{
    char* out = destination;
    for (const char* p = source; *p; ++p) {
        if (*p != '\\') {
            *out++ = *p;
            continue;
        }
        char next = p[1];
        if (!next)
            break;
        if (next == 'n' || next == 'N')
            *out++ = '\n';
        else if (next == 'r' || next == 'R')
            *out++ = '\r';
        // Skips the escaped character too, so a doubled backslash leaves nothing behind.
        ++p;
    }
    *out = 0;
}
