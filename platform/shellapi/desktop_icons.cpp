#include "shellapi/desktop_icons.h"
#include "shellapi/gio_library.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <sys/stat.h>
#include <vector>

namespace shellapi {
namespace {

// GLib reads the .desktop files, their Exec lines and the XDG data
// directories. Where it cannot be loaded no entry is read: a .desktop file
// and a program have no icon, the same as when no entry names one, and only
// an icon given as an absolute path finds its file.

// A string that GLib hands over, copied and freed.
std::string take_text(const GioLibrary& gio, gchar* text)
{
    std::string copy = text ? text : "";
    gio.free(text);
    return copy;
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
std::string exec_program(const GioLibrary& gio, const char* exec)
{
    gchar** words = nullptr;
    if (!exec || !gio.shell_parse_argv(exec, nullptr, &words, nullptr))
        return {};
    std::unique_ptr<gchar*, decltype(gio.strfreev)> owned(words, gio.strfreev);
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
        word = take_text(gio, gio.find_program_in_path(word.c_str()));
    return word.empty() ? word : resolved(word);
}

const char* const kThemeSizes[] = {"32x32", "48x48", "64x64", "96x96", "128x128", "256x256",
                                   "512x512", "24x24", "22x22", "16x16"};

std::vector<std::string> icon_directories(const GioLibrary& gio)
{
    std::vector<std::string> directories = {std::string(gio.get_user_data_dir()) + "/icons",
                                            std::string(gio.get_home_dir()) + "/.icons"};
    for (const gchar* const* dir = gio.get_system_data_dirs(); *dir; ++dir)
        directories.push_back(std::string(*dir) + "/icons");
    return directories;
}

std::vector<std::string> pixmap_directories(const GioLibrary& gio)
{
    std::vector<std::string> directories;
    bool has_usr_share = false;
    for (const gchar* const* dir = gio.get_system_data_dirs(); *dir; ++dir) {
        directories.push_back(std::string(*dir) + "/pixmaps");
        has_usr_share = has_usr_share || directories.back() == "/usr/share/pixmaps";
    }
    if (!has_usr_share)
        directories.push_back("/usr/share/pixmaps");
    return directories;
}

// An application entry: the program its Exec line starts and its Icon.
struct ApplicationEntry {
    std::string program;
    std::string icon;
};

std::optional<ApplicationEntry> read_application_entry(const GioLibrary& gio, const std::string& path)
{
    GKeyFile* file = gio.key_file_new();
    std::optional<ApplicationEntry> entry;
    const char* group = G_KEY_FILE_DESKTOP_GROUP;
    auto text = [&](const char* key) { return take_text(gio, gio.key_file_get_string(file, group, key, nullptr)); };
    if (gio.key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr) &&
        text(G_KEY_FILE_DESKTOP_KEY_TYPE) == "Application" &&
        !gio.key_file_get_boolean(file, group, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr)) {
        // Exec has no program when it is missing, as when it is empty.
        entry = ApplicationEntry{exec_program(gio, text(G_KEY_FILE_DESKTOP_KEY_EXEC).c_str()),
                                 text(G_KEY_FILE_DESKTOP_KEY_ICON)};
    }
    gio.key_file_free(file);
    return entry;
}

struct EntryFile {
    std::string id; // its path below the applications directory, '/' made '-'
    std::string path;
    std::string stamp; // time and size
};

void list_entries(const std::string& dir, const std::string& prefix, int depth, std::vector<EntryFile>& out)
{
    DIR* listing = opendir(dir.c_str());
    if (!listing)
        return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = dir + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0)
                list_entries(path, prefix + name + "-", depth - 1, out);
        } else if (name.ends_with(".desktop")) {
            out.push_back({prefix + name, path,
                           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
                               ":" + std::to_string(info.st_size)});
        }
    }
}

// Every application entry file, the user's directory first; an entry of the
// same id further on is hidden by the first.
std::vector<EntryFile> application_entries(const GioLibrary& gio)
{
    std::vector<std::string> directories = {std::string(gio.get_user_data_dir()) + "/applications"};
    for (const gchar* const* dir = gio.get_system_data_dirs(); *dir; ++dir)
        directories.push_back(std::string(*dir) + "/applications");
    std::vector<EntryFile> files;
    for (const std::string& dir : directories)
        list_entries(dir, "", 2, files);
    return files;
}

// Which program each application entry starts, and its icon. Reading every
// entry takes milliseconds, and each floater of a program asks again; the
// entries' names, times and sizes tell when to read them again.
class ProgramIcons {
public:
    static ProgramIcons& the()
    {
        static ProgramIcons* icons = new ProgramIcons;
        return *icons;
    }

    std::string icon_of(const GioLibrary& gio, const std::string& program)
    {
        std::lock_guard lock(m_mutex);
        std::vector<EntryFile> files = application_entries(gio);
        std::string state;
        for (const EntryFile& file : files)
            state += file.path + '\n' + file.stamp + '\n';
        if (!m_built || state != m_state) {
            rebuild(gio, files);
            m_state = std::move(state);
            m_built = true;
        }
        auto found = m_icons.find(program);
        return found == m_icons.end() ? std::string() : found->second;
    }

private:
    void rebuild(const GioLibrary& gio, const std::vector<EntryFile>& files)
    {
        m_icons.clear();
        std::unordered_set<std::string> seen;
        for (const EntryFile& file : files) {
            if (!seen.insert(file.id).second)
                continue;
            std::optional<ApplicationEntry> entry = read_application_entry(gio, file.path);
            // The first entry for a program gives its icon.
            if (entry && !entry->program.empty() && !m_icons.count(entry->program))
                m_icons.emplace(entry->program, entry->icon);
        }
    }

    std::mutex m_mutex;
    bool m_built = false;
    std::string m_state;
    std::unordered_map<std::string, std::string> m_icons;
};

} // namespace

std::string desktop_file_icon(const std::string& path)
{
    const GioLibrary* gio = gio_library();
    if (!gio)
        return {};
    GKeyFile* file = gio->key_file_new();
    std::string icon;
    if (gio->key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr))
        icon = take_text(*gio, gio->key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON,
                                                        nullptr));
    gio->key_file_free(file);
    return icon;
}

std::string program_icon_name(const std::string& program)
{
    const GioLibrary* gio = gio_library();
    return gio ? ProgramIcons::the().icon_of(*gio, program) : std::string();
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
    const GioLibrary* gio = gio_library();
    if (!gio || name.empty() || name.find('/') != std::string::npos)
        return {};
    std::vector<std::string> icons = icon_directories(*gio);
    for (const char* size : kThemeSizes) {
        for (const std::string& dir : icons) {
            std::string candidate = dir + "/hicolor/" + size + "/apps/" + name + ".png";
            if (is_file(candidate))
                return candidate;
        }
    }
    std::vector<std::string> loose = icons;
    for (const std::string& dir : pixmap_directories(*gio))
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
