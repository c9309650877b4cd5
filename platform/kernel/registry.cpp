// The registry is registry.ini in the Windows directory: a section for each
// key that holds values, named by its full path from its root (such as
// "HKEY_CURRENT_USER\\Software\\Quorvel"), and a line for each value. A key
// exists when it has a section or lies on the way to one. The file is read
// again at every call, so a hand edit takes effect at once. The unnamed
// (default) value of a key is the line "@".
#include "kernel/ascii_case.h"
#include "win/kernel.h"
#include "win/registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* registry_file = "registry.ini";
constexpr const char* default_value_name = "@";

// The logon configuration always exists; its "Shell" value falls back on the
// program that started the desktop session.
constexpr std::string_view winlogon_path =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

// True when `path` is `prefix` itself or lies below it.
bool lies_within(std::string_view path, std::string_view prefix)
{
    if (path.size() < prefix.size() || !kernel::same_ascii_text(path.substr(0, prefix.size()), prefix))
        return false;
    return path.size() == prefix.size() || path[prefix.size()] == '\\';
}

// A list form of the profile reader (section names, or the keys of one
// section), read into a buffer that grows until the list fits.
std::vector<std::string> read_name_list(const char* section)
{
    std::vector<char> buffer(1024);
    for (;;) {
        DWORD size = DWORD(buffer.size());
        DWORD length = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, registry_file);
        if (length + 2 < size)
            break;
        buffer.resize(buffer.size() * 4);
    }
    std::vector<std::string> names;
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    return names;
}

std::optional<std::string> read_file_value(const std::string& key_path, const char* name)
{
    bool present = false;
    for (const std::string& key : read_name_list(key_path.c_str()))
        present = present || kernel::same_ascii_text(key, name);
    if (!present)
        return std::nullopt;
    std::vector<char> buffer(256);
    for (;;) {
        DWORD size = DWORD(buffer.size());
        DWORD length = GetPrivateProfileStringA(key_path.c_str(), name, "", buffer.data(), size,
                                                registry_file);
        if (length + 1 < size)
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 4);
    }
}

std::string environment_text(const char* name)
{
    std::vector<char> buffer(256);
    for (;;) {
        DWORD length = GetEnvironmentVariableA(name, buffer.data(), DWORD(buffer.size()));
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

std::optional<std::string> session_shell()
{
    for (const char* variable : {"XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        std::string value = environment_text(variable);
        if (!value.empty())
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> read_value(const std::string& key_path, const char* name)
{
    if (auto value = read_file_value(key_path, name))
        return value;
    if (kernel::same_ascii_text(key_path, winlogon_path) && kernel::same_ascii_text(name, "Shell"))
        return session_shell();
    return std::nullopt;
}

bool key_exists(const std::string& path)
{
    if (path.find('\\') == std::string::npos || lies_within(winlogon_path, path))
        return true;
    for (const std::string& section : read_name_list(nullptr))
        if (lies_within(section, path))
            return true;
    return false;
}

struct Root {
    HKEY key;
    const char* name;
};

const Root roots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
};

const char* root_name(HKEY key)
{
    for (const Root& root : roots)
        if (root.key == key)
            return root.name;
    return nullptr;
}

// Opened keys, by handle. Handles are never reused, so a closed one stays
// invalid instead of naming some later key.
class KeyTable {
public:
    HKEY add(std::string path)
    {
        std::lock_guard lock(m_mutex);
        ULONG_PTR value = m_next++;
        m_paths.emplace(value, std::move(path));
        return HKEY(value);
    }

    std::optional<std::string> path_of(HKEY key)
    {
        if (const char* name = root_name(key))
            return std::string(name);
        std::lock_guard lock(m_mutex);
        auto found = m_paths.find(ULONG_PTR(key));
        if (found == m_paths.end())
            return std::nullopt;
        return found->second;
    }

    bool remove(HKEY key)
    {
        std::lock_guard lock(m_mutex);
        return m_paths.erase(ULONG_PTR(key)) > 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<ULONG_PTR, std::string> m_paths;
    // Far above the predefined roots, which sit just above 0x80000000.
    ULONG_PTR m_next = ULONG_PTR(1) << 40;
};

KeyTable& key_table()
{
    static KeyTable table;
    return table;
}

// The path of `sub_key` below `base`; nothing for a malformed name (a
// leading or doubled backslash). Trailing backslashes are dropped.
std::optional<std::string> join_path(const std::string& base, const char* sub_key)
{
    std::string_view sub = sub_key ? sub_key : "";
    while (!sub.empty() && sub.back() == '\\')
        sub.remove_suffix(1);
    if (sub.empty())
        return base;
    if (sub.front() == '\\' || sub.find("\\\\") != std::string_view::npos)
        return std::nullopt;
    return base + '\\' + std::string(sub);
}

} // namespace

QAPI LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<std::string> base = key_table().path_of(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = join_path(*base, subKey);
    if (!path || !key_exists(*path))
        return ERROR_FILE_NOT_FOUND;
    *result = key_table().add(std::move(*path));
    return ERROR_SUCCESS;
}

QAPI LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                           LPBYTE data, LPDWORD dataSize)
{
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    std::optional<std::string> path = key_table().path_of(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    const char* name = (valueName && *valueName) ? valueName : default_value_name;
    std::optional<std::string> value = read_value(*path, name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = REG_SZ;
    DWORD needed = DWORD(value->size() + 1);
    if (!dataSize)
        return ERROR_SUCCESS;
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, value->c_str(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

QAPI LONG RegCloseKey(HKEY key)
{
    if (root_name(key))
        return ERROR_SUCCESS;
    return key_table().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
