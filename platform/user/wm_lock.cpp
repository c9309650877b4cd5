#include "user/wm_lock.h"

namespace user {

// Never destroyed: threads may still take it while the process exits.
std::recursive_mutex& wm_mutex()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

} // namespace user
