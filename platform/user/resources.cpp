/*
 * Maps each module's resource names to the data pointers registered for them, in one table shared
 * by the whole process. Registration checks a module and its entire table before adding anything;
 * lookup builds a key from the requested name and searches that module's map. Both use the same
 * key function, so a number, its "#" spelling and text in either ASCII case meet at one entry. The
 * null module's entries are filled in when the registry is first used.
 */
#include "user/resources.h"

#include "gdi/images/system_images.h"
#include "kernel/module_table.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace {

// A resource's name: a number, or text kept in lower case.
struct ResourceKey {
    UINT type;
    int id; // -1 for a name given as text
    std::string name;

    // Gives std::map its order, member by member, so an icon 5 and a bitmap 5 are different keys.
    auto operator<=>(const ResourceKey&) const = default;
};

std::optional<int> number_of(const std::string& digits)
{
    // Five digits reach 99999 at most, so value cannot overflow before the range check: "65535"
    // passes, "65536" and "12a" give nothing.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= 0xFFFF ? std::optional<int>(value) : std::nullopt;
}

ResourceKey key_of(UINT type, LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return {type, int(reinterpret_cast<uintptr_t>(name)), {}};
    // The number test has to come first: a number passed as a name is not an address that can be
    // read.
    std::string text(name);
    // "#123" names resource 123, as on the platform.
    if (text.size() > 1 && text[0] == '#') {
        if (std::optional<int> id = number_of(text.substr(1)))
            return {type, *id, {}};
    }
    // Only ASCII letters are folded, whatever the locale; other bytes must match exactly.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return {type, -1, text};
}

class ResourceRegistry {
public:
    static ResourceRegistry& the()
    {
        static ResourceRegistry* registry = new ResourceRegistry;
        return *registry;
    }

    void add(HINSTANCE module, const QUOR_RESOURCE* table, UINT count)
    {
        std::lock_guard lock(m_mutex);
        auto& resources = m_modules[reinterpret_cast<uintptr_t>(module)];
        // A name registered twice keeps the later data. Only the pointer is stored, so the data
        // must outlive its use.
        for (UINT i = 0; i < count; ++i)
            resources[key_of(table[i].type, table[i].name)] = table[i].data;
    }

    const void* find(HINSTANCE module, UINT type, LPCSTR name) const
    {
        ResourceKey key = key_of(type, name);
        std::lock_guard lock(m_mutex);
        auto resources = m_modules.find(reinterpret_cast<uintptr_t>(module));
        if (resources == m_modules.end())
            return nullptr;
        auto found = resources->second.find(key);
        return found == resources->second.end() ? nullptr : found->second;
    }

private:
    ResourceRegistry()
    {
        UINT count = 0;
        const QUOR_RESOURCE* table = system_images(&count);
        add(nullptr, table, count);
    }

    mutable std::mutex m_mutex;
    std::map<uintptr_t, std::map<ResourceKey, const void*>> m_modules;
};

} // namespace

const void* find_resource(HINSTANCE module, UINT type, LPCSTR name)
{
    return ResourceRegistry::the().find(module, type, name);
}

QAPI BOOL QuorRegisterResources(HINSTANCE module, const QUOR_RESOURCE* table, UINT count)
{
    // The platform's own resources are its alone.
    if (!module || !ModuleTable::the().find(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!table && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (UINT i = 0; i < count; ++i) {
        if (!table[i].data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    ResourceRegistry::the().add(module, table, count);
    return TRUE;
}
