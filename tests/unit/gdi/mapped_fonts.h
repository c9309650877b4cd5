// How many font files the process has mapped: a face that was loaded keeps
// its file mapped, so this tells which faces a test made the engine load.
#pragma once

#include <fstream>
#include <string>

inline int mapped_font_files()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        for (const char* suffix : {".ttf", ".otf", ".pfb", ".ttc"}) {
            if (line.size() >= 4 && line.compare(line.size() - 4, 4, suffix) == 0)
                ++count;
        }
    }
    return count;
}
