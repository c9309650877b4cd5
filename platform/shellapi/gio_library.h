// GIO, and the GLib under it, opened the first time a lookup needs them:
// the platform links neither, so a program that never asks for a file's
// application or a .desktop file's icon never maps them. The headers give
// only the functions' types.
#pragma once

#include <gio/gio.h>

namespace shellapi {

struct GioLibrary {
    // GLib
    decltype(&g_free) free;
    decltype(&g_strfreev) strfreev;
    decltype(&g_shell_parse_argv) shell_parse_argv;
    decltype(&g_find_program_in_path) find_program_in_path;
    decltype(&g_get_home_dir) get_home_dir;
    decltype(&g_get_user_data_dir) get_user_data_dir;
    decltype(&g_get_system_data_dirs) get_system_data_dirs;
    decltype(&g_key_file_new) key_file_new;
    decltype(&g_key_file_free) key_file_free;
    decltype(&g_key_file_load_from_file) key_file_load_from_file;
    decltype(&g_key_file_get_string) key_file_get_string;
    decltype(&g_key_file_get_boolean) key_file_get_boolean;
    // GObject
    decltype(&g_object_unref) object_unref;
    // GIO
    decltype(&g_content_type_guess) content_type_guess;
    decltype(&g_app_info_get_default_for_type) app_info_get_default_for_type;
    decltype(&g_app_info_get_executable) app_info_get_executable;
};

// The functions, or null when the library or any of them is missing. The
// library is opened once, on first use, and stays loaded: GLib keeps
// threads and caches that must not lose their code.
const GioLibrary* gio_library();

} // namespace shellapi
