/*
 * Stores names in a vector whose index plus first_atom is the atom, with a map from lowered names
 * back to atoms. Adding a known name raises its count; the removal that brings the count to zero
 * empties the slot and puts its number in the free set for reuse. One mutex guards all three
 * containers, which have to change together.
 */
#include "kernel/atom_table.h"

#include "kernel/ascii_case.h"

AtomTable& AtomTable::global()
{
    // Allocated and never deleted, so the table stays usable while static objects are being
    // destroyed.
    static AtomTable* table = new AtomTable;
    return *table;
}

std::string AtomTable::key_of(std::string_view name)
{
    return kernel::ascii_lowered(name);
}

ATOM AtomTable::add(std::string_view name)
{
    std::string key = key_of(name);
    std::lock_guard lock(m_mutex);
    if (auto it = m_by_key.find(key); it != m_by_key.end()) {
        ++m_entries[it->second - first_atom].count;
        return it->second;
    }
    ATOM atom;
    if (!m_free.empty()) {
        // The set is ordered, so the lowest freed number is reused first.
        atom = *m_free.begin();
        m_free.erase(m_free.begin());
    } else if (m_entries.size() < 0x10000u - first_atom) {
        // With three slots and none free the new atom is 0xC003. The bound above allows 0x4000
        // slots, which keeps the last atom at 0xFFFF.
        atom = ATOM(first_atom + m_entries.size());
        m_entries.emplace_back();
    } else {
        return 0;
    }
    m_entries[atom - first_atom] = Entry { std::string(name), key, 1 };
    m_by_key.emplace(std::move(key), atom);
    return atom;
}

ATOM AtomTable::find(std::string_view name) const
{
    std::string key = key_of(name);
    std::lock_guard lock(m_mutex);
    auto it = m_by_key.find(key);
    return it == m_by_key.end() ? 0 : it->second;
}

std::optional<std::string> AtomTable::name_of(ATOM atom) const
{
    std::lock_guard lock(m_mutex);
    if (atom < first_atom || size_t(atom - first_atom) >= m_entries.size())
        return std::nullopt;
    const Entry& entry = m_entries[atom - first_atom];
    if (entry.count == 0)
        return std::nullopt;
    return entry.name;
}

bool AtomTable::remove(ATOM atom)
{
    std::lock_guard lock(m_mutex);
    if (atom < first_atom || size_t(atom - first_atom) >= m_entries.size())
        return false;
    Entry& entry = m_entries[atom - first_atom];
    if (entry.count == 0)
        return false;
    if (--entry.count == 0) {
        // The map entry goes first, because the key it is found by is cleared with the slot.
        m_by_key.erase(entry.key);
        entry = Entry {};
        m_free.insert(atom);
    }
    return true;
}
