// Placement: SetWindowPos's work on the window's own thread, and the
// pieces of it that creation and ShowWindow share.
#pragma once

#include "user/window.h"

namespace user {

// Set in WM_WINDOWPOSCHANGED when the client area kept its size or place,
// so that DefWindowProcA sends WM_SIZE and WM_MOVE only for real changes.
constexpr UINT swp_no_client_size = 0x0800;
constexpr UINT swp_no_client_move = 0x1000;

// WM_GETMINMAXINFO, with the platform's defaults filled in first.
MINMAXINFO query_min_max_info(HWND hwnd);

// WM_NCCALCSIZE for the window's current rectangle; stores the client
// rectangle it answers. Lock not held.
void recalc_client_rect(HWND hwnd, WINDOWPOS* pos);

// Puts the window at `rect` (parent coordinates) without asking it, as a
// WH_CALLWNDPROC hook does through WM_CREATE's CREATESTRUCTA.
void place_silently(HWND hwnd, const RECT& rect);

// What WM_SIZE and WM_MOVE report of the window's present client area:
// the SIZE_ kind, the client size and the client origin in the parent's
// client coordinates. False when the window is gone. Lock not held.
struct ClientPlace {
    WPARAM kind;
    SIZE size;
    POINT origin;
};
bool client_place(HWND hwnd, ClientPlace& place);

// WM_SIZE and WM_MOVE for the window's present client area.
void send_size_and_move(HWND hwnd);

// SetWindowPos on the window's own thread.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

} // namespace user
