/*
 * Maps handle values, counting up by 4 from 0x30000, to shared objects. Removing an entry drops
 * only the table's reference, so an object still held elsewhere lives on. The table takes no lock
 * itself; callers hold the one from gdi_mutex().
 */
#include "gdi/gdi_object.h"

namespace gdi {

std::recursive_mutex& gdi_mutex()
{
    // Never destroyed: other threads may still draw while the process exits.
    static std::recursive_mutex* the = new std::recursive_mutex;
    return *the;
}

ObjectTable& ObjectTable::the()
{
    static ObjectTable* the = new ObjectTable;
    return *the;
}

HGDIOBJ ObjectTable::add(std::shared_ptr<GdiObject> object)
{
    uintptr_t value = m_next_value;
    m_next_value += 4;
    // Stored first, because the next line moves the pointer away.
    object->m_handle = reinterpret_cast<HGDIOBJ>(value);
    m_objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> ObjectTable::find(const void* handle) const
{
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second;
}

bool ObjectTable::remove(const void* handle)
{
    return m_objects.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

} // namespace gdi
