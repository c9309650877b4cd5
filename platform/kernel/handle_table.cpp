#include "kernel/handle_table.h"

HandleTable& HandleTable::the()
{
    // Never destroyed: detached threads may still close handles at exit.
    static HandleTable* table = new HandleTable;
    return *table;
}

HANDLE HandleTable::open(std::shared_ptr<KernelObject> object, HandleKind kind)
{
    std::lock_guard lock(m_mutex);
    uintptr_t value = m_next_value;
    m_next_value += 4;
    m_entries.emplace(value, Entry { std::move(object), kind });
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::find(HANDLE handle, HandleKind kind) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_entries.end() || it->second.kind != kind)
        return nullptr;
    return it->second.object;
}

std::shared_ptr<KernelObject> HandleTable::find_any(HANDLE handle) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_entries.end() ? nullptr : it->second.object;
}

bool HandleTable::close(HANDLE handle)
{
    std::shared_ptr<KernelObject> released;
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_entries.end())
        return false;
    released = std::move(it->second.object);
    m_entries.erase(it);
    return true;
}
