// What the dialog tests share: a headless screen, and a modal dialog or
// message box run on a thread of its own while the test drives it with
// injected input and looks at it from outside.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include "support/other_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class DialogTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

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
    // A left click in the middle of the window.
    static void click(HWND window);

    // The thread that runs the modal dialog or box.
    OtherApp& app();
    // Runs `modal` (a DialogBox or MessageBox call) on that thread, waits
    // until it is up and answers its result once it has returned.
    void start(std::function<INT_PTR()> modal);
    bool finished() const { return m_finished->load(); }
    INT_PTR result() const { return *m_result; }
    // What GetFocus says on the dialog's thread.
    HWND focus();

    // The top-level "#32770" window with that caption.
    static HWND find_dialog(const char* caption);
    static std::string text_of(HWND window);
    static DWORD style_of(HWND window) { return DWORD(GetWindowLongA(window, GWL_STYLE)); }
    // The text of the message box with that caption that is up, which is
    // then closed with Enter; empty when there is none.
    static std::string answer_box(const char* caption);

private:
    TempWindowsDir m_windows_dir;
    std::unique_ptr<OtherApp> m_app;
    std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<INT_PTR> m_result = std::make_shared<INT_PTR>(0);
};
