#include "shellapi/gio_library.h"

#include <dlfcn.h>

namespace shellapi {
namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

const GioLibrary* load()
{
    // Local, so that none of its names can stand in for another library's.
    void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static GioLibrary library;
    // dlsym on GIO's handle finds the GLib and GObject names too.
#define QUORVEL_RESOLVE(name) resolve(handle, "g_" #name, library.name)
    bool complete = QUORVEL_RESOLVE(free) && QUORVEL_RESOLVE(strfreev) && QUORVEL_RESOLVE(shell_parse_argv)
        && QUORVEL_RESOLVE(find_program_in_path) && QUORVEL_RESOLVE(get_home_dir)
        && QUORVEL_RESOLVE(get_user_data_dir) && QUORVEL_RESOLVE(get_system_data_dirs)
        && QUORVEL_RESOLVE(key_file_new) && QUORVEL_RESOLVE(key_file_free)
        && QUORVEL_RESOLVE(key_file_load_from_file) && QUORVEL_RESOLVE(key_file_get_string)
        && QUORVEL_RESOLVE(key_file_get_boolean) && QUORVEL_RESOLVE(object_unref)
        && QUORVEL_RESOLVE(content_type_guess) && QUORVEL_RESOLVE(app_info_get_default_for_type)
        && QUORVEL_RESOLVE(app_info_get_executable);
#undef QUORVEL_RESOLVE
    // A library that lacks a function stays loaded all the same: unloading
    // GLib is never safe once it has been initialised.
    return complete ? &library : nullptr;
}

} // namespace

const GioLibrary* gio_library()
{
    static const GioLibrary* const library = load();
    return library;
}

} // namespace shellapi
