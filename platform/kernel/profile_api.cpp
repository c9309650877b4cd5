// The profile functions over ProfileDocument. Nothing is cached: every call
// reads the file again, so a change made by hand counts at the next call.
#include "kernel/atomic_file.h"
#include "kernel/profile_document.h"
#include "kernel/profile_file.h"
#include "win/kernel.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kernel::ProfileDocument;

// A NUL byte in the file ends the text as a caller sees it.
std::string_view up_to_nul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

DWORD copy_text(std::string_view text, LPSTR buffer, DWORD size)
{
    text = up_to_nul(text);
    size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return DWORD(count);
}

// The double-zero list: each name ends in a zero, and one more zero ends the
// list. When it does not fit, the last name is cut and two zeros end the
// buffer; the result is then size - 2.
DWORD copy_list(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size)
{
    std::string list;
    for (std::string_view name : names) {
        name = up_to_nul(name);
        if (name.empty())
            continue;
        list.append(name);
        list.push_back('\0');
    }
    if (list.size() < size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = 0;
        return DWORD(list.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

// A file that cannot be found or read counts as an empty one; the last
// error then says why.
ProfileDocument load(LPCSTR file, bool& readable)
{
    std::string text;
    std::string path = kernel::profile_file_path(file);
    readable = !path.empty() && kernel::read_profile_file(path, text);
    return ProfileDocument(std::move(text));
}

// Optional sign, then the leading digits; wraps like the 32-bit result.
UINT leading_decimal(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + UINT(text[i] - '0');
    return negative ? 0u - value : value;
}

// Read, edit and replace must not interleave with another thread's.
std::mutex g_write_lock;

} // namespace

QAPI DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                    LPSTR buffer, DWORD size, LPCSTR file)
{
    if (!buffer || size == 0) {
        if (!buffer && size)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool readable = false;
    ProfileDocument document = load(file, readable);
    if (!section)
        return copy_list(document.section_names(), buffer, size);
    if (!key)
        return copy_list(document.key_names(section), buffer, size);
    if (auto value = document.value(section, key)) {
        SetLastError(ERROR_SUCCESS);
        return copy_text(*value, buffer, size);
    }
    // As documented, trailing blanks of the default are dropped.
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
        fallback.remove_suffix(1);
    if (readable)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return copy_text(fallback, buffer, size);
}

QAPI UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file)
{
    if (!section || !key)
        return UINT(defaultValue);
    bool readable = false;
    ProfileDocument document = load(file, readable);
    auto value = document.value(section, key);
    if (!value) {
        if (readable)
            SetLastError(ERROR_FILE_NOT_FOUND);
        return UINT(defaultValue);
    }
    SetLastError(ERROR_SUCCESS);
    return leading_decimal(*value);
}

QAPI BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    // Nothing is buffered, so the request to flush has nothing to do.
    if (!section)
        return TRUE;
    if (key && value &&
        (!ProfileDocument::is_storable_section(section) || !ProfileDocument::is_storable_key(key) ||
         !ProfileDocument::is_storable_value(value))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = kernel::profile_file_path(file);
    if (path.empty())
        return FALSE;

    std::lock_guard<std::mutex> guard(g_write_lock);
    std::string text;
    if (!kernel::read_profile_file(path, text))
        return FALSE;
    ProfileDocument document(std::move(text));
    bool changed = !key     ? document.remove_section(section)
                   : !value ? document.remove_key(section, key)
                            : document.set_value(section, key, value);
    if (changed && !kernel::write_file_atomically(path, document.text()))
        return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

QAPI UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue)
{
    return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}

QAPI DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                             DWORD size)
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "win.ini");
}

QAPI BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileStringA(section, key, value, "win.ini");
}
