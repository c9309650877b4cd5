/*
 * Sorts typed text into a pattern, a folder or a file, and holds the path helpers that the rest of
 * the dialog shares. read_typed_name trims the text, makes it absolute, then tests for wildcards,
 * for a folder and last for a file. Only the folder test looks at the disk.
 */
#include "comdlg/typed_name.h"

#include "comdlg/file_patterns.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace comdlg {

namespace {

std::string home_folder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Absolute, with "~" standing for the home folder as in a shell.
std::string absolute(std::string_view text, const std::string& current_folder)
{
    // "~/x" becomes the home folder plus "/x". A form such as "~abc" is not expanded and counts as
    // a relative name.
    if (text == "~" || text.substr(0, 2) == "~/")
        return home_folder() + std::string(text.substr(1));
    if (!text.empty() && text.front() == '/')
        return std::string(text);
    return current_folder + "/" + std::string(text);
}

} // namespace

// Works on the text alone, so "/a/./b/../c/" gives "/a/c" even if b is a link to somewhere else.
// The root keeps its slash.
std::string normal_path(const std::string& path)
{
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal.empty() ? "/" : normal;
}

std::string parent_folder(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos || cut == 0)
        return "/";
    return path.substr(0, cut);
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TypedName read_typed_name(std::string_view text, const std::string& current_folder)
{
    TypedName typed;
    text = trimmed(text);
    if (text.empty())
        return typed;
    std::string full = absolute(text, current_folder);
    // What the separator ends is the last part, even when the path names a
    // folder with a separator after it.
    bool ends_in_separator = full.back() == '/';
    std::string path = normal_path(full);
    // For "/" alone the size less 2 wraps round to npos, which searches the whole string.
    size_t cut = full.find_last_of('/', ends_in_separator ? full.size() - 2 : std::string::npos);
    std::string last = full.substr(cut + 1);
    if (!ends_in_separator && has_wildcards(last)) {
        typed.kind = TypedName::Kind::Pattern;
        typed.folder = normal_path(full.substr(0, cut + 1));
        typed.name = last;
        return typed;
    }
    // A separator at the end makes it a folder without asking the disk; a missing one shows up
    // when it is listed.
    if (ends_in_separator || is_folder(path)) {
        typed.kind = TypedName::Kind::Folder;
        typed.folder = path;
        return typed;
    }
    // Nothing has checked that the file exists; accept_file does that when the flags ask for it.
    typed.kind = TypedName::Kind::File;
    typed.path = path;
    typed.folder = parent_folder(path);
    typed.name = path.substr(path.find_last_of('/') + 1);
    return typed;
}

} // namespace comdlg
