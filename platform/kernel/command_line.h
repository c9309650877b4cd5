// Splitting a command line into the program and its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Blanks (space, tab) separate words and double quotes group them; the
// quotes are removed. In the arguments, backslashes before a quote escape it:
// 2n backslashes and a quote give n backslashes and the quote groups; 2n+1
// give n backslashes and a literal quote; backslashes elsewhere are literal.
// The program word takes backslashes literally. Empty for a blank line.
std::vector<std::string> split_command_line(std::string_view line);
