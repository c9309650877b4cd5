#include "kernel/library_search.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>

namespace {

bool ends_with_dll(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string_view tail = name.substr(name.size() - 4);
    const char* dll = ".dll";
    for (size_t i = 0; i < 4; ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != dll[i])
            return false;
    }
    return true;
}

std::string directory_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

std::string shared_object_name(std::string_view name)
{
    if (ends_with_dll(name))
        name.remove_suffix(4);
    return std::string(name) + ".so";
}

std::vector<std::string> library_candidates(std::string_view name)
{
    std::string mapped = shared_object_name(name);
    if (name.find('/') != std::string_view::npos)
        return { mapped, std::string(name) };
    std::vector<std::string> candidates;
    std::string beside = executable_path();
    for (const std::string& dir : { beside.empty() ? std::string() : directory_of(beside), std::string(QUORVEL_LIBDIR) }) {
        if (dir.empty())
            continue;
        candidates.push_back(dir + "/" + mapped);
        candidates.push_back(dir + "/" + std::string(name));
    }
    return candidates;
}

std::string executable_path()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return {};
    return std::string(buffer, size_t(length));
}

std::string canonical_path(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    free(resolved);
    return result;
}
