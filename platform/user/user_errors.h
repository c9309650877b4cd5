// Error codes of the window system that the API headers do not name.
#pragma once

#include "win/types.h"

namespace user {

constexpr DWORD error_tlw_with_wschild = 1406;   // a child window without a parent
constexpr DWORD error_invalid_index = 1413;      // Get/SetWindowLong beyond the extra bytes
constexpr DWORD error_class_has_windows = 1412;
constexpr DWORD error_invalid_hook_filter = 1426;
constexpr DWORD error_invalid_filter_proc = 1427;
constexpr DWORD error_invalid_thread_id = 1444;
constexpr DWORD error_dc_not_found = 1425;

} // namespace user
