/*
 * Reads and changes the process environment behind one mutex, since the C library's functions do
 * not protect readers from a concurrent change. Values leave the lock as copies, never as pointers
 * into the environment. Only code that goes through these functions is covered by the lock.
 */
#include "kernel/environment.h"

#include "win/kernel.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace {

constexpr DWORD kEnvironmentVariableNotFound = 203;

std::mutex& environment_mutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

bool valid_name(LPCSTR name)
{
    // An environment entry has the form name=value, so a name containing '=' could not be told
    // from its value.
    return name && *name && !std::strchr(name, '=');
}

} // namespace

std::vector<std::string> environment_snapshot()
{
    std::lock_guard lock(environment_mutex());
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::optional<std::string> environment_value(const char* name)
{
    std::lock_guard lock(environment_mutex());
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    // Copied while the lock is held, because a later setenv or unsetenv may invalidate the pointer
    // from getenv.
    return std::string(value);
}

QAPI BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value)
{
    if (!valid_name(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(environment_mutex());
    // A null value removes the variable; removing one that does not exist also succeeds. An empty
    // string keeps it with an empty value.
    int result = value ? setenv(name, value, 1) : unsetenv(name);
    if (result != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

QAPI DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size)
{
    if (!valid_name(name)) {
        SetLastError(kEnvironmentVariableNotFound);
        return 0;
    }
    std::optional<std::string> value = environment_value(name);
    if (!value) {
        SetLastError(kEnvironmentVariableNotFound);
        return 0;
    }
    // For the value "abc", a size of 3 copies nothing and returns 4, the size needed with the
    // zero; a size of 4 copies it and returns 3.
    if (!buffer || size <= value->size())
        return DWORD(value->size() + 1);
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    // An empty value also returns 0; the cleared error tells it from absence.
    if (value->empty())
        SetLastError(ERROR_SUCCESS);
    return DWORD(value->size());
}
