/*
 * Copies the chosen path and its name into the caller's OPENFILENAMEA, checking both sizes before
 * the first write, and finds the offsets from the last slash and the last dot.
 */
#include "comdlg/open_file_result.h"

#include <cstring>

namespace comdlg {

WORD name_offset(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    return WORD(cut == std::string::npos ? 0 : cut + 1);
}

// For "/tmp/a.txt" the name starts at 5 and the extension at 7. A dot in a folder's name does not
// count: "/a.d/b" gives 6, the path's length. A final dot gives 0.
WORD extension_offset(const std::string& path)
{
    size_t start = name_offset(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return WORD(path.size());
    if (dot + 1 == path.size())
        return 0;
    return WORD(dot + 1);
}

bool store_chosen_file(OPENFILENAMEA& ofn, const std::string& path)
{
    std::string title = path.substr(name_offset(path));
    // The offsets are 16 bits wide.
    if (path.size() + 1 > ofn.nMaxFile || path.size() > 0xFFFF)
        return false;
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle && title.size() + 1 > ofn.nMaxFileTitle)
        return false;
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle)
        std::memcpy(ofn.lpstrFileTitle, title.c_str(), title.size() + 1);
    ofn.nFileOffset = name_offset(path);
    ofn.nFileExtension = extension_offset(path);
    return true;
}

} // namespace comdlg
