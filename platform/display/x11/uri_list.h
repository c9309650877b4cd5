// The paths of the local files in a text/uri-list: one URI a line, lines
// that begin with '#' are comments. A file URI names a local file when its
// host is empty, "localhost" or this machine's name; anything else (other
// schemes, other hosts, malformed escapes, relative paths) is left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace display::x11 {

std::vector<std::string> local_paths_of_uri_list(std::string_view list, std::string_view host_name);

} // namespace display::x11
