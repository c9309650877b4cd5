// What the common-dialog tests share: a headless screen, the dialog run on
// a thread of its own (its error read there too), and ways to look at its
// lists and drive it with injected input.
#pragma once

#include <windows.h>
#include <win/commdlg.h>
#include <win/testing.h>

#include "support/other_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The controls of the open-file dialog.
namespace open_ids {
constexpr int kName = 1152;
constexpr int kFiles = 1120;
constexpr int kFolders = 1121;
constexpr int kTypes = 1136;
constexpr int kPath = 1088;
constexpr int kReadOnly = 1040;
} // namespace open_ids

class ComdlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void pump() { ASSERT_TRUE(QuorTestRunUntilIdle()); }
    static void press(UINT key, UINT modifiers = 0)
    {
        ASSERT_TRUE(QuorTestKeyPress(key, modifiers));
        pump();
    }
    static void type(const char* text)
    {
        ASSERT_TRUE(QuorTestType(text));
        pump();
    }
    // Replaces the focused edit's text with `text` and presses Enter.
    static void type_and_enter(const char* text);
    static void click(HWND window);
    static void double_click_item(HWND list, int index);

    // Runs the call (GetOpenFileNameA, ChooseFontA) on the dialog's thread
    // and waits until its dialog is up or it has returned.
    void start(std::function<BOOL()> call);
    bool finished() const { return m_state->finished.load(); }
    BOOL result() const { return m_state->result; }
    DWORD error() const { return m_state->error; }
    // Waits until the call has returned.
    void wait_until_finished();

    static HWND find_dialog(const char* caption) { return FindWindowA("#32770", caption); }
    static std::string text_of(HWND window);
    static std::vector<std::string> items_of(HWND list);
    static std::string selected_item(HWND list);

private:
    struct State {
        std::atomic<bool> finished { false };
        BOOL result = FALSE;
        DWORD error = 0;
    };
    std::unique_ptr<OtherApp> m_app;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
