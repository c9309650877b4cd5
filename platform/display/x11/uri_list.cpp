/*
 * Splits a URI list into lines and turns each one that names a file on this machine into a plain
 * path. local_paths_of_uri_list() trims the lines and drops blanks and comments, local_path()
 * takes scheme, host and path apart, and percent_decoded() undoes the escapes last. A line that
 * fails at any step is left out without stopping the rest; the paths keep the order of the list,
 * duplicates included.
 */
#include "display/x11/uri_list.h"

#include <optional>

namespace display::x11 {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gives nothing at all when one escape is malformed, rather than a path that names another file.
// "a%20b" becomes "a b": 2 * 16 + 0 = 32, a space.
std::optional<std::string> percent_decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Both digits must be there: in "%4" the index 0 + 2 reaches the size 2, so it is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = hex_value(text[i + 1]);
        int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        char byte = char(high * 16 + low);
        // A path cannot hold a zero byte.
        if (byte == '\0')
            return std::nullopt;
        out += byte;
        // Steps over the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool equal_blind(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string> local_path(std::string_view uri, std::string_view host_name)
{
    constexpr std::string_view scheme = "file:";
    if (uri.size() < scheme.size() || !equal_blind(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    // The cut below comes before decoding, so an escaped "%23" stays in the name as '#' while a
    // bare '#' ends it.
    std::string_view rest = uri.substr(scheme.size());
    // A query or fragment is not part of the file's name.
    if (size_t end = rest.find_first_of("?#"); end != std::string_view::npos)
        rest = rest.substr(0, end);
    std::string_view path;
    if (rest.substr(0, 2) == "//") {
        std::string_view authority = rest.substr(2);
        size_t slash = authority.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        std::string_view host = authority.substr(0, slash);
        if (!host.empty() && !equal_blind(host, "localhost")
            && (host_name.empty() || !equal_blind(host, host_name)))
            return std::nullopt;
        path = authority.substr(slash);
    } else {
        path = rest;
    }
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    return percent_decoded(path);
}

} // namespace

std::vector<std::string> local_paths_of_uri_list(std::string_view list, std::string_view host_name)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view line = list.substr(start, end - start);
        // The last line may lack its newline: `end` is then the size of the list, and this start
        // ends the loop.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // Some sources end the data with a zero byte.
        if (size_t zero = line.find('\0'); zero != std::string_view::npos)
            line = line.substr(0, zero);
        if (auto path = local_path(line, host_name))
            paths.push_back(std::move(*path));
    }
    return paths;
}

} // namespace display::x11
