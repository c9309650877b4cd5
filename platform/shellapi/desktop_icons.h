// Icons of the freedesktop world: the Icon key of .desktop files, the icon
// theme directories that name it, and the application entry that starts a
// given program.
#pragma once

#include <string>

namespace shellapi {

// The Icon value of a .desktop file; empty when it has none.
std::string desktop_file_icon(const std::string& path);

// The Icon value of the first application entry whose Exec line starts the
// program (an absolute path with its links resolved); empty when none does.
std::string program_icon_name(const std::string& program);

// The PNG or XPM file that an Icon value stands for: the value itself when
// it is an absolute path, else the best size of that name in the hicolor
// theme of each icon directory, then in the pixmaps directories. Empty when
// there is none.
std::string icon_image_file(const std::string& icon);

} // namespace shellapi
