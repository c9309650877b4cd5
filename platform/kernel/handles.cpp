#include "kernel/handle_table.h"
#include "win/kernel.h"

QAPI BOOL CloseHandle(HANDLE handle)
{
    if (!HandleTable::the().close(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

QAPI DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    std::shared_ptr<KernelObject> object = HandleTable::the().find_any(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds) ? DWORD(WAIT_OBJECT_0) : DWORD(WAIT_TIMEOUT);
}
