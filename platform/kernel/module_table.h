// The libraries that LoadLibraryA loaded, and the program itself, behind
// HMODULE values that are never given out twice.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct ModuleInfo {
    void* library; // the dlopen handle
    std::string path;
    bool is_program;
};

class ModuleTable {
public:
    static ModuleTable& the();

    // Loading a library that is loaded already counts it once more and gives
    // its module again. Null, with ERROR_BAD_EXE_FORMAT, when it cannot be
    // loaded.
    HMODULE load(const std::string& path);
    // False for a module that is not loaded. The program is never unloaded.
    bool release(HMODULE module);
    HMODULE program();
    std::optional<ModuleInfo> find(HMODULE module) const;
    // The first module whose file the test accepts.
    HMODULE find_by_path(const std::function<bool(const std::string& path)>& matches) const;

private:
    struct Module {
        ModuleInfo info;
        unsigned count;
    };

    mutable std::mutex m_mutex;
    std::map<uintptr_t, Module> m_modules;
    uintptr_t m_program = 0;
    uintptr_t m_next_value = 0x400000;
};
