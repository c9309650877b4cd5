// GLib and GIO stay out of the process until a lookup needs them: the
// platform links neither, and opens GIO when a document's application is
// first asked for.
#include "support/temp_dir.h"

#include "win/shellapi.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string mapped_files()
{
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>());
}

bool is_mapped(const char* library)
{
    return mapped_files().find(std::string("/") + library) != std::string::npos;
}

} // namespace

TEST(GioLoading, OnlyALookupByTypeOpensGio)
{
    TempDir root;
    TempWindowsDir windows;
    for (const char* dir : {"data", "config"})
        std::filesystem::create_directories(root.file(dir));
    setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", root.file("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", root.file("config").c_str(), 1);

    // Text, a window and a program's own answer need none of them.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Quorvel \xC3\xA9", 10, &size));
    DeleteDC(dc);
    HWND window = CreateWindowExA(0, "STATIC", "x", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    root.write("program", "#!/bin/sh\n");
    std::filesystem::permissions(root.file("program"), std::filesystem::perms::owner_all);
    char result[MAX_PATH];
    EXPECT_GT(ULONG_PTR(FindExecutableA(root.file("program").c_str(), nullptr, result)), 32u);
    for (const char* library : {"libglib-2.0.so", "libgobject-2.0.so", "libgio-2.0.so", "libgmodule-2.0.so"})
        EXPECT_FALSE(is_mapped(library)) << library;

    root.write("letter.qvnothing", "text\n");
    EXPECT_EQ(ULONG_PTR(FindExecutableA(root.file("letter.qvnothing").c_str(), nullptr, result)),
              ULONG_PTR(SE_ERR_NOASSOC));
    EXPECT_TRUE(is_mapped("libgio-2.0.so"));
}
