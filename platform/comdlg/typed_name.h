// What the text of the open-file dialog's name field asks for, read
// against the folder the dialog shows: a pattern to list (perhaps in
// another folder), a folder to go to, or a file.
#pragma once

#include <string>
#include <string_view>

namespace comdlg {

struct TypedName {
    enum class Kind { Empty, Pattern, Folder, File };
    Kind kind = Kind::Empty;
    // The folder to show (Pattern, Folder), or the file's folder (File).
    std::string folder;
    // Pattern: the patterns; File: the name without its folder.
    std::string name;
    // File: the full path.
    std::string path;
};

TypedName read_typed_name(std::string_view text, const std::string& current_folder);

// A full path with "." and ".." taken out and no separator at the end.
std::string normal_path(const std::string& path);
// The folder above a full path ("/" above "/").
std::string parent_folder(const std::string& path);
bool is_folder(const std::string& path);

} // namespace comdlg
