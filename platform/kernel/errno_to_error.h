// The platform's error code for a failed system call.
#pragma once

#include "win/types.h"

namespace kernel {

DWORD error_from_errno(int error);

// SetLastError(error_from_errno(error)), keeping errno as it was.
void set_last_error_from_errno(int error);

} // namespace kernel
