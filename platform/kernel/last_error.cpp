#include "win/kernel.h"

namespace {
thread_local DWORD t_last_error = 0;
}

QAPI DWORD GetLastError(void)
{
    return t_last_error;
}

QAPI void SetLastError(DWORD code)
{
    t_last_error = code;
}
