// The shell started on a headless screen on the test's own thread, as the
// program starts it, with error boxes answered by a message-filter hook.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DesktopTest : public ::testing::Test {
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up sequence; the desktop surface is then DesktopSurface.
    void start();
    static void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    const TempWindowsDir& windows_dir() const { return m_windows_dir; }
    // A program (a file with execute permission) of that name in a private
    // directory; its full path.
    std::string program(const std::string& name);
    // A floater file holding `count` floaters of one program, in a row.
    void write_floater_file(int count);
    void write_settings(const std::string& text) { m_windows_dir.write("Quorvel.Ini", text); }
    // The floater file's first line, the count ("" when there is no file).
    std::string saved_count() const;

    // The texts of the error boxes shown so far; each was closed with OK.
    static std::vector<std::string> boxes();

private:
    TempWindowsDir m_windows_dir;
    TempDir m_programs;
    HHOOK m_hook = nullptr;
};
