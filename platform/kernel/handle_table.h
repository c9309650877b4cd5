// The process's table of kernel handles. A handle value is never given out
// twice, so a closed handle stays invalid instead of naming a newer object.
#pragma once

#include "kernel/kernel_object.h"
#include "win/types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

// What a handle lets its holder do with the object. The thread handle that
// CreateProcessA returns names the process's object as a thread.
enum class HandleKind { Thread, Process };

class HandleTable {
public:
    static HandleTable& the();

    HANDLE open(std::shared_ptr<KernelObject> object, HandleKind kind);
    // Null for a closed or foreign handle, or one of another kind.
    std::shared_ptr<KernelObject> find(HANDLE handle, HandleKind kind) const;
    std::shared_ptr<KernelObject> find_any(HANDLE handle) const;
    bool close(HANDLE handle);

private:
    struct Entry {
        std::shared_ptr<KernelObject> object;
        HandleKind kind;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, Entry> m_entries;
    // Multiples of four, as the platform's handles are; far from the values
    // that casts of small integers and INVALID_HANDLE_VALUE give.
    uintptr_t m_next_value = 0x10000;
};
