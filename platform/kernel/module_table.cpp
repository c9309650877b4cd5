/*
 * Hands out made-up HMODULE values for dlopen handles and counts the loads of each library.
 * Loading and the first request for the program add entries to one map, and the last release of a
 * library takes its entry out. The mutex guards the map and the counter for new values, while
 * libraries are opened and closed outside it.
 */
#include "kernel/module_table.h"

#include "kernel/library_search.h"
#include "win/kernel.h"

#include <dlfcn.h>

namespace {

// A path that cannot be resolved is kept as given, so the entry still has a name to be found by.
std::string canonical(const std::string& path)
{
    std::string resolved = canonical_path(path);
    return resolved.empty() ? path : resolved;
}

} // namespace

ModuleTable& ModuleTable::the()
{
    // Never deleted, so code that runs while the process exits can still use the table.
    static ModuleTable* table = new ModuleTable;
    return *table;
}

HMODULE ModuleTable::load(const std::string& path)
{
    // Outside the lock: a library's constructors may load libraries too.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    for (auto& [value, module] : m_modules) {
        // dlopen gives the same handle for a library that is open already, even through another
        // link to the file. The path of the first load stays in the entry.
        if (module.info.library == library && !module.info.is_program) {
            ++module.count;
            return reinterpret_cast<HMODULE>(value);
        }
    }
    // The first value is 0x400000, the next 0x410000. A released value is not used again, so an
    // old handle is simply not found.
    uintptr_t value = m_next_value;
    m_next_value += 0x10000;
    m_modules.emplace(value, Module { { library, canonical(path), false }, 1 });
    return reinterpret_cast<HMODULE>(value);
}

bool ModuleTable::release(HMODULE module)
{
    void* library;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_modules.find(reinterpret_cast<uintptr_t>(module));
        if (it == m_modules.end())
            return false;
        if (it->second.info.is_program)
            return true;
        // Taken out before the entry may be erased. The close waits until the lock is gone,
        // because a library's destructors may call back into the table.
        library = it->second.info.library;
        if (--it->second.count == 0)
            m_modules.erase(it);
    }
    // Each load opened the library once; each release closes it once.
    dlclose(library);
    return true;
}

HMODULE ModuleTable::program()
{
    std::lock_guard lock(m_mutex);
    if (!m_program) {
        m_program = m_next_value;
        m_next_value += 0x10000;
        m_modules.emplace(m_program, Module { { dlopen(nullptr, RTLD_NOW), executable_path(), true }, 1 });
    }
    return reinterpret_cast<HMODULE>(m_program);
}

std::optional<ModuleInfo> ModuleTable::find(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_modules.find(reinterpret_cast<uintptr_t>(module));
    if (it == m_modules.end())
        return std::nullopt;
    return it->second.info;
}

HMODULE ModuleTable::find_by_path(const std::function<bool(const std::string& path)>& matches) const
{
    std::lock_guard lock(m_mutex);
    // Goes in the order the values were given out. The test runs under the lock and must not call
    // the table, since the mutex is not recursive.
    for (const auto& [value, module] : m_modules) {
        if (matches(module.info.path))
            return reinterpret_cast<HMODULE>(value);
    }
    return nullptr;
}
