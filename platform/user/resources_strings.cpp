#include "user/resources.h"
#include "kernel/utf8.h"

#include <cstring>

QAPI int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    auto* text = static_cast<const char*>(find_resource(instance, RT_STRING, MAKEINTRESOURCEA(id)));
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t length = strnlen(text, size_t(size));
    if (length >= size_t(size)) {
        // Cut before a character whose bytes would not all fit; its last
        // byte is at most three past the cut.
        std::string_view around(text, strnlen(text, size_t(size) + 3));
        length = kernel::utf8::floor_boundary(around, size_t(size) - 1);
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return int(length);
}
