/*
 * Puts the Windows module functions on top of ModuleTable and the dynamic linker. LoadLibraryA
 * turns a name into candidate files and gives the first one that exists to the table; the other
 * functions start from the table's entries. A null module means the program in GetProcAddress and
 * GetModuleFileNameA, but not in FreeLibrary. Failures set the last error.
 */
#include "kernel/library_search.h"
#include "kernel/module_table.h"
#include "win/kernel.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

namespace {

std::string base_name(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_name_ignoring_case(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// dlsym also finds what the library's own dependencies define; a module's
// procedures are the ones it defines itself.
bool defined_by(void* library, void* symbol)
{
    link_map* own = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 || !own)
        return false;
    Dl_info info;
    link_map* owner = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP))
        return false;
    // The dynamic linker keeps one link_map for a loaded object, so comparing the pointers is
    // enough.
    return owner == own;
}

} // namespace

QAPI HMODULE LoadLibraryA(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty name is never searched for and ends as ERROR_MOD_NOT_FOUND.
    if (*name) {
        // The first file that exists is the library, loadable or not.
        for (const std::string& candidate : library_candidates(name)) {
            if (access(candidate.c_str(), F_OK) == 0)
                return ModuleTable::the().load(candidate);
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

QAPI FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    std::optional<ModuleInfo> info = ModuleTable::the().find(module ? module : ModuleTable::the().program());
    if (!info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Libraries here export names only, never ordinals.
    if (!name || IS_INTRESOURCE(name) || !info->library) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(info->library, name);
    // The test for the owner is left out for the program, so symbols from the libraries it is
    // linked with are found through it as well.
    if (!symbol || (!info->is_program && !defined_by(info->library, symbol))) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

QAPI BOOL FreeLibrary(HMODULE module)
{
    // Null is no value of the table and fails here. The program's own handle succeeds without any
    // effect.
    if (!ModuleTable::the().release(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

QAPI HMODULE GetModuleHandleA(LPCSTR name)
{
    // Asked for even when a name is given: this puts the program into the table, so that the
    // searches below can find it too.
    HMODULE program = ModuleTable::the().program();
    if (!name)
        return program;
    std::string given(name);
    HMODULE found;
    if (given.find('/') != std::string::npos) {
        std::vector<std::string> files;
        for (const std::string& candidate : library_candidates(given)) {
            // The table holds resolved paths, so candidates are resolved before they are compared.
            // Those that do not exist drop out.
            std::string file = canonical_path(candidate);
            if (!file.empty())
                files.push_back(file);
        }
        found = ModuleTable::the().find_by_path([&](const std::string& path) {
            for (const std::string& file : files) {
                if (file == path)
                    return true;
            }
            return false;
        });
    } else {
        // "Foo.DLL" becomes "Foo.so" and matches a loaded "foo.so". The name as given is compared
        // too, which finds a program file that has no ending.
        std::string mapped = shared_object_name(given);
        found = ModuleTable::the().find_by_path([&](const std::string& path) {
            std::string base = base_name(path);
            return same_name_ignoring_case(base, mapped) || same_name_ignoring_case(base, given);
        });
    }
    // The module's count is not raised, so the caller owes no FreeLibrary for this handle.
    if (!found)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}

QAPI DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    std::optional<ModuleInfo> info = ModuleTable::the().find(module ? module : ModuleTable::the().program());
    if (!info || info->path.empty()) {
        // A known module without a path is the program whose file could not be told; an unknown
        // module is a bad handle.
        SetLastError(info ? ERROR_GEN_FAILURE : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& path = info->path;
    // The ending zero needs room as well: a path of 10 characters fits from size 11. With size 10
    // the caller gets 9 characters, the zero, and 10 as the result.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return DWORD(path.size());
    }
    // Cut to fit, as the platform does: the full size comes back.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
