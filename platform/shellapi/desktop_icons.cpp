#include "shellapi/desktop_icons.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace shellapi {
namespace {

struct GFreeText {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeText>;

struct GFreeStrv {
    void operator()(gchar** list) const { g_strfreev(list); }
};
using GStrv = std::unique_ptr<gchar*, GFreeStrv>;

std::string text_of(gchar* text)
{
    GText owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

bool is_file(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    free(real);
    return result;
}

// The program that an Exec line starts: its first word, past "env" and the
// variables that env sets, found on PATH unless it is a path.
std::string exec_program(const char* exec)
{
    gchar** words = nullptr;
    if (!exec || !g_shell_parse_argv(exec, nullptr, &words, nullptr))
        return {};
    GStrv owned(words);
    size_t i = 0;
    if (words[i] && std::string(words[i]) == "env") {
        ++i;
        while (words[i] && (words[i][0] == '-' || std::string(words[i]).find('=') != std::string::npos))
            ++i;
    }
    if (!words[i])
        return {};
    std::string word = words[i];
    if (word.find('/') == std::string::npos)
        word = text_of(g_find_program_in_path(word.c_str()));
    return word.empty() ? word : resolved(word);
}

const char* const kThemeSizes[] = {"32x32", "48x48", "64x64", "96x96", "128x128", "256x256",
                                   "512x512", "24x24", "22x22", "16x16"};

std::vector<std::string> icon_directories()
{
    std::vector<std::string> directories = {std::string(g_get_user_data_dir()) + "/icons",
                                            std::string(g_get_home_dir()) + "/.icons"};
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir)
        directories.push_back(std::string(*dir) + "/icons");
    return directories;
}

std::vector<std::string> pixmap_directories()
{
    std::vector<std::string> directories;
    bool has_usr_share = false;
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) {
        directories.push_back(std::string(*dir) + "/pixmaps");
        has_usr_share = has_usr_share || directories.back() == "/usr/share/pixmaps";
    }
    if (!has_usr_share)
        directories.push_back("/usr/share/pixmaps");
    return directories;
}

} // namespace

std::string desktop_file_icon(const std::string& path)
{
    GKeyFile* file = g_key_file_new();
    std::string icon;
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr))
        icon = text_of(g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
    g_key_file_free(file);
    return icon;
}

std::string program_icon_name(const std::string& program)
{
    std::string icon;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item && icon.empty(); item = item->next) {
        auto* info = G_APP_INFO(item->data);
        if (exec_program(g_app_info_get_commandline(info)) != program)
            continue;
        GIcon* found = g_app_info_get_icon(info);
        if (found && G_IS_THEMED_ICON(found)) {
            const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(found));
            if (names && names[0])
                icon = names[0];
        } else if (found && G_IS_FILE_ICON(found)) {
            icon = text_of(g_icon_to_string(found)); // the file's path
        }
    }
    g_list_free_full(all, g_object_unref);
    return icon;
}

std::string icon_image_file(const std::string& icon)
{
    if (icon.empty())
        return {};
    if (icon[0] == '/')
        return is_file(icon) ? icon : std::string();
    // A name is looked up without its extension; SVG images are not read.
    std::string name = icon;
    for (const char* extension : {".png", ".xpm", ".svg"}) {
        if (name.ends_with(extension))
            name.resize(name.size() - 4);
    }
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    std::vector<std::string> icons = icon_directories();
    for (const char* size : kThemeSizes) {
        for (const std::string& dir : icons) {
            std::string candidate = dir + "/hicolor/" + size + "/apps/" + name + ".png";
            if (is_file(candidate))
                return candidate;
        }
    }
    std::vector<std::string> loose = icons;
    for (const std::string& dir : pixmap_directories())
        loose.push_back(dir);
    for (const std::string& dir : loose) {
        for (const char* extension : {".png", ".xpm"}) {
            std::string candidate = dir + "/" + name + extension;
            if (is_file(candidate))
                return candidate;
        }
    }
    return {};
}

} // namespace shellapi
