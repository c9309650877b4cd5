// The window-system lock. Every read or change of window, class, queue,
// focus, capture or hook state holds it; nothing holds it while calling a
// window procedure, a hook or anything else that may call back into the API
// or wait for another thread.
#pragma once

#include <mutex>

namespace user {

std::recursive_mutex& wm_mutex();

using WmLock = std::unique_lock<std::recursive_mutex>;
inline WmLock lock_wm() { return WmLock(wm_mutex()); }

} // namespace user
