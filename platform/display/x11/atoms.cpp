/*
 * Asks the server for a whole table of atoms in one request and spreads the answers over the
 * fields of Atoms. Each row pairs a name with the address of the field it fills, so the names
 * sent, the values returned and the fields match by index.
 */
#include "display/x11/atoms.h"

#include <string>
#include <vector>

namespace display::x11 {

bool Atoms::intern(Display* display, int screen)
{
    // Screen 0 gives WM_S0. The table holds only this string's c_str() pointer, so the string has
    // to stay alive and unchanged until the request is done.
    std::string wm_selection_name = "WM_S" + std::to_string(screen);
    struct Entry {
        const char* name;
        Atom* atom;
    };
    // A new atom needs a field in Atoms and a row here; the count and both arrays follow from the
    // table.
    const Entry entries[] = {
        { "WM_PROTOCOLS", &wm_protocols },
        { "WM_DELETE_WINDOW", &wm_delete_window },
        { "WM_STATE", &wm_state },
        { "WM_TRANSIENT_FOR", &wm_transient_for },
        { "_MOTIF_WM_HINTS", &motif_wm_hints },
        { "_NET_WM_NAME", &net_wm_name },
        { "_NET_WM_PID", &net_wm_pid },
        { "_NET_WM_PING", &net_wm_ping },
        { "_NET_WM_WINDOW_TYPE", &net_wm_window_type },
        { "_NET_WM_WINDOW_TYPE_NORMAL", &net_wm_window_type_normal },
        { "_NET_WM_WINDOW_TYPE_DIALOG", &net_wm_window_type_dialog },
        { "_NET_WM_WINDOW_TYPE_DESKTOP", &net_wm_window_type_desktop },
        { "_NET_ACTIVE_WINDOW", &net_active_window },
        { "_NET_SUPPORTING_WM_CHECK", &net_supporting_wm_check },
        { "UTF8_STRING", &utf8_string },
        { "CLIPBOARD", &clipboard },
        { "TARGETS", &targets },
        { "TEXT", &text },
        { "INCR", &incr },
        { "QUORVEL_CLIPBOARD", &clipboard_property },
        { "XdndAware", &xdnd_aware },
        { "XdndEnter", &xdnd_enter },
        { "XdndPosition", &xdnd_position },
        { "XdndStatus", &xdnd_status },
        { "XdndLeave", &xdnd_leave },
        { "XdndDrop", &xdnd_drop },
        { "XdndFinished", &xdnd_finished },
        { "XdndSelection", &xdnd_selection },
        { "XdndTypeList", &xdnd_type_list },
        { "XdndActionCopy", &xdnd_action_copy },
        { "text/uri-list", &uri_list },
        { "QUORVEL_DROP", &drop_property },
        { wm_selection_name.c_str(), &wm_selection },
        { "MANAGER", &manager },
        { "_XROOTPMAP_ID", &root_picture },
        { "ESETROOT_PMAP_ID", &root_picture_old },
    };
    constexpr size_t count = sizeof entries / sizeof entries[0];
    std::vector<char*> names;
    for (const Entry& entry : entries)
        names.push_back(const_cast<char*>(entry.name));
    Atom values[count] {};
    // False lets the server create names it does not know yet. On failure no field is written.
    if (!XInternAtoms(display, names.data(), int(count), False, values))
        return false;
    for (size_t i = 0; i < count; ++i)
        *entries[i].atom = values[i];
    return true;
}

} // namespace display::x11
