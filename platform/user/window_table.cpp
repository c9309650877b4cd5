/*
 * Resolves window handles through one table for the whole process, made on first use and never
 * freed; live_window also sets the error for a failed lookup.
 */
#include "user/window_table.h"

namespace user {

WindowTable& WindowTable::the()
{
    static auto* table = new WindowTable;
    return *table;
}

Window* window_from_handle(HWND handle)
{
    if (!handle)
        return nullptr;
    return WindowTable::the().find(handle);
}

Window* live_window(HWND handle)
{
    Window* w = window_from_handle(handle);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

} // namespace user
