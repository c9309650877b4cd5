// A table of names behind 16-bit numbers from 0xC000 up: names compare
// without regard to ASCII case, keep the spelling of their first addition,
// and stay until they are deleted as often as they were added.
#pragma once

#include "win/types.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AtomTable {
public:
    static constexpr ATOM first_atom = 0xC000;
    static constexpr size_t longest_name = 255;

    // The one table of our process (the global atoms).
    static AtomTable& global();

    // Zero when the table is full.
    ATOM add(std::string_view name);
    // Zero when the name is not in the table.
    ATOM find(std::string_view name) const;
    std::optional<std::string> name_of(ATOM atom) const;
    // False when there is no such atom.
    bool remove(ATOM atom);

private:
    struct Entry {
        std::string name;
        std::string key;
        unsigned count = 0;
    };

    static std::string key_of(std::string_view name);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, ATOM> m_by_key;
    std::vector<Entry> m_entries; // indexed by atom - first_atom; count 0 is free
    std::set<ATOM> m_free;
};
