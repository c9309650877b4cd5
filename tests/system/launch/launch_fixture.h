// What the launcher tests share: a headless screen and a private Windows
// directory, copies of the echo_state helper to start, its reports, and the
// launch thread's error box found and closed from outside.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Copies echo_state to that path inside the test folder (folders made
    // as needed) and gives the copy's full path.
    std::string install_echo(const std::string& relative) const;

    // The values of the report's lines that start with the key, once the
    // started program has written the report; empty when it never does.
    static std::vector<std::string> wait_for_report(const std::string& file, const std::string& key);
    // The box titled "Quorvel", once it shows; null when none comes up.
    static HWND wait_for_box();
    static std::string box_text(HWND box);
    // Clicks the box's OK button and waits until the box is gone.
    static void close_box(HWND box);

    static std::string real(const std::string& path);

    TempWindowsDir m_windows_dir;
    TempDir m_dir;
};
