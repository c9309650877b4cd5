/*
 * Walks zero-terminated texts two at a time, stepping over each zero, until an empty one ends the
 * list; a description with no patterns after it is dropped.
 */
#include "comdlg/file_filter.h"

#include <cstring>

namespace comdlg {

std::vector<FileType> read_file_types(LPCSTR filter)
{
    std::vector<FileType> types;
    if (!filter)
        return types;
    const char* at = filter;
    while (*at) {
        FileType type;
        type.description = at;
        at += type.description.size() + 1;
        if (!*at)
            break;
        type.patterns = at;
        at += type.patterns.size() + 1;
        types.push_back(std::move(type));
    }
    return types;
}

} // namespace comdlg
