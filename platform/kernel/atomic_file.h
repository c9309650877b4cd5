// Replacing a whole file so that a reader, or the file after a crash, only
// ever shows the old content or the new one.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// Writes the content to a temporary file beside the target, flushes it to
// the disk and renames it over the target. The new file keeps the old one's
// permissions; a symbolic link is followed and its target replaced. On
// failure the old file is left as it was, the temporary file is removed,
// and errno and the last error say why.
bool write_file_atomically(const std::string& path, std::string_view content);

} // namespace kernel
